#include "diag/endpoints.h"

// Set by CMake for this file only; plain host names (CMake refuses anything else).
#ifndef BW_TELEMETRY_HOST
#define BW_TELEMETRY_HOST ""
#endif
#ifndef BW_MANIFEST_HOST
#define BW_MANIFEST_HOST ""
#endif
#ifndef BW_DOWNLOAD_HOST
#define BW_DOWNLOAD_HOST ""
#endif

#ifndef BW_PRODUCT_HOST
#define BW_PRODUCT_HOST ""
#endif

#define BW_WIDEN2(x) u##x
#define BW_WIDEN(x) BW_WIDEN2(x)

namespace bw {

std::u16string_view BuiltInTelemetryHost() { return BW_WIDEN(BW_TELEMETRY_HOST); }
std::u16string_view BuiltInManifestHost() { return BW_WIDEN(BW_MANIFEST_HOST); }
std::u16string_view BuiltInDownloadHost() { return BW_WIDEN(BW_DOWNLOAD_HOST); }

std::u16string BuiltInProductSite() {
    const std::u16string_view host = BW_WIDEN(BW_PRODUCT_HOST);
    if (host.empty()) return {};
    return u"https://" + std::u16string(host) + u"/";
}

}  // namespace bw
