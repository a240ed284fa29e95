// The outside services' hosts, fixed when the program is built. Every build made from
// this tree leaves them empty, so nothing is sent or fetched unless the save file's
// developer section names an address; a release build sets them with the CMake options
// BW_TELEMETRY_HOST, BW_MANIFEST_HOST and BW_DOWNLOAD_HOST (README.md).
#pragma once

#include <string>
#include <string_view>

namespace bw {

std::u16string_view BuiltInTelemetryHost();
std::u16string_view BuiltInManifestHost();
std::u16string_view BuiltInDownloadHost();
// The product's web site, "https://" + the build's product host + "/", or empty.
std::u16string BuiltInProductSite();

}  // namespace bw
