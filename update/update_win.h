// Download, verify, unpack and apply a newer release. The download runs on a detached
// thread that touches only its copies and the staging folder; its result comes back as a
// heap DownloadResult posted to the main window (kMsgUpdateReady), and every decision
// (ready, apply at exit, trying) is taken on the UI thread.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "base/report.h"
#include "diag/http.h"
#include "save/records.h"
#include "update/update_rules.h"

namespace bw {

// The live records (updateTriedFor, updateTriedAt, seenNotice), set at start-up; null
// until then, and attempts are not recorded.
void SetUpdateRecords(Records* records);
Records* UpdateRecords();

// The record a download thread posts: deposited with the main window (base/posted_records.h)
// and its token posted as kMsgUpdateReady; the window's handler withdraws it, hands it to
// ApplyDownloadResult and frees it. A failed post frees it at once. failure and code say
// why a download failed, for the log.
struct DownloadResult {
    bool success = false;
    std::u16string version;
    std::u16string failure;
    ResultCode code = kNoResultCode;
};

struct UpdateRun {
    bool available = false;     // from the manifest's evaluation
    bool ready = false;         // a verified, unpacked release waits
    bool applyAtExit = false;
    std::u16string stagedVersion;
    std::u16string latestVersion;  // of the current manifest
    DownloadGuard download;
};
UpdateRun& TheUpdate();

// LocalAppData\Brinewick\staged-update (or .\data\staged-update), both levels created;
// empty when the folder cannot be created.
std::u16string StagingFolderPath();
std::u16string ProgramFolderPath();
// System32\WindowsPowerShell\v1.0\powershell.exe by its full path, never a search.
std::u16string PowerShellPath();

// Starts the detached download unless its arguments are unusable or a download runs.
bool StartUpdateDownload(HWND window, UINT message, std::u16string_view version,
                         std::u16string_view address, std::u16string_view hash,
                         std::u16string_view executable);
// The posted result, on the UI thread (the record stays the caller's). True on success:
// the update is then ready, staged and applied at exit; the caller shows the balloon and
// refreshes the settings page. A failure is logged and changes nothing else.
bool ApplyDownloadResult(const DownloadResult& result);

// The blocking steps of the download thread (the tests run them directly).
DownloadResult DownloadAndStage(std::u16string_view version, std::u16string_view address,
                                std::u16string_view hash, std::u16string_view executable,
                                const HttpTimeouts& timeouts = kGetTimeouts);

// Launches the hidden apply script without waiting; true when the process was created.
bool ApplyUpdate(u32 processId, bool relaunch, std::u16string_view executable);
// updateNow: records the attempt, applies with relaunch when ready or restarts the program
// otherwise, and destroys the main window.
void TryUpdateNow(HWND mainWindow);
// updateLater: only while ready.
void UpdateLater();
// After the final save: applies without relaunch when ready and apply at exit.
void UpdateAtExit();
}  // namespace bw
