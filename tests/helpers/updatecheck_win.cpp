// Drives the update's Windows steps from the outside, for the end-to-end scripts:
//   updatecheck get ADDRESS LIMIT [FILE]  the GET; prints "peak BYTES" (the most memory
//                                         held) and "ok BYTES" or "fail STEP STATUS"
//   updatecheck fetch ADDRESS             the manifest fetch with the cache; prints
//                                         "fetched VERSION" or "no manifest"
//   updatecheck cache                     the cached manifest; "valid VERSION" or "defaults"
//   updatecheck stage VERSION ADDRESS HASH SIZE  download, verify and unpack; prints
//                                         "staged" or "failed: REASON"; also the staging
//                                         folder
//   updatecheck apply PID|self RELAUNCH [VERSION]  the apply script for that process (self:
//                                         this one, which then lives 2 s more) and the
//                                         staged VERSION (0.4.0); "launched" or "not
//                                         launched"
//   updatecheck trynow [VERSION]          updateNow on a window of its own, with VERSION
//                                         staged and ready or nothing staged; prints
//                                         "ended" (the window destroyed) or "kept"
//   updatecheck --relaunch PID            what the program's relaunch starts: notes
//                                         "relaunched PID" in relaunched.txt beside itself
//   updatecheck sha FILE                  the BCrypt digest
//   updatecheck address                   the manifest address the program would use
//   updatecheck chain [ACCEPTED]          the program's chain on a window of its own: the
//                                         cached manifest, a fetch of [dev] manifestUrl,
//                                         the evaluation with progress recorded (ACCEPTED
//                                         the highest version accepted before), the
//                                         download's result, and the exit step; with
//                                         "twice" as ACCEPTED, a second fetch after the
//                                         first download's result
//   updatecheck datafolder                the data folder (save.ini, manifest.json)
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "base/messages.h"
#include "base/posted_records.h"
#include "base/report.h"
#include "base/text.h"
#include "base/win_util.h"
#include "diag/http_get_win.h"
#include "save/data_folder_win.h"
#include "update/news_win.h"
#include "update/update_win.h"
#include "update/verify_win.h"

namespace {

// The helper has no save file, tray or settings page: what the update asks of them is
// nothing here.
struct QuietHost final : bw::UpdateHost {
    void SaveProgress() override {}
    void RefreshSettings() override {}
    void ShowNewsBalloon(std::u16string_view) override {}
    void ShowUpdateBalloon() override {}
};

// The news and the update of one command, as the program owns them.
struct Run {
    bw::Records records;
    QuietHost host;
    bw::UpdateRun update{records, host};
    bw::NewsRun news{update};
    int exit = 3;
    bool fetchAgain = false;
};

// The main window's part of the chain: the two rows, as the program's window has them. The
// window's user data is its run.
LRESULT CALLBACK ChainProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    using namespace bw;
    Run* run = WindowOwner<Run>(hwnd, msg, lp);
    if (!run) return DefWindowProcW(hwnd, msg, wp, lp);
    Records& records = run->records;
    UpdateRun& update = run->update;
    if (msg == kMsgManifestResult) {
        PostedRecord record = WithdrawRecord(PostedKind::Manifest, i64(lp));
        if (record) {
            Manifest& m = *static_cast<Manifest*>(record.Get());
            std::printf("manifest %s\n", Utf16ToUtf8(m.latestVersion).c_str());
            ApplyManifestRecord(run->news, m);
            std::printf("seen notice [%s] available %d downloading %d\n",
                        Utf16ToUtf8(records.progress.seenNotice).c_str(), int(update.available),
                        int(update.download.Running()));
            if (!update.download.Running()) {
                run->exit = 1;
                PostQuitMessage(0);
            }
        }
        return 0;
    }
    if (msg == kMsgUpdateReady) {
        PostedRecord record = WithdrawRecord(PostedKind::Download, i64(lp));
        if (record) {
            const bool ok =
                ApplyDownloadResult(update, *static_cast<const DownloadResult*>(record.Get()));
            std::printf("download %s ready %d at exit %d staged [%s] accepted [%s]\n",
                        ok ? "ok" : "failed", int(update.ready), int(update.applyAtExit),
                        Utf16ToUtf8(update.stagedVersion).c_str(),
                        Utf16ToUtf8(records.progress.updateAccepted).c_str());
            std::fflush(stdout);
            run->exit = ok ? 0 : 1;
            // A second manifest after the first result: the next release's download.
            if (run->fetchAgain) {
                run->fetchAgain = false;
                if (FetchManifest(hwnd, kMsgManifestResult)) return 0;
            }
            PostQuitMessage(0);
        }
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

int RunChain(const wchar_t* accepted) {
    using namespace bw;
    Run run;
    if (accepted && std::wcscmp(accepted, L"twice") == 0)
        run.fetchAgain = true;
    else if (accepted)
        run.records.progress.updateAccepted = FromW(accepted);
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    if (!RegisterWindowClass(instance, L"UpdateChain", ChainProc)) return 2;
    HWND w = CreateWindowExW(0, L"UpdateChain", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance,
                             &run);
    if (!w) return 2;
    StartNews(run.news, w, true);
    std::printf("cached %s\n", run.news.current.valid ? "valid" : "none");
    if (!FetchManifest(w, kMsgManifestResult)) {
        std::printf("no address\n");
        return 1;
    }
    std::fflush(stdout);
    SetTimer(w, 1, 150000, nullptr);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == WM_TIMER) {
            std::printf("timed out\n");
            break;
        }
        DispatchMessageW(&msg);
    }
    // The program's exit: a staged update is applied without a restart.
    if (run.update.ready && run.update.applyAtExit) std::printf("exit applies\n");
    UpdateAtExit(run.update);
    std::fflush(stdout);
    Sleep(1500);  // the script waits for this process to end
    return run.exit;
}

std::wstring SelfFolder() {
    wchar_t path[MAX_PATH * 2];
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH * 2);
    const std::wstring full(path, n);
    return full.substr(0, full.find_last_of(L"\\/"));
}

// updateNow as the settings page's button runs it, on a window standing for the main one.
int TryNow(const wchar_t* staged) {
    using namespace bw;
    HWND w = CreateWindowExW(0, L"STATIC", L"main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                             nullptr, nullptr);
    if (!w) return 2;
    Run run;
    UpdateRun& u = run.update;
    u.latestVersion = u"0.4.0";
    if (staged) {
        u.ready = true;
        u.applyAtExit = true;
        u.stagedVersion = FromW(staged);
    }
    const bool ended = TryUpdateNow(u, w);
    std::printf("%s window %s tried [%s] at exit %d\n", ended ? "ended" : "kept",
                IsWindow(w) ? "open" : "gone",
                Utf16ToUtf8(run.records.progress.updateTriedFor).c_str(), int(u.applyAtExit));
    std::fflush(stdout);
    Sleep(2000);  // a launched apply script waits for this process to end
    return ended ? 0 : 1;
}

void PrintReport(void*, const bw::ReportEntry& e) {
    std::printf("report: %s (0x%08x)\n", bw::Utf16ToUtf8(e.message).c_str(), unsigned(e.code));
}

std::string Narrow(const std::u16string& s) { return bw::Utf16ToUtf8(s); }

}  // namespace

int wmain(int argc, wchar_t** argv) {
    using namespace bw;
    SetReportSink({PrintReport, nullptr});
    if (argc < 2) return 2;
    const std::wstring cmd = argv[1];
    if (cmd == L"get" && argc >= 4) {
        const size_t limit = size_t(_wcstoui64(argv[3], nullptr, 10));
        HttpGetResult r;
        bool ok;
        std::string body;
        if (argc >= 5) {
            ok = HttpGetToFile(FromW(argv[2]), limit, FromW(argv[4]), &r);
        } else {
            ok = HttpGetToMemory(FromW(argv[2]), limit, body, &r);
        }
        PROCESS_MEMORY_COUNTERS pmc{};
        pmc.cb = sizeof(pmc);
        if (K32GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof(pmc)))
            std::printf("peak %llu\n", static_cast<unsigned long long>(pmc.PeakWorkingSetSize));
        if (ok)
            std::printf("ok %llu\n", static_cast<unsigned long long>(r.bytes));
        else
            std::printf("fail %s %lu\n", Narrow(std::u16string(HttpGetStepName(r.step))).c_str(),
                        static_cast<unsigned long>(r.status));
        return ok ? 0 : 1;
    }
    if (cmd == L"fetch" && argc >= 3) {
        const std::optional<Manifest> m = FetchAndCache(FromW(argv[2]), ManifestCachePath());
        if (m)
            std::printf("fetched %s\n", Narrow(m->latestVersion).c_str());
        else
            std::printf("no manifest\n");
        return m ? 0 : 1;
    }
    if (cmd == L"cache") {
        const Manifest m = LoadCachedManifest();
        if (m.valid)
            std::printf("valid %s %d %g\n", Narrow(m.latestVersion).c_str(), m.shinyRatePct, m.coinBonusMul);
        else
            std::printf("defaults\n");
        return 0;
    }
    if (cmd == L"stage" && argc >= 6) {
        std::printf("staging %s\n", Narrow(StagingFolderPath()).c_str());
        ReleaseStatement release;
        release.version = FromW(argv[2]);
        release.url = FromW(argv[3]);
        release.sha256 = FromW(argv[4]);
        release.size = _wcstoui64(argv[5], nullptr, 10);
        const DownloadResult r = DownloadAndStage(release, kUpdateExecutableName);
        if (r.success)
            std::printf("staged\n");
        else
            std::printf("failed: %s\n", Narrow(r.failure).c_str());
        return r.success ? 0 : 1;
    }
    if (cmd == L"apply" && argc >= 4) {
        Run run;
        run.update.stagedVersion = argc >= 5 ? FromW(argv[4]) : std::u16string(u"0.4.0");
        // "self": the helper stands for the running program and ends 2 s after the launch,
        // so the script has a process to wait for.
        const bool self = std::wcscmp(argv[2], L"self") == 0;
        const u32 pid = self ? u32(GetCurrentProcessId()) : u32(_wtoi(argv[2]));
        const bool ok = ApplyUpdate(run.update, pid, _wtoi(argv[3]) != 0, kUpdateExecutableName);
        std::printf(ok ? "launched\n" : "not launched\n");
        std::fflush(stdout);
        if (self) Sleep(2000);
        return ok ? 0 : 1;
    }
    if (cmd == L"sha" && argc >= 3) {
        u8 d[32];
        if (!Sha256File(FromW(argv[2]), d)) {
            std::printf("unreadable\n");
            return 1;
        }
        std::printf("%s\n", Narrow(DigestHex(d)).c_str());
        return 0;
    }
    if (cmd == L"chain") return RunChain(argc >= 3 ? argv[2] : nullptr);
    if (cmd == L"trynow") return TryNow(argc >= 3 ? argv[2] : nullptr);
    if (cmd == L"--relaunch" && argc >= 3) {
        FILE* f = _wfopen((SelfFolder() + L"\\relaunched.txt").c_str(), L"a");
        if (!f) return 1;
        std::fprintf(f, "relaunched %ls\n", argv[2]);
        std::fclose(f);
        return 0;
    }
    if (cmd == L"datafolder") {
        std::printf("%s\n", Narrow(DataFolderPath()).c_str());
        return 0;
    }
    if (cmd == L"address") {
        std::printf("[%s]\n", Narrow(ManifestAddress()).c_str());
        return 0;
    }
    return 2;
}
