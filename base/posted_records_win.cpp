#include "base/posted_records_win.h"

#include "base/messages.h"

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

}  // namespace bw
