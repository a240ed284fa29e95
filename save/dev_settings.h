// The save file's [dev] section: developer overrides that the program reads and never
// writes (a save carries the section over as it stands). Its keys, and how a number in one
// is read; the folders that own each setting say which range they accept.
#pragma once

#include <optional>
#include <string_view>

namespace bw {

// Addresses (at most 511 characters; empty or missing: the built-in endpoint).
constexpr char16_t kDevTelemetryUrl[] = u"telemetryUrl";
constexpr char16_t kDevManifestUrl[] = u"manifestUrl";
// Timings in whole seconds (missing, empty or not accepted: the built-in timing).
constexpr char16_t kDevManifestFirstFetchSeconds[] = u"manifestFirstFetchSeconds";
constexpr char16_t kDevManifestEverySeconds[] = u"manifestEverySeconds";
constexpr char16_t kDevHttpTimeoutSeconds[] = u"httpTimeoutSeconds";

// A whole number of seconds from least to most: ASCII digits only, with blanks (spaces,
// tabs) around them allowed, as the profile functions strip them anyway. A sign, a
// fraction, a unit, a blank between digits, other digits, an empty text or a value outside
// the range gives nothing, and the built-in timing holds.
std::optional<int> DevSeconds(std::u16string_view text, int least, int most);

}  // namespace bw
