#include "diag/log.h"

namespace bw {
namespace {

constexpr size_t kMaxWord = 16;

struct Writer {
    char16_t* out;
    size_t capacity;  // characters, the terminating zero included
    size_t length = 0;

    void Put(char16_t c) {
        if (length + 1 < capacity) out[length++] = c;
    }
    void Put(std::u16string_view text) {
        for (char16_t c : text) Put(c);
    }
    void PutDecimal(unsigned value, int width) {
        char16_t digits[8];
        int n = 0;
        do {
            digits[n++] = static_cast<char16_t>(u'0' + value % 10);
            value /= 10;
        } while (value && n < 8);
        for (int i = n; i < width; ++i) Put(u'0');
        while (n) Put(digits[--n]);
    }
    void PutHex8(u32 value) {
        constexpr char16_t kDigits[] = u"0123456789ABCDEF";
        for (int shift = 28; shift >= 0; shift -= 4) Put(kDigits[(value >> shift) & 0xFu]);
    }
};

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Characters that would end the line or change how it reads: C0 and C1 controls, DEL, the
// Unicode line and paragraph separators, and a surrogate without its partner (not UTF-8).
bool NeedsEscape(char16_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

// The message with every such character written as \xNN or \uNNNN, so text from outside
// (a manifest, a file name) can never start a line of its own; cut at kMaxLogMessage
// characters, never inside an escape or a surrogate pair.
void PutEscaped(Writer& w, std::u16string_view message) {
    constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    size_t used = 0;
    for (size_t i = 0; i < message.size(); ++i) {
        const char16_t c = message[i];
        const bool pair =
            IsHighSurrogate(c) && i + 1 < message.size() && IsLowSurrogate(message[i + 1]);
        const bool lone = !pair && (IsHighSurrogate(c) || IsLowSurrogate(c));
        size_t need = 1;
        if (pair)
            need = 2;
        else if (lone || (c > 0xFF && NeedsEscape(c)))
            need = 6;
        else if (NeedsEscape(c))
            need = 4;
        if (used + need > kMaxLogMessage) break;
        used += need;
        if (pair) {
            w.Put(c);
            w.Put(message[++i]);
        } else if (need == 1) {
            w.Put(c);
        } else {
            w.Put(u'\\');
            w.Put(need == 4 ? u'x' : u'u');
            for (int shift = need == 4 ? 4 : 12; shift >= 0; shift -= 4)
                w.Put(kDigits[(c >> shift) & 0xFu]);
        }
    }
}

}  // namespace

size_t LogMessageLength(std::u16string_view message) {
    if (message.size() <= kMaxLogMessage) return message.size();
    size_t n = kMaxLogMessage;
    if (IsHighSurrogate(message[n - 1])) --n;
    return n;
}

size_t FormatLogLine(const LogTime& time, std::u16string_view level, std::u16string_view area,
                     std::u16string_view message, char16_t* out) {
    Writer w{out, kLogLineCapacity};
    w.Put(u'[');
    w.PutDecimal(time.year, 4);
    w.Put(u'-');
    w.PutDecimal(time.month, 2);
    w.Put(u'-');
    w.PutDecimal(time.day, 2);
    w.Put(u' ');
    w.PutDecimal(time.hour, 2);
    w.Put(u':');
    w.PutDecimal(time.minute, 2);
    w.Put(u':');
    w.PutDecimal(time.second, 2);
    w.Put(u"] [");
    w.Put(level.substr(0, kMaxWord));
    w.Put(u"] [");
    w.Put(area.substr(0, kMaxWord));
    w.Put(u"] ");
    PutEscaped(w, message);
    w.Put(u"\r\n");
    out[w.length] = u'\0';
    return w.length;
}

size_t FormatReportMessage(const ReportEntry& entry, char16_t* out) {
    // One more than the cut, so the cut below sees whether there was more.
    char16_t full[kMaxLogMessage + 2];
    Writer w{full, sizeof(full) / sizeof(full[0])};
    w.Put(entry.message);
    if (entry.code != kNoResultCode || entry.level == ReportLevel::Error) {
        w.Put(u" (hr=0x");
        w.PutHex8(static_cast<u32>(entry.code));
        w.Put(u')');
    }
    const size_t n = LogMessageLength(std::u16string_view(full, w.length));
    for (size_t i = 0; i < n; ++i) out[i] = full[i];
    out[n] = u'\0';
    return n;
}

}  // namespace bw
