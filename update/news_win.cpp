/*
 * Keeps one current manifest, from the cache file at start and from the network later, and acts on
 * it. StartNews loads the cache and evaluates it without balloons; FetchManifest runs
 * FetchAndCache on its own thread, which posts either a record token or a packed failure back to
 * the window. ApplyManifestRecord makes a valid record current and calls EvaluateNews, which
 * checks the release statement, has EvaluateManifest decide, and carries the result out through
 * the update's host. NewsRun belongs to the UI thread; the fetch thread works from its own
 * FetchJob.
 */
#include "update/news_win.h"

#include <ctime>
#include <iterator>
#include <new>
#include <string>

#include "base/messages.h"
#include "base/posted_records.h"
#include "base/report.h"
#include "base/text.h"
#include "base/win_util.h"
#include "diag/endpoints.h"
#include "diag/http.h"
#include "diag/http_get_win.h"
#include "save/data_folder_win.h"
#include "save/dev_settings.h"
#include "save/save_file_win.h"
#include "update/fetch_schedule.h"
#include "update/release_key.h"
#include "update/update_win.h"
#include "update/verify_win.h"

namespace bw {
namespace {

// Holds copies of all the thread needs. FetchThread deletes it when done; FetchManifest deletes it
// only when no thread could be started.
struct FetchJob {
    HWND window = nullptr;
    UINT message = 0;
    std::u16string address;
    std::u16string cachePath;  // found on the UI thread: the thread reports nothing
    HttpTimeouts timeouts;     // read on the UI thread: the thread never reads the save file
};

// Replaces the cache with the exact bytes of a good answer. Through a temporary file and a
// rename, so a failed write never leaves half a manifest where the old one was.
void WriteCache(const std::u16string& path, const std::string& bytes) {
    const std::u16string temp = path + u".new";
    HANDLE h = CreateFileW(WStr(temp), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    const bool ok = WriteFile(h, bytes.data(), DWORD(bytes.size()), &written, nullptr) && written == bytes.size();
    // The file is open without sharing, so it must be closed before the rename or the delete can
    // work.
    CloseHandle(h);
    if (!ok || !MoveFileExW(WStr(temp), WStr(path), MOVEFILE_REPLACE_EXISTING)) DeleteFileW(WStr(temp));
}

DWORD WINAPI FetchThread(void* param) {
    FetchJob* job = static_cast<FetchJob*>(param);
    FetchFailure failure;
    std::optional<Manifest> m =
        FetchAndCache(job->address, job->cachePath, &failure, job->timeouts);
    if (m) {
        const i64 token = DepositNew(PostedKind::Manifest, new (std::nothrow) Manifest(std::move(*m)));
        // A token of 0 is not posted, because lParam 0 tells the window that the fetch failed.
        // After a failed post no handler will withdraw the record, so this thread does.
        if (token && !PostMessageW(job->window, job->message, 0, static_cast<LPARAM>(token)))
            (void)WithdrawRecord(PostedKind::Manifest, token);  // freed as it leaves
    } else {
        // Nothing to free: the failure travels in the message itself.
        (void)PostMessageW(job->window, job->message, static_cast<WPARAM>(PackFetchFailure(failure)), 0);
    }
    delete job;
    return 0;
}

// Events begin and end at midnight on the user's clock, not at UTC midnight.
std::u16string LocalToday() {
    SYSTEMTIME st{};
    GetLocalTime(&st);
    return DateText(st.wYear, st.wMonth, st.wDay);
}

}  // namespace

std::u16string ManifestCachePath() { return DataFolderPath() + u"\\manifest.json"; }

u32 ManifestFirstFetchMs() {
    return FirstFetchDelayMs(ReadDevSetting(SaveFilePath(), kDevManifestFirstFetchSeconds));
}

u32 ManifestFetchEveryMs() {
    return FetchPeriodMs(ReadDevSetting(SaveFilePath(), kDevManifestEverySeconds));
}

std::u16string ManifestAddress() {
    const std::u16string ini = DataFolderPath() + u"\\save.ini";
    // The call cuts a long value to the buffer size less one, here 513 - 1 = 512, which is above
    // the limit of 511 and so shows that the value was too long.
    wchar_t buffer[kMaxManifestAddress + 2] = {};
    const DWORD n = GetPrivateProfileStringW(L"dev", L"manifestUrl", L"", buffer, DWORD(std::size(buffer)),
                                             WStr(ini));
    // A longer value does not fit and is refused rather than cut to another address.
    if (n > kMaxManifestAddress) return {};
    return ManifestAddressFor(FromW(buffer, n), BuiltInManifestHost());
}

Manifest LoadCachedManifest() {
    UniqueHandle file(CreateFileW(WStr(ManifestCachePath()), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) return {};
    LARGE_INTEGER size{};
    // The size is checked before it is used to allocate, and an empty file is no manifest.
    if (!GetFileSizeEx(file.Get(), &size) || size.QuadPart < 1 || size.QuadPart > LONGLONG(kManifestSizeLimit))
        return {};
    std::string bytes(size_t(size.QuadPart), '\0');
    DWORD got = 0;
    if (!ReadFile(file.Get(), bytes.data(), DWORD(bytes.size()), &got, nullptr) || got != bytes.size()) return {};
    return ParseManifest(bytes);
}

std::optional<Manifest> FetchAndCache(const std::u16string& address,
                                      const std::u16string& cachePath, FetchFailure* failure,
                                      const HttpTimeouts& timeouts) {
    FetchFailure local;
    FetchFailure& f = failure ? *failure : local;
    f = {};
    std::string body;
    if (!HttpGetToMemory(address, kManifestSizeLimit, body, &f.http, timeouts)) return std::nullopt;
    // Parsed before anything is written, so a bad answer leaves the old cache in place.
    Manifest m = ParseManifest(body);
    if (!m.valid) {
        f.notManifest = true;
        return std::nullopt;
    }
    // A failed write is not reported: the fetched manifest still counts, and the older cache file
    // stays for the next start.
    WriteCache(cachePath, body);
    return m;
}

// Bits 0-31 the error, 32-47 the status, 48-55 the step, 56 not a manifest, 63 always set.
u64 PackFetchFailure(const FetchFailure& f) {
    // The mask keeps a large status out of the step's bits. Status 404 with step value 2 and error
    // 0 gives 0x8002019400000000.
    return u64(f.http.error) | (u64(f.http.status & 0xFFFFu) << 32) | (u64(f.http.step) << 48) |
           (u64(f.notManifest ? 1 : 0) << 56) | (u64(1) << 63);
}

FetchFailure UnpackFetchFailure(u64 packed) {
    FetchFailure f;
    f.http.error = DWORD(packed & 0xFFFFFFFFu);
    f.http.status = DWORD((packed >> 32) & 0xFFFFu);
    f.http.step = static_cast<HttpGetStep>((packed >> 48) & 0xFFu);
    f.notManifest = ((packed >> 56) & 1u) != 0;
    return f;
}

void ReportFetchFailure(NewsRun& news, u64 packed) {
    if (news.fetchFailureReported) return;
    news.fetchFailureReported = true;
    const FetchFailure f = UnpackFetchFailure(packed);
    std::u16string message = u"manifest fetch failed: ";
    if (f.notManifest) {
        message += u"not a manifest";
    } else {
        message += HttpGetStepName(f.http.step);
        if (f.http.step == HttpGetStep::Status) message += u" (" + Utf8ToUtf16(std::to_string(f.http.status)) + u")";
    }
    Report(ReportLevel::Warn, ReportArea::App, message, ResultFromWin32(f.http.error));
}

bool FetchManifest(HWND window, UINT message) {
    const std::u16string address = ManifestAddress();
    if (address.empty()) return false;
    FetchJob* job =
        new (std::nothrow) FetchJob{window, message, WithCacheBreaker(address, GetTickCount64()),
                                    ManifestCachePath(), GetTimeoutsFromSaveFile()};
    HANDLE thread = job ? CreateThread(nullptr, 0, FetchThread, job, 0, nullptr) : nullptr;
    // Covers both a failed allocation and a failed thread start; deleting a null job does nothing.
    if (!thread) {
        delete job;
        return false;
    }
    CloseHandle(thread);
    return true;
}

void EvaluateNews(NewsRun& news, bool balloonsAllowed) {
    UpdateRun& update = news.update;
    Progress& progress = update.records.progress;

    // EvaluateInput holds only a view of the date, so the text needs a variable that lives through
    // the evaluation.
    const std::u16string today = LocalToday();
    EvaluateInput in;
    in.manifest = &news.current;
    in.balloonsAllowed = balloonsAllowed;
    in.progressRecorded = news.progressRecorded;
    in.lang = CurrentLang();
    in.today = today;
    in.seenNotice = progress.seenNotice;
    in.updateTriedFor = progress.updateTriedFor;
    in.stagedVersion = update.stagedVersion;
    // Checked before EvaluateManifest, which reports an update only when this verdict is Ok.
    news.release = CheckManifestRelease(news.current, progress.updateAccepted);
    in.release = news.release.verdict;
    news.derived = EvaluateManifest(in);
    // Only a newer version is worth a warning. The compared text holds version and verdict, so
    // repeated fetches log it once, but a new verdict for the same version is logged again.
    if (UpdateAvailable(news.current) && news.release.verdict != ReleaseVerdict::Ok) {
        const std::u16string refusal = news.current.latestVersion + u": " +
                                       std::u16string(ReleaseVerdictName(news.release.verdict));
        if (refusal != news.refusalReported) {
            news.refusalReported = refusal;
            Report(ReportLevel::Warn, ReportArea::App, u"update: version " + refusal,
                   kNoResultCode);
        }
    }
    update.available = news.derived.updateAvailable;
    update.latestVersion = news.current.latestVersion;

    if (news.derived.balloon == NewsBalloon::Notice) {
        update.host.ShowNewsBalloon(news.derived.noticeText);
        Report(ReportLevel::Info, ReportArea::App, u"news: notice " + news.current.noticeId + u" shown",
               kNoResultCode);
        if (news.derived.markNoticeSeen) {
            // in.seenNotice is a view of this string, so it changes only after the evaluation is
            // done. The next evaluation compares against the new value and leaves this notice out.
            progress.seenNotice = news.derived.noticeSeenAs;
            update.host.SaveProgress();
        }
    } else if (news.derived.balloon == NewsBalloon::Update) {
        update.host.ShowUpdateBalloon();
        Report(ReportLevel::Info, ReportArea::App, u"news: version " + news.current.latestVersion + u" offered",
               kNoResultCode);
    }
    if (news.derived.startDownload)
        (void)StartUpdateDownload(update, news.window, kMsgUpdateReady, news.release.statement,
                                  kUpdateExecutableName);
    update.host.RefreshSettings();
}

ReleaseCheck CheckManifestRelease(const Manifest& m, std::u16string_view highestAccepted) {
    ReleaseContext context;
    const std::u16string_view key = BuiltInReleaseKey();
    context.keyPresent = !key.empty();
    // Without a key, statement or signature the check is skipped and signatureValid keeps its
    // default; CheckRelease still gives the verdict.
    if (context.keyPresent && !m.demoStatement.empty() && !m.demoSignature.empty()) {
        long status = 0;
        context.signatureValid =
            VerifyStatementSignature(key, m.demoStatement, m.demoSignature, &status);
        if (!context.signatureValid && status != 0 &&
            status != long(0xC000A000))  // not "invalid signature"
            Report(ReportLevel::Warn, ReportArea::App,
                   u"update: the signature check failed in BCrypt", ResultCode(status));
    }
    context.nowUtc = i64(std::time(nullptr));
    context.highestAccepted = highestAccepted;
    context.downloadHost = BuiltInDownloadHost();
    return CheckRelease(m, context);
}

void ApplyManifestRecord(NewsRun& news, Manifest& record) {
    // An invalid record leaves the current manifest and the failure flag as they were.
    if (!record.valid) return;
    news.fetchFailureReported = false;  // the next failure is news again
    news.current = std::move(record);
    EvaluateNews(news, true);
}

void StartNews(NewsRun& news, HWND window, bool progressRecorded) {
    news.window = window;
    news.progressRecorded = progressRecorded;
    news.current = LoadCachedManifest();
    // Runs last because the evaluation reads the three fields set above. A cached manifest can
    // already start a download here, though no balloon is shown.
    EvaluateNews(news, false);
}

int LiveShinyRatePct(const NewsRun& news) {
    return news.current.shinyRatePct;
}
double LiveCoinBonusMul(const NewsRun& news) {
    return news.current.coinBonusMul;
}

}  // namespace bw
