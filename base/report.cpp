#include "base/report.h"

namespace bw {
namespace {

// Process-wide: reports come from any thread and any part, the crash filter included,
// before and after the program's objects exist.
ReportSink gSink;

// Appends to a line that always keeps room for its terminating zero.
struct LineWriter {
    char16_t* out;
    size_t capacity;
    size_t length = 0;

    void Put(char16_t c) {
        if (length + 1 < capacity) out[length++] = c;
    }
    void Put(std::u16string_view text) {
        for (char16_t c : text) Put(c);
    }
    void PutHex(u32 value) {
        constexpr char16_t kDigits[] = u"0123456789ABCDEF";
        for (int shift = 28; shift >= 0; shift -= 4) Put(kDigits[(value >> shift) & 0xFu]);
    }
};

}  // namespace

std::u16string_view AreaName(ReportArea area) {
    switch (area) {
        case ReportArea::App: return u"app";
        case ReportArea::Graphics: return u"graphics";
        case ReportArea::WebView2: return u"webview2";
        case ReportArea::Desktop: return u"desktop";
        case ReportArea::Sound: return u"sound";
        case ReportArea::Crash: return u"crash";
    }
    return u"app";
}

std::u16string_view LevelName(ReportLevel level) {
    switch (level) {
        case ReportLevel::Info: return u"INFO";
        case ReportLevel::Warn: return u"WARN";
        case ReportLevel::Error: return u"ERROR";
    }
    return u"ERROR";
}

ReportSink SetReportSink(ReportSink sink) {
    const ReportSink previous = gSink;
    gSink = sink;
    return previous;
}

ReportSink CurrentReportSink() {
    return gSink;
}

void Report(ReportLevel level, ReportArea area, std::u16string_view message, ResultCode code) {
    const ReportSink sink = gSink;
    if (!sink.fn) return;
    ReportEntry entry;
    entry.level = level;
    entry.area = area;
    entry.message = message;
    entry.code = code;
    sink.fn(sink.user, entry);
}

void ReportOnce(bool& reported, ReportLevel level, ReportArea area, std::u16string_view message,
                ResultCode code) {
    if (reported) return;
    reported = true;
    Report(level, area, message, code);
}

size_t FormatReportLine(const ReportEntry& entry, char16_t* out, size_t capacity) {
    if (!out || capacity == 0) return 0;
    LineWriter w{out, capacity};
    w.Put(u'[');
    w.Put(LevelName(entry.level));
    w.Put(u"] [");
    w.Put(AreaName(entry.area));
    w.Put(u"] ");
    w.Put(entry.message);
    if (entry.code != kNoResultCode) {
        w.Put(u" (hr=0x");
        w.PutHex(static_cast<u32>(entry.code));
        w.Put(u')');
    }
    out[w.length] = u'\0';
    return w.length;
}

}  // namespace bw
