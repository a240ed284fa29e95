#include "app/housekeeping.h"

namespace bw {

bool AutoUpdateDue(const AutoUpdateFacts& f) {
    if (!f.updateAvailable || !f.progressRecorded || !f.userAway) return false;
    return f.triedFor != f.offeredVersion || f.now - f.triedAt >= kUpdateRetrySeconds;
}

bool FollowManifestEvent(std::u16string& forcedEvent, std::u16string_view manifestEvent) {
    if (forcedEvent == manifestEvent) return false;
    forcedEvent.assign(manifestEvent);
    return true;
}

}  // namespace bw
