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
#include "update/release_statement.h"
#include "update/update_rules.h"

namespace bw {

// What the news and the update ask of the program they run in.
class UpdateHost {
public:
    // Writes the save file (the progress's notice and update fields changed).
    virtual void SaveProgress() = 0;
    // An open settings page shows the new state.
    virtual void RefreshSettings() = 0;
    // The tray icon's balloons.
    virtual void ShowNewsBalloon(std::u16string_view text) = 0;
    virtual void ShowUpdateBalloon() = 0;

protected:
    ~UpdateHost() = default;
};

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

// The update of one program run: the program owns one, with the live records
// (updateTriedFor, updateTriedAt, updateAccepted, seenNotice) and the host it calls. UI
// thread only.
struct UpdateRun {
    UpdateRun(Records& liveRecords, UpdateHost& updateHost)
        : records(liveRecords), host(updateHost) {}
    UpdateRun(const UpdateRun&) = delete;
    UpdateRun& operator=(const UpdateRun&) = delete;

    Records& records;
    UpdateHost& host;
    bool available = false;     // from the manifest's evaluation
    bool ready = false;         // a verified, unpacked release waits
    bool applyAtExit = false;
    std::u16string stagedVersion;
    std::u16string latestVersion;  // of the current manifest
    DownloadGuard download;
};

// LocalAppData\Brinewick\staged-update (or .\data\staged-update), both levels created;
// empty when the folder cannot be created.
std::u16string StagingFolderPath();
std::u16string ProgramFolderPath();
// System32\WindowsPowerShell\v1.0\powershell.exe by its full path, never a search.
std::u16string PowerShellPath();

// The folder the release of that version is unpacked into: staging + "\\files-" + version.
// Each version has its own, so a failed download of a newer one leaves a staged release
// whole.
std::u16string ReleaseFolderPath(const std::u16string& staging, std::u16string_view version);

// Starts the detached download of a checked release (CheckRelease) unless its arguments are
// unusable or a download runs.
bool StartUpdateDownload(UpdateRun& update, HWND window, UINT message,
                         const ReleaseStatement& release, std::u16string_view executable);
// The posted result, on the UI thread (the record stays the caller's). True on success:
// the update is then ready, staged and applied at exit, and its version is the highest
// accepted (Progress::updateAccepted, saved); the caller shows the balloon and refreshes
// the settings page. A failure is logged and changes nothing else.
bool ApplyDownloadResult(UpdateRun& update, const DownloadResult& result);

// The blocking steps of the download thread (the tests run them directly): the archive of
// exactly the statement's size and SHA-256, unpacked into the version's own folder, whose
// executable must carry the statement's version in its version resource.
DownloadResult DownloadAndStage(const ReleaseStatement& release, std::u16string_view executable,
                                const HttpTimeouts& timeouts = kArchiveGetTimeouts);

// The file version (major.minor.patch of VS_FIXEDFILEINFO) of an executable; empty when
// it has no version resource.
std::u16string FileVersionOf(const std::u16string& path);

// Launches the hidden apply script for the update's staged version without waiting; true
// when the process was created.
bool ApplyUpdate(const UpdateRun& update, u32 processId, bool relaunch,
                 std::u16string_view executable);
// Starts the program's own executable again with "--relaunch <this process id>"; true when
// it was started.
bool RelaunchSelf();
// updateNow: records the attempt, applies with relaunch when ready or restarts the program
// otherwise; only when one of them was launched is the main window destroyed (true), so a
// program whose folder cannot be written keeps running.
bool TryUpdateNow(UpdateRun& update, HWND mainWindow);
// updateLater: only while ready.
void UpdateLater(UpdateRun& update);
// After the final save: applies without relaunch when ready and apply at exit.
void UpdateAtExit(UpdateRun& update);
}  // namespace bw
