/*
 * Draws a video frame in layers: the staged tank and windows first, then a caption or the closing
 * card blended over them. CaptionFor decides which text a segment has, and FadeIn turns the
 * frame's position in its segment into an opacity shared by the backdrop and its text. Layout
 * sizes are scaled by the frame's shorter side, so landscape and portrait videos get the same type
 * size.
 */
#include "tools/video_frame.h"

#include <algorithm>

namespace bw {

namespace {

constexpr int kCaptionFadeFrames = 18;
constexpr int kCardFadeFrames = 30;

TextStyle Title(float size, bool japanese) {
    TextStyle s;
    s.size = size;
    s.bold = true;
    s.align = TextAlign::Centre;
    s.font = japanese ? TextFont::TitleJapanese : TextFont::TitleLatin;
    return s;
}

float Unit(int width, int height) {
    return float(std::min(width, height)) / 1080.0f;
}

void DrawCaption(Canvas& c, const std::array<std::u16string_view, 2>& lines, bool japanese,
                 float fade) {
    const RectF p = CaptionPanel(c.Width(), c.Height());
    const float u = Unit(c.Width(), c.Height());
    c.FillRoundedRect(p, 28 * u, 28 * u, Paint::Solid(Rgb(0x0A1830, 0.62f * fade)));
    const float big = 62 * u, small = 40 * u;
    const RectF first{p.left, p.top + 16 * u, p.right, p.top + 16 * u + big * 1.3f};
    const RectF second{p.left, first.bottom + 6 * u, p.right, first.bottom + 6 * u + small * 1.35f};
    c.DrawText(lines[0], first, Title(big, japanese), Rgb(0xFFFFFF, fade));
    c.DrawText(lines[1], second, Title(small, japanese), Rgb(0xBFEAFF, fade));
}

void DrawEndCard(Canvas& c, const std::array<std::u16string_view, 2>& lines, float fade) {
    const float w = float(c.Width()), h = float(c.Height());
    const float u = Unit(c.Width(), c.Height());
    c.FillRect({0, 0, w, h}, Paint::Solid(Rgb(kEndCardColour, 0.88f * fade)));
    const float name = 150 * u, line = 64 * u;
    const float mid = h * 0.45f;
    c.DrawText(lines[0], {0, mid - name * 1.3f, w, mid}, Title(name, false), Rgb(0xFFFFFF, fade));
    c.DrawText(lines[1], {0, mid + 20 * u, w, mid + 20 * u + line * 1.35f}, Title(line, false),
               Rgb(0x7FD8FF, fade));
}

}  // namespace

RectF CaptionPanel(int width, int height) {
    const float w = float(width), h = float(height);
    const float u = Unit(width, height);
    // Landscape frames have their windows from a fifth of the height down: keep above them.
    const float top = h > w ? h * 0.09f : 18 * u;
    // At 1080 x 1920 this spans y 172.8 to 348.8; at 1920 x 1080, 18 to 194, above the fifth at
    // 216. DrawCaption's two lines need 156.6 of the 176 units.
    return {w * 0.07f, top, w * 0.93f, top + 176 * u};
}

float FadeIn(int frameInSegment, int frames) {
    // No fade length means fully shown at once, and avoids dividing by zero.
    if (frames <= 0) return 1;
    return std::clamp(float(frameInSegment) / float(frames), 0.0f, 1.0f);
}

void DrawVideoFrame(const ClipScene& clip, const VideoTimeline& t, const Segment& s,
                    int frameInSegment, Canvas& c, const SceneBackend* backend) {
    DrawSnapshot(*clip.scene, clip.drawOptions, c, backend, &clip.paints);
    // Overlays are laid out in frame pixels, so no transform left from the scene may apply to
    // them.
    c.SetTransform(Mat32::Identity());
    const auto lines = CaptionFor(t, s);
    if (s.endCard)
        DrawEndCard(c, lines, FadeIn(frameInSegment, kCardFadeFrames));
    else if (!lines[0].empty())
        DrawCaption(c, lines, t.japanese, FadeIn(frameInSegment, kCaptionFadeFrames));
}

}  // namespace bw
