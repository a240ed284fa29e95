#include "update/update_win.h"

#include <shellapi.h>
#include <shlobj.h>

#include <ctime>
#include <cwchar>
#include <iterator>
#include <new>
#include <utility>
#include <vector>

#include "base/posted_records.h"
#include "base/text.h"
#include "base/win_util.h"
#include "shell/autostart.h"
#include "diag/http_get_win.h"
#include "update/manifest.h"
#include "update/powershell_script.h"
#include "update/verify_win.h"
#include "update/version.h"

namespace bw {
namespace {

struct DownloadJob {
    HWND window = nullptr;
    UINT message = 0;
    ReleaseStatement release;
    std::u16string executable;
    HttpTimeouts timeouts;  // read on the UI thread: the thread never reads the save file
};

void ReportUpdate(ReportLevel level, std::u16string_view message, ResultCode code) {
    Report(level, ReportArea::App, message, code);
}

bool CreateFolder(const std::u16string& path) {
    return CreateDirectoryW(WStr(path), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

bool IsFile(const std::u16string& path) {
    const DWORD attributes = GetFileAttributesW(WStr(path));
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::u16string Join(const std::u16string& folder, std::u16string_view name) {
    std::u16string out = folder;
    if (!out.empty() && out.back() != u'\\' && out.back() != u'/') out += u'\\';
    out += name;
    return out;
}

// A hidden PowerShell process; with wait, its exit code after at most waitMs (nothing on a
// time-out, which also ends the process).
struct PsRun {
    bool started = false;
    bool finished = false;
    DWORD exitCode = 0;
    DWORD error = 0;
};

PsRun RunPowerShell(std::u16string_view script, bool wait, DWORD waitMs) {
    PsRun run;
    const std::optional<std::u16string> line = PowerShellCommandLine(PowerShellPath(), script);
    if (!line) {
        run.error = ERROR_INVALID_NAME;
        return run;
    }
    std::u16string mutableLine = *line;  // CreateProcessW may write to it
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, reinterpret_cast<wchar_t*>(mutableLine.data()), nullptr, nullptr,
                        FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi)) {
        run.error = GetLastError();
        return run;
    }
    run.started = true;
    UniqueHandle process(pi.hProcess);
    UniqueHandle thread(pi.hThread);
    if (!wait) return run;
    const DWORD waited = WaitForSingleObject(process.Get(), waitMs);
    if (waited != WAIT_OBJECT_0) {
        TerminateProcess(process.Get(), 1);
        run.error = waited == WAIT_TIMEOUT ? ERROR_TIMEOUT : GetLastError();
        return run;
    }
    run.finished = GetExitCodeProcess(process.Get(), &run.exitCode) != FALSE;
    if (!run.finished) run.error = GetLastError();
    return run;
}

DWORD WINAPI DownloadThread(void* param) {
    DownloadJob* job = static_cast<DownloadJob*>(param);
    DownloadResult* result = new (std::nothrow)
        DownloadResult(DownloadAndStage(job->release, job->executable, job->timeouts));
    const i64 token = DepositNew(PostedKind::Download, result);
    if (token && !PostMessageW(job->window, job->message, 0, static_cast<LPARAM>(token)))
        (void)WithdrawRecord(PostedKind::Download, token);  // freed as it leaves
    delete job;
    return 0;
}

double NowSeconds() { return double(std::time(nullptr)); }

// Ending the program through its main window runs the normal shutdown (and the exit step).
void EndProgram(HWND mainWindow) {
    if (mainWindow) DestroyWindow(mainWindow);
}

}  // namespace

std::u16string StagingFolderPath() {
    std::u16string base;
    PWSTR local = nullptr;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &local)) && local) {
        base = FromW(local) + u"\\Brinewick";
    } else {
        base = u".\\data";
    }
    CoTaskMemFree(local);
    if (!CreateFolder(base)) return {};
    const std::u16string staging = base + u"\\staged-update";
    if (!CreateFolder(staging)) return {};
    return staging;
}

std::u16string ProgramFolderPath() {
    wchar_t path[MAX_PATH * 4];
    const DWORD n = GetModuleFileNameW(nullptr, path, DWORD(std::size(path)));
    if (n == 0 || n >= std::size(path)) return u".";
    return ProgramFolderOf(FromW(path, n));
}

std::u16string PowerShellPath() {
    wchar_t system[MAX_PATH];
    const UINT n = GetSystemDirectoryW(system, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return u"C:\\Windows\\System32\\WindowsPowerShell\\v1.0\\powershell.exe";
    return FromW(system, n) + u"\\WindowsPowerShell\\v1.0\\powershell.exe";
}

std::u16string ReleaseFolderPath(const std::u16string& staging, std::u16string_view version) {
    return staging + u"\\files-" + std::u16string(version);
}

std::u16string FileVersionOf(const std::u16string& path) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(WStr(path), &ignored);
    if (size == 0) return {};
    std::vector<u8> block(size);
    if (!GetFileVersionInfoW(WStr(path), 0, size, block.data())) return {};
    VS_FIXEDFILEINFO* info = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&info), &length) || !info ||
        length < sizeof(VS_FIXEDFILEINFO) || info->dwSignature != VS_FFI_SIGNATURE)
        return {};
    return FileVersionText(info->dwFileVersionMS, info->dwFileVersionLS);
}

DownloadResult DownloadAndStage(const ReleaseStatement& release, std::u16string_view executable,
                                const HttpTimeouts& timeouts) {
    DownloadResult r;
    r.version = release.version;
    // The version names the release's folder: three numbers and dots, nothing that could
    // leave the staging folder.
    if (!IsReleaseVersion(release.version) || release.size < 1 ||
        release.size > kArchiveSizeLimit) {
        r.failure = u"update: the release's version or size is unusable";
        r.code = ResultFromWin32(ERROR_INVALID_PARAMETER);
        return r;
    }
    const std::u16string staging = StagingFolderPath();
    if (staging.empty()) {
        r.failure = u"update: the staging folder cannot be created";
        r.code = ResultFromWin32(GetLastError());
        return r;
    }
    const std::u16string archive = staging + u"\\update.zip";
    const std::u16string files = ReleaseFolderPath(staging, release.version);
    HttpGetResult get;
    if (!HttpGetToFile(release.url, size_t(release.size), archive, &get, timeouts)) {
        DeleteFileW(WStr(archive));
        r.failure = u"update: download failed (" + std::u16string(HttpGetStepName(get.step));
        if (get.step == HttpGetStep::Refused) r.failure += u": " + std::u16string(EndpointCheckName(get.check));
        if (get.step == HttpGetStep::Status) r.failure += u" " + Ascii16(std::to_string(get.status));
        r.failure += u")";
        r.code = ResultFromWin32(get.error);
        return r;
    }
    if (get.bytes != release.size) {
        DeleteFileW(WStr(archive));
        r.failure = u"update: the archive's size differs from the signed statement";
        return r;
    }
    if (!VerifyFile(archive, release.sha256)) {
        DeleteFileW(WStr(archive));
        r.failure = u"update: the archive's SHA-256 differs from the manifest";
        return r;
    }
    const std::optional<std::u16string> script = UnpackScript(archive, files);
    const PsRun run = script ? RunPowerShell(*script, true, kUnpackTimeoutMs) : PsRun{};
    DeleteFileW(WStr(archive));
    if (!run.finished || run.exitCode != 0) {
        r.failure = !run.started ? u"update: PowerShell could not be started to unpack"
                    : !run.finished ? u"update: unpacking did not finish within 60 s"
                                    : u"update: unpacking failed (exit code " +
                                          Ascii16(std::to_string(run.exitCode)) + u")";
        r.code = ResultFromWin32(run.error);
        return r;
    }
    // The only proof that the unpack really happened: the release's executable is there.
    const std::u16string exe = Join(files, executable);
    if (!IsFile(exe)) {
        r.failure = u"update: the unpacked release lacks the executable";
        r.code = ResultFromWin32(ERROR_FILE_NOT_FOUND);
        return r;
    }
    // The executable must be the release the statement vouches for, not another build.
    const std::u16string fileVersion = FileVersionOf(exe);
    if (!SameVersion(fileVersion, release.version)) {
        r.failure = u"update: the executable's version (" +
                    (fileVersion.empty() ? u"none" : fileVersion) + u") is not the signed version";
        return r;
    }
    r.success = true;
    return r;
}

bool StartUpdateDownload(UpdateRun& u, HWND window, UINT message, const ReleaseStatement& release,
                         std::u16string_view executable) {
    if (!DownloadArgumentsUsable(release.url, release.sha256, executable)) return false;
    const std::u16string_view version = release.version;
    if (!u.download.Begin(version)) return false;
    DownloadJob* job = new (std::nothrow) DownloadJob{
        window, message, release, std::u16string(executable), GetArchiveTimeoutsFromSaveFile()};
    HANDLE thread = job ? CreateThread(nullptr, 0, DownloadThread, job, 0, nullptr) : nullptr;
    if (!thread) {
        ReportUpdate(ReportLevel::Warn, u"update: the download thread cannot start",
                     ResultFromWin32(GetLastError()));
        delete job;
        u.download.End(version);
        return false;
    }
    CloseHandle(thread);  // detached: the result arrives as a message
    return true;
}

bool ApplyDownloadResult(UpdateRun& u, const DownloadResult& result) {
    u.download.End(result.version);
    if (!result.success) {
        ReportUpdate(ReportLevel::Warn, result.failure + u" for version " + result.version, result.code);
        return false;
    }
    u.ready = true;
    u.stagedVersion = result.version;
    u.applyAtExit = true;
    u.records.progress.updateAccepted = result.version.substr(0, kMaxVersionLength);
    u.host.SaveProgress();
    ReportUpdate(ReportLevel::Info, u"update: version " + result.version + u" is staged", kNoResultCode);
    return true;
}

bool ApplyUpdate(const UpdateRun& update, u32 processId, bool relaunch,
                 std::u16string_view executable) {
    const std::u16string staging = StagingFolderPath();
    const std::u16string program = ProgramFolderPath();
    if (staging.empty()) {
        ReportUpdate(ReportLevel::Warn, u"update: the staging folder is gone", ResultFromWin32(GetLastError()));
        return false;
    }
    // A program folder the user cannot write to would leave the script copying nothing (or
    // half a release): stay on the old version and say why.
    const std::u16string probe = program + u"\\update-write-check.tmp";
    HANDLE h = CreateFileW(WStr(probe), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        ReportUpdate(ReportLevel::Warn, u"update: the program folder cannot be written; the update is not applied",
                     ResultFromWin32(GetLastError()));
        return false;
    }
    CloseHandle(h);
    const std::optional<std::u16string> script = ApplyScript(
        processId, ReleaseFolderPath(staging, update.stagedVersion), program, executable, relaunch);
    if (!script) {
        ReportUpdate(ReportLevel::Warn, u"update: a folder name cannot be passed to PowerShell",
                     ResultFromWin32(ERROR_INVALID_NAME));
        return false;
    }
    const PsRun run = RunPowerShell(*script, false, 0);
    if (!run.started) {
        ReportUpdate(ReportLevel::Warn, u"update: the apply script cannot be started", ResultFromWin32(run.error));
        return false;
    }
    ReportUpdate(ReportLevel::Info, u"update: applying version " + update.stagedVersion,
                 kNoResultCode);
    return true;
}

bool RelaunchSelf() {
    wchar_t self[MAX_PATH * 4];
    const DWORD n = GetModuleFileNameW(nullptr, self, DWORD(std::size(self)));
    if (n == 0 || n >= std::size(self)) {
        ReportUpdate(ReportLevel::Warn, u"update: the program's path is unknown",
                     ResultFromWin32(GetLastError()));
        return false;
    }
    const std::u16string params = RelaunchParameters(GetCurrentProcessId());
    const INT_PTR r = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", self, WStr(params), nullptr, SW_SHOWNORMAL));
    if (r <= 32) {
        ReportUpdate(ReportLevel::Warn, u"update: the program could not be started again",
                     ResultCode(r));
        return false;
    }
    return true;
}

bool TryUpdateNow(UpdateRun& u, HWND mainWindow) {
    u.records.progress.updateTriedFor = u.latestVersion.substr(0, kMaxNoticeLength);
    u.records.progress.updateTriedAt = NowSeconds();
    u.host.SaveProgress();
    bool launched = false;
    if (u.ready) {
        u.applyAtExit = false;
        launched = ApplyUpdate(u, GetCurrentProcessId(), true, kUpdateExecutableName);
        // Not applied now: the staged release still waits for the exit.
        if (!launched) u.applyAtExit = true;
    } else {
        launched = RelaunchSelf();
    }
    // Nothing started would bring the aquarium back: it keeps running.
    if (!launched) return false;
    EndProgram(mainWindow);
    return true;
}

void UpdateLater(UpdateRun& u) {
    if (u.ready) u.applyAtExit = true;
}

void UpdateAtExit(UpdateRun& u) {
    if (u.ready && u.applyAtExit) {
        u.applyAtExit = false;
        (void)ApplyUpdate(u, GetCurrentProcessId(), false, kUpdateExecutableName);
    }
}

}  // namespace bw
