#include "tools/frame_composer.h"

#include <algorithm>
#include <cmath>

namespace bw {

namespace {

constexpr u32 kInk = 0x0B2A55;  // the outline and shadow of every title text

bool IsWide(char16_t ch) {
    return ch >= 0x2E80;
}
// Marks a line may not start with.
bool NoBreakBefore(char16_t ch) {
    return std::u16string_view(u"、。，．！？」』）】ー…・ぁぃぅぇぉっゃゅょァィゥェォッャュョ!?,.)")
               .find(ch) != std::u16string_view::npos;
}
// Marks a line may not end with.
bool NoBreakAfter(char16_t ch) {
    return std::u16string_view(u"「『（【(").find(ch) != std::u16string_view::npos;
}

// Where a break may come before index i of the text.
bool BreakBefore(std::u16string_view t, size_t i) {
    if (i == 0 || i >= t.size()) return false;
    const char16_t a = t[i - 1], b = t[i];
    if (a == u' ') return true;
    if (NoBreakBefore(b) || NoBreakAfter(a)) return false;
    return IsWide(a) || IsWide(b);
}

std::u16string Trimmed(std::u16string_view s) {
    size_t a = 0, b = s.size();
    while (a < b && s[a] == u' ') ++a;
    while (b > a && s[b - 1] == u' ') --b;
    return std::u16string(s.substr(a, b - a));
}

void WrapParagraph(std::u16string_view text, float maxWidth, const TextStyle& style,
                   const TextMeasure& measure, std::vector<std::u16string>& out) {
    size_t start = 0;
    while (start < text.size()) {
        while (start < text.size() && text[start] == u' ') ++start;
        if (start >= text.size()) break;
        // The longest run from start that fits and ends at a break (or the text's end).
        size_t best = 0;
        for (size_t end = start + 1; end <= text.size(); ++end) {
            if (end < text.size() && !BreakBefore(text, end)) continue;
            const std::u16string piece = Trimmed(text.substr(start, end - start));
            if (measure(piece, style).x <= maxWidth) {
                best = end;
            } else {
                if (best == 0) best = end;  // too wide on its own: it stands alone
                break;
            }
        }
        out.push_back(Trimmed(text.substr(start, best - start)));
        start = best;
    }
}

// Text with an outline of the ink colour: the glyphs' outlines as one shape, a drop shadow
// below, the outline stroked once with round joins (an even edge at any size), the fill
// over it. A canvas without outlines sets the text with its shadow only.
void OutlinedText(Canvas& c, const ComposedLine& l, Color fill, float outline) {
    c.SetTransform(Mat32::Identity());
    const float d = outline * 1.6f;
    // One path reused by every line of a picture; the tools draw on one thread.
    static Path glyphs;
    if (!c.TextOutline(l.text, l.box, l.style, glyphs)) {
        c.DrawText(l.text, {l.box.left, l.box.top + d, l.box.right, l.box.bottom + d}, l.style,
                   Rgb(kInk, 0.45f));
        c.DrawText(l.text, l.box, l.style, fill);
        return;
    }
    c.SetTransform(Mat32::Translate(0, d));
    c.StrokePath(glyphs, outline * 2, Paint::Solid(Rgb(kInk, 0.45f)), true);
    c.FillPath(glyphs, FillMode::NonZero, Paint::Solid(Rgb(kInk, 0.45f)));
    c.SetTransform(Mat32::Identity());
    c.StrokePath(glyphs, outline * 2, Paint::Solid(Rgb(kInk, 0.9f)), true);
    c.FillPath(glyphs, FillMode::NonZero, Paint::Solid(fill));
}

TextStyle TitleStyle(std::u16string_view text, float size) {
    TextStyle s;
    s.size = size;
    s.bold = true;
    s.align = TextAlign::Centre;
    s.font = TitleFontFor(text);
    return s;
}

// Lines of the texts in one style each, stacked from top in a column centred on cx.
std::vector<ComposedLine> Stack(const std::vector<std::u16string>& texts, float size, float cx,
                                float maxWidth, float top, const TextMeasure& measure) {
    std::vector<ComposedLine> lines;
    float y = top;
    for (const std::u16string& t : texts) {
        const TextStyle style = TitleStyle(t, size);
        for (std::u16string& piece : WrapText(t, maxWidth, style, measure)) {
            const float lh = size * 1.3f;
            const float w = std::max(measure(piece, style).x, 1.0f);
            // The box is a little wider than the text so the outline is not cut.
            const float half = w / 2 + size * 0.2f;
            lines.push_back({std::move(piece), {cx - half, y, cx + half, y + lh}, style});
            y += lh;
        }
    }
    return lines;
}

float Bottom(const std::vector<ComposedLine>& lines, float otherwise) {
    return lines.empty() ? otherwise : lines.back().box.bottom;
}

void Shift(std::vector<ComposedLine>& lines, float dy) {
    for (ComposedLine& l : lines) {
        l.box.top += dy;
        l.box.bottom += dy;
    }
}

}  // namespace

TextMeasure CanvasMeasure(Canvas& c) {
    return [&c](std::u16string_view t, const TextStyle& s) { return c.MeasureText(t, s); };
}

TextFont TitleFontFor(std::u16string_view text) {
    for (char16_t ch : text)
        if (ch > 0x2FF) return TextFont::TitleJapanese;
    return TextFont::TitleLatin;
}

std::vector<std::u16string> WrapText(std::u16string_view text, float maxWidth,
                                     const TextStyle& style, const TextMeasure& measure) {
    std::vector<std::u16string> out;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t nl = text.find(u'\n', start);
        const std::u16string_view para =
            text.substr(start, nl == std::u16string_view::npos ? std::u16string_view::npos : nl - start);
        WrapParagraph(para, maxWidth, style, measure, out);
        if (nl == std::u16string_view::npos) break;
        start = nl + 1;
    }
    return out;
}

Vec2 LogoSize(float em, const TextMeasure& measure) {
    TextStyle s = TitleStyle(kLogoText, em);
    const float word = measure(kLogoText, s).x;
    // The emblem is 1.15 em wide with a 0.2 em gap; the box is 1.3 em tall.
    return {em * 1.35f + std::max(word, em * 3.8f), em * 1.3f};
}

FrameLayout LayoutFrame(const FrameSpec& spec, const TextMeasure& measure) {
    FrameLayout L;
    const float W = static_cast<float>(spec.width), H = static_cast<float>(spec.height);
    if (!(W > 0) || !(H > 0)) return L;
    const float cx = W / 2;
    const bool hasLogo = spec.logo != LogoPlace::None;
    const bool corner = spec.logo == LogoPlace::Corner;

    if (hasLogo) {
        // The wordmark fills up to 80 % of the width and a fifth of the height (a corner
        // logo: a twentieth of the height).
        const float byWidth = W * 0.8f / std::max(LogoSize(1, measure).x, 1.0f);
        const float share = spec.logoHeight > 0 && spec.logoHeight <= 1 ? spec.logoHeight : 0.2f;
        L.logoSize = corner ? std::min(H * 0.05f, byWidth * 0.3f) : std::min(H * share, byWidth);
        L.logoSize = std::max(L.logoSize, 8.0f);
        const Vec2 size = LogoSize(L.logoSize, measure);
        if (corner) {
            const float m = std::max(12.0f, H * 0.03f);
            L.logo = {m, m, m + size.x, m + size.y};
        } else {
            L.logo = {cx - size.x / 2, 0, cx + size.x / 2, size.y};
        }
    }
    // The title: under the logo, at 36 % of its size; alone, at 7 % of the height.
    if (!spec.title.empty()) {
        const float size = hasLogo && !corner ? std::max(12.0f, L.logoSize * 0.36f)
                                              : std::max(12.0f, std::min(H * 0.07f, W * 0.06f));
        const float top = hasLogo && !corner ? L.logo.bottom + size * 0.25f : 0;
        L.title = Stack({spec.title}, size, cx, W * 0.86f, top, measure);
    }
    // The block of logo and title: in the middle, or centred in the upper 62 %.
    if (!corner && (hasLogo || !L.title.empty())) {
        const float blockTop = hasLogo ? L.logo.top : L.title.front().box.top;
        const float blockBottom = Bottom(L.title, L.logo.bottom);
        const float room = spec.logo == LogoPlace::Upper ? H * 0.62f : H;
        const float dy = std::round((room - (blockBottom - blockTop)) / 2 - blockTop);
        L.logo.top += dy;
        L.logo.bottom += dy;
        Shift(L.title, dy);
    }
    // The caption: lower part, bottom line 7 % of the height above the bottom.
    std::vector<std::u16string> caption;
    for (const std::u16string& line : spec.caption)
        if (!line.empty()) caption.push_back(line);
    if (!caption.empty()) {
        const float size = std::max(12.0f, std::min(H * 0.045f, W * 0.055f));
        L.caption = Stack(caption, size, cx, W * 0.86f, 0, measure);
        const float height = Bottom(L.caption, 0);
        Shift(L.caption, std::round(H - H * 0.07f - height));
        float left = W, right = 0;
        for (const ComposedLine& l : L.caption) {
            left = std::min(left, l.box.left);
            right = std::max(right, l.box.right);
        }
        const float pad = size * 0.5f;
        L.captionPanel = {std::max(0.0f, left - pad), L.caption.front().box.top - pad * 0.6f,
                          std::min(W, right + pad), L.caption.back().box.bottom + pad * 0.6f};
    }
    return L;
}

void DrawLogo(Canvas& c, const RectF& box, float em) {
    c.SetTransform(Mat32::Identity());
    const float cy = (box.top + box.bottom) / 2;
    // Emblem: a round fish facing right in a bubble ring.
    const Vec2 centre{box.left + em * 0.6f, cy};
    const float r = em * 0.56f;
    c.FillEllipse({centre.x, centre.y + em * 0.05f}, r, r, Paint::Solid(Rgb(kInk, 0.35f)));
    c.FillEllipse(centre, r, r, Paint::Solid(Rgb(0x2FA8D8)));
    c.FillEllipse({centre.x - r * 0.2f, centre.y - r * 0.3f}, r * 0.7f, r * 0.55f,
                  Paint::Solid(Rgb(0x6FD3F5, 0.6f)));
    c.StrokeEllipse(centre, r, r, std::max(1.0f, em * 0.06f), Paint::Solid(Rgb(0xFFFFFF)), true);
    Path fish;
    const float k = r * 0.62f;
    const Vec2 o{centre.x + r * 0.08f, centre.y};
    fish.BeginFigure({o.x + k * 0.95f, o.y});
    fish.CubicTo({o.x + k * 0.6f, o.y - k * 0.75f}, {o.x - k * 0.45f, o.y - k * 0.7f},
                 {o.x - k * 0.7f, o.y - k * 0.05f});
    fish.LineTo({o.x - k * 1.15f, o.y - k * 0.5f});
    fish.LineTo({o.x - k * 1.05f, o.y});
    fish.LineTo({o.x - k * 1.15f, o.y + k * 0.5f});
    fish.LineTo({o.x - k * 0.7f, o.y + k * 0.05f});
    fish.CubicTo({o.x - k * 0.45f, o.y + k * 0.7f}, {o.x + k * 0.6f, o.y + k * 0.75f},
                 {o.x + k * 0.95f, o.y});
    fish.EndFigure(true);
    c.FillPath(fish, FillMode::NonZero, Paint::Solid(Rgb(0xFF9F43)));
    c.FillEllipse({o.x + k * 0.42f, o.y - k * 0.12f}, k * 0.13f, k * 0.13f,
                  Paint::Solid(Rgb(0x1B2A44)));
    c.FillEllipse({centre.x + r * 0.45f, centre.y - r * 0.55f}, r * 0.1f, r * 0.1f,
                  Paint::Solid(Rgb(0xFFFFFF, 0.9f)));
    // Wordmark.
    ComposedLine word;
    word.text = kLogoText;
    word.style = TitleStyle(kLogoText, em);
    word.style.align = TextAlign::Leading;
    const float left = box.left + em * 1.35f;
    // A Fredoka line is about 1.21 em tall; centre it on the emblem.
    word.box = {left, cy - em * 0.62f, box.right + em * 0.3f, cy + em * 0.7f};
    OutlinedText(c, word, Rgb(0xFFFFFF), std::max(1.0f, em * 0.055f));
}

void DrawComposedFrame(Canvas& c, const FrameSpec& spec, const FrameLayout& L) {
    c.SetTransform(Mat32::Identity());
    const float W = static_cast<float>(spec.width), H = static_cast<float>(spec.height);
    if (spec.card) {
        c.FillRect({0, 0, W, H}, Paint::Solid(Rgb(0x0E3A66)));
        // Soft light from above, fading smoothly to the edge.
        const GradientStop light[] = {
            {0, Rgb(0x1F6FA8, 0.62f)}, {0.5f, Rgb(0x1F6FA8, 0.3f)}, {1, Rgb(0x1F6FA8, 0)}};
        const Vec2 centre{W / 2, H * 0.3f};
        c.FillEllipse(centre, W * 0.75f, H * 0.6f,
                      Paint::Radial(c.MakeGradient(light), centre, W * 0.75f, H * 0.6f));
    } else if (spec.shade && (spec.logo == LogoPlace::Centre || spec.logo == LogoPlace::Upper)) {
        // A faint shade behind the block keeps the wordmark clear of the scene.
        const GradientStop shade[] = {
            {0, Rgb(kInk, 0.42f)}, {0.55f, Rgb(kInk, 0.24f)}, {1, Rgb(kInk, 0)}};
        const Vec2 centre{W / 2, (L.logo.top + Bottom(L.title, L.logo.bottom)) / 2};
        const float rx = L.logo.Width() * 0.78f + 1;
        const float ry = (Bottom(L.title, L.logo.bottom) - L.logo.top) * 0.95f + 1;
        c.FillEllipse(centre, rx, ry, Paint::Radial(c.MakeGradient(shade), centre, rx, ry));
    }
    if (!L.caption.empty()) {
        const RectF& p = L.captionPanel;
        c.FillRoundedRect(p, p.Height() * 0.2f, p.Height() * 0.2f, Paint::Solid(Rgb(kInk, 0.55f)));
    }
    if (spec.logo != LogoPlace::None && L.logo.right > L.logo.left) DrawLogo(c, L.logo, L.logoSize);
    for (const ComposedLine& l : L.title)
        OutlinedText(c, l, Rgb(0xFFF3B0), std::max(1.0f, l.style.size * 0.07f));
    for (const ComposedLine& l : L.caption)
        OutlinedText(c, l, Rgb(0xFFFFFF), std::max(1.0f, l.style.size * 0.06f));
}

}  // namespace bw
