// Text for the CPU canvas: a platform rasterizer lays out one line and gives its 8-bit
// coverage; the canvas places it in the box and blends it in the colour.
#pragma once

#include <string_view>

#include "base/platform.h"
#include "base/geom.h"
#include "render/canvas.h"

namespace bw {

// One line of text as coverage, 0 (none) to 255 (full), rows top-down. The mask's (0, 0)
// is the top left of the laid-out line; `width` x `height` is that line's box.
struct TextMask {
    const u8* coverage = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;  // bytes from one row to the next
};

class TextRasterizer {
public:
    virtual ~TextRasterizer() = default;
    // Lays the text out at `pixelSize` (the font's em size in target pixels) in the font the
    // style names. The mask stays valid until the next call. False when nothing can be
    // drawn (no font, too large).
    virtual bool Rasterize(std::u16string_view text, float pixelSize, bool bold, TextFont font,
                           TextMask& out) = 0;
    // The laid-out line's width and height in target pixels.
    virtual Vec2 Measure(std::u16string_view text, float pixelSize, bool bold, TextFont font) = 0;
    // Appends the line's glyph outlines to the path, the line's top left at `origin`. False
    // when there are none to give.
    virtual bool Outline(std::u16string_view text, float pixelSize, bool bold, TextFont font,
                         Vec2 origin, Path& out) {
        (void)text;
        (void)pixelSize;
        (void)bold;
        (void)font;
        (void)origin;
        (void)out;
        return false;
    }
};

}  // namespace bw
