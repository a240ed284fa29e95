// What the developer and marketing modes are told by the command line. The shell's command
// line (app/cmdline.h) carries these and hands them over; the tools know nothing else of it.
#pragma once

#include <string>

namespace bw {

struct SnapshotOptions {
    float seconds = 10;
    bool maximized = false;
    bool feed = false;
    bool all = false;
    bool poke = false;
    bool mockApps = false;
    bool whale = false;
    bool chaos = false;
    bool cpu = false;  // draw with the CPU canvas instead of Direct2D
    bool stillWindows = false;       // the front window stays where it stands (a still picture)
    float whaleX = -1, whaleY = -1;  // where the whale starts; negative: the snapshot's place
    // The desktop's swimmers start in sight: outside the windows and this box (a logo's).
    bool fishInOpen = false;
    float clearLeft = 0, clearTop = 0, clearRight = 0, clearBottom = 0;
};

struct ToolOptions {
    bool debug = false;
    bool noStrip = false;
    int stripHeight = 0;      // the strip's height in pixels; 0: the settings' default
    float hourOverride = -1;  // negative: follow the clock
    std::u16string forcedEvent;
    SnapshotOptions snapshot;

    std::u16string snapshotPath;
    std::u16string path;        // --make-icon, --make-video, first of --make-short, folders
    std::u16string secondPath;  // --make-short
    bool vertical = false;      // --make-video
    bool japanese = false;      // --make-video, --make-short
    bool voice = true;          // --make-video
    bool raw = false;           // --make-short
    int size = 0;               // --make-png size, --make-achievement-icons size (0 -> 256)
};

}  // namespace bw
