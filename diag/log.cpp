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
    w.Put(message.substr(0, LogMessageLength(message)));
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
