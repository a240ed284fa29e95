/*
 * Checks the update's rules as plain functions of their arguments, without a window, a thread or a
 * connection. A map of fields stands in for the parsed manifest, and the resulting manifest goes
 * on to the version, event and notice rules and to EvaluateManifest, which decides on the balloon
 * and the download. The rest covers the hash and what guards a download and its installation: the
 * form of the arguments, the waiting times and the one claim at a time. Most tests are tables of
 * edge values, and "newer" means newer than the running version, 0.3.0.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "base/text.h"
#include "desktop/power.h"
#include "update/evaluate.h"
#include "update/manifest.h"
#include "update/sha256.h"
#include "update/update_rules.h"
#include "update/version.h"

namespace bw {
namespace {

// Reading stops at the first character that does not fit: "v1.0" gives 0.0.0, "0.3.1-rc" gives
// 0.3.1 and is newer, "0.3.0-beta" equals the running version. Missing parts count as zero, so "1"
// is 1.0.0, and a fourth number is ignored. "0-4" and "0.3-1" show that only a dot separates
// numbers; otherwise they would read as 0.4 and 0.3.1.
TEST(Version, NewerThanProgramByTable) {
    struct Case {
        const char* text;
        bool newer;
    } cases[] = {
        {"0.3.1", true},   {"0.4", true},     {"1.0", true},      {"0.3.0", false},
        {"0.3", false},    {"0.2.9", false},  {"v1.0", false},    {"", false},
        {"0.10.0", true},  {"0.3.0.9", false}, {"0.3.0-beta", false}, {"0.3.1-rc", true},
        {"0..9", false},   {"00.03.001", true}, {"99999999999.0.0", true}, {"0.2.99999", false},
        {"1", true},       {"0.3.", false},  {"0a9", false},   {"0-4", false},
        {"0.3-1", false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.newer, IsNewerThanProgram(Ascii16(c.text))) << c.text;
}

TEST(Version, ReadsUpToThreeNumbers) {
    const VersionNumbers v = ReadVersion(u"12.7.3.4");
    EXPECT_EQ(12u, v.major);
    EXPECT_EQ(7u, v.minor);
    EXPECT_EQ(3u, v.patch);
    // One more than 32 bits can hold. The number after it is still read, so the minor part is 1.
    const VersionNumbers big = ReadVersion(u"4294967296.1");
    EXPECT_EQ(0xFFFFFFFFu, big.major);  // saturates, never wraps to 0
    EXPECT_EQ(1u, big.minor);
    const VersionNumbers none = ReadVersion(u"");
    EXPECT_EQ(0u, none.major);
    EXPECT_EQ(0u, none.minor);
    EXPECT_EQ(0u, none.patch);
    const VersionNumbers two = ReadVersion(u"2");
    EXPECT_EQ(2u, two.major);
    EXPECT_EQ(0u, two.minor);
    EXPECT_EQ(0u, two.patch);
    // A letter in front ends the reading at once; the digits behind it are not searched for.
    const VersionNumbers letter = ReadVersion(u"x5.6");
    EXPECT_EQ(0u, letter.major);
    EXPECT_EQ(0u, letter.minor);
    // Compared as numbers. As text "0.3.10" would sort before "0.3.9" and the update would be
    // missed.
    EXPECT_TRUE(IsNewerVersion(u"0.3.10", u"0.3.9"));
    EXPECT_FALSE(IsNewerVersion(u"0.3.9", u"0.3.10"));
}

using Fields = std::map<std::u16string, std::u16string>;

// Builds a manifest from a map in place of real JSON. The lookup returns views into the map's
// strings, so the map has to live until ManifestFromFields returns; the manifest's text fields are
// strings of their own, which is why callers may pass a temporary map.
Manifest FromMap(const Fields& f) {
    return ManifestFromFields([&](std::u16string_view key) -> std::optional<std::u16string_view> {
        auto it = f.find(std::u16string(key));
        // A missing key is told apart from a key with an empty value, which comes back as an empty
        // view.
        if (it == f.end()) return std::nullopt;
        return std::u16string_view(it->second);
    });
}

// Texts are taken as they stand. "AB" and "cd" are no usable hashes and keep their letter case;
// their form is judged later, when a download is considered.
TEST(Manifest, EveryKeyIsTaken) {
    const Fields f = {
        {u"latestVersion", u"0.5.0"},         {u"notice.id", u"n1"},
        {u"notice.ja", u"こんにちは"},          {u"notice.en", u"Hello"},
        {u"event.id", u"snow"},               {u"event.from", u"2026-12-20"},
        {u"event.to", u"2026-12-26"},         {u"live.shinyRatePct", u"12"},
        {u"live.coinBonusMul", u"2.5"},       {u"downloads.full.url", u"https://x/full.zip"},
        {u"downloads.full.sha256", u"AB"},    {u"downloads.demo.url", u"https://x/demo.zip"},
        {u"downloads.demo.sha256", u"cd"},
    };
    const Manifest m = FromMap(f);
    EXPECT_TRUE(m.valid);
    EXPECT_EQ(u"0.5.0", m.latestVersion);
    EXPECT_EQ(u"n1", m.noticeId);
    EXPECT_EQ(u"こんにちは", m.noticeJa);
    EXPECT_EQ(u"Hello", m.noticeEn);
    EXPECT_EQ(u"snow", m.eventId);
    EXPECT_EQ(u"2026-12-20", m.eventFrom);
    EXPECT_EQ(u"2026-12-26", m.eventTo);
    EXPECT_EQ(12, m.shinyRatePct);
    EXPECT_DOUBLE_EQ(2.5, m.coinBonusMul);
    EXPECT_EQ(u"https://x/full.zip", m.fullUrl);
    EXPECT_EQ(u"AB", m.fullSha256);
    EXPECT_EQ(u"https://x/demo.zip", m.demoUrl);
    EXPECT_EQ(u"cd", m.demoSha256);
}

// No key is required. The defaults are a rate of 5 and a factor of 1.0, and an empty version
// offers no update.
TEST(Manifest, EmptyObjectIsValidWithDefaults) {
    const Manifest m = FromMap({});
    EXPECT_TRUE(m.valid);
    EXPECT_TRUE(m.latestVersion.empty());
    EXPECT_EQ(5, m.shinyRatePct);
    EXPECT_DOUBLE_EQ(1.0, m.coinBonusMul);
    EXPECT_FALSE(UpdateAvailable(m));
}

// With 0.4.0 as the latest and 0.3.0 for the demo, the manifest says 0.3.0, which equals the
// running version, so nothing is offered. An empty demo version leaves the other in place, and a
// demo version alone is enough.
TEST(Manifest, DemoVersionReplacesLatestWhenNotEmpty) {
    EXPECT_EQ(u"0.3.0", FromMap({{u"latestVersion", u"0.4.0"}, {u"demoLatestVersion", u"0.3.0"}}).latestVersion);
    EXPECT_FALSE(UpdateAvailable(FromMap({{u"latestVersion", u"0.4.0"}, {u"demoLatestVersion", u"0.3.0"}})));
    EXPECT_EQ(u"0.4.0", FromMap({{u"latestVersion", u"0.4.0"}, {u"demoLatestVersion", u""}}).latestVersion);
    EXPECT_EQ(u"0.3.5", FromMap({{u"demoLatestVersion", u"0.3.5"}}).latestVersion);
}

// Too long a value is shortened, not refused. The lengths count UTF-16 units; a date gets 10, just
// enough for "2026-12-20", and a hash its 64 digits.
TEST(Manifest, LongValuesAreCutToTheirLengths) {
    struct Case {
        const char16_t* key;
        size_t max;
        // A pointer to member lets one loop check every field of the table.
        std::u16string Manifest::*field;
    } cases[] = {
        {u"latestVersion", 32, &Manifest::latestVersion},
        {u"notice.id", 64, &Manifest::noticeId},
        {u"notice.ja", 200, &Manifest::noticeJa},
        {u"notice.en", 200, &Manifest::noticeEn},
        {u"event.id", 32, &Manifest::eventId},
        {u"event.from", 10, &Manifest::eventFrom},
        {u"event.to", 10, &Manifest::eventTo},
        {u"downloads.full.url", 512, &Manifest::fullUrl},
        {u"downloads.full.sha256", 64, &Manifest::fullSha256},
        {u"downloads.demo.url", 512, &Manifest::demoUrl},
        {u"downloads.demo.sha256", 64, &Manifest::demoSha256},
        {u"downloads.demo.statement", 1024, &Manifest::demoStatement},
        {u"downloads.demo.signature", 128, &Manifest::demoSignature},
    };
    for (const Case& c : cases) {
        std::u16string exact(c.max, u'x');
        // Two different letters at the end: the result equals the exact text only if the cut takes
        // the end and leaves the rest alone.
        std::u16string longer = exact + u"yz";
        EXPECT_EQ(exact, FromMap({{c.key, exact}}).*c.field);
        EXPECT_EQ(exact, FromMap({{c.key, longer}}).*c.field);
    }
    // The demo version is cut like the other.
    EXPECT_EQ(std::u16string(32, u'9'), FromMap({{u"demoLatestVersion", std::u16string(40, u'9')}}).latestVersion);
}

// A value outside its range falls back to the default and is not moved to the nearest limit: 51
// gives 5, not 50. The rate runs from 1 to 50 and the factor from 0.5 to 5, limits included. A
// leading number counts even with text behind it, so "12abc" is 12.
TEST(Manifest, LiveValuesOnlyInTheirRanges) {
    struct Case {
        const char16_t* rate;
        int expectRate;
    } rates[] = {{u"60", 5}, {u"50", 50}, {u"1", 1}, {u"0", 5}, {u"51", 5}, {u"-3", 5},
                 {u"true", 5}, {u"", 5}, {u"12abc", 12}, {u" 7", 7}, {u"99999999999999999999", 5}};
    for (const Case& c : rates)
        EXPECT_EQ(c.expectRate, FromMap({{u"live.shinyRatePct", c.rate}}).shinyRatePct)
            << Utf16ToUtf8(c.rate);
    // "nan" is here because it compares false with every limit: a check that only looks for too
    // small or too large would let it through.
    struct MulCase {
        const char16_t* mul;
        double expect;
    } muls[] = {{u"0.4", 1.0}, {u"5", 5.0}, {u"0.5", 0.5}, {u"5.01", 1.0}, {u"nan", 1.0},
                {u"inf", 1.0}, {u"2e0", 2.0}, {u"null", 1.0}, {u"1.75", 1.75}};
    for (const MulCase& c : muls)
        EXPECT_DOUBLE_EQ(c.expect, FromMap({{u"live.coinBonusMul", c.mul}}).coinBonusMul)
            << Utf16ToUtf8(c.mul);
}

// The cases sit on both sides of each limit: U+D7FF and U+E000 pass while the surrogates between
// them fail, and U+10FFFF is the last that passes. A lone 0x80 or 0x82 is a continuation byte with
// no character begun before it.
TEST(Manifest, Utf8Validity) {
    EXPECT_TRUE(IsValidUtf8(""));
    EXPECT_TRUE(IsValidUtf8("{\"a\":\"\xE3\x81\x82\"}"));
    EXPECT_TRUE(IsValidUtf8("\xF0\x9F\x90\x9F"));  // a fish, four bytes
    EXPECT_FALSE(IsValidUtf8("\xFF"));
    EXPECT_FALSE(IsValidUtf8("abc\xE3\x81"));      // ends inside a character
    EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));         // overlong slash
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));     // a surrogate
    EXPECT_FALSE(IsValidUtf8("\xF4\x90\x80\x80")); // past U+10FFFF
    EXPECT_FALSE(IsValidUtf8("\x82"));
    EXPECT_FALSE(IsValidUtf8("\x80"));
    EXPECT_TRUE(IsValidUtf8("\x7F"));
    EXPECT_TRUE(IsValidUtf8("\xF4\x8F\xBF\xBF"));   // U+10FFFF, the last one
    EXPECT_FALSE(IsValidUtf8("\xED\xBF\xBF"));       // U+DFFF, the last surrogate
    EXPECT_TRUE(IsValidUtf8("\xEE\x80\x80"));        // U+E000
    EXPECT_TRUE(IsValidUtf8("\xED\x9F\xBF"));        // U+D7FF
    EXPECT_TRUE(IsValidUtf8("\xC2\x80"));             // U+0080, the shortest two-byte form
}

// The parameter is joined with ? or, where the address already has a query, with &. The last case
// is the largest 64-bit value, which must be printed unsigned and in full.
TEST(Manifest, CacheBreaker) {
    EXPECT_EQ(u"http://127.0.0.1:8000/m.json?t=123456", WithCacheBreaker(u"http://127.0.0.1:8000/m.json", 123456));
    EXPECT_EQ(u"https://h/m.json?x=1&t=0", WithCacheBreaker(u"https://h/m.json?x=1", 0));
    EXPECT_EQ(u"a?t=18446744073709551615", WithCacheBreaker(u"a", 18446744073709551615ull));
}

// Both end days belong to the event, and an empty date leaves that side open. The 26th is still
// running and the 27th is not.
TEST(Manifest, EventRunningByTable) {
    Manifest m = FromMap({{u"event.id", u"snow"}, {u"event.from", u"2026-12-20"}, {u"event.to", u"2026-12-26"}});
    EXPECT_EQ(u"2026-12-26", DateText(2026, 12, 26));
    // The padding with zeros matters: dates of equal width sort as text in the order of the
    // calendar, while "999-1-5" would sort after "2026-12-20".
    EXPECT_EQ(u"0999-01-05", DateText(999, 1, 5));
    struct Case {
        const char16_t* from;
        const char16_t* to;
        std::u16string today;
        bool running;
    } cases[] = {
        {u"2026-12-20", u"2026-12-26", DateText(2026, 12, 26), true},
        {u"2026-12-20", u"2026-12-26", DateText(2026, 12, 27), false},
        {u"2026-12-20", u"2026-12-26", DateText(2026, 12, 20), true},
        {u"2026-12-20", u"2026-12-26", DateText(2026, 12, 19), false},
        {u"2026-12-20", u"", DateText(2027, 6, 1), true},
        {u"2026-12-20", u"", DateText(2026, 12, 19), false},
        {u"", u"2026-12-26", DateText(2020, 1, 1), true},
        {u"", u"2026-12-26", DateText(2027, 1, 1), false},
        {u"", u"", DateText(2026, 3, 3), true},
    };
    for (const Case& c : cases) {
        m.eventFrom = c.from;
        m.eventTo = c.to;
        EXPECT_EQ(c.running, EventRunningOn(m, c.today)) << Utf16ToUtf8(c.today);
    }
    // The last case left both dates empty, which would run on any day. So only the missing id, and
    // after it the valid flag, can end the event here.
    m.eventId.clear();
    EXPECT_FALSE(EventRunningOn(m, DateText(2026, 3, 3)));
    m.eventId = u"snow";
    m.valid = false;
    EXPECT_FALSE(EventRunningOn(m, DateText(2026, 3, 3)));
}

TEST(Manifest, NoticeTextFallsBackToTheOtherLanguage) {
    Manifest m = FromMap({{u"notice.id", u"n"}, {u"notice.ja", u"日本"}, {u"notice.en", u"Eng"}});
    EXPECT_EQ(u"日本", NoticeText(m, Lang::Japanese));
    EXPECT_EQ(u"Eng", NoticeText(m, Lang::English));
    m.noticeJa.clear();
    EXPECT_EQ(u"Eng", NoticeText(m, Lang::Japanese));
    m.noticeJa = u"日本";
    m.noticeEn.clear();
    EXPECT_EQ(u"日本", NoticeText(m, Lang::English));
    // The Japanese text is still there, but without an id there is no notice to show.
    m.noticeId.clear();
    EXPECT_EQ(u"", NoticeText(m, Lang::English));
}

// Well-formed but belonging to no archive; these tests look only at its form or change single
// digits.
const char16_t kHash[] = u"0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

// Newer version, usable archive and a notice in English only. The notice text is therefore the
// same whichever language is asked for, thanks to the fallback.
Manifest UpdateManifest() {
    return FromMap({{u"latestVersion", u"0.4.0"}, {u"downloads.demo.url", u"https://h/d.zip"},
                    {u"downloads.demo.sha256", kHash}, {u"notice.id", u"n7"},
                    {u"notice.en", u"Fresh news"}});
}

// The notice goes before the update, and the download does not wait for a balloon: with balloons
// off it still starts. A version already tried gets no balloon but is still downloaded; one
// already staged gets its balloon but no second download. Unless progress is recorded, neither
// happens.
TEST(Evaluate, AtMostOneBalloonAndTheDownload) {
    const Manifest m = UpdateManifest();
    const std::u16string today = DateText(2026, 12, 30);
    struct Case {
        bool balloons, recorded;
        const char16_t* seen;
        const char16_t* tried;
        const char16_t* staged;
        NewsBalloon balloon;
        bool download;
    } cases[] = {
        {true, true, u"", u"", u"", NewsBalloon::Notice, true},
        {true, true, u"n7", u"", u"", NewsBalloon::Update, true},
        {true, true, u"n7", u"0.4.0", u"", NewsBalloon::None, true},
        {true, true, u"n7", u"0.3.9", u"0.4.0", NewsBalloon::Update, false},
        {false, true, u"", u"", u"", NewsBalloon::None, true},
        {true, false, u"", u"", u"", NewsBalloon::None, false},
        {false, false, u"", u"", u"", NewsBalloon::None, false},
    };
    for (const Case& c : cases) {
        EvaluateInput in;
        in.manifest = &m;
        in.balloonsAllowed = c.balloons;
        in.progressRecorded = c.recorded;
        in.today = today;
        in.seenNotice = c.seen;
        in.updateTriedFor = c.tried;
        in.stagedVersion = c.staged;
        // The verdict on the signature is an input here, so the table needs no signed release.
        in.release = ReleaseVerdict::Ok;
        const EvaluateOutcome out = EvaluateManifest(in);
        // True in every row: what was seen, tried or staged changes what is done about the update,
        // not whether there is one.
        EXPECT_TRUE(out.updateAvailable);
        EXPECT_EQ(c.balloon, out.balloon) << Utf16ToUtf8(c.seen) << "/" << Utf16ToUtf8(c.tried);
        // The notice is marked only when it is really shown; one held back stays unseen and can
        // appear later.
        EXPECT_EQ(c.balloon == NewsBalloon::Notice, out.markNoticeSeen);
        EXPECT_EQ(c.balloon == NewsBalloon::Notice ? u"Fresh news" : u"", out.noticeText);
        EXPECT_EQ(c.download, out.startDownload);
    }
}

TEST(Evaluate, NoDownloadWithoutAUsableArchiveOrNewerVersion) {
    EvaluateInput in;
    in.progressRecorded = true;
    in.release = ReleaseVerdict::Ok;
    Manifest m = UpdateManifest();
    // The input points at m, so each new assignment to m below is what the next evaluation sees.
    in.manifest = &m;
    m.demoSha256.pop_back();  // 63 characters
    EXPECT_FALSE(EvaluateManifest(in).startDownload);
    m = UpdateManifest();
    // Keeps the length at 64, so only the character g, the first letter past the hex digits, can
    // be the reason for refusal.
    m.demoSha256[5] = u'g';
    EXPECT_FALSE(EvaluateManifest(in).startDownload);
    m = UpdateManifest();
    m.demoUrl.clear();
    EXPECT_FALSE(EvaluateManifest(in).startDownload);
    // "beta" has no leading number and reads as 0.0.0, like the empty text.
    for (const char16_t* v : {u"0.3.0", u"0.2.9", u"", u"beta"}) {
        m = UpdateManifest();
        m.latestVersion = v;
        const EvaluateOutcome out = EvaluateManifest(in);
        EXPECT_FALSE(out.updateAvailable);
        EXPECT_FALSE(out.startDownload) << Utf16ToUtf8(v);
    }
    m = UpdateManifest();
    m.valid = false;
    EXPECT_FALSE(EvaluateManifest(in).startDownload);
}

// The 10th is the last day and still counts; one day later the same manifest names no event.
TEST(Evaluate, CurrentEventFollowsToday) {
    Manifest m = FromMap({{u"event.id", u"sakura"}, {u"event.from", u"2026-03-20"}, {u"event.to", u"2026-04-10"}});
    EvaluateInput in;
    in.manifest = &m;
    const std::u16string inside = DateText(2026, 4, 10), after = DateText(2026, 4, 11);
    in.today = inside;
    EXPECT_EQ(u"sakura", EvaluateManifest(in).currentEvent);
    in.today = after;
    EXPECT_EQ(u"", EvaluateManifest(in).currentEvent);
}

// Feeds the data in pieces of the given size, the last one shorter, and returns the digest as hex.
// Empty data skips the loop, so Finish runs without any Update. The size must not be zero, or the
// loop would never end.
std::string Hex(const std::string& data, size_t chunk) {
    Sha256 h;
    for (size_t i = 0; i < data.size(); i += chunk) h.Update(data.data() + i, std::min(chunk, data.size() - i));
    u8 d[32];
    h.Finish(d);
    return Utf16ToUtf8(DigestHex(d));
}

TEST(Sha256, NistVectors) {
    EXPECT_EQ("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855", Hex("", 1));
    EXPECT_EQ("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad", Hex("abc", 1));
    const std::string m448 = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
    // The digest must not depend on how the data was cut up. The message has 56 bytes, so 55
    // leaves a single byte over, 56 passes it whole and 7 fills the block in even steps.
    for (size_t chunk : {1, 7, 55, 56, 64})
        EXPECT_EQ("248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1", Hex(m448, chunk));
    const std::string million(1000000, 'a');
    // Pieces of 63 bytes shift against the 64-byte blocks, so the filling of a partly used block
    // is tried at many offsets.
    for (size_t chunk : {63, 4096, 65536, 1000000})
        EXPECT_EQ("cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0", Hex(million, chunk));
}

// Padding needs one byte and eight for the length. 55 + 1 + 8 = 64 just fits into one block, 56
// needs a second one, and 64 fills a block before any padding is added.
TEST(Sha256, BlockBoundaryLengths) {
    // Python's hashlib: 'a' * n for the lengths around the padding boundary.
    EXPECT_EQ("9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318", Hex(std::string(55, 'a'), 64));
    EXPECT_EQ("b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a", Hex(std::string(56, 'a'), 64));
    EXPECT_EQ("ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb", Hex(std::string(64, 'a'), 64));
}

TEST(UpdateRules, HashFormAndCaseInsensitiveMatch) {
    u8 d[32];
    // Spreads over high and low digits: the first bytes are 11 and 48, hex 0b and 30, which the
    // text below must start with. The leading zero must not be lost.
    for (int i = 0; i < 32; ++i) d[i] = u8(i * 37 + 11);
    const std::u16string lower = DigestHex(d);
    ASSERT_EQ(64u, lower.size());
    EXPECT_EQ(u"0b30", lower.substr(0, 4));
    std::u16string upper = lower;
    for (char16_t& c : upper)
        if (c >= u'a' && c <= u'f') c = char16_t(c - u'a' + u'A');
    EXPECT_TRUE(DigestMatches(d, lower));
    EXPECT_TRUE(DigestMatches(d, upper));
    std::u16string wrong = lower;
    wrong[63] = wrong[63] == u'0' ? u'1' : u'0';
    EXPECT_FALSE(DigestMatches(d, wrong));
    EXPECT_FALSE(DigestMatches(d, lower.substr(0, 63)));
    // Together with digit 63 above, this changes the first digit, one in the middle and the last,
    // so a comparison that stops early or skips the start is noticed.
    for (size_t at : {size_t(0), size_t(31)}) {
        std::u16string off = lower;
        off[at] = off[at] == u'0' ? u'1' : u'0';
        EXPECT_FALSE(DigestMatches(d, off)) << at;
    }
    EXPECT_FALSE(DigestMatches(d, lower + u"0"));
    EXPECT_FALSE(DigestMatches(d, u""));
    EXPECT_TRUE(IsSha256Text(kHash));
    // The direct neighbours of the three accepted ranges: / and : around the digits, @ and G
    // around A to F, ` and g around a to f.
    for (char16_t bad : {u'g', u'G', u' ', u'-', u'/', u':', u'@', u'`'}) {
        std::u16string h = kHash;
        h[10] = bad;
        EXPECT_FALSE(IsSha256Text(h)) << int(bad);
    }
}

// Address, hash and program name each have to be usable; one bad argument is enough to refuse.
// Only the form is looked at, nothing is fetched.
TEST(UpdateRules, DownloadArguments) {
    EXPECT_TRUE(DownloadArgumentsUsable(u"https://h/a.zip", kHash, kUpdateExecutableName));
    EXPECT_FALSE(DownloadArgumentsUsable(u"", kHash, kUpdateExecutableName));
    EXPECT_FALSE(DownloadArgumentsUsable(u"https://h/a.zip", std::u16string(kHash).substr(1), kUpdateExecutableName));
    EXPECT_FALSE(DownloadArgumentsUsable(u"https://h/a.zip", kHash, u""));
}

// An attempt needs two things: it must be due, and the user must be away. A different version is
// due at once, the same one again only after 21600 seconds, and a last try that lies in the future
// is not due. A locked session counts as away whatever the idle time; otherwise it must exceed
// 600000 ms.
TEST(UpdateRules, AutomaticRuleByTable) {
    const double now = 1'800'000'000;
    struct Case {
        const char16_t* tried;
        double triedAt;
        bool locked;
        u32 idleMs;
        bool attempt;
    } cases[] = {
        {u"", 0, false, 600001, true},
        {u"", 0, false, 600000, false},  // exactly ten minutes is not yet away
        {u"", 0, true, 0, true},
        {u"", 0, false, 0, false},
        {u"0.4.0", now - 100, true, 0, false},           // same version, tried lately
        {u"0.4.0", now - 21599, false, 4000000, false},  // one second short of six hours
        {u"0.4.0", now - 21600, false, 4000000, true},
        {u"0.4.0", now - 21600, false, 600000, false},
        {u"0.3.9", now - 10, true, 0, true},             // another version at once
        {u"0.4.0", now + 50, true, 0, false},
    };
    for (const Case& c : cases) {
        const bool due = AttemptDue(c.tried, u"0.4.0", now, c.triedAt);
        const u32 nowTick = 5000;  // the input tick lies before a wrap of the counter
        // The subtraction wraps below zero: 5000 - 600001 becomes 4294372295 in 32 bits. Taking
        // that from 5000 again gives 600001, so the idle time has to be computed unsigned in 32
        // bits.
        EXPECT_EQ(c.attempt, due && IsUserAway(c.locked, nowTick, nowTick - c.idleMs))
            << Utf16ToUtf8(c.tried) << " " << c.triedAt << " " << c.idleMs;
    }
}

// Cuts at the last separator, of either kind, and keeps the ones before it as they are. A bare
// file name gives "." for the current folder, while a separator at the very start leaves an empty
// text.
TEST(UpdateRules, ProgramFolder) {
    EXPECT_EQ(u"C:\\Apps\\Brinewick", ProgramFolderOf(u"C:\\Apps\\Brinewick\\BrinewickDemo.exe"));
    EXPECT_EQ(u"/opt/x", ProgramFolderOf(u"/opt/x/BrinewickDemo.exe"));
    EXPECT_EQ(u"C:\\a/b", ProgramFolderOf(u"C:\\a/b\\c.exe"));
    EXPECT_EQ(u".", ProgramFolderOf(u"BrinewickDemo.exe"));
    EXPECT_EQ(u"", ProgramFolderOf(u"\\x.exe"));
}

// The claim belongs to a version. Ending 0.5.0 while 0.4.0 runs changes nothing, so a late result
// of another download cannot release it; after the right End any version may begin.
TEST(UpdateRules, OneDownloadAtATime) {
    DownloadGuard g;
    EXPECT_FALSE(g.Running());
    EXPECT_TRUE(g.Begin(u"0.4.0"));
    EXPECT_FALSE(g.Begin(u"0.4.0"));
    EXPECT_FALSE(g.Begin(u"0.5.0"));
    g.End(u"0.5.0");  // not the running one
    EXPECT_TRUE(g.Running());
    EXPECT_EQ(u"0.4.0", g.Version());
    g.End(u"0.4.0");
    EXPECT_FALSE(g.Running());
    EXPECT_TRUE(g.Begin(u"0.5.0"));
}

}  // namespace
}  // namespace bw
