#include "gfx/device_recovery.h"

#include <limits>

namespace bw {

std::optional<u64> ParseDeviceLostAfter(std::u16string_view text) {
    if (text.empty()) return std::nullopt;
    u64 n = 0;
    constexpr u64 kMax = std::numeric_limits<u64>::max();
    for (const char16_t c : text) {
        if (c < u'0' || c > u'9') return std::nullopt;
        const u64 digit = static_cast<u64>(c - u'0');
        if (n > (kMax - digit) / 10) return std::nullopt;
        n = n * 10 + digit;
    }
    if (n == 0) return std::nullopt;
    return n;
}

bool DeviceRecovery::CountPresent() {
    if (presents_ < std::numeric_limits<u64>::max()) ++presents_;
    return failFrom_ != 0 && !cleared_ && presents_ >= failFrom_;
}

bool DeviceRecovery::PresentDone(bool lost) {
    if (!lost) {
        reported_ = false;
        failedInRun_ = false;
        return false;
    }
    lost_ = true;
    const bool report = !reported_;
    reported_ = true;
    return report;
}

bool DeviceRecovery::RecreateDue(double now) const {
    if (!lost_) return false;
    // The first loss is met at once; after any try, a second must pass (a device that is
    // lost again straight after its re-creation is not re-created every frame). A clock
    // that went back counts as the wait being over.
    return !tried_ || now - lastTry_ >= kRetrySeconds || now < lastTry_;
}

void DeviceRecovery::Recreated(bool ok, double now) {
    tried_ = true;
    lastTry_ = now;
    if (ok) {
        lost_ = false;
        cleared_ = true;
    } else {
        failedInRun_ = true;
    }
}

}  // namespace bw
