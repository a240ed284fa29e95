// The news and update manifest as it comes off the wire or out of the cache file: any bytes
// give either the defaults (not valid) or a record whose texts are cut to their limits and
// whose live values lie in their ranges.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "base/text.h"
#include "tests/fuzz/fuzz_input.h"
#include "update/manifest.h"
#include "update/version.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // Well-formed UTF-8 is exactly what survives a trip through UTF-16 unchanged.
    const bool utf8 = bw::IsValidUtf8(bytes);
    BW_FUZZ_CHECK(utf8 == (bw::Utf16ToUtf8(bw::Utf8ToUtf16(bytes)) == bytes));

    const bw::Manifest m = bw::ParseManifest(bytes);
    if (!utf8) BW_FUZZ_CHECK(!m.valid);
    if (!m.valid) {
        BW_FUZZ_CHECK(m.latestVersion.empty() && m.noticeId.empty() && m.fullUrl.empty());
        BW_FUZZ_CHECK(m.shinyRatePct == bw::kLiveShinyRateDefault);
        BW_FUZZ_CHECK(m.coinBonusMul == bw::kLiveCoinBonusDefault);
        BW_FUZZ_CHECK(!bw::EventRunningOn(m, u"2026-12-30"));
    }
    BW_FUZZ_CHECK(m.latestVersion.size() <= 32 && m.noticeId.size() <= 64);
    BW_FUZZ_CHECK(m.noticeJa.size() <= 200 && m.noticeEn.size() <= 200);
    BW_FUZZ_CHECK(m.eventId.size() <= 32 && m.eventFrom.size() <= 10 && m.eventTo.size() <= 10);
    BW_FUZZ_CHECK(m.fullUrl.size() <= 512 && m.demoUrl.size() <= 512);
    BW_FUZZ_CHECK(m.fullSha256.size() <= 64 && m.demoSha256.size() <= 64);
    BW_FUZZ_CHECK(m.shinyRatePct >= 1 && m.shinyRatePct <= 50);
    BW_FUZZ_CHECK(std::isfinite(m.coinBonusMul) && m.coinBonusMul >= 0.5 && m.coinBonusMul <= 5);

    // What the program derives from a record must hold up too.
    (void)bw::UpdateAvailable(m);
    // Newer is a strict order: never newer than itself, never both ways.
    BW_FUZZ_CHECK(!bw::IsNewerVersion(m.latestVersion, m.latestVersion));
    BW_FUZZ_CHECK(!(bw::IsNewerVersion(m.latestVersion, m.noticeId) &&
                    bw::IsNewerVersion(m.noticeId, m.latestVersion)));
    (void)bw::EventRunningOn(m, m.eventFrom);
    const std::u16string notice = bw::NoticeText(m, bw::Lang::Japanese);
    BW_FUZZ_CHECK(notice.size() <= 200);
    if (m.noticeId.empty()) BW_FUZZ_CHECK(notice.empty());
    const std::u16string address = bw::WithCacheBreaker(m.fullUrl, 0xFFFFFFFFFFFFFFFFull);
    BW_FUZZ_CHECK(address.size() == m.fullUrl.size() + 23);
    return 0;
}
