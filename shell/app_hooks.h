// The entry points of the parts that the main window, the tray and the timers call into
// but that live elsewhere (the settings window, the save file, the news manifest and the
// update). Each part sets its own at start-up; a null entry is a part this build does not
// have yet, and the message that would call it is answered all the same. UI thread only.
#pragma once

#include <string>
#include "base/platform.h"

namespace bw {

struct AppHooks {
    // The settings window: show it (with its welcome on a first start); send an open page
    // the current state; whether the embedded browser runtime is installed.
    void (*openSettings)() = nullptr;
    void (*refreshSettings)() = nullptr;
    bool (*webViewRuntimeAvailable)() = nullptr;

    // The save file: write it now (called only while progress is recorded).
    void (*save)() = nullptr;

    // The minute round's economy steps: the day's counters, then the achievement check.
    void (*rollDailyCounters)() = nullptr;

    // The news manifest: start a background fetch that posts its record to the window as
    // the manifest-result message; take over a fetched record (apply it with notification);
    // what the current manifest offers.
    void (*startManifestFetch)(WindowHandle window) = nullptr;
    void (*applyManifestResult)(void* record) = nullptr;
    bool (*updateAvailable)() = nullptr;
    std::u16string (*offeredVersion)() = nullptr;
    std::u16string (*manifestEvent)() = nullptr;  // the event in force, else empty

    // The update: take over a finished download's record (true when it succeeded: the
    // update is then marked staged, its path kept and its installation at exit asked for);
    // start the installer for "BrinewickDemo.exe" at exit when one is staged and asked
    // for; whether one is staged; hand a staged update to the applier that starts the
    // program again once its files are replaced (it is given this process's id, and
    // clears the request to install at exit first); start the update (download, then the
    // relaunch).
    bool (*applyDownloadResult)(void* record) = nullptr;
    void (*installStagedUpdateAtExit)() = nullptr;
    bool (*updateStaged)() = nullptr;
    void (*applyStagedAndRestart)(u32 processId) = nullptr;
    void (*startUpdate)() = nullptr;
};

AppHooks& Hooks();

}  // namespace bw
