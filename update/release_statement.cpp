/*
 * Turns the signed release text into a ReleaseStatement and decides whether the manifest's offer
 * may be taken. Parsing is strict: one fixed order of lines, one spelling of each name, and an
 * empty result at the first deviation. CheckRelease gets the signature result, the clock and the
 * highest accepted version from its caller, and reads the statement's text only once key and
 * signature have passed. It then compares the parsed fields with the manifest, the running
 * program, the download host and the time. Nothing is kept between calls.
 */
#include "update/release_statement.h"

#include <array>

#include "diag/http.h"
#include "update/update_rules.h"
#include "update/version.h"

namespace bw {
namespace {

constexpr std::u16string_view kFirstLine = u"brinewick-release-statement-1";

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

int HexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// Digits only, at least one and at most maxDigits; the value, or nothing.
std::optional<u64> Decimal(std::u16string_view text, size_t maxDigits) {
    // The digit limit also rules out overflow: the callers here pass at most 8, so the value stays
    // below 100,000,000.
    if (text.empty() || text.size() > maxDigits) return std::nullopt;
    u64 value = 0;
    for (char16_t c : text) {
        if (!IsDigit(c)) return std::nullopt;
        value = value * 10 + u64(c - u'0');
    }
    return value;
}

// Leaves the hash one accepted spelling by turning away A to F after the general form check. The
// manifest's own hash is not held to this, so CheckRelease compares the two without regard to
// case.
bool IsLowerHash(std::u16string_view text) {
    if (!IsSha256Text(text)) return false;
    for (char16_t c : text)
        if (c >= u'A' && c <= u'F') return false;
    return true;
}

// Days from 1970-01-01 to the date (proleptic Gregorian calendar).
i64 DaysFromCivil(i64 y, unsigned m, unsigned d) {
    // January and February count as months 10 and 11 of the year before, which puts the leap day
    // at the end of the counted year.
    y -= m <= 2;
    // Subtracting 399 first makes the division round down for negative years, so yoe stays within
    // 0 to 399.
    const i64 era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    // Day within the year that starts on 1 March: the factor 153/5 spreads the 30 and 31 day
    // months, giving 0 for 1 March and 306 for 1 January.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the day count from 0000-03-01 to 1970-01-01. For 1970-01-01 itself: era 4, yoe
    // 369, doy 306, doe 135080, and 584388 + 135080 - 719468 = 0.
    return era * 146097 + i64(doe) - 719468;
}

bool IsLeap(u64 y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

char16_t Lower(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? char16_t(c - u'A' + u'a') : c;
}

bool EqualNoCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

}  // namespace

bool IsReleaseVersion(std::u16string_view text) {
    int numbers = 0;
    size_t start = 0;
    // Runs one step past the end so that the end of the text closes the last number just as a dot
    // does.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && IsDigit(text[i])) continue;
        if (i < text.size() && text[i] != u'.') return false;
        // i == start means an empty number, which catches a leading, doubled or trailing dot.
        // Leading zeros pass.
        if (i == start || i - start > 5) return false;
        ++numbers;
        start = i + 1;
    }
    return numbers == 3;
}

std::optional<i64> ParseUtcTime(std::u16string_view t) {
    // YYYY-MM-DDThh:mm:ssZ
    if (t.size() != 20 || t[4] != u'-' || t[7] != u'-' || t[10] != u'T' || t[13] != u':' ||
        t[16] != u':' || t[19] != u'Z')
        return std::nullopt;
    const auto year = Decimal(t.substr(0, 4), 4), month = Decimal(t.substr(5, 2), 2),
               day = Decimal(t.substr(8, 2), 2), hour = Decimal(t.substr(11, 2), 2),
               minute = Decimal(t.substr(14, 2), 2), second = Decimal(t.substr(17, 2), 2);
    if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
    static constexpr unsigned kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be checked before it indexes kDays on the next line. Starting at 1970 keeps
    // every result at zero or above.
    if (*year < 1970 || *month < 1 || *month > 12 || *day < 1) return std::nullopt;
    const unsigned last = kDays[*month - 1] + (*month == 2 && IsLeap(*year) ? 1 : 0);
    if (*day > last || *hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
    return DaysFromCivil(i64(*year), unsigned(*month), unsigned(*day)) * 86400 + i64(*hour) * 3600 +
           i64(*minute) * 60 + i64(*second);
}

std::optional<std::vector<u8>> HexToBytes(std::u16string_view text, size_t bytes) {
    if (text.size() != bytes * 2) return std::nullopt;
    std::vector<u8> out(bytes);
    for (size_t i = 0; i < bytes; ++i) {
        const int hi = HexValue(text[2 * i]), lo = HexValue(text[2 * i + 1]);
        // One bad digit yields -1 and drops the whole result; otherwise "7A" becomes 7 * 16 + 10 =
        // 122.
        if (hi < 0 || lo < 0) return std::nullopt;
        out[i] = u8(hi * 16 + lo);
    }
    return out;
}

std::optional<ReleaseStatement> ParseReleaseStatement(std::u16string_view text) {
    // Requiring the final LF here means the splitting loop below, which stores a line only on
    // reaching its LF, leaves no unread tail.
    if (text.empty() || text.size() > kMaxStatementLength || text.back() != u'\n')
        return std::nullopt;
    // Refuses CR, tab and anything beyond printable ASCII, so a statement with CR LF line ends
    // fails.
    for (char16_t c : text)
        if (c != u'\n' && (c < 0x20 || c > 0x7E)) return std::nullopt;
    static constexpr std::u16string_view kNames[] = {u"edition=", u"version=", u"url=",
                                                     u"sha256=",  u"size=",    u"expires="};
    std::array<std::u16string_view, 7> lines;
    size_t n = 0, start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'\n') continue;
        // Checked before the store, so an eighth line is refused instead of written past the
        // array.
        if (n == lines.size()) return std::nullopt;
        lines[n++] = text.substr(start, i - start);
        start = i + 1;
    }
    if (n != lines.size() || lines[0] != kFirstLine) return std::nullopt;
    std::u16string_view values[6];
    for (size_t k = 0; k < 6; ++k) {
        const std::u16string_view line = lines[k + 1];
        // A line shorter than the name compares unequal here, so the substr below never starts
        // past the line's end.
        if (line.substr(0, kNames[k].size()) != kNames[k]) return std::nullopt;
        values[k] = line.substr(kNames[k].size());
    }
    ReleaseStatement s;
    // The values are views into the caller's text; assign copies them, so the result may outlive
    // that text.
    s.edition.assign(values[0]);
    s.version.assign(values[1]);
    s.url.assign(values[2]);
    s.sha256.assign(values[3]);
    // Eight digits are enough for kArchiveSizeLimit; the exact bound is tested below.
    const std::optional<u64> size = Decimal(values[4], 8);
    const std::optional<i64> expires = ParseUtcTime(values[5]);
    if (s.edition.empty() || !IsReleaseVersion(s.version) || s.url.empty() ||
        !IsLowerHash(s.sha256) || !size || *size < 1 || *size > kArchiveSizeLimit || !expires)
        return std::nullopt;
    s.size = *size;
    s.expiresUtc = *expires;
    return s;
}

ReleaseCheck CheckRelease(const Manifest& m, const ReleaseContext& c) {
    ReleaseCheck r;
    // Returns a copy of r, so a statement stored further down travels with every later verdict,
    // refusals included.
    auto verdict = [&](ReleaseVerdict v) {
        r.verdict = v;
        return r;
    };
    if (m.demoStatement.empty() || m.demoSignature.empty())
        return verdict(ReleaseVerdict::NoStatement);
    if (!c.keyPresent) return verdict(ReleaseVerdict::NoKey);
    // Comes before parsing, so text without a valid signature is never interpreted.
    if (!c.signatureValid) return verdict(ReleaseVerdict::BadSignature);
    const std::optional<ReleaseStatement> s = ParseReleaseStatement(m.demoStatement);
    if (!s) return verdict(ReleaseVerdict::Malformed);
    r.statement = *s;
    if (s->edition != kThisEdition) return verdict(ReleaseVerdict::WrongEdition);
    // Compared as text, not as numbers: a manifest saying "0.4" does not match a statement saying
    // "0.4.0".
    if (s->version != m.latestVersion) return verdict(ReleaseVerdict::VersionMismatch);
    if (!IsNewerThanProgram(s->version)) return verdict(ReleaseVerdict::NotNewer);
    // Only a strictly higher accepted version refuses, so the highest accepted release itself can
    // be offered again.
    if (!c.highestAccepted.empty() && IsNewerVersion(c.highestAccepted, s->version))
        return verdict(ReleaseVerdict::Rollback);
    if (s->url != m.demoUrl) return verdict(ReleaseVerdict::AddressMismatch);
    if (!EqualNoCase(s->sha256, m.demoSha256)) return verdict(ReleaseVerdict::HashMismatch);
    if (!c.downloadHost.empty()) {
        HttpEndpoint endpoint;
        // A named download host also demands a secure address; the right host over http is still
        // WrongHost.
        if (ParseEndpoint(s->url, endpoint) != EndpointCheck::Ok || !endpoint.secure ||
            !EqualNoCase(endpoint.host, c.downloadHost))
            return verdict(ReleaseVerdict::WrongHost);
    }
    // The expiry second itself already counts as expired.
    if (c.nowUtc >= s->expiresUtc) return verdict(ReleaseVerdict::Expired);
    return verdict(ReleaseVerdict::Ok);
}

std::u16string_view ReleaseVerdictName(ReleaseVerdict v) {
    switch (v) {
        case ReleaseVerdict::Ok:
            return u"ok";
        case ReleaseVerdict::NoStatement:
            return u"no signed release statement";
        case ReleaseVerdict::NoKey:
            return u"this build has no release key";
        case ReleaseVerdict::BadSignature:
            return u"bad signature";
        case ReleaseVerdict::Malformed:
            return u"malformed statement";
        case ReleaseVerdict::WrongEdition:
            return u"statement for another edition";
        case ReleaseVerdict::VersionMismatch:
            return u"version differs from the statement";
        case ReleaseVerdict::NotNewer:
            return u"not newer than this program";
        case ReleaseVerdict::Rollback:
            return u"below the highest accepted version";
        case ReleaseVerdict::AddressMismatch:
            return u"address differs from the statement";
        case ReleaseVerdict::HashMismatch:
            return u"SHA-256 differs from the statement";
        case ReleaseVerdict::WrongHost:
            return u"address not on the download host";
        case ReleaseVerdict::Expired:
            return u"statement expired";
    }
    // Reached only by a value outside the enumerators, since each of them returns above.
    return u"?";
}

}  // namespace bw
