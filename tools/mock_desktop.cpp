/*
 * Paints an imitation desktop and application windows on a Canvas out of plain shapes and a few
 * labels, with no clock or randomness, so equal arguments draw the same picture. Both drawing
 * entry points start with Ensure, which fills the caller's MockPaints with gradient ids, and then
 * reset the transform. A window is built in layers: LayoutMockWindow splits the rectangle, Frame
 * paints shadow, body, title bar and outline, and the painter of the kind fills the content under
 * a clip. Those painters place many parts at fixed offsets and rely on the clip to cut off the
 * overflow.
 */
#include "tools/mock_desktop.h"

#include <algorithm>
#include <cmath>

namespace bw {

namespace {

// Blends linearly, alpha included: k = 0 gives a and k = 1 gives b. k is not clamped here, so
// DrawMockDesktop limits night to 0..1 before calling.
constexpr Color Mix(Color a, Color b, float k) {
    return {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k,
            a.a + (b.a - a.a) * k};
}

void Ensure(Canvas& c, MockPaints& p) {
    // The canvas is recognised by its address alone. A new canvas at the same address would pass
    // for the old one and keep its ids, which is why the caller must Reset() in that case.
    if (p.canvas == &c) return;
    // Both sky gradients keep one colour and only lose alpha, so they melt into whatever solid
    // colour lies below them instead of passing through a third tint.
    const GradientStop day[] = {{0, Rgb(0x3F7FC4)}, {1, Rgb(0x3F7FC4, 0)}};
    const GradientStop night[] = {{0, Rgb(0x050B1C)}, {1, Rgb(0x050B1C, 0)}};
    const GradientStop hero[] = {{0, Rgb(0x2B6CB0)}, {1, Rgb(0x38B2AC)}};
    p.dayFade = c.MakeGradient(day);
    p.nightFade = c.MakeGradient(night);
    p.hero = c.MakeGradient(hero);
    // Set last, once the three ids belong to this canvas; from here on the early return skips the
    // work.
    p.canvas = &c;
}

Paint Solid(u32 rgb, float a = 1) {
    return Paint::Solid(Rgb(rgb, a));
}

TextStyle Label(float size, TextAlign align = TextAlign::Leading) {
    TextStyle s;
    s.size = size;
    s.align = align;
    return s;
}

// A line of greyed-out text: a rounded bar as tall as the x-height.
void TextBar(Canvas& c, float x, float y, float w, float h, u32 rgb, float a = 1) {
    // Zero widths are normal input: the 0.0 entries of kLineWidths make the blank lines between
    // paragraphs, and a narrow window can make a column width 0.
    if (w <= 0) return;
    c.FillRoundedRect({x, y, x + w, y + h}, h / 2, h / 2, Solid(rgb, a));
}

// The widths of a paragraph's lines, as fractions of the column: fixed, so every frame of
// a video shows the same text.
constexpr float kLineWidths[] = {0.92f, 0.86f, 0.95f, 0.64f, 0.0f, 0.88f, 0.97f, 0.81f,
                                 0.9f,  0.42f, 0.0f,  0.94f, 0.85f, 0.9f,  0.7f,  0.0f};

void Shadow(Canvas& c, const RectF& r) {
    // A soft shadow from a few widening rounded rectangles of low alpha.
    for (int i = 4; i >= 1; --i) {
        // The growth runs from 12 down to 3 pixels. With the offsets, the widest layer reaches 10
        // pixels past the sides, 6 above and 18 below, so the light seems to come from above.
        // Where all four layers overlap, their alphas build up to about 0.17.
        const float g = 3.0f * static_cast<float>(i);
        c.FillRoundedRect({r.left - g + 2, r.top - g + 6, r.right + g - 2, r.bottom + g + 6},
                          8 + g, 8 + g, Solid(0x000000, 0.045f));
    }
}

// Centres each glyph in its button from LayoutMockWindow. Positions are rounded first and then
// moved by half a pixel where a 1-pixel stroke runs straight, so that it covers one whole row or
// column instead of blurring over two.
void CaptionButtons(Canvas& c, const MockWindowLayout& w, u32 ink) {
    const Paint p = Solid(ink);
    const RectF& mn = w.buttons[0];
    const float cy = (w.titleBar.top + w.titleBar.bottom) / 2;
    const float mx = (mn.left + mn.right) / 2;
    c.DrawLine({std::round(mx - 5), std::round(cy) + 0.5f}, {std::round(mx + 5), std::round(cy) + 0.5f},
               1, p, false);
    const RectF& mz = w.buttons[1];
    const float zx = std::round((mz.left + mz.right) / 2);
    c.StrokeRect({zx - 4.5f, std::round(cy) - 4.5f, zx + 4.5f, std::round(cy) + 4.5f}, 1, p);
    const RectF& cl = w.buttons[2];
    const float cx = std::round((cl.left + cl.right) / 2), ccy = std::round(cy);
    c.DrawLine({cx - 5, ccy - 5}, {cx + 5, ccy + 5}, 1.2f, p, false);
    c.DrawLine({cx + 5, ccy - 5}, {cx - 5, ccy + 5}, 1.2f, p, false);
}

void Frame(Canvas& c, const MockWindowLayout& w, u32 titleRgb, u32 ink, std::u16string_view title,
           u32 iconRgb) {
    // The shadow has to come before the clip below, because it lies mostly outside the frame and
    // would be cut away.
    Shadow(c, w.frame);
    c.FillRoundedRect(w.frame, 8, 8, Solid(0xFFFFFF));
    c.PushClip(w.frame);
    c.FillRect(w.titleBar, Solid(titleRgb));
    // The application's own mark: a small rounded square in its colour.
    const float cy = (w.titleBar.top + w.titleBar.bottom) / 2;
    c.FillRoundedRect({w.titleBar.left + 12, cy - 7, w.titleBar.left + 26, cy + 7}, 3, 3,
                      Solid(iconRgb));
    c.FillRect({w.titleBar.left + 15, cy - 3, w.titleBar.left + 23, cy - 1}, Solid(0xFFFFFF, 0.9f));
    c.FillRect({w.titleBar.left + 15, cy + 1, w.titleBar.left + 21, cy + 3}, Solid(0xFFFFFF, 0.9f));
    const float textRight = w.buttons[0].left - 8;
    // The title starts 34 pixels in, so it is dropped when 6 pixels or less would remain for it.
    // With three full buttons of 46 pixels, that means a window must be wider than 186 pixels to
    // show its title.
    if (textRight > w.titleBar.left + 40)
        c.DrawText(title, {w.titleBar.left + 34, cy - 9, textRight, cy + 10}, Label(12),
                   Rgb(ink));
    CaptionButtons(c, w, ink);
    c.PopClip();
    const RectF& f = w.frame;
    // Drawn after the clip is popped and over the title bar, so the bar's fill cannot hide it. The
    // half-pixel inset puts the 1-pixel stroke wholly inside the frame; DrawMockApp keeps the
    // content one pixel away from it at the sides.
    c.StrokeRoundedRect({f.left + 0.5f, f.top + 0.5f, f.right - 0.5f, f.bottom - 0.5f}, 8, 8, 1,
                        Solid(0x000000, 0.22f));
}

// Kind 0: a plain text editor with a menu row, a page of text and a status bar.
void Editor(Canvas& c, const MockWindowLayout& w, Lang lang) {
    const RectF& r = w.content;
    const bool ja = lang == Lang::Japanese;
    const char16_t* menus[] = {ja ? u"ファイル" : u"File", ja ? u"編集" : u"Edit",
                               ja ? u"表示" : u"View", ja ? u"ヘルプ" : u"Help"};
    c.FillRect({r.left, r.top, r.right, r.top + 26}, Solid(0xF7F7F8));
    float x = r.left + 12;
    for (const char16_t* m : menus) {
        const std::u16string_view t(m);
        // The floor of 9 pixels per UTF-16 unit keeps the entries apart even if the measured width
        // comes out small: "File" takes at least 36 pixels, so the next entry starts at least 54
        // further on.
        const float tw = std::max(c.MeasureText(t, Label(12)).x, 9.0f * float(t.size()));
        c.DrawText(t, {x, r.top + 5, x + tw + 4, r.top + 23}, Label(12), Rgb(0x30343A));
        x += tw + 18;
    }
    c.FillRect({r.left, r.top + 26, r.right, r.top + 27}, Solid(0xE3E5E8));
    const float status = 24;
    const float top = r.top + 40, bottom = r.bottom - status - 8;
    const float colLeft = r.left + 20, colWidth = std::max(0.0f, r.Width() - 48);
    int line = 0;
    // Rows are 20 pixels apart and stop before the status bar. The width table repeats after 16
    // rows; row 0 ignores its entry and takes the fixed heading width, while rows such as 4 and 10
    // have width 0 and stay empty.
    for (float y = top; y + 8 <= bottom; y += 20, ++line) {
        const float k = kLineWidths[line % std::size(kLineWidths)];
        // The first line is a heading, darker and shorter.
        if (line == 0)
            TextBar(c, colLeft, y, colWidth * 0.45f, 10, 0x2D3748);
        else
            TextBar(c, colLeft, y + 1, colWidth * k, 8, 0x9AA3AE);
    }
    // The caret after the last word of the third line.
    const float caretX = std::round(colLeft + colWidth * kLineWidths[3] + 6);
    // Row 3 sits at top + 3 * 20, hence the 60 here and entry 3 above; the two must change
    // together. In a column 400 pixels wide the caret stands at 400 * 0.64 + 6 = 262 from its left
    // edge. A window too short for that row gets no caret.
    if (top + 60 + 12 <= bottom)
        c.FillRect({caretX, top + 60 - 3, caretX + 1.5f, top + 60 + 13}, Solid(0x1A202C));
    c.FillRect({r.left, r.bottom - status, r.right, r.bottom}, Solid(0xF1F2F4));
    c.FillRect({r.left, r.bottom - status, r.right, r.bottom - status + 1}, Solid(0xE3E5E8));
    TextBar(c, r.left + 12, r.bottom - status + 9, 70, 6, 0xA0A8B3);
    TextBar(c, r.right - 120, r.bottom - status + 9, 44, 6, 0xA0A8B3);
    TextBar(c, r.right - 64, r.bottom - status + 9, 40, 6, 0xA0A8B3);
}

// Kind 1: a web browser with one tab, a toolbar with an address field and a page of cards.
void Browser(Canvas& c, MockPaints& p, const MockWindowLayout& w, Lang lang) {
    const RectF& r = w.content;
    const bool ja = lang == Lang::Japanese;
    // Toolbar: back, forward, reload, the address field.
    const float bar = 40;
    c.FillRect({r.left, r.top, r.right, r.top + bar}, Solid(0xF7F8FA));
    c.FillRect({r.left, r.top + bar - 1, r.right, r.top + bar}, Solid(0xDADCE0));
    const float cy = r.top + bar / 2;
    const Paint ink = Solid(0x5F6368);
    // x is a running cursor: each button draws relative to it and then moves it on, so the address
    // field begins 104 pixels from the left and takes the remaining width.
    float x = r.left + 16;
    c.DrawLine({x + 6, cy - 5}, {x + 1, cy}, 1.6f, ink);
    c.DrawLine({x + 1, cy}, {x + 6, cy + 5}, 1.6f, ink);
    c.DrawLine({x + 1, cy}, {x + 12, cy}, 1.6f, ink);
    x += 30;
    c.DrawLine({x + 6, cy - 5}, {x + 11, cy}, 1.6f, Solid(0xB0B4BA));
    c.DrawLine({x + 11, cy}, {x + 6, cy + 5}, 1.6f, Solid(0xB0B4BA));
    c.DrawLine({x, cy}, {x + 11, cy}, 1.6f, Solid(0xB0B4BA));
    x += 30;
    c.StrokeEllipse({x + 6, cy}, 5.5f, 5.5f, 1.6f, ink, true);
    // Cuts a gap into the reload circle by painting over it in the toolbar's colour. It must
    // follow the circle and precede the arrow tip, and its colour has to match the toolbar fill
    // above.
    c.FillRect({x + 7, cy - 8, x + 13, cy - 3}, Solid(0xF7F8FA));
    c.DrawLine({x + 8, cy - 6.5f}, {x + 11.5f, cy - 5.5f}, 1.6f, ink);
    x += 28;
    const RectF field{x, cy - 14, r.right - 16, cy + 14};
    // The field is the content width less 120 pixels, so below about 180 pixels the toolbar shows
    // its buttons alone.
    if (field.Width() > 60) {
        c.FillRoundedRect(field, 14, 14, Solid(0xE8EAED));
        // The padlock of a secure page.
        c.StrokeRoundedRect({field.left + 12, cy - 6, field.left + 20, cy - 1}, 3, 3, 1.4f, ink, true);
        // The body is filled after the shackle and overlaps it by a pixel, which hides the
        // shackle's lower edge.
        c.FillRoundedRect({field.left + 10, cy - 2, field.left + 22, cy + 6}, 2, 2, ink);
        c.DrawText(u"aquarium.example.com", {field.left + 30, cy - 9, field.right - 10, cy + 10},
                   Label(12), Rgb(0x3C4043));
    }
    // The page.
    const RectF page{r.left, r.top + bar, r.right, r.bottom};
    c.PushClip(page);
    // The banner takes 42% of a short page and stops growing at 150 pixels, reached at a page
    // height of about 357, so the cards keep some room below it.
    const float heroH = std::min(150.0f, page.Height() * 0.42f);
    c.FillRect({page.left, page.top, page.right, page.top + heroH},
               Paint::Linear(p.hero, {page.left, page.top}, {page.right, page.top + heroH}));
    const float pad = 28;
    c.DrawText(ja ? u"海の生きもの図鑑" : u"Life in the Reef",
               {page.left + pad, page.top + heroH * 0.28f, page.right - pad,
                page.top + heroH * 0.28f + 34},
               [] {
                   TextStyle s = Label(24);
                   s.bold = true;
                   return s;
               }(),
               Rgb(0xFFFFFF));
    TextBar(c, page.left + pad, page.top + heroH * 0.28f + 44, page.Width() * 0.38f, 8, 0xFFFFFF,
            0.75f);
    TextBar(c, page.left + pad, page.top + heroH * 0.28f + 60, page.Width() * 0.27f, 8, 0xFFFFFF,
            0.75f);
    // Three cards with a picture, a heading and two lines each.
    const float top = page.top + heroH + 20;
    const float gap = 18;
    // Three cards and two gaps fill the width between the paddings. A page 500 pixels wide gives
    // (500 - 56 - 36) / 3 = 136, with cards starting at 28, 182 and 336 and the last ending at
    // 472.
    const float cw = (page.Width() - 2 * pad - 2 * gap) / 3;
    const u32 pictures[] = {0xF6AD55, 0x68D391, 0x9F7AEA};
    // Cards of 20 pixels or less, negative widths included, are skipped altogether. Their height
    // is fixed at 150, and the page clip trims them in a low window.
    for (int i = 0; i < 3 && cw > 20; ++i) {
        const float cx = page.left + pad + static_cast<float>(i) * (cw + gap);
        const RectF card{cx, top, cx + cw, top + 150};
        c.FillRoundedRect({card.left, card.top + 2, card.right, card.bottom + 2}, 8, 8,
                          Solid(0x000000, 0.06f));
        c.FillRoundedRect(card, 8, 8, Solid(0xFFFFFF));
        c.StrokeRoundedRect({card.left + 0.5f, card.top + 0.5f, card.right - 0.5f, card.bottom - 0.5f},
                            8, 8, 1, Solid(0xE2E8F0));
        const RectF pic{card.left + 1, card.top + 1, card.right - 1, card.top + 78};
        // The hill's centre lies 20 pixels below the picture, so only the top 26 of its 46-pixel
        // radius may show. The clip must be popped before the text bars, which lie below the
        // picture.
        c.PushClip(pic);
        c.FillRect(pic, Solid(pictures[i]));
        // A hill and a sun in the picture.
        c.FillEllipse({pic.left + cw * 0.35f, pic.bottom + 20}, cw * 0.5f, 46, Solid(0xFFFFFF, 0.35f));
        c.FillEllipse({pic.right - 22, pic.top + 20}, 9, 9, Solid(0xFFFFFF, 0.7f));
        c.PopClip();
        TextBar(c, card.left + 12, card.top + 92, cw * 0.6f, 9, 0x2D3748);
        TextBar(c, card.left + 12, card.top + 112, cw * 0.8f, 6, 0xA0AEC0);
        TextBar(c, card.left + 12, card.top + 126, cw * 0.55f, 6, 0xA0AEC0);
    }
    c.PopClip();
}

// Kind 2: a chat with a list of conversations and a thread of bubbles.
void Chat(Canvas& c, const MockWindowLayout& w, Lang lang) {
    const RectF& r = w.content;
    const bool ja = lang == Lang::Japanese;
    // The list takes 34% of the width up to 150 pixels, reached at about 441, so a narrow window
    // still leaves about two thirds to the thread.
    const float side = std::min(150.0f, r.Width() * 0.34f);
    c.FillRect({r.left, r.top, r.left + side, r.bottom}, Solid(0xF0F4F3));
    c.FillRect({r.left + side, r.top, r.left + side + 1, r.bottom}, Solid(0xDDE3E1));
    const u32 avatars[] = {0xF56565, 0x4299E1, 0xED8936, 0x48BB78, 0x9F7AEA};
    for (int i = 0; i < 5; ++i) {
        const float y = r.top + 12 + static_cast<float>(i) * 40;
        // Only rows whose avatar and bars fit are drawn; the list ends at the first one that would
        // run over the bottom.
        if (y + 30 > r.bottom) break;
        if (i == 1)
            c.FillRoundedRect({r.left + 6, y - 4, r.left + side - 6, y + 32}, 6, 6, Solid(0xD5E8E4));
        c.FillEllipse({r.left + 24, y + 14}, 12, 12, Solid(avatars[i]));
        TextBar(c, r.left + 44, y + 6, side * 0.42f, 7, 0x2D3748);
        TextBar(c, r.left + 44, y + 19, side * 0.55f, 5, 0xA0AEC0);
    }
    // The thread: bubbles from the bottom up, theirs on the left, ours on the right.
    const RectF thread{r.left + side + 1, r.top, r.right, r.bottom - 40};
    c.PushClip(thread);
    struct Bubble {
        bool mine;
        float width;  // fraction of the thread's width
        int lines;
    };
    // Listed from the newest, at the bottom, to the oldest, since the loop below stacks upwards.
    constexpr Bubble kBubbles[] = {{true, 0.42f, 1}, {false, 0.55f, 2}, {true, 0.3f, 1},
                                   {false, 0.62f, 1}, {false, 0.48f, 2}, {true, 0.5f, 2}};
    float y = thread.bottom - 10;
    const float tw = thread.Width();
    for (const Bubble& b : kBubbles) {
        const float h = 14 + 12 * static_cast<float>(b.lines);
        // y is moved up to the bubble's top before drawing and by a further 8-pixel gap
        // afterwards. From the thread's bottom, the first bubble (one line, 26 high) has its top
        // at -36 and the second (two lines, 38 high) at -82.
        y -= h;
        // A bubble that would cross the top is left out whole, along with the older ones above it.
        if (y < thread.top) break;
        const float bw = std::max(40.0f, tw * b.width);
        const float left = b.mine ? thread.right - 14 - bw : thread.left + 14;
        c.FillRoundedRect({left, y, left + bw, y + h}, 12, 12,
                          b.mine ? Solid(0x2B8A7E) : Solid(0xEDF2F7));
        // The last line of a longer message is cut to 60%, like the end of a paragraph, while a
        // single line fills its bubble. The 40-pixel minimum width keeps 16 pixels for text after
        // the 12-pixel margins.
        for (int l = 0; l < b.lines; ++l)
            TextBar(c, left + 12, y + 10 + 12 * static_cast<float>(l),
                    (bw - 24) * (l + 1 == b.lines && b.lines > 1 ? 0.6f : 1.0f), 5,
                    b.mine ? 0xFFFFFF : 0x718096, b.mine ? 0.85f : 1.0f);
        y -= 8;
    }
    c.PopClip();
    // The input field.
    const RectF input{r.left + side + 12, r.bottom - 32, r.right - 12, r.bottom - 8};
    if (input.Width() > 40) {
        c.FillRoundedRect(input, 12, 12, Solid(0xF7FAFC));
        c.StrokeRoundedRect({input.left + 0.5f, input.top + 0.5f, input.right - 0.5f, input.bottom - 0.5f},
                            12, 12, 1, Solid(0xCBD5E0));
        c.DrawText(ja ? u"メッセージを入力" : u"Type a message",
                   {input.left + 12, input.top + 4, input.right - 30, input.bottom}, Label(11),
                   Rgb(0xA0AEC0));
        c.FillEllipse({input.right - 12, (input.top + input.bottom) / 2}, 8, 8, Solid(0x2B8A7E));
    }
}

// A desktop icon: a 40-pixel picture and its name below.
void DesktopIcon(Canvas& c, float x, float y, int kind, std::u16string_view name) {
    // x and y are the picture's top left corner. Within each case later shapes cover earlier ones,
    // so the order matters: the folder's body, for example, hides the lower part of its tab.
    switch (kind) {
        case 0:  // folder
            c.FillRoundedRect({x + 2, y + 6, x + 18, y + 14}, 2, 2, Solid(0xE0A526));
            c.FillRoundedRect({x + 2, y + 10, x + 38, y + 36}, 3, 3, Solid(0xF6C445));
            c.FillRect({x + 2, y + 14, x + 38, y + 16}, Solid(0xFFFFFF, 0.35f));
            break;
        case 1:  // document
            c.FillRoundedRect({x + 7, y + 2, x + 33, y + 38}, 2, 2, Solid(0xFFFFFF));
            for (int i = 0; i < 5; ++i)
                c.FillRect({x + 11, y + 9 + 5.0f * static_cast<float>(i), x + (i == 4 ? 22.0f : 29.0f),
                            y + 11 + 5.0f * static_cast<float>(i)},
                           Solid(0x90A4B8));
            break;
        case 2:  // picture
            c.FillRoundedRect({x + 3, y + 6, x + 37, y + 34}, 3, 3, Solid(0xFFFFFF));
            c.FillRect({x + 6, y + 9, x + 34, y + 31}, Solid(0x7FC8F8));
            c.FillEllipse({x + 14, y + 31}, 14, 10, Solid(0x4CAF7D));
            c.FillEllipse({x + 28, y + 15}, 3.5f, 3.5f, Solid(0xFFF3B0));
            break;
        default:  // bin
            c.FillRoundedRect({x + 9, y + 9, x + 31, y + 37}, 3, 3, Solid(0xDCE6F0, 0.95f));
            c.FillRoundedRect({x + 7, y + 5, x + 33, y + 10}, 2, 2, Solid(0xC5D2DE));
            for (int i = 0; i < 3; ++i) {
                const float lx = x + 14 + 6.0f * static_cast<float>(i);
                c.DrawLine({lx, y + 14}, {lx, y + 32}, 1.5f, Solid(0x9AAABB));
            }
            break;
    }
    // The label box is 88 pixels wide and centred on the picture's middle at x + 20. The name is
    // drawn twice, first dark and one pixel down and right, then white on top, to stay readable on
    // a bright sky.
    const RectF box{x - 24, y + 42, x + 64, y + 58};
    TextStyle s = Label(11, TextAlign::Centre);
    c.DrawText(name, {box.left + 1, box.top + 1, box.right + 1, box.bottom + 1}, s,
               Rgb(0x000000, 0.6f));
    c.DrawText(name, box, s, Rgb(0xFFFFFF));
}

}  // namespace

MockWindowLayout LayoutMockWindow(const RectF& r) {
    MockWindowLayout w;
    w.frame = r;
    // The title bar shrinks with a window lower than 32 pixels, so it never reaches past the
    // bottom, and a negative height counts as 0. At a height of 20 the bar takes all of it and the
    // content is empty.
    const float title = std::min(kMockTitleHeight, std::max(0.0f, r.Height()));
    w.titleBar = {r.left, r.top, r.right, r.top + title};
    w.content = {r.left, r.top + title, r.right, r.bottom};
    for (int i = 0; i < 3; ++i) {
        // Buttons are placed from the right edge, close being last. At width 300 from 0 they cover
        // 162..208, 208..254 and 254..300. In a narrower window both edges stop at r.left, so the
        // leftmost ones shrink, down to zero width, rather than stick out.
        const float right = r.right - kMockButtonWidth * static_cast<float>(2 - i);
        w.buttons[i] = {std::max(r.left, right - kMockButtonWidth), r.top, std::max(r.left, right),
                        r.top + title};
    }
    return w;
}

// The views point at string literals and so stay valid for the whole run. Kinds without a case of
// their own get the editor's title.
std::u16string_view MockAppTitle(int kind, Lang lang) {
    const bool ja = lang == Lang::Japanese;
    switch (kind) {
        case 1: return ja ? u"海の生きもの図鑑 - ブラウザー" : u"Life in the Reef - Browser";
        case 2: return ja ? u"チャット - 水槽クラブ" : u"Chat - Tank Club";
        default: return ja ? u"メモ.txt - エディター" : u"notes.txt - Editor";
    }
}

void DrawMockDesktop(Canvas& c, MockPaints& paints, const RectF& area, float night, Lang lang) {
    Ensure(c, paints);
    night = std::clamp(night, 0.0f, 1.0f);
    c.SetTransform(Mat32::Identity());
    const float w = area.Width(), h = area.Height();
    // Sky: a solid lower colour with the upper colour faded in from the top.
    c.FillRect(area, Paint::Solid(Mix(Rgb(0x9ED4EE), Rgb(0x1C2F57), night)));
    const Vec2 a{area.left, area.top}, b{area.left, area.top + h * 0.85f};
    // The two fades are weighted 1 - night and night, so dusk is a cross-fade of both over the
    // mixed base colour. A fade with no weight left is skipped.
    if (night < 1) c.FillRect(area, Paint::Linear(paints.dayFade, a, b, 1 - night));
    if (night > 0) c.FillRect(area, Paint::Linear(paints.nightFade, a, b, night));
    // Sun by day, moon by night, in the upper right.
    const Vec2 orb{area.left + w * 0.78f, area.top + h * 0.2f};
    // At 1920 x 1080 the radius is 1080 * 0.05 = 54 and the halo's is about 119; small areas still
    // get a disc of 8 pixels.
    const float orbR = std::max(8.0f, std::min(w, h) * 0.05f);
    c.FillEllipse(orb, orbR * 2.2f, orbR * 2.2f, Paint::Solid(Mix(Rgb(0xFFF6D5, 0.25f), Rgb(0xDDE7FF, 0.12f), night)));
    c.FillEllipse(orb, orbR, orbR, Paint::Solid(Mix(Rgb(0xFFF3C4), Rgb(0xE8EEFF), night)));
    // Rolling hills in two layers, wider than the screen.
    Path hills;
    for (int layer = 0; layer < 2; ++layer) {
        const float base = area.top + h * (layer == 0 ? 0.62f : 0.72f);
        const float amp = h * (layer == 0 ? 0.07f : 0.05f);
        // The path object is reused, so without this the front layer would also fill the back
        // layer's hills.
        hills.Clear();
        hills.BeginFigure({area.left, area.bottom});
        hills.LineTo({area.left, base});
        const int bumps = 3;
        for (int i = 0; i < bumps; ++i) {
            const float x0 = area.left + w * static_cast<float>(i) / bumps;
            const float x1 = area.left + w * static_cast<float>(i + 1) / bumps;
            // Crests and dips alternate, and adding the layer swaps them, so the front hills rise
            // where the back ones sink. Each curve starts and ends at base and reaches three
            // quarters of lift: with h = 1000 the back crests rise 0.75 * 70 = 52.5 pixels above
            // 620.
            const float lift = (i + layer) % 2 == 0 ? -amp : amp * 0.4f;
            hills.CubicTo({x0 + (x1 - x0) * 0.3f, base + lift}, {x0 + (x1 - x0) * 0.7f, base + lift},
                          {x1, base});
        }
        hills.LineTo({area.right, area.bottom});
        hills.EndFigure(true);
        const Color day = layer == 0 ? Rgb(0x6FB7D8) : Rgb(0x4E9CC4);
        const Color dark = layer == 0 ? Rgb(0x1A2B4F) : Rgb(0x142240);
        c.FillPath(hills, FillMode::NonZero, Paint::Solid(Mix(day, dark, night)));
    }
    // Desktop icons down the left edge; a banner too low for a column of them has none.
    if (area.Height() < 300) return;
    const bool ja = lang == Lang::Japanese;
    const char16_t* names[] = {ja ? u"ドキュメント" : u"Documents", ja ? u"メモ.txt" : u"notes.txt",
                               ja ? u"写真" : u"Photos", ja ? u"ごみ箱" : u"Trash"};
    for (int i = 0; i < 4; ++i) {
        const float y = area.top + 16 + 78.0f * static_cast<float>(i);
        // The margin of 60 covers the picture and its label, which ends at y + 58. An area 300
        // pixels high fits three icons, and from 310 on there are four.
        if (y + 60 > area.bottom) break;
        DesktopIcon(c, area.left + 28, y, i == 3 ? 3 : i, names[i]);
    }
}

void DrawMockApp(Canvas& c, MockPaints& paints, const RectF& r, int kind, Lang lang) {
    Ensure(c, paints);
    // Done before the title is looked up and before either switch, so frame, title and content
    // agree on the kind.
    if (kind < 0 || kind >= kMockAppKinds) kind = 0;
    c.SetTransform(Mat32::Identity());
    const MockWindowLayout w = LayoutMockWindow(r);
    const std::u16string_view title = MockAppTitle(kind, lang);
    switch (kind) {
        case 1: Frame(c, w, 0xDEE1E6, 0x202124, title, 0x3B82F6); break;
        case 2: Frame(c, w, 0x2B8A7E, 0xFFFFFF, title, 0xF6AD55); break;
        default: Frame(c, w, 0xEEF0F3, 0x1F2328, title, 0x6B7280); break;
    }
    // The content under a clip inside the rounded corners' straight part.
    const RectF inner{w.content.left + 1, w.content.top, w.content.right - 1, w.content.bottom - 4};
    // A window no taller than 36 pixels or no wider than 2 ends as a bare frame. Returning before
    // PushClip keeps the canvas's clips balanced.
    if (inner.Width() <= 0 || inner.Height() <= 0) return;
    c.PushClip(inner);
    // A copy of the layout with the narrowed content, so the painters measure from the same
    // rectangle that clips them.
    MockWindowLayout content = w;
    content.content = inner;
    switch (kind) {
        case 1: Browser(c, paints, content, lang); break;
        case 2: Chat(c, content, lang); break;
        default: Editor(c, content, lang); break;
    }
    c.PopClip();
}

}  // namespace bw
