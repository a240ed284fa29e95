// What the presenters do after a lost device, decided without a device: when the loss is
// reported (once per run of failed presents), when re-creating what they present with is
// tried again (at once, then at most once a second while it fails), and when the test
// fault of BRINEWICK_TEST_DEVICE_LOST counts as cleared (after a re-creation).
#pragma once

#include <optional>
#include <string_view>

#include "base/platform.h"

namespace bw {

// The test knob's value: the number, from 1, of the first present taken as a lost device.
// Digits only and at most a u64; anything else (empty, signs, spaces, 0, overflow) is
// nullopt, and the knob is ignored.
std::optional<u64> ParseDeviceLostAfter(std::u16string_view text);

class DeviceRecovery {
public:
    // Re-creations are tried at most this often while they fail or the device is lost again.
    static constexpr double kRetrySeconds = 1.0;

    // failFrom: the first present (counted from 1) that the test fault turns into a lost
    // device, and every one after it until a re-creation succeeds; 0: no fault.
    explicit DeviceRecovery(u64 failFrom = 0) : failFrom_(failFrom) {}

    // Counts one present and tells whether the test fault takes it as lost.
    bool CountPresent();
    // The present's outcome; true when this loss is to be reported (the first of a run).
    // A good present ends the run, so a later loss is reported again.
    bool PresentDone(bool lost);

    // Lost, and nothing re-created since: nothing can be drawn.
    bool Lost() const { return lost_; }
    // A re-creation is to be tried now (now: seconds on a steady clock).
    bool RecreateDue(double now) const;
    // The re-creation tried at now succeeded or failed; success clears the test fault.
    void Recreated(bool ok, double now);
    // An earlier re-creation in this run failed: its failures have been reported already.
    bool RetryingAfterFailure() const { return failedInRun_; }

    bool FaultCleared() const { return cleared_; }
    u64 Presents() const { return presents_; }

private:
    u64 failFrom_;
    u64 presents_ = 0;
    bool cleared_ = false;
    bool lost_ = false;
    bool reported_ = false;
    bool tried_ = false;
    bool failedInRun_ = false;
    double lastTry_ = 0;
};

}  // namespace bw
