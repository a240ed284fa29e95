// The frame composer of the promotional pictures and videos: over a scene the caller has
// drawn, it lays out and draws the logo, a title under it and a caption of one or two
// lines, all in the title fonts. Layout and drawing are apart, so the layout can be
// checked without fonts and a video can lay a caption out once for many frames.
//
//   FrameSpec spec;                       // what the frame shows
//   spec.width = 1080; spec.height = 1920;
//   spec.caption[0] = u"デスクトップが水族館に";  spec.caption[1] = u"...";
//   const FrameLayout layout = LayoutFrame(spec, CanvasMeasure(canvas));
//   DrawScene...(canvas);                 // the caller's scene first
//   DrawComposedFrame(canvas, spec, layout);
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "render/canvas.h"

namespace bw {

enum class LogoPlace : u8 {
    None,
    Centre,  // the logo (and title) as one block in the middle of the frame
    Upper,   // the block centred in the upper part, leaving the lower third to the scene
    Corner,  // a small logo in the top left corner, as a watermark
};

struct FrameSpec {
    int width = 0, height = 0;
    LogoPlace logo = LogoPlace::None;
    bool card = false;          // a title card: a deep-water backdrop instead of the scene
    bool shade = true;          // a faint shade behind a centred logo (off over transparency)
    float logoHeight = 0.2f;    // the most of the frame's height the wordmark's em may take
    std::u16string title;       // under the logo (or alone in its place); may wrap
    std::u16string caption[2];  // the caption's two lines, lower third; empty lines skipped
};

// One laid-out line of text: its box (the text is centred in it) and how it is set.
struct ComposedLine {
    std::u16string text;
    RectF box;
    TextStyle style;
};

struct FrameLayout {
    RectF logo;          // the logo's box; empty when there is none
    float logoSize = 0;  // the wordmark's em size
    std::vector<ComposedLine> title;
    std::vector<ComposedLine> caption;
    RectF captionPanel;  // the backdrop behind the caption; empty when there is none
};

// Width and height of a text set in a style.
using TextMeasure = std::function<Vec2(std::u16string_view, const TextStyle&)>;
TextMeasure CanvasMeasure(Canvas& c);

// The title font a text is set in: Japanese when any character is beyond Latin.
TextFont TitleFontFor(std::u16string_view text);

// Splits text into lines no wider than maxWidth: at spaces for Latin text; between any two
// characters of Japanese text, except before closing marks (、。！？」） and the long vowel
// mark) and after opening ones; always at '\n'. A word wider than the line stands alone.
std::vector<std::u16string> WrapText(std::u16string_view text, float maxWidth,
                                     const TextStyle& style, const TextMeasure& measure);

// The wordmark's em size for a frame and where the parts go.
FrameLayout LayoutFrame(const FrameSpec& spec, const TextMeasure& measure);

// The logo: a fish emblem and the "Brinewick" wordmark, filling the box's height.
void DrawLogo(Canvas& c, const RectF& box, float emSize);
// The logo's box size for an em size (measure gives the wordmark's width).
Vec2 LogoSize(float emSize, const TextMeasure& measure);

// Draws the card backdrop (card only), logo, title and caption over the canvas.
void DrawComposedFrame(Canvas& c, const FrameSpec& spec, const FrameLayout& layout);

inline constexpr char16_t kLogoText[] = u"Brinewick";

}  // namespace bw
