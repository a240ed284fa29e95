// The made-up desktop of the offscreen tools: a wallpaper with a few desktop icons, and
// application windows of three kinds (0 a text editor, 1 a web browser, 2 a chat), drawn
// through a Canvas at scale 1 so they stay sharp at any size.
#pragma once

#include <string_view>

#include "base/lang.h"
#include "render/canvas.h"

namespace bw {

inline constexpr int kMockAppKinds = 3;

// The gradients the drawings make once per canvas; the caller keeps one per canvas
// (a fresh one, or Reset(), for another canvas).
struct MockPaints {
    const Canvas* canvas = nullptr;
    GradientId dayFade = 0, nightFade = 0, hero = 0;
    void Reset() { canvas = nullptr; }
};

// The parts of a mock window, for the drawings and their tests.
struct MockWindowLayout {
    RectF frame;        // the window (its outline)
    RectF titleBar;     // across the top
    RectF content;      // below the title bar
    RectF buttons[3];   // minimise, maximise, close, at the title bar's right end
};
inline constexpr float kMockTitleHeight = 32;
inline constexpr float kMockButtonWidth = 46;
MockWindowLayout LayoutMockWindow(const RectF& r);

// The title bar's text of a kind in the language.
std::u16string_view MockAppTitle(int kind, Lang lang);

// The wallpaper over the area, day (night 0) to night (1), with its desktop icons.
void DrawMockDesktop(Canvas& c, MockPaints& paints, const RectF& area, float night, Lang lang);

// One window of the kind at r (whole pixels), shadow, frame and content. Kinds outside
// 0..2 are drawn as kind 0.
void DrawMockApp(Canvas& c, MockPaints& paints, const RectF& r, int kind, Lang lang);

}  // namespace bw
