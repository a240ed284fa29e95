/*
 * Turns a crash's code, module path and offset into short fixed-size texts, writes those as a JSON
 * note or a log line, and reads a note back into a report. FillCrashFields comes first, since both
 * writers take their text from the fields it fills.
 */
#include "diag/crash.h"

#include "diag/json.h"

namespace bw {
namespace {

constexpr char16_t kHex[] = u"0123456789ABCDEF";

// Writes "0x" and the hex digits of value, at least minDigits of them.
void PutHex(u64 value, int minDigits, char16_t* out, size_t capacity) {
    // A 64-bit value has at most 16 hex digits. They are collected lowest first, so 0x1A2B is
    // stored as B, 2, A, 1 and copied out backwards.
    char16_t digits[16];
    int n = 0;
    // Runs at least once, so zero still yields one digit.
    do {
        digits[n++] = kHex[value & 0xFu];
        value >>= 4;
    } while (value && n < 16);
    while (n < minDigits && n < 16) digits[n++] = u'0';
    size_t k = 0;
    // The prefix and terminator are written unchecked, so capacity must be at least 3.
    out[k++] = u'0';
    out[k++] = u'x';
    while (n && k + 1 < capacity) out[k++] = digits[--n];
    out[k] = u'\0';
}

void Copy(std::u16string_view text, char16_t* out, size_t capacity) {
    size_t n = 0;
    for (char16_t c : text) {
        // Longer text is cut to leave room for the terminator; capacity must be at least 1.
        if (n + 1 >= capacity) break;
        out[n++] = c;
    }
    out[n] = u'\0';
}

}  // namespace

std::u16string_view ModuleFileName(std::u16string_view path) {
    const size_t slash = path.find_last_of(u"\\/");
    return slash == std::u16string_view::npos ? path : path.substr(slash + 1);
}

void FillCrashFields(u32 code, std::u16string_view modulePath, u64 offset, CrashFields& out) {
    PutHex(code, 8, out.code, sizeof(out.code) / sizeof(out.code[0]));
    const std::u16string_view name = ModuleFileName(modulePath);
    // A path ending in a slash has an empty file name and is treated like no module. The offset is
    // zeroed because it means nothing without a module base.
    if (modulePath.empty() || name.empty()) {
        Copy(u"unknown", out.module, sizeof(out.module) / sizeof(out.module[0]));
        offset = 0;
    } else {
        Copy(name, out.module, sizeof(out.module) / sizeof(out.module[0]));
    }
    PutHex(offset, 1, out.offset, sizeof(out.offset) / sizeof(out.offset[0]));
}

void BuildCrashNote(const CrashFields& fields, std::u16string& out) {
    out.clear();
    out += u"{\"code\":";
    AppendJsonString(out, fields.code);
    out += u",\"module\":";
    AppendJsonString(out, fields.module);
    out += u",\"offset\":";
    AppendJsonString(out, fields.offset);
    out += u",\"ver\":";
    AppendJsonString(out, u"0.3.0");
    out += u",\"demo\":true}";
}

size_t FormatCrashLogMessage(const CrashFields& fields, char16_t* out) {
    size_t n = 0;
    auto put = [&](std::u16string_view text) {
        for (char16_t c : text)
            if (n + 1 < 320) out[n++] = c;
    };
    put(u"code=");
    put(fields.code);
    put(u" module=");
    put(fields.module);
    put(u" offset=");
    put(fields.offset);
    out[n] = u'\0';
    return n;
}

std::optional<CrashReport> ReadCrashNote(std::u16string_view text) {
    const std::optional<JsonObject> note = ParseJsonObject(text);
    if (!note) return std::nullopt;
    CrashReport report;
    const std::u16string_view ver = JsonField(*note, u"ver");
    report.ver = ver.empty() ? std::u16string(u"0.3.0") : std::u16string(ver);
    // A missing field counts as demo, but a present one must read exactly "true".
    report.demo = note->find(u"demo") == note->end() || JsonField(*note, u"demo") == u"true";
    report.code = JsonField(*note, u"code");
    report.module = JsonField(*note, u"module");
    report.offset = JsonField(*note, u"offset");
    return report;
}

}  // namespace bw
