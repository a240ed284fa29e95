#include "app/worker_results_win.h"

#include "base/messages.h"
#include "shell/app_hooks.h"
#include "shell/tray_win.h"

namespace bw {

static_assert(kMsgManifestResult == kWmApp + static_cast<u32>(PostedKind::Manifest) &&
                  kMsgUpdateReady == kWmApp + static_cast<u32>(PostedKind::Download),
              "a record's kind is its message's offset from WM_APP");

bool PostRecordToWindow(HWND window, PostedKind kind, void* record, PostedDeleter deleter) {
    const i64 token = DepositRecord(kind, record, deleter);
    if (!token) return false;
    if (window && PostMessageW(window, kWmApp + static_cast<u32>(kind), 0, static_cast<LPARAM>(token)))
        return true;
    WithdrawRecord(kind, token);  // freed as it leaves
    return false;
}

std::optional<i64> OnManifestResult(const WindowMessage& m) {
    const PostedRecord record = WithdrawRecord(PostedKind::Manifest, m.lParam);
    if (record && Hooks().applyManifestResult) Hooks().applyManifestResult(record.Get());
    return 0;
}

std::optional<i64> OnUpdateReady(const WindowMessage& m) {
    const PostedRecord record = WithdrawRecord(PostedKind::Download, m.lParam);
    const AppHooks& hooks = Hooks();
    if (record && hooks.applyDownloadResult && hooks.applyDownloadResult(record.Get())) {
        ShowUpdateBalloon();
        if (hooks.refreshSettings) hooks.refreshSettings();
    }
    return 0;
}

}  // namespace bw
