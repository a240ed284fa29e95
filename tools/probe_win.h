// The visibility probe: which graphics adapters and outputs exist, and reading back the
// screen pixel under the scene's probe marker. Desktop duplication is used where the
// system has it; elsewhere (Wine) the pixel is read from the screen through GDI.
#pragma once

#include <memory>
#include "base/geom.h"

namespace bw {

struct Graphics;
struct Overlay;

// Writes the "render adapter", "adapter", "output" and "work area" lines to the
// diagnostic file; called once after the graphics started.
void ListAdapters(const Graphics& graphics, Overlay& overlay);

// Reading the screen back under the probe marker; the probe run's program owns one.
class ScreenProbe {
public:
    ScreenProbe();
    ~ScreenProbe();
    ScreenProbe(const ScreenProbe&) = delete;
    ScreenProbe& operator=(const ScreenProbe&) = delete;

    // Prepares reading the screen at the point: duplication of the output that contains
    // it, or the GDI screen reader when duplication fails there. False when no output
    // holds it.
    bool FindOutput(i32 x, i32 y);

    // One pixel of the current screen image. The first two frames after FindOutput are
    // released unread, so the overlay has been composed at least twice before a pixel is
    // trusted.
    bool ReadPixel(i32 x, i32 y, u8& b, u8& g, u8& r, u8& a);

    // The probe's check after a frame (run time of the tank in seconds, the views' union):
    // -1 while it goes on, else the exit code 0 (marker seen), 2 (another colour), 3 (no
    // output, or nothing read within 6 s).
    int CheckAfterFrame(double runTime, const RectI& overlayBounds);

private:
    struct Reader;
    std::unique_ptr<Reader> r_;
};

}  // namespace bw
