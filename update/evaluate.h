// What an evaluation of the current manifest decides: the derived values, at most one
// balloon, and whether the update download starts. The Windows side carries it out.
#pragma once

#include <string>
#include "base/lang.h"
#include "update/manifest.h"
#include "update/release_statement.h"

namespace bw {

enum class NewsBalloon : u8 { None, Notice, Update };

struct EvaluateInput {
    const Manifest* manifest = nullptr;
    bool balloonsAllowed = false;
    bool progressRecorded = false;
    Lang lang = Lang::English;
    std::u16string_view today;           // DateText of the local date
    std::u16string_view seenNotice;      // Progress
    std::u16string_view updateTriedFor;  // Progress
    std::u16string_view stagedVersion;   // empty until a download succeeded
    // The manifest's signed release statement checked (CheckRelease): an update is
    // available, offered and downloaded only when it holds.
    ReleaseVerdict release = ReleaseVerdict::NoStatement;
};

struct EvaluateOutcome {
    bool updateAvailable = false;  // newer than this program and its statement holds
    std::u16string currentEvent;  // the event id while it runs today
    NewsBalloon balloon = NewsBalloon::None;
    std::u16string noticeText;    // the balloon's text for a notice balloon
    bool markNoticeSeen = false;  // seenNotice becomes noticeSeenAs (and is saved)
    std::u16string noticeSeenAs;  // the notice id as the save file keeps it
    bool startDownload = false;   // the Demo archive of the latest version
};

EvaluateOutcome EvaluateManifest(const EvaluateInput& in);

}  // namespace bw
