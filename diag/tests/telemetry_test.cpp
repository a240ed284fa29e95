/*
 * Pins down the exact text of the telemetry events and the small rules behind them, without
 * sending anything. The JSON is compared as whole UTF-8 strings, so key order, escaping and number
 * format are part of what is tested. The other tests look mainly at the points where a result
 * changes: the name of the operating system, the dpi rounding, the number of error events per area
 * and the choice of endpoint.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/text.h"
#include "diag/endpoints.h"
#include "diag/telemetry.h"

namespace bw {
namespace {

StartupFacts Facts() {
    StartupFacts f;
    f.os = u"Win11 22631";
    f.gpu = u"NVIDIA \"GeForce\" GTX 470";
    f.monitors = 2;
    f.allMonitors = true;
    f.dpi = 144;
    f.webview2 = false;
    return f;
}

TEST(TelemetryEvents, StartupKeysInOrder) {
    EXPECT_EQ(Utf16ToUtf8(StartupEventJson(Facts())),
              R"({"event":"startup","ver":"0.3.0","demo":true,"steam":false,"os":"Win11 22631",)"
              R"("gpu":"NVIDIA \"GeForce\" GTX 470","monitors":2,"allMonitors":true,"dpi":144,)"
              R"("webview2":false})");
    // Fields not set here show their defaults: an empty gpu, allMonitors false and dpi 96.
    StartupFacts other;
    other.os = u"Windows";
    other.monitors = 1;
    other.webview2 = true;
    EXPECT_EQ(Utf16ToUtf8(StartupEventJson(other)),
              R"({"event":"startup","ver":"0.3.0","demo":true,"steam":false,"os":"Windows",)"
              R"("gpu":"","monitors":1,"allMonitors":false,"dpi":96,"webview2":true})");
}

TEST(TelemetryEvents, ErrorKeysInOrderWithTheCodeAsHex) {
    EXPECT_EQ(Utf16ToUtf8(ErrorEventJson(Facts(), u"graphics", u"Device lost on Present",
                                         static_cast<ResultCode>(0x887A0005u))),
              R"({"event":"error","ver":"0.3.0","demo":true,"steam":false,"area":"graphics",)"
              R"("detail":"Device lost on Present","code":"0x887A0005","os":"Win11 22631",)"
              R"("gpu":"NVIDIA \"GeForce\" GTX 470"})");
    // The line break comes out as a six-character escape while the Japanese letter stays plain
    // UTF-8, and a zero code is still written with eight digits.
    EXPECT_EQ(Utf16ToUtf8(ErrorEventJson(StartupFacts{}, u"webview2", u"水\n", 0)),
              "{\"event\":\"error\",\"ver\":\"0.3.0\",\"demo\":true,\"steam\":false,"
              "\"area\":\"webview2\",\"detail\":\"\xE6\xB0\xB4\\u000a\",\"code\":\"0x00000000\","
              "\"os\":\"\",\"gpu\":\"\"}");
}

TEST(TelemetryEvents, CrashCarriesTheNoteAndNoSteamKey) {
    CrashReport crash;
    crash.ver = u"0.2.9";
    crash.demo = false;
    crash.code = u"0xC0000005";
    crash.module = u"crasher.exe";
    crash.offset = u"0x1A2B";
    // Version and demo flag come from the crash note, not from the running program: 0.2.9 and
    // false here, against 0.3.0 and true in the other events.
    EXPECT_EQ(Utf16ToUtf8(CrashEventJson(Facts(), crash)),
              R"({"event":"crash","ver":"0.2.9","demo":false,"code":"0xC0000005",)"
              R"("module":"crasher.exe","offset":"0x1A2B","os":"Win11 22631",)"
              R"("gpu":"NVIDIA \"GeForce\" GTX 470"})");
}

TEST(TelemetryOs, BuildNumberDecidesTheName) {
    struct Case {
        std::optional<std::u16string_view> build;
        const char16_t* want;
    };
    // Build 22000 is the first named Win11. No value gives plain Windows, while an empty text
    // counts as a value and gives Win10 with nothing after it. In the last row 40 digits are cut
    // to 31.
    const Case cases[] = {
        {std::nullopt, u"Windows"},
        {u"21999", u"Win10 21999"},
        {u"22000", u"Win11 22000"},
        {u"19045", u"Win10 19045"},
        {u"26100", u"Win11 26100"},
        {u"", u"Win10 "},
        {u"0123456789012345678901234567890123456789", u"Win11 0123456789012345678901234567890"},
    };
    for (const Case& c : cases) EXPECT_EQ(OsDescription(c.build), c.want);
}

TEST(TelemetryDpi, ScaleTimes96Rounded) {
    struct Case {
        float scale;
        int dpi;
    };
    // 1.0052 times 96 is 96.499 and rounds down to 96; 1.0053 times 96 is 96.509 and rounds up to
    // 97.
    for (const Case c : {Case{1.0f, 96}, Case{1.25f, 120}, Case{1.5f, 144}, Case{1.75f, 168},
                         Case{2.0f, 192}, Case{1.0052f, 96}, Case{1.0053f, 97}})
        EXPECT_EQ(DpiFromScale(c.scale), c.dpi) << c.scale;
}

TEST(TelemetryBudget, ThreePerAreaPerRun) {
    // Areas are counted apart, so the webview2 event in between does not use up one of the three
    // for graphics. A refused area stays refused until Reset.
    ErrorEventBudget budget;
    EXPECT_TRUE(budget.Take(u"graphics"));
    EXPECT_TRUE(budget.Take(u"graphics"));
    EXPECT_TRUE(budget.Take(u"webview2"));
    EXPECT_TRUE(budget.Take(u"graphics"));
    EXPECT_FALSE(budget.Take(u"graphics"));
    EXPECT_FALSE(budget.Take(u"graphics"));
    EXPECT_TRUE(budget.Take(u"webview2"));
    EXPECT_TRUE(budget.Take(u"webview2"));
    EXPECT_FALSE(budget.Take(u"webview2"));
    budget.Reset();
    EXPECT_TRUE(budget.Take(u"graphics"));
}

TEST(TelemetryEndpointChoice, DeveloperAddressWinsElseBuiltIn) {
    // A given address is used whole, with its own scheme; a bare host gets https and the event
    // path added.
    EXPECT_EQ(TelemetryEndpoint(u"http://127.0.0.1:9/v1/event", u"t.example.com"),
              u"http://127.0.0.1:9/v1/event");
    EXPECT_EQ(TelemetryEndpoint(u"", u"t.example.com"), u"https://t.example.com/v1/event");
    EXPECT_EQ(TelemetryEndpoint(u"", u""), u"");
}

// Every build made from this tree; a release build that sets the hosts builds no tests.
TEST(BuiltInHosts, EmptyInThisBuild) {
    EXPECT_TRUE(BuiltInTelemetryHost().empty());
    EXPECT_TRUE(BuiltInManifestHost().empty());
    EXPECT_TRUE(BuiltInDownloadHost().empty());
    EXPECT_TRUE(BuiltInProductSite().empty());
}

}  // namespace
}  // namespace bw
