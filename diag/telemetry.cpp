#include "diag/telemetry.h"

#include <cmath>
#include <cstdio>

#include "base/text.h"
#include "diag/json.h"

namespace bw {
namespace {

void Key(std::u16string& out, std::u16string_view key) {
    out += u',';
    AppendJsonString(out, key);
    out += u':';
}

void Text(std::u16string& out, std::u16string_view key, std::u16string_view value) {
    Key(out, key);
    AppendJsonString(out, value);
}

void Bool(std::u16string& out, std::u16string_view key, bool value) {
    Key(out, key);
    out += value ? u"true" : u"false";
}

void Int(std::u16string& out, std::u16string_view key, int value) {
    Key(out, key);
    char digits[16];
    std::snprintf(digits, sizeof(digits), "%d", value);
    out += Ascii16(digits);
}

// {"event":…,"ver":"0.3.0","demo":true,"steam":false
std::u16string Head(std::u16string_view event, const StartupFacts& facts) {
    std::u16string out = u"{\"event\":";
    AppendJsonString(out, event);
    Text(out, u"ver", u"0.3.0");
    Bool(out, u"demo", true);
    Bool(out, u"steam", facts.steam);
    return out;
}

}  // namespace

int DpiFromScale(float scale) { return static_cast<int>(std::lround(scale * 96.0f)); }

std::u16string OsDescription(std::optional<std::u16string_view> buildNumber) {
    if (!buildNumber) return u"Windows";
    const std::u16string_view number = buildNumber->substr(0, 31);
    std::u16string out = ParseInt(number) >= 22000 ? u"Win11 " : u"Win10 ";
    out += number;
    return out;
}

std::u16string StartupEventJson(const StartupFacts& facts) {
    std::u16string out = Head(u"startup", facts);
    Text(out, u"os", facts.os);
    Text(out, u"gpu", facts.gpu);
    Int(out, u"monitors", facts.monitors);
    Bool(out, u"allMonitors", facts.allMonitors);
    Int(out, u"dpi", facts.dpi);
    Bool(out, u"webview2", facts.webview2);
    out += u'}';
    return out;
}

std::u16string ErrorEventJson(const StartupFacts& facts, std::u16string_view area,
                              std::u16string_view detail, ResultCode code) {
    std::u16string out = Head(u"error", facts);
    Text(out, u"area", area);
    Text(out, u"detail", detail);
    char hex[16];
    std::snprintf(hex, sizeof(hex), "0x%08X", static_cast<unsigned>(static_cast<u32>(code)));
    Text(out, u"code", Ascii16(hex));
    Text(out, u"os", facts.os);
    Text(out, u"gpu", facts.gpu);
    out += u'}';
    return out;
}

std::u16string CrashEventJson(const StartupFacts& facts, const CrashReport& crash) {
    std::u16string out = u"{\"event\":";
    AppendJsonString(out, u"crash");
    Text(out, u"ver", crash.ver);
    Bool(out, u"demo", crash.demo);
    Text(out, u"code", crash.code);
    Text(out, u"module", crash.module);
    Text(out, u"offset", crash.offset);
    Text(out, u"os", facts.os);
    Text(out, u"gpu", facts.gpu);
    out += u'}';
    return out;
}

bool ErrorEventBudget::Take(std::u16string_view area) {
    auto it = counts_.find(area);
    if (it == counts_.end()) it = counts_.emplace(std::u16string(area), 0).first;
    ++it->second;
    return it->second <= kMaxErrorEventsPerArea;
}

std::u16string TelemetryEndpoint(std::u16string_view devAddress,
                                 std::u16string_view builtInHost) {
    if (!devAddress.empty()) return std::u16string(devAddress);
    if (builtInHost.empty()) return {};
    return u"https://" + std::u16string(builtInHost) + u"/v1/event";
}

}  // namespace bw
