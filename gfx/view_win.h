// One overlay view as every presenter sees it, and the scene it shows. Each presenter keeps
// its own graphics for a view (keyed by the view's window); the view holds only what every
// view has. UI thread.
#pragma once

#include <windows.h>

#include <string>
#include "base/geom.h"

namespace bw {

class Canvas;

struct View {
    std::u16string id;
    HMONITOR monitor = nullptr;
    RectI monitorRect;
    RectI windowRect;
    RectI stripRect;
    float dpiScale = 1.0f;
    HWND hwnd = nullptr;
    bool appBarRegistered = false;
    bool cleared = false;
    // The size the presenter's buffers for this view were made at; 0 x 0 without buffers.
    u32 bufferWidth = 0;
    u32 bufferHeight = 0;

    bool HasStrip() const { return stripRect.top < stripRect.bottom; }
};

// One view's draw step, with the view's canvas already cleared.
struct ViewDrawContext {
    const View* view = nullptr;
    bool active = false;  // false: the one transparent frame of a hidden view
};

// What the views show: the overlay draws through this and never learns what it draws.
class ViewScene {
public:
    virtual ~ViewScene() = default;
    // Draws the view's frame on the canvas the presenter chose (composition: Direct2D
    // inside BeginDraw/EndDraw).
    virtual void Draw(const ViewDrawContext& context, Canvas& canvas) = 0;
    // Whether the view's next frame can differ from the last one drawn into it; false lets
    // a presenter that keeps its last frame skip drawing and presenting. A true answer is
    // taken as the frame being drawn.
    virtual bool Changed(const ViewDrawContext& context) = 0;
    // The views' sizes changed: whatever depends on them is made again.
    virtual void ViewsResized() = 0;
};

}  // namespace bw
