/*
 * Draws the tags, hearts, icons and popups that float over the tank. Each function walks one list,
 * gets the record's current scale or alpha from a look helper, skips what is faded or has no
 * usable position, and paints the rest from simple shapes. The alpha is multiplied into each
 * colour, so an item's parts fade together. The helpers for hearts and drops set their own
 * transform and leave it on the canvas, so code that draws after them must set its own again.
 */
#include "render/overlay_draw.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "game/catalogue.h"
#include "render/shared_shapes.h"

namespace bw {

namespace {

Paint Solid(Color c) {
    return Paint::Solid(c);
}

// Size and turn apply before the offset, so the offset is in icon units whatever the drop's own
// scale. The outline shrinks with the drop: at scale 0.78 its 2.4 stroke is about 1.9 icon units.
void DrawDrop(Canvas& c, const Mat32& I, Vec2 offset, float angle, float scale, Color outline,
              Color main, float a) {
    c.SetTransform(Mat32::Scale(scale) * Mat32::Rotate(angle) *
                   Mat32::Translate(offset.x, offset.y) * I);
    // The outline is the drop's own outline stroked, under the fill.
    static thread_local Path drop;  // scratch, kept to allocate nothing
    // Built on the first drop of each thread and reused from then on.
    if (drop.Empty()) PrebuiltShapePath(ShapeId::Drop, drop);
    c.StrokePath(drop, 2.4f, Solid(outline), true);
    c.FillShape(ShapeId::Drop, Solid(main));
    c.FillEllipse({-1, 1}, 0.9f, 1.4f, Solid({1, 1, 1, 0.85f * a}));
}

// kx is the crown's centre and ky the top edge of its base band; the middle spike rises 5.2 s
// above that.
void DrawCrown(Canvas& c, float kx, float ky, float s, float a) {
    const Paint gold = Solid(Rgb(0xF5B301, a));
    c.FillRect({kx - 4.5f * s, ky, kx + 4.5f * s, ky + 2.4f * s}, gold);
    c.DrawLine({kx - 4.2f * s, ky + 0.5f * s}, {kx - 4.8f * s, ky - 4.2f * s}, 1.5f * s, gold);
    c.DrawLine({kx, ky + 0.5f * s}, {kx, ky - 5.2f * s}, 1.6f * s, gold);
    c.DrawLine({kx + 4.2f * s, ky + 0.5f * s}, {kx + 4.8f * s, ky - 4.2f * s}, 1.5f * s, gold);
    // The first, third and last points repeat the spike tips, so the zigzag joins the three
    // strokes into one outline.
    const Vec2 zig[5] = {{kx - 4.8f * s, ky - 4.2f * s},
                         {kx - 2 * s, ky - 1.5f * s},
                         {kx, ky - 5.2f * s},
                         {kx + 2 * s, ky - 1.5f * s},
                         {kx + 4.8f * s, ky - 4.2f * s}};
    for (int i = 1; i < 5; ++i) c.DrawLine(zig[i - 1], zig[i], 1.3f * s, gold);
}

}  // namespace

void DrawHeartOn(Canvas& c, const Mat32& T, Vec2 p, float k, Color colour) {
    // The negated test turns away a NaN scale along with zero and negative ones.
    if (!Drawable(p) || !(k > 0)) return;
    c.SetTransform(Mat32::Scale(k) * Mat32::Translate(p.x, p.y) * T);
    c.FillShape(ShapeId::Heart, Solid(colour));
    // The limit also keeps the shine off the pale unearned hearts of a name tag, whose alpha is at
    // most 0.45.
    if (colour.a > 0.5f) c.FillEllipse({-0.48f, -0.38f}, 0.2f, 0.14f, Solid({1, 1, 1, 0.55f * colour.a}));
}

void DrawNameTagsOn(Canvas& c, const LayerEnv& env, std::span<const Fish> fish) {
    const float s = env.s;
    const TextStyle style = LabelStyle(s);
    for (const Fish& f : fish) {
        // A tag exists only while the fish is happy; a NaN timer counts as not happy.
        if (!(f.happyTime > 0)) continue;
        const SpeciesInfo& sp = f.species ? *f.species : SpeciesAt(0);
        const std::u16string_view text =
            !f.name.empty() ? std::u16string_view(f.name)
                            : std::u16string_view(env.lang == Lang::Japanese ? sp.ja : sp.en);
        Vec2 size = c.MeasureText(text, style);
        // The limits cap the tag's size however long the name is: at scale 1, text measured 520
        // wide is laid out as 400.
        size.x = std::min(size.x, 400 * s);
        size.y = std::min(size.y, 40 * s);
        NameTagLook k;
        if (!ComputeNameTag(f, sp.aspect, size, env, k)) continue;
        const float a = k.alpha;
        // Set anew for each fish, because the hearts of the previous tag left their own transform
        // behind.
        c.SetTransform(env.T);
        c.FillRoundedRect({k.left, k.top + 2 * s, k.right, k.bottom + 2 * s}, 9 * s, 9 * s,
                          Solid(Rgb(0x0B2A55, 0.18f * a)));
        c.FillRoundedRect({k.left, k.top, k.right, k.bottom}, 9 * s, 9 * s,
                          Solid({1, 1, 1, 0.94f * a}));
        const float tx0 = k.textLeft - k.crownWidth;
        // The crown takes the space crownWidth reserves to the left of the text, and only at level
        // 5.
        if (k.level == 5) DrawCrown(c, tx0 + 5.5f * s, k.top + 4 * s + 0.62f * size.y, s, a);
        const RectF box{k.textLeft, k.top + 4 * s, k.textLeft + size.x + 2 * s,
                        k.top + 4 * s + size.y};
        c.DrawText(text, box, style, Rgb(0x1B2A44, a));
        // Five hearts 12 s apart, from cx - 24 s to cx + 24 s, so the row is centred on cx. At
        // level 3 the first three are full and the last two pale.
        for (int i = 0; i < 5; ++i) {
            const Vec2 at{k.cx - 24 * s + 12 * s * static_cast<float>(i),
                          k.top + 4 * s + size.y + 6.2f * s};
            DrawHeartOn(c, env.T, at, 5.2f * s,
                        i < k.level ? Rgb(0xFF5C8D, a) : Rgb(0xFFB3C9, 0.45f * a));
        }
    }
}

void DrawRisingHeartsOn(Canvas& c, const LayerEnv& env, std::span<const Heart> hearts) {
    for (const Heart& h : hearts) {
        // A heart with a negative age stays hidden until its age reaches 0.
        if (h.age < 0) continue;
        DrawHeartOn(c, env.T, h.position, HeartScale(h), Rgb(0xFF5C8D, HeartAlpha(h)));
    }
}

void DrawIconPopsOn(Canvas& c, const LayerEnv& env, std::span<const IconPop> icons) {
    for (const IconPop& icon : icons) {
        if (!Drawable(icon.position)) continue;
        const IconPopLook look = IconPopAt(icon);
        const float a = look.alpha;
        if (a <= 0.01f) continue;
        // Target size of one icon unit before the view transform; the shapes below are written in
        // these units.
        const float m = env.s * icon.size * look.scale;
        const Mat32 I = Mat32::Scale(m) * Mat32::Translate(icon.position.x, icon.position.y) * env.T;
        const Color outline = Rgb(0x10192A, 0.85f * a);
        const Color main = WithAlpha(icon.colour, a);
        const Paint out = Solid(outline), fill = Solid(main);
        // Within each note shape all outline pieces come before the fill pieces; interleaved, a
        // later outline would cut across a finished fill at the joints.
        switch (icon.kind) {
            case 0:
                c.SetTransform(I);
                c.FillEllipse({-2.2f, 4}, 4.7f, 3.6f, out);
                // Twice the fill's width of 2.2, which leaves a border of 1.1 on each side.
                c.DrawLine({1.2f, 3.6f}, {1.2f, -8.5f}, 4.4f, out);
                c.DrawLine({1.2f, -8.5f}, {7.6f, -5.2f}, 4.4f, out);
                c.DrawLine({7.6f, -5.2f}, {5.6f, -1}, 3.8f, out);
                c.FillEllipse({-2.2f, 4}, 3.3f, 2.4f, fill);
                c.DrawLine({1.2f, 3.6f}, {1.2f, -8.5f}, 2.2f, fill);
                c.DrawLine({1.2f, -8.5f}, {7.6f, -5.2f}, 2.2f, fill);
                c.DrawLine({7.6f, -5.2f}, {5.6f, -1}, 1.8f, fill);
                break;
            case 1:
                c.SetTransform(I);
                c.DrawLine({0, -10}, {0, 0.5f}, 6.2f, out);
                c.FillEllipse({0, 6.2f}, 3.4f, 3.4f, out);
                c.DrawLine({0, -10}, {0, 0.5f}, 3.6f, fill);
                c.FillEllipse({0, 6.2f}, 2.1f, 2.1f, fill);
                c.DrawLine({-0.6f, -9.2f}, {-0.6f, -3.5f}, 1.1f, Solid({1, 1, 1, 0.8f * a}));
                break;
            case 2:
                DrawDrop(c, I, {-3.2f, -1.5f}, -24, 1, outline, main, a);
                DrawDrop(c, I, {4.6f, 2.2f}, 28, 0.78f, outline, main, a);
                break;
            case 3:
                // DrawHeartOn builds its own matrix, so it gets env.T and a position instead of I.
                // The dark heart is larger and sits m lower, so its rim is thickest underneath.
                DrawHeartOn(c, env.T, {icon.position.x, icon.position.y + m}, 6.8f * m, outline);
                DrawHeartOn(c, env.T, icon.position, 5.8f * m, main);
                break;
            default:
                break;
        }
    }
}

void DrawTextPopupsOn(Canvas& c, const LayerEnv& env, std::span<const TextPopup> popups) {
    const float s = env.s;
    const TextStyle style = LabelStyle(s);
    for (const TextPopup& t : popups) {
        if (!Drawable(t.position) || t.text.empty()) continue;
        const float a = TextPopupAlpha(t);
        if (a <= 0.01f) continue;
        Vec2 size = c.MeasureText(t.text, style);
        size.x = std::min(size.x, 200 * s);
        size.y = std::min(size.y, 32 * s);
        // The coin widens the whole popup, which stays centred. At scale 1, text 40 wide with a
        // coin at x = 100 gives W = 52 and left = 74; the text starts at 86 and the backing runs
        // from 68.5 to 131.5.
        const float cw = t.coin ? 12 * s : 0;
        const float W = size.x + cw;
        const float left = t.position.x - W / 2;
        const float top = t.position.y - size.y / 2;
        const float bottom = top + size.y + 2 * s;
        c.SetTransform(env.T);
        c.FillRoundedRect({left - 5.5f * s, top - 2 * s, left + W + 5.5f * s, bottom}, 8 * s, 8 * s,
                          Solid(Rgb(0x141C2A, 0.62f * a)));
        if (t.coin) {
            const Vec2 cc{left + 4.8f * s, t.position.y};
            c.FillEllipse({cc.x + 0.8f * s, cc.y + s}, 4.8f * s, 4.8f * s,
                          Solid(Rgb(0x141C2A, 0.82f * a)));
            c.FillEllipse(cc, 4.5f * s, 4.5f * s, Solid(Rgb(0xF6C344, a)));
            c.StrokeEllipse(cc, 4.5f * s, 4.5f * s, 1.2f * s, Solid(Rgb(0x8A5200, 0.95f * a)));
            c.FillEllipse({cc.x - 1.2f * s, cc.y - 1.2f * s}, 1.5f * s, 1.5f * s,
                          Solid(Rgb(0xFFF3B0, a)));
        }
        const float w = size.x + 2 * s;
        // A dark copy, shifted right and down, goes first so the coloured text on top keeps a
        // readable edge.
        c.DrawText(t.text, {left + cw + s, top + 1.1f * s, left + cw + s + w, top + 1.1f * s + size.y},
                   style, Rgb(0x141C2A, 0.88f * a));
        c.DrawText(t.text, {left + cw, top, left + cw + w, top + size.y}, style,
                   WithAlpha(t.colour, a));
    }
}

// Later calls paint over earlier ones, so a popup covers a name tag where they meet.
void DrawOverlayOn(Canvas& c, const LayerEnv& env, const Tank& tank) {
    DrawNameTagsOn(c, env, tank.fish);
    DrawRisingHeartsOn(c, env, tank.hearts);
    DrawIconPopsOn(c, env, tank.iconPops);
    DrawTextPopupsOn(c, env, tank.popups);
}

}  // namespace bw
