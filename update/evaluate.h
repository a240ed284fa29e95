// What an evaluation of the current manifest decides: the derived values, at most one
// balloon, and whether the update download starts. The Windows side carries it out.
#pragma once

#include <string>
#include "base/lang.h"
#include "update/manifest.h"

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
};

struct EvaluateOutcome {
    bool updateAvailable = false;
    std::u16string currentEvent;  // the event id while it runs today
    NewsBalloon balloon = NewsBalloon::None;
    std::u16string noticeText;    // the balloon's text for a notice balloon
    bool markNoticeSeen = false;  // seenNotice becomes the notice id (and is saved)
    bool startDownload = false;   // the Demo archive of the latest version
};

EvaluateOutcome EvaluateManifest(const EvaluateInput& in);

}  // namespace bw
