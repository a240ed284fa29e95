/*
 * Turns the manifest's JSON bytes into a Manifest record and answers questions about it.
 * ParseManifest checks the UTF-8, has the text read as a flat object and hands ManifestFromFields
 * a lookup into it; a failure before that gives an invalid record with the defaults. The remaining
 * functions keep no state: they build addresses and date texts or derive the update, event and
 * notice answers from a record.
 */
#include "update/manifest.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cwchar>

#include "base/text.h"
#include "diag/json.h"
#include "update/version.h"

namespace bw {

namespace {

std::u16string Cut(std::u16string_view s, size_t maxLen) {
    return std::u16string(s.substr(0, maxLen));
}

// The C library's wide-string conversions, as the manifest's numbers are specified; the
// text is copied into a wchar_t buffer so both builds read it the same way.
std::wstring Wide(std::u16string_view s) {
    std::wstring w;
    w.reserve(s.size());
    for (char16_t c : s) w.push_back(static_cast<wchar_t>(c));
    return w;
}

}  // namespace

Manifest ManifestFromFields(const ManifestFieldLookup& field) {
    Manifest m;
    auto take = [&](std::u16string_view key, std::u16string& out, size_t maxLen) {
        if (std::optional<std::u16string_view> v = field(key)) out = Cut(*v, maxLen);
    };
    take(u"latestVersion", m.latestVersion, 32);
    // A demoLatestVersion that is not empty replaces the latestVersion taken above, so the order
    // of the two matters.
    if (std::optional<std::u16string_view> demo = field(u"demoLatestVersion"); demo && !demo->empty())
        m.latestVersion = Cut(*demo, 32);
    take(u"notice.id", m.noticeId, 64);
    take(u"notice.ja", m.noticeJa, 200);
    take(u"notice.en", m.noticeEn, 200);
    take(u"event.id", m.eventId, 32);
    take(u"event.from", m.eventFrom, 10);
    take(u"event.to", m.eventTo, 10);
    take(u"downloads.full.url", m.fullUrl, 512);
    take(u"downloads.full.sha256", m.fullSha256, 64);
    take(u"downloads.demo.url", m.demoUrl, 512);
    take(u"downloads.demo.sha256", m.demoSha256, 64);
    take(u"downloads.demo.statement", m.demoStatement, 1024);
    take(u"downloads.demo.signature", m.demoSignature, 128);

    if (std::optional<std::u16string_view> v = field(u"live.shinyRatePct"); v && !v->empty()) {
        const std::wstring w = Wide(*v);
        // wcstol sets errno on overflow but never clears it, so an old error must go first. The
        // conversion stops at the first character that is no digit: "7.9" gives 7, and text
        // without a number gives 0, which the range refuses.
        errno = 0;
        const long rate = std::wcstol(w.c_str(), nullptr, 10);
        if (errno == 0 && rate >= 1 && rate <= 50) m.shinyRatePct = int(rate);
    }
    if (std::optional<std::u16string_view> v = field(u"live.coinBonusMul"); v && !v->empty()) {
        const std::wstring w = Wide(*v);
        const double mul = std::wcstod(w.c_str(), nullptr);
        // NaN fails both comparisons and is ignored with the rest.
        if (mul >= 0.5 && mul <= 5.0) m.coinBonusMul = mul;
    }
    // No key is required, so even a lookup that finds nothing ends in a valid record with the
    // defaults.
    m.valid = true;
    return m;
}

Manifest ParseManifest(std::string_view bytes) {
    if (!IsValidUtf8(bytes)) return {};
    const std::optional<JsonObject> object = ParseJsonObject(Utf8ToUtf16(bytes));
    if (!object) return {};
    // The lookup returns views into object, which outlives this call; the record keeps copies,
    // made by Cut.
    return ManifestFromFields([&](std::u16string_view key) -> std::optional<std::u16string_view> {
        auto it = object->find(std::u16string(key));
        if (it == object->end()) return std::nullopt;
        return std::u16string_view(it->second);
    });
}

bool IsValidUtf8(std::string_view bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        size_t len = 0;
        char32_t v = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2;
            v = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            v = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            v = c & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end is refused before its missing bytes are read.
        if (i + len > bytes.size()) return false;
        // Each continuation byte adds six bits: E2 82 AC starts with 2, becomes 0x82 and then
        // 0x20AC.
        for (size_t k = 1; k < len; ++k) {
            const unsigned char cc = static_cast<unsigned char>(bytes[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            v = (v << 6) | (cc & 0x3F);
        }
        // The smallest value that needs each length, indexed by that length: C0 AF decodes to
        // 0x2F, below the 0x80 for two bytes, and is refused as overlong.
        static const char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (v < kMin[len] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return false;
        i += len;
    }
    return true;
}

std::u16string WithCacheBreaker(std::u16string_view address, u64 tickMs) {
    std::u16string out(address);
    out += address.find(u'?') == std::u16string_view::npos ? u'?' : u'&';
    out += u"t=";
    out += Ascii16(std::to_string(tickMs));
    return out;
}

std::u16string ManifestAddressFor(std::u16string_view devUrl, std::u16string_view builtInHost) {
    if (!devUrl.empty()) return std::u16string(devUrl);
    if (builtInHost.empty()) return {};
    return u"https://" + std::u16string(builtInHost) + u"/brinewick/manifest.json";
}

std::u16string DateText(u32 year, u32 month, u32 day) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04u-%02u-%02u", year, month, day);
    return Ascii16(buf);
}

bool UpdateAvailable(const Manifest& m) { return IsNewerThanProgram(m.latestVersion); }

bool EventRunningOn(const Manifest& m, std::u16string_view today) {
    if (!m.valid || m.eventId.empty()) return false;
    // Year-first dates with leading zeros sort as text in calendar order, since "09" comes before
    // "10". Both ends are inclusive, so equal from and to dates give a one-day event.
    const bool started = m.eventFrom.empty() || std::u16string_view(m.eventFrom) <= today;
    const bool notEnded = m.eventTo.empty() || today <= std::u16string_view(m.eventTo);
    return started && notEnded;
}

std::u16string NoticeText(const Manifest& m, Lang lang) {
    if (m.noticeId.empty()) return {};
    const std::u16string& mine = lang == Lang::Japanese ? m.noticeJa : m.noticeEn;
    const std::u16string& other = lang == Lang::Japanese ? m.noticeEn : m.noticeJa;
    return mine.empty() ? other : mine;
}

}  // namespace bw
