#include "app/housekeeping.h"

#include "update/update_rules.h"

namespace bw {

bool AutoUpdateDue(const AutoUpdateFacts& f) {
    if (!f.updateAvailable || !f.progressRecorded || !f.userAway) return false;
    // The once-per-version rule is the update's own; the round adds when it may run.
    return AttemptDue(f.triedFor, f.offeredVersion, f.now, f.triedAt);
}

bool FollowManifestEvent(std::u16string& forcedEvent, std::u16string_view manifestEvent) {
    if (forcedEvent == manifestEvent) return false;
    forcedEvent.assign(manifestEvent);
    return true;
}

}  // namespace bw
