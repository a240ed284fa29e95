/*
 * Feeds raw JSON text to ParseManifest and checks the resulting Manifest, partly through
 * UpdateAvailable and EventRunningOn. The rules fixed here are that damaged or nested input is
 * refused as a whole, while a flat object with odd value types is accepted and its values are read
 * as text. Fields that cannot be used keep their defaults.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/text.h"
#include "update/manifest.h"

namespace bw {
namespace {

// One answer that combines a UTF-8 byte order mark, line breaks between members, escaped quotes,
// raw UTF-8 and both a quoted and a bare number. The empty event.to leaves the event open-ended,
// so it still runs on 2027-01-05.
TEST(ManifestParse, AGoodAnswer) {
    const std::string text =
        "\xEF\xBB\xBF{ \"latestVersion\": \"0.4.1\", \"notice.id\": \"winter\",\n"
        " \"notice.ja\": \"\xE5\x86\xAC\", \"notice.en\": \"Winter \\\"news\\\"\",\n"
        " \"event.id\": \"snow\", \"event.from\": \"2026-12-20\", \"event.to\": \"\",\n"
        " \"live.shinyRatePct\": 20, \"live.coinBonusMul\": \"1.5\",\n"
        " \"downloads.demo.url\": \"http://127.0.0.1:8000/d.zip\", \"downloads.demo.sha256\": \"\" }";
    const Manifest m = ParseManifest(text);
    ASSERT_TRUE(m.valid);
    EXPECT_EQ(u"0.4.1", m.latestVersion);
    EXPECT_EQ(u"winter", m.noticeId);
    EXPECT_EQ(u"冬", m.noticeJa);
    EXPECT_EQ(u"Winter \"news\"", m.noticeEn);
    EXPECT_EQ(20, m.shinyRatePct);  // a bare number reads as its text
    EXPECT_DOUBLE_EQ(1.5, m.coinBonusMul);
    EXPECT_EQ(u"http://127.0.0.1:8000/d.zip", m.demoUrl);
    EXPECT_TRUE(UpdateAvailable(m));
    EXPECT_TRUE(EventRunningOn(m, u"2027-01-05"));
}

TEST(ManifestParse, RefusedWholeByTable) {
    const char* bad[] = {
        "",
        "   ",
        "[]",
        "\"latestVersion\"",
        "{\"latestVersion\": \"0.4.0\"",                     // truncated
        "{\"latestVersion\": \"0.4.0",                       // ends inside a string
        "{\"latestVersion\": \"0.4.0\", \"x\": {\"a\": 1}}",   // nested object
        "{\"latestVersion\": [\"0.4.0\"]}",                  // array
        "{\"notice.en\": \"caf\xE9\"}",                      // Latin-1, not UTF-8
        "{\"latestVersion\": \"0.4.0\" \"notice.id\": \"n\"}",  // no comma
        "{\"a\": \"\\u12\"}",
    };
    for (const char* text : bad) {
        const Manifest m = ParseManifest(text);
        EXPECT_FALSE(m.valid) << text;
        // Some rows hold a readable latestVersion before the damage. It must not leak out: a
        // refused manifest keeps its defaults, such as a shiny rate of 5.
        EXPECT_TRUE(m.latestVersion.empty());
        EXPECT_EQ(5, m.shinyRatePct);
    }
}

TEST(ManifestParse, WrongTypesReadAsTheirText) {
    const Manifest m = ParseManifest(
        "{\"latestVersion\": 1, \"notice.id\": true, \"live.shinyRatePct\": \"abc\","
        " \"live.coinBonusMul\": false, \"event.id\": null}");
    ASSERT_TRUE(m.valid);
    EXPECT_EQ(u"1", m.latestVersion);  // "1" reads as 1.0.0: newer
    EXPECT_TRUE(UpdateAvailable(m));
    EXPECT_EQ(u"true", m.noticeId);
    // "abc" is no number, so the default of 5 stays; likewise false leaves the coin factor at 1.0.
    EXPECT_EQ(5, m.shinyRatePct);
    EXPECT_DOUBLE_EQ(1.0, m.coinBonusMul);
    EXPECT_EQ(u"null", m.eventId);
}

// An object without members is valid, and of two equal keys the later one wins.
TEST(ManifestParse, EmptyObjectAndRepeatedKeys) {
    EXPECT_TRUE(ParseManifest("{}").valid);
    EXPECT_EQ(u"0.5.0", ParseManifest("{\"latestVersion\":\"0.4.0\",\"latestVersion\":\"0.5.0\"}").latestVersion);
}

TEST(ManifestParse, LengthCutsAfterUnescaping) {
    std::string text = "{\"notice.en\": \"";
    // Each escape is six characters of source but one character of text. A cut to 200 before
    // unescaping would keep only 33 whole escapes; the expected 200 letters show that the cut
    // comes after.
    for (int i = 0; i < 250; ++i) text += "\\u00e9";
    text += "\"}";
    const Manifest m = ParseManifest(text);
    ASSERT_TRUE(m.valid);
    EXPECT_EQ(std::u16string(200, u'\u00e9'), m.noticeEn);
}

}  // namespace
}  // namespace bw
