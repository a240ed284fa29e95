// The news and update manifest on the Windows side: the cache file, the address, the fetch
// on a detached thread, and the evaluation that shows balloons and starts the download.
//
// Owner rule for the posted record: the fetch thread allocates a Manifest, deposits it with
// the main window (base/posted_records.h) and posts the token as kMsgManifestResult; the
// window's handler withdraws it, hands it to ApplyManifestRecord and frees it. When the post
// fails the record is freed at once. A failed fetch posts the same message without a record:
// lParam 0 and the failure packed into wParam (PackFetchFailure), which the handler hands to
// ReportFetchFailure, so only the UI thread writes the log.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "base/platform.h"
#include "diag/http_get_win.h"
#include "save/records.h"
#include "update/evaluate.h"
#include "update/manifest.h"
#include "update/release_statement.h"
#include "update/update_win.h"

namespace bw {

// The current manifest and what its last evaluation derived; the program owns one, with
// the update it offers. UI thread only.
struct NewsRun {
    explicit NewsRun(UpdateRun& offered) : update(offered) {}
    NewsRun(const NewsRun&) = delete;
    NewsRun& operator=(const NewsRun&) = delete;

    UpdateRun& update;
    Manifest current;
    EvaluateOutcome derived;
    ReleaseCheck release;           // the current manifest's signed statement, checked
    HWND window = nullptr;          // the main window, which receives the results
    bool progressRecorded = false;  // set by StartNews
    bool fetchFailureReported = false;  // this run of failed fetches is logged
    std::u16string refusalReported;     // the version and verdict last logged, said once
};

// DataFolder\manifest.json.
std::u16string ManifestCachePath();
// [dev] manifestUrl of the save file (at most 511 characters, a longer one is refused),
// else the built-in address on the build's manifest host (ManifestAddressFor); empty when
// there is none.
std::u16string ManifestAddress();
// The fetch's delay after the start and its period: the save file's [dev] values, else the
// built-in ones (update/fetch_schedule.h). They read the save file: UI thread only.
u32 ManifestFirstFetchMs();
u32 ManifestFetchEveryMs();

// The cache file, when it holds 1 to 65536 bytes; the defaults otherwise.
Manifest LoadCachedManifest();

// Starts the detached fetch of the address with its cache breaker; false when there is no
// address or the thread cannot start.
bool FetchManifest(HWND window, UINT message);
// The blocking part of the fetch (the thread's work): the body of a good answer, written to
// the cache file, or nothing.
// On failure, result (when given) says which step failed; a body that is no manifest
// leaves result's step Ok with notManifest set.
struct FetchFailure {
    HttpGetResult http;
    bool notManifest = false;
};
std::optional<Manifest> FetchAndCache(const std::u16string& address,
                                      const std::u16string& cachePath,
                                      FetchFailure* failure = nullptr,
                                      const HttpTimeouts& timeouts = kGetTimeouts);

// The failure as the message's wParam (never 0), and back.
u64 PackFetchFailure(const FetchFailure& failure);
FetchFailure UnpackFetchFailure(u64 packed);
// One WARN line per run of failed fetches ("manifest fetch failed: <why>", the failing
// call's code); a good fetch re-arms it. Otherwise a failed fetch changes nothing.
void ReportFetchFailure(NewsRun& news, u64 packed);

// A fetched record: made current when it is valid and evaluated with balloons.
void ApplyManifestRecord(NewsRun& news, Manifest& record);

// The manifest's signed release statement checked against the build's key and download
// host, the current time and the highest version accepted so far.
ReleaseCheck CheckManifestRelease(const Manifest& m, std::u16string_view highestAccepted);

// Recomputes the derived values, shows at most one balloon, may start the download, and
// refreshes the settings page.
void EvaluateNews(NewsRun& news, bool balloonsAllowed);

// Start-up (normal runs): the main window that receives the results, and the cache made
// current and evaluated without balloons. The main window's timers do the fetching.
void StartNews(NewsRun& news, HWND window, bool progressRecorded);

// The live values for the economy: 5 and 1.0 without a manifest.
int LiveShinyRatePct(const NewsRun& news);
double LiveCoinBonusMul(const NewsRun& news);

}  // namespace bw
