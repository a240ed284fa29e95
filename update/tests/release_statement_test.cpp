/*
 * Covers the release statement from its text to the decision taken on it, and the neighbouring
 * version, evaluation and manifest address rules. Statement() builds a valid text whose parts can
 * be swapped, and OfferedRelease() and SignedNow() build a manifest and context that pass every
 * check. Most tests then change one thing in this good state, so that a refusal can be traced to a
 * single rule.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/text.h"
#include "update/evaluate.h"
#include "update/release_statement.h"
#include "update/version.h"

namespace bw {
namespace {

// 64 lower-case digits, shared by the statement and the manifest so that their hashes agree unless
// a case changes one.
const std::u16string kHash = u"0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

// Builds the seven lines in their required order, each ending in LF. The defaults have to agree
// with OfferedRelease(): version 0.4.0 and the same address.
std::u16string Statement(std::u16string_view version = u"0.4.0",
                         std::u16string_view url = u"https://content.example.com/r/0.4.0.zip",
                         std::u16string_view size = u"4096",
                         std::u16string_view expires = u"2027-02-01T00:00:00Z",
                         std::u16string_view edition = u"demo") {
    return u"brinewick-release-statement-1\nedition=" + std::u16string(edition) + u"\nversion=" +
           std::u16string(version) + u"\nurl=" + std::u16string(url) + u"\nsha256=" + kHash +
           u"\nsize=" + std::u16string(size) + u"\nexpires=" + std::u16string(expires) + u"\n";
}

// Reads every field back from the default text, then tries both ends of the permitted size.
TEST(ReleaseStatement, TheDocumentedFormReads) {
    const std::optional<ReleaseStatement> s = ParseReleaseStatement(Statement());
    ASSERT_TRUE(s);
    EXPECT_EQ(u"demo", s->edition);
    EXPECT_EQ(u"0.4.0", s->version);
    EXPECT_EQ(u"https://content.example.com/r/0.4.0.zip", s->url);
    EXPECT_EQ(kHash, s->sha256);
    EXPECT_EQ(4096u, s->size);
    EXPECT_EQ(1801440000, s->expiresUtc);  // 2027-02-01 00:00:00 UTC
    // The limits of the size: one byte to the archive limit.
    EXPECT_EQ(1u, ParseReleaseStatement(Statement(u"0.4.0", u"https://h/a", u"1"))->size);
    // 67108864 is 64 * 1024 * 1024, the largest size still accepted.
    EXPECT_EQ(67108864u,
              ParseReleaseStatement(Statement(u"0.4.0", u"https://h/a", u"67108864"))->size);
}

TEST(ReleaseStatement, AnythingElseIsRefused) {
    const std::u16string good = Statement();
    // Swaps the first occurrence in a fresh copy, leaving good untouched. The check names a search
    // text that is not there, for which replace would throw std::out_of_range.
    auto replaced = [&](std::u16string_view from, std::u16string_view to) {
        std::u16string s = good;
        const size_t at = s.find(from);
        EXPECT_NE(std::u16string::npos, at) << Utf16ToUtf8(from);
        return s.replace(at, from.size(), to);
    };
    // Rows meant for one rule satisfy the others. Size 67108865, for instance, still has eight
    // digits, so only the archive limit can refuse it, and the last row is well formed but 1183
    // characters long. The CR LF row changes only the first line break, which is already enough.
    const std::u16string cases[] = {
        u"",
        good.substr(0, good.size() - 1),  // no final line break
        good + u"\n",                     // an empty eighth line
        good + u"extra=1\n",              // an eighth line
        replaced(u"\n", u"\r\n"),         // CR LF
        replaced(u"brinewick-release-statement-1", u"brinewick-release-statement-2"),
        replaced(u"edition=demo\nversion=0.4.0\n", u"version=0.4.0\nedition=demo\n"),  // order
        replaced(u"edition=demo", u"edition="),
        replaced(u"edition=", u"edition ="),
        replaced(u"version=0.4.0", u"version=0.4"),
        replaced(u"version=0.4.0", u"version=0.4.0.1"),
        replaced(u"version=0.4.0", u"version=0.4.0-beta"),
        replaced(u"version=0.4.0", u"version=0..4"),
        replaced(u"version=0.4.0", u"version=123456.0.0"),
        replaced(u"version=0.4.0", u"version=..\\x"),
        replaced(u"url=https://content.example.com/r/0.4.0.zip", u"url="),
        replaced(u"sha256=0123", u"sha256=0123A"),                         // 65 digits
        replaced(u"sha256=0123456789abcdef", u"sha256=0123456789ABCDEF"),  // upper case
        replaced(u"size=4096", u"size=0"),
        replaced(u"size=4096", u"size=67108865"),
        replaced(u"size=4096", u"size=-1"),
        replaced(u"size=4096", u"size=4k"),
        replaced(u"size=4096", u"size="),
        replaced(u"2027-02-01T00:00:00Z", u"2027-02-01 00:00:00Z"),
        replaced(u"2027-02-01T00:00:00Z", u"2027-02-01T00:00:00"),
        replaced(u"2027-02-01T00:00:00Z", u"1798959266"),
        replaced(u"2027-02-01T00:00:00Z", u"2027-02-30T00:00:00Z"),
        replaced(u"url=https", u"url=https\u00e9"),                       // not ASCII
        replaced(u"url=https", u"url=\thttps"),                           // a control character
        Statement(u"0.4.0", u"https://h/" + std::u16string(1000, u'a')),  // over 1024 characters
    };
    for (const std::u16string& text : cases)
        EXPECT_FALSE(ParseReleaseStatement(text)) << Utf16ToUtf8(text);
}

// Besides ParseUtcTime and IsReleaseVersion this checks FileVersionText and SameVersion, which
// turn a file's version numbers into text and compare versions.
TEST(ReleaseStatement, UtcTimesAndVersions) {
    // The table covers the leap rules (2000 has a 29 February, 2100 and 2023 do not), the first
    // value outside each range, and form errors such as a one-digit month, a small z or a sign in
    // the year.
    struct Time {
        const char16_t* text;
        i64 seconds;  // -1: refused
    } times[] = {
        {u"1970-01-01T00:00:00Z", 0},          {u"2000-03-01T00:00:00Z", 951868800},
        {u"2027-01-03T06:54:26Z", 1798959266}, {u"2024-02-29T23:59:59Z", 1709251199},
        {u"2000-02-29T00:00:00Z", 951782400},  {u"9999-12-31T23:59:59Z", 253402300799},
        {u"2100-02-29T00:00:00Z", -1},         {u"2023-02-29T00:00:00Z", -1},
        {u"2027-04-31T00:00:00Z", -1},         {u"2027-01-32T00:00:00Z", -1},
        {u"2027-01-31T00:00:00Z", 1801353600}, {u"2027-13-01T00:00:00Z", -1},
        {u"2027-00-01T00:00:00Z", -1},         {u"2027-01-00T00:00:00Z", -1},
        {u"2027-01-01T24:00:00Z", -1},         {u"2027-01-01T23:60:00Z", -1},
        {u"2027-01-01T23:00:60Z", -1},         {u"1969-12-31T23:59:59Z", -1},
        {u"2027-1-01T00:00:00Z", -1},          {u"2027-01-01T00:00:00z", -1},
        {u"+027-01-01T00:00:00Z", -1},
    };
    for (const Time& t : times) {
        const std::optional<i64> got = ParseUtcTime(t.text);
        // No accepted time is negative, so -1 can mark a refusal. value_or(-1) turns a missing
        // result into a plain mismatch instead of reading an empty optional.
        if (t.seconds < 0)
            EXPECT_FALSE(got) << Utf16ToUtf8(t.text);
        else
            EXPECT_EQ(t.seconds, got.value_or(-1)) << Utf16ToUtf8(t.text);
    }
    // The form allows leading zeros and up to five digits a number, so "00.04.0" and "99999.0.1"
    // pass while "100000.0.0" does not.
    for (const char16_t* v : {u"0.4.0", u"10.20.30", u"99999.0.1", u"00.04.0"})
        EXPECT_TRUE(IsReleaseVersion(v)) << Utf16ToUtf8(v);
    for (const char16_t* v : {u"", u"0.4", u"0.4.0.", u".0.4.0", u"0.4.0.0", u"0. 4.0", u"a.b.c",
                              u"100000.0.0", u"0.4.", u"0..4.0"})
        EXPECT_FALSE(IsReleaseVersion(v)) << Utf16ToUtf8(v);
    // Each 32-bit argument holds two 16-bit numbers, the higher one first: 0x00010002 and
    // 0x00030000 give 1, 2, 3 and 0. The fourth number is left out when it is 0.
    EXPECT_EQ(u"0.4.0", FileVersionText(0x00000004u, 0x00000000u));
    EXPECT_EQ(u"1.2.3", FileVersionText(0x00010002u, 0x00030000u));
    EXPECT_EQ(u"65535.2.3.4", FileVersionText(0xFFFF0002u, 0x00030004u));
    // Compares numbers, not text, so "0.04.0" equals "0.4.0". A non-zero fourth number makes a
    // difference, and an empty text does not count as 0.0.0.
    EXPECT_TRUE(SameVersion(u"0.4.0", u"0.4.0"));
    EXPECT_TRUE(SameVersion(u"0.04.0", u"0.4.0"));
    EXPECT_FALSE(SameVersion(u"0.4.1", u"0.4.0"));
    EXPECT_FALSE(SameVersion(u"1.4.0", u"0.4.0"));
    EXPECT_FALSE(SameVersion(u"0.5.0", u"0.4.0"));
    EXPECT_FALSE(SameVersion(u"0.4.0.1", u"0.4.0"));
    EXPECT_FALSE(SameVersion(u"", u"0.0.0"));
}

// Both cases of the hex letters are read. One digit too few, two too many, a letter beyond F and a
// blank are each refused.
TEST(ReleaseStatement, HexToBytes) {
    const std::optional<std::vector<u8>> b = HexToBytes(u"10ff7Aa0", 4);
    ASSERT_TRUE(b);
    EXPECT_EQ((std::vector<u8>{0x10, 0xFF, 0x7A, 0xA0}), *b);
    EXPECT_FALSE(HexToBytes(u"00ff7Aa", 4));
    EXPECT_FALSE(HexToBytes(u"00ff7Aa0aa", 4));
    EXPECT_FALSE(HexToBytes(u"00ff7Ag0", 4));
    EXPECT_FALSE(HexToBytes(u"00ff7A 0", 4));
}

// An offer in which manifest and statement agree on version, address and hash.
Manifest OfferedRelease() {
    Manifest m;
    m.valid = true;
    m.latestVersion = u"0.4.0";
    m.demoUrl = u"https://content.example.com/r/0.4.0.zip";
    m.demoSha256 = kHash;
    m.demoStatement = Statement();
    // CheckRelease only looks at whether this text is empty. Whether the signature holds is told
    // by signatureValid in the context, so the digits need not be a real signature.
    m.demoSignature = std::u16string(128, u'5');
    return m;
}

// Leaves highestAccepted and downloadHost empty, which switches the rollback and host checks off
// until a case sets them.
ReleaseContext SignedNow() {
    ReleaseContext c;
    c.keyPresent = true;
    c.signatureValid = true;
    c.nowUtc = 1798959266;  // 2027-01-03, before the expiry
    return c;
}

// Walks through the verdicts by applying one change to the good offer. Since the first failing
// check decides, a case must keep all earlier checks satisfied to reach the one it is about.
TEST(ReleaseStatement, EachDecisionByTable) {
    struct Case {
        const char* what;
        void (*change)(Manifest&, ReleaseContext&);
        ReleaseVerdict verdict;
    } cases[] = {
        {"signed, matching, in time", [](Manifest&, ReleaseContext&) {}, ReleaseVerdict::Ok},
        {"no statement", [](Manifest& m, ReleaseContext&) { m.demoStatement.clear(); },
         ReleaseVerdict::NoStatement},
        {"no signature", [](Manifest& m, ReleaseContext&) { m.demoSignature.clear(); },
         ReleaseVerdict::NoStatement},
        {"no key in the build", [](Manifest&, ReleaseContext& c) { c.keyPresent = false; },
         ReleaseVerdict::NoKey},
        {"a signature that does not hold",
         [](Manifest&, ReleaseContext& c) { c.signatureValid = false; },
         ReleaseVerdict::BadSignature},
        {"malformed", [](Manifest& m, ReleaseContext&) { m.demoStatement.pop_back(); },
         ReleaseVerdict::Malformed},
        {"full edition",
         [](Manifest& m, ReleaseContext&) {
             // Only the edition differs; the address is passed again because the edition is the
             // last parameter.
             m.demoStatement =
                 Statement(u"0.4.0", m.demoUrl, u"4096", u"2027-02-01T00:00:00Z", u"full");
         },
         ReleaseVerdict::WrongEdition},
        {"the manifest names another version",
         [](Manifest& m, ReleaseContext&) { m.latestVersion = u"0.9.0"; },
         ReleaseVerdict::VersionMismatch},
        {"the manifest names it another way",
         [](Manifest& m, ReleaseContext&) { m.latestVersion = u"0.4"; },
         ReleaseVerdict::VersionMismatch},
        {"the running version",
         [](Manifest& m, ReleaseContext&) {
             // Manifest and statement both have to move to 0.3.0, or the earlier comparison would
             // answer VersionMismatch.
             m.latestVersion = u"0.3.0";
             m.demoStatement = Statement(u"0.3.0");
         },
         ReleaseVerdict::NotNewer},
        {"below the highest accepted",
         [](Manifest&, ReleaseContext& c) { c.highestAccepted = u"0.4.1"; },
         ReleaseVerdict::Rollback},
        {"far below the highest accepted",
         [](Manifest&, ReleaseContext& c) { c.highestAccepted = u"1.0.0"; },
         ReleaseVerdict::Rollback},
        {"the highest accepted itself",
         [](Manifest&, ReleaseContext& c) { c.highestAccepted = u"0.4.0"; }, ReleaseVerdict::Ok},
        {"above the highest accepted",
         [](Manifest&, ReleaseContext& c) { c.highestAccepted = u"0.3.9"; }, ReleaseVerdict::Ok},
        {"another archive", [](Manifest& m, ReleaseContext&) { m.demoUrl += u"?x"; },
         ReleaseVerdict::AddressMismatch},
        {"another hash", [](Manifest& m, ReleaseContext&) { m.demoSha256[0] = u'f'; },
         ReleaseVerdict::HashMismatch},
        {"the hash in upper case",
         [](Manifest& m, ReleaseContext&) {
             m.demoSha256 = Ascii16(Utf16ToUtf8(kHash));
             // Lower-case letters lie 32 above their capitals, and digits lie below 'a', so they
             // stay as they are.
             for (char16_t& ch : m.demoSha256)
                 if (ch >= u'a') ch = char16_t(ch - 32);
         },
         ReleaseVerdict::Ok},
        {"on the download host",
         [](Manifest&, ReleaseContext& c) { c.downloadHost = u"Content.Example.com"; },
         ReleaseVerdict::Ok},
        {"off the download host",
         [](Manifest&, ReleaseContext& c) { c.downloadHost = u"downloads.example.com"; },
         ReleaseVerdict::WrongHost},
        {"the download host over http",
         [](Manifest& m, ReleaseContext& c) {
             // Host and address agree, and the statement is rebuilt to match the manifest; what
             // remains to be refused is the plain http.
             c.downloadHost = u"127.0.0.1";
             m.demoUrl = u"http://127.0.0.1/r.zip";
             m.demoStatement = Statement(u"0.4.0", m.demoUrl);
         },
         ReleaseVerdict::WrongHost},
        {"one second before the expiry",
         [](Manifest&, ReleaseContext& c) { c.nowUtc = 1801439999; }, ReleaseVerdict::Ok},
        {"at the expiry", [](Manifest&, ReleaseContext& c) { c.nowUtc = 1801440000; },
         ReleaseVerdict::Expired},
        {"long after", [](Manifest&, ReleaseContext& c) { c.nowUtc = 4102444799; },
         ReleaseVerdict::Expired},
    };
    for (const Case& c : cases) {
        // Built anew for every case, so that no change carries over to the next.
        Manifest m = OfferedRelease();
        ReleaseContext context = SignedNow();
        c.change(m, context);
        const ReleaseCheck r = CheckRelease(m, context);
        EXPECT_EQ(c.verdict, r.verdict)
            << c.what << ": " << Utf16ToUtf8(ReleaseVerdictName(r.verdict));
        // An Ok verdict must also hand over the parsed statement, not just the verdict.
        if (r.verdict == ReleaseVerdict::Ok) {
            EXPECT_EQ(u"0.4.0", r.statement.version) << c.what;
            EXPECT_EQ(4096u, r.statement.size) << c.what;
            EXPECT_EQ(m.demoUrl, r.statement.url) << c.what;
        }
    }
    EXPECT_EQ(u"bad signature", ReleaseVerdictName(ReleaseVerdict::BadSignature));
    EXPECT_EQ(u"below the highest accepted version", ReleaseVerdictName(ReleaseVerdict::Rollback));
}

// The manifest stays the same and only the verdict varies. Without Ok there is no update, no
// balloon and no download, however good the manifest's own fields look.
TEST(Evaluate, OnlyAHoldingStatementOffersAndDownloads) {
    const Manifest m = OfferedRelease();
    for (ReleaseVerdict v :
         {ReleaseVerdict::Ok, ReleaseVerdict::NoStatement, ReleaseVerdict::NoKey,
          ReleaseVerdict::BadSignature, ReleaseVerdict::Rollback, ReleaseVerdict::Expired}) {
        EvaluateInput in;
        in.manifest = &m;
        in.balloonsAllowed = true;
        in.progressRecorded = true;
        in.release = v;
        const EvaluateOutcome out = EvaluateManifest(in);
        const bool ok = v == ReleaseVerdict::Ok;
        EXPECT_EQ(ok, out.updateAvailable);
        EXPECT_EQ(ok ? NewsBalloon::Update : NewsBalloon::None, out.balloon);
        EXPECT_EQ(ok, out.startDownload);
    }
}

TEST(Evaluate, ANoticeIdIsComparedAsTheSaveFileKeepsIt) {
    Manifest m;
    m.valid = true;
    // The id contains CR, LF and a control character, which the stored form drops. If the raw id
    // were compared with the stored one, they would never match and the balloon would return each
    // time.
    m.noticeId = u"x\r\n[2027-01-01 00:00:00] [CRASH] y\x01";
    m.noticeEn = u"News";
    EvaluateInput in;
    in.manifest = &m;
    in.balloonsAllowed = true;
    in.progressRecorded = true;
    const EvaluateOutcome first = EvaluateManifest(in);
    ASSERT_EQ(NewsBalloon::Notice, first.balloon);
    EXPECT_EQ(u"x[2027-01-01 00:00:00] [CRASH] y", first.noticeSeenAs);
    // What the save file gives back next time: the balloon is not shown again.
    in.seenNotice = first.noticeSeenAs;
    EXPECT_EQ(NewsBalloon::None, EvaluateManifest(in).balloon);
    // A plain id is kept whole.
    m.noticeId = u"n7";
    // in.manifest points at m, so the new id takes effect without setting the input up again.
    EXPECT_EQ(u"n7", EvaluateManifest(in).noticeSeenAs);
}

// An address given outright wins over the build's host, even over http. With only a host, the
// https address is put together from it, and with neither the result is empty.
TEST(Manifest, TheAddressComesFromTheDeveloperOrTheBuild) {
    EXPECT_EQ(u"http://127.0.0.1:8000/m.json",
              ManifestAddressFor(u"http://127.0.0.1:8000/m.json", u"content.example.com"));
    EXPECT_EQ(u"https://content.example.com/brinewick/manifest.json",
              ManifestAddressFor(u"", u"content.example.com"));
    EXPECT_EQ(u"", ManifestAddressFor(u"", u""));
}

}  // namespace
}  // namespace bw
