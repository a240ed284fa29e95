#include "update/evaluate.h"

#include "update/update_rules.h"

namespace bw {

EvaluateOutcome EvaluateManifest(const EvaluateInput& in) {
    EvaluateOutcome out;
    static const Manifest kDefaults;
    const Manifest& m = in.manifest ? *in.manifest : kDefaults;
    out.updateAvailable = UpdateAvailable(m);
    if (EventRunningOn(m, in.today)) out.currentEvent = m.eventId;

    if (in.balloonsAllowed && in.progressRecorded) {
        std::u16string notice = NoticeText(m, in.lang);
        if (!notice.empty() && m.noticeId != in.seenNotice) {
            out.balloon = NewsBalloon::Notice;
            out.noticeText = std::move(notice);
            out.markNoticeSeen = true;
        } else if (out.updateAvailable && in.updateTriedFor != m.latestVersion) {
            out.balloon = NewsBalloon::Update;
        }
    }
    if (out.updateAvailable && in.progressRecorded && m.valid && in.stagedVersion != m.latestVersion)
        out.startDownload = DownloadArgumentsUsable(m.demoUrl, m.demoSha256, kUpdateExecutableName);
    return out;
}

}  // namespace bw
