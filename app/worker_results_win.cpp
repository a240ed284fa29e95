#include "app/worker_results_win.h"

#include "app/program_win.h"
#include "base/messages.h"
#include "shell/app_hooks.h"
#include "shell/tray_win.h"
#include "update/news_win.h"

namespace bw {

std::optional<i64> OnManifestResult(Program& program, const WindowMessage& m) {
    if (m.lParam == 0) {  // a failed fetch: no record, the failure is in wParam
        if (m.wParam != 0) ReportFetchFailure(m.wParam);
        return 0;
    }
    const PostedRecord record = WithdrawRecord(PostedKind::Manifest, m.lParam);
    if (record && Hooks().applyManifestResult) {
        Hooks().applyManifestResult(record.Get());
        program.progress.FollowLiveValues();
    }
    return 0;
}

std::optional<i64> OnUpdateReady(Program&, const WindowMessage& m) {
    const PostedRecord record = WithdrawRecord(PostedKind::Download, m.lParam);
    const AppHooks& hooks = Hooks();
    if (record && hooks.applyDownloadResult && hooks.applyDownloadResult(record.Get())) {
        ShowUpdateBalloon();
        if (hooks.refreshSettings) hooks.refreshSettings();
    }
    return 0;
}

}  // namespace bw
