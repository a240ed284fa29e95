// The decisions of the main window's minute round (timer 3), free of the platform.
#pragma once

#include <string>
#include <string_view>

namespace bw {

struct AutoUpdateFacts {
    bool updateAvailable = false;
    bool progressRecorded = false;
    std::u16string_view offeredVersion;  // the manifest's version
    std::u16string_view triedFor;        // updateTriedFor
    double triedAt = 0;                  // updateTriedAt, seconds since 1970
    double now = 0;                      // the calendar time, seconds since 1970
    bool userAway = false;
};

// An update on offer is installed while the user is away, once per version, or again
// after six hours.
bool AutoUpdateDue(const AutoUpdateFacts& facts);

// The forced event follows the manifest's event in force (empty when none). True when it
// changed, so the settings page is refreshed.
bool FollowManifestEvent(std::u16string& forcedEvent, std::u16string_view manifestEvent);

}  // namespace bw
