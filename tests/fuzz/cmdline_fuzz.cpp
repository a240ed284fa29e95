// The command line: the input's NUL-separated pieces are the arguments (UTF-8). Whatever
// they are, the parse ends, and the numbers it hands on lead to sane values where they are
// used: the snapshot's frame count, its desktop, the hour of the night.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/app_state.h"
#include "app/cmdline.h"
#include "base/text.h"
#include "tank/night.h"
#include "tests/fuzz/fuzz_input.h"
#include "tools/snapshot_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::u16string> args;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Empty arguments are real ("" on a command line); no input is no argument at all.
    for (size_t start = 0; start < bytes.size();) {
        size_t end = bytes.find('\0', start);
        if (end == std::string_view::npos) end = bytes.size();
        args.push_back(bw::Utf8ToUtf16(bytes.substr(start, end - start)));
        start = end + 1;
    }
    const bw::CommandLine c = bw::ParseCommandLine(args);
    if (c.action == bw::ToolAction::MakeAchievementIcons) BW_FUZZ_CHECK(c.size != 0);

    bw::AppState app;
    bw::ApplyCommandLine(app, c);

    const int frames = bw::SnapshotFrameCount(c.snapshot.seconds);
    BW_FUZZ_CHECK(frames >= 60 && frames <= 60 * 600);
    const std::vector<bw::SnapshotWindow> windows = bw::SnapshotWindows(c.snapshot, c.noStrip ? -1 : 600);
    for (const bw::SnapshotWindow& w : windows)
        BW_FUZZ_CHECK(w.rect.left <= w.rect.right && w.rect.top <= w.rect.bottom);
    (void)bw::ChaosShakeStep(frames / 2, frames);
    (void)bw::ChaosCrabFrame(frames);

    for (int dayNight = 0; dayNight < 3; ++dayNight) {
        const bw::NightTargets t = bw::NightTargetsFor(dayNight, c.hourOverride);
        BW_FUZZ_CHECK(t.night >= 0 && t.night <= 1 && t.twilight >= 0 && t.twilight <= 1);
        float night = 0.5f, twilight = 0;
        bw::SmoothNight(night, twilight, t, 0.05f);
        BW_FUZZ_CHECK(std::isfinite(night) && std::isfinite(twilight));
    }
    return 0;
}
