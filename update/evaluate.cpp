/*
 * Decides from a manifest, its release verdict and the saved progress which event is on, which one
 * balloon to show and whether to download. It only fills the returned outcome, which the caller
 * acts on. Balloons and the download are decided separately, so a download can start with balloons
 * off.
 */
#include "update/evaluate.h"

#include "save/save_format.h"
#include "update/update_rules.h"

namespace bw {

EvaluateOutcome EvaluateManifest(const EvaluateInput& in) {
    EvaluateOutcome out;
    static const Manifest kDefaults;
    const Manifest& m = in.manifest ? *in.manifest : kDefaults;
    out.updateAvailable = UpdateAvailable(m) && in.release == ReleaseVerdict::Ok;
    if (EventRunningOn(m, in.today)) out.currentEvent = m.eventId;

    if (in.balloonsAllowed && in.progressRecorded) {
        std::u16string notice = NoticeText(m, in.lang);
        // seenNotice holds the id as the save file keeps it, so that is what is compared.
        std::u16string seenAs = OneLine(m.noticeId).substr(0, kMaxNoticeLength);
        // A notice goes first; once it has been seen, the update offer gets its turn on a later
        // evaluation.
        if (!notice.empty() && seenAs != in.seenNotice) {
            out.balloon = NewsBalloon::Notice;
            out.noticeText = std::move(notice);
            out.markNoticeSeen = true;
            out.noticeSeenAs = std::move(seenAs);
        } else if (out.updateAvailable && in.updateTriedFor != m.latestVersion) {
            out.balloon = NewsBalloon::Update;
        }
    }
    if (out.updateAvailable && in.progressRecorded && m.valid && in.stagedVersion != m.latestVersion)
        out.startDownload = DownloadArgumentsUsable(m.demoUrl, m.demoSha256, kUpdateExecutableName);
    return out;
}

}  // namespace bw
