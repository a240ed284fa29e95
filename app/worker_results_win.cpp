#include "app/worker_results_win.h"

#include "app/program_win.h"
#include "base/messages.h"
#include "shell/tray_win.h"
#include "update/news_win.h"
#include "update/update_win.h"

namespace bw {

std::optional<i64> OnManifestResult(Program& program, const WindowMessage& m) {
    if (m.lParam == 0) {  // a failed fetch: no record, the failure is in wParam
        if (m.wParam != 0) ReportFetchFailure(program.news, m.wParam);
        return 0;
    }
    const PostedRecord record = WithdrawRecord(PostedKind::Manifest, m.lParam);
    if (record) {
        ApplyManifestRecord(program.news, *static_cast<Manifest*>(record.Get()));
        program.progress.FollowLiveValues();
    }
    return 0;
}

std::optional<i64> OnUpdateReady(Program& program, const WindowMessage& m) {
    const PostedRecord record = WithdrawRecord(PostedKind::Download, m.lParam);
    if (record &&
        ApplyDownloadResult(program.update, *static_cast<const DownloadResult*>(record.Get()))) {
        program.tray.ShowUpdateBalloon();
        program.updateHost.RefreshSettings();
    }
    return 0;
}

}  // namespace bw
