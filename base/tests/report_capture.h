// Keeps every report made while it lives, for tests; the sink it replaced comes back when
// it goes out of scope.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/report.h"

namespace bw {

struct SeenReport {
    ReportLevel level = ReportLevel::Error;
    ReportArea area = ReportArea::App;
    std::u16string message;
    ResultCode code = kNoResultCode;
};

class ReportCapture {
public:
    ReportCapture() : previous_(SetReportSink({&Keep, this})) {}
    ~ReportCapture() { SetReportSink(previous_); }
    ReportCapture(const ReportCapture&) = delete;
    ReportCapture& operator=(const ReportCapture&) = delete;

    const std::vector<SeenReport>& Seen() const { return seen_; }
    // The reports with exactly this message.
    std::vector<SeenReport> With(std::u16string_view message) const {
        std::vector<SeenReport> out;
        for (const SeenReport& r : seen_)
            if (r.message == message) out.push_back(r);
        return out;
    }
    void Clear() { seen_.clear(); }

private:
    static void Keep(void* user, const ReportEntry& e) {
        static_cast<ReportCapture*>(user)->seen_.push_back(
            {e.level, e.area, std::u16string(e.message), e.code});
    }

    ReportSink previous_;
    std::vector<SeenReport> seen_;
};

}  // namespace bw
