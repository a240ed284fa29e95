// The news and update manifest: its record, how a flat object's fields become one, and the
// values derived from it (update available, the event running today, the notice text).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include "base/lang.h"
#include "base/platform.h"

namespace bw {

constexpr size_t kManifestSizeLimit = 65536;     // bytes, of a download and of the cache
constexpr size_t kArchiveSizeLimit = 67108864;   // bytes (64 MiB) of a release archive
constexpr size_t kMaxManifestAddress = 511;      // characters of the [dev] manifestUrl

constexpr int kLiveShinyRateDefault = 5;
constexpr double kLiveCoinBonusDefault = 1.0;

struct Manifest {
    bool valid = false;
    std::u16string latestVersion;  // <= 32
    std::u16string noticeId;       // <= 64
    std::u16string noticeJa;       // <= 200
    std::u16string noticeEn;       // <= 200
    std::u16string eventId;        // <= 32
    std::u16string eventFrom;      // <= 10, "YYYY-MM-DD" or empty (open)
    std::u16string eventTo;        // <= 10
    std::u16string fullUrl;        // <= 512
    std::u16string fullSha256;     // <= 64
    std::u16string demoUrl;        // <= 512
    std::u16string demoSha256;     // <= 64
    std::u16string demoStatement;  // <= 1024, the signed release statement
    std::u16string demoSignature;  // <= 128, its signature in hexadecimal
    int shinyRatePct = kLiveShinyRateDefault;     // 1..50
    double coinBonusMul = kLiveCoinBonusDefault;  // 0.5..5
};

// The value text of a key of the read object, or nothing when the key is absent.
using ManifestFieldLookup = std::function<std::optional<std::u16string_view>(std::u16string_view)>;

// A read flat object to a valid record: missing keys keep the defaults, long values are
// cut, live values outside their ranges are ignored.
Manifest ManifestFromFields(const ManifestFieldLookup& field);

// The bytes of a download or of the cache file: UTF-8 text of one flat JSON object. Not
// valid (the defaults) when the text is not UTF-8 or not such an object.
Manifest ParseManifest(std::string_view bytes);

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past
// U+10FFFF). A manifest that is not is damaged and is refused whole.
bool IsValidUtf8(std::string_view bytes);

// The address with "?t=<tick>" (or "&t=<tick>" when it has a query already), so no cache
// on the way serves an old copy.
std::u16string WithCacheBreaker(std::u16string_view address, u64 tickMs);

// The manifest's address: the [dev] manifestUrl when one is given, else the built-in
// https address on the build's manifest host, else nothing.
std::u16string ManifestAddressFor(std::u16string_view devUrl, std::u16string_view builtInHost);

// The local date as the event range is written: "%04u-%02u-%02u".
std::u16string DateText(u32 year, u32 month, u32 day);

bool UpdateAvailable(const Manifest& m);
// The event is running on today (in DateText form): valid, an event id, and today inside
// the range whose empty ends are open, comparing the texts character by character.
bool EventRunningOn(const Manifest& m, std::u16string_view today);
// The notice in lang, else in the other language; empty without a notice id.
std::u16string NoticeText(const Manifest& m, Lang lang);

}  // namespace bw
