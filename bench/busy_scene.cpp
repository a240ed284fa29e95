/*
 * Draws a synthetic tank frame with the same number of shapes every time, so that timings of it
 * can be compared. PrepareBusyScene must run first on the same canvas: it renders the sand into an
 * image and stores its id in the scene. DrawBusyScene then paints from back to front, from the
 * water to the erased windows. Motion comes from t and the loop indices alone, with no positions
 * carried between frames. The scene's one path is scratch space, refilled for each light shaft and
 * seaweed stalk.
 */
#include "bench/busy_scene.h"

#include <cmath>

#include "game/catalogue.h"
#include "render/fish_look.h"

namespace bw::bench {

namespace {

// Later parts cover earlier ones, so the tail, dorsal and ventral shapes go in before the body and
// the eye goes last. Apart from the shadow, coordinates are in the fish's own space, where the
// body reaches 1 along x and k.aspect along y from its centre. The canvas is left on k.model, so
// the caller must set its own transform afterwards.
void DrawFishParts(Canvas& c, const FishLook& k, float night) {
    const float a = k.aspect;
    auto ellipse = [&](float x, float y, float rx, float ry, Color col) {
        c.FillEllipse({x, y}, rx, ry, Paint::Solid(col));
    };
    if (k.shadow) {
        c.SetTransform(Mat32::Identity());
        ellipse(k.shadowEllipse.centre.x, k.shadowEllipse.centre.y, k.shadowEllipse.rx,
                k.shadowEllipse.ry, k.shadowColor);
    }
    if (k.haloOpacity > 0) {
        c.SetTransform(k.model);
        c.FillEllipse({0, 0}, 2.0f, a + 1.4f,
                      Paint::Radial(gradients::kGlow, {0, 0}, 1, 1, k.haloOpacity));
    }
    c.SetTransform(k.tail);
    c.FillShape(ShapeId::FishTail, Paint::Solid(WithAlpha(k.fin, k.tailAlpha)));
    c.SetTransform(k.dorsal);
    c.FillShape(ShapeId::FishDorsal, Paint::Solid(k.fin));
    c.SetTransform(k.ventral);
    c.FillShape(ShapeId::FishVentral, Paint::Solid(k.fin));
    c.SetTransform(k.model);
    ellipse(0, 0, 1, a, k.body);
    // Each stripe is a dark ellipse under a narrower accent one, which leaves a rim of 0.13 -
    // 0.085 = 0.045 on either side.
    for (float x : {-0.58f, -0.08f, 0.38f}) {
        ellipse(x, 0, 0.13f, FishHalfHeight(x, a) * 0.97f, Rgb(0x1B1B2F));
        ellipse(x, 0, 0.085f, FishHalfHeight(x, a) * 0.94f, k.accent);
    }
    if (night > 0.05f)
        for (float x : {-0.55f, -0.2f, 0.15f})
            ellipse(x, 0.32f * a, 0.075f, 0.075f, Rgb(0x9FF6FF, 0.9f * night));
    ellipse(0.05f, 0.4f * a, 0.62f, 0.36f * a, {1, 1, 1, 0.28f});
    ellipse(0.06f, -0.46f * a, 0.58f, 0.17f * a, {1, 1, 1, 0.2f});
    c.SetTransform(k.pectoral);
    ellipse(0.02f, 0.24f * a, 0.24f, 0.11f, WithAlpha(k.fin, 0.72f));
    c.SetTransform(k.model);
    // Keeps the eye's height in proportion to the body: an aspect of 0.56 gives -0.12, and 0.28
    // gives -0.06.
    const float ey = -0.12f * a / 0.56f;
    ellipse(0.55f, ey, 0.17f, 0.17f, kWhite);
    ellipse(0.6f, ey, 0.09f, 0.09f, Rgb(0x1B1B2F));
    ellipse(0.63f, ey - 0.04f, 0.03f, 0.03f, kWhite);
}

float Wave(float x) {
    return std::sin(x) * 0.5f + 0.5f;
}

}  // namespace

void PrepareBusyScene(Canvas& c, BusyScene& s) {
    s.weed.Reserve(16);
    // As wide as the scene and 60 high, the same size as the band it is later drawn to, so nearest
    // sampling has nothing to scale.
    s.floor = c.MakeImage(s.width, 60);
    c.BeginImage(s.floor);
    c.FillRect({0, 10, float(s.width), 60}, Paint::Solid(Rgb(0xE8D3A2)));
    // Ellipses 60 wide every 46 overlap, and their tops at y = 7 rise 3 above the flat sand, which
    // gives a wavy edge.
    for (int i = 0; i < s.width; i += 46)
        c.FillEllipse({float(i), 12}, 30, 5, Paint::Solid(Rgb(0xE8D3A2)));
    for (int i = 0; i < s.width / 14; ++i)
        c.FillEllipse({float(i * 14 + 5), 20 + float(i % 8)}, 1.5f, 1.5f,
                      Paint::Solid(Rgb(0xB89D70)));
    c.EndImage();
}

// Does not clear the target: above the strip the shapes blend over whatever is there, so a caller
// wanting a fresh frame clears first.
void DrawBusyScene(Canvas& c, BusyScene& s, float t) {
    const float w = float(s.width), h = float(s.height);
    const float stripTop = h - 110, floorLine = h - 12;
    const float night = 0.6f;
    c.SetTransform(Mat32::Identity());
    // Strip water, day and night crossing, and four light shafts.
    c.FillRect({0, stripTop, w, h},
               Paint::Linear(gradients::kDayWater, {0, stripTop}, {0, h}, 1 - night));
    c.FillRect({0, stripTop, w, h},
               Paint::Linear(gradients::kNightWater, {0, stripTop}, {0, h}, night));
    c.PushClip({0, stripTop, w, h});
    for (int j = 0; j < 4; ++j) {
        const float x = w * (0.17f + 0.24f * float(j)) + std::sin(t * 0.4f + float(j)) * 30;
        const Vec2 shaft[] = {{x, stripTop}, {x + 50, stripTop}, {x + 110, h}, {x + 20, h}};
        s.weed.Clear();
        s.weed.Polygon(shaft);
        c.FillPath(s.weed, FillMode::NonZero, Paint::Solid(Color{0.85f, 0.96f, 1, 0.08f}));
    }
    c.PopClip();
    // Seaweed.
    for (int i = 0; i < 12; ++i) {
        const float x = 80 + float(i) * 160, sway = std::sin(t * 1.3f + float(i)) * 14;
        s.weed.Clear();
        // The root at h - 12 ends up hidden, because the floor image is drawn afterwards and its
        // sand starts at h - 50.
        s.weed.BeginFigure({x, floorLine});
        s.weed.CubicTo({x + sway, floorLine - 30}, {x - sway, floorLine - 60},
                       {x + sway, floorLine - 90});
        s.weed.EndFigure(false);
        c.StrokePath(s.weed, 6, Paint::Solid(Rgb(0x3FAF5A, 0.95f)), true);
    }
    // The cached floor.
    c.DrawImage(s.floor, {0, h - 60, w, h}, 1, Sampling::Nearest);
    // Crabs.
    for (int i = 0; i < 10; ++i) {
        const float x = 100 + float(i) * 180 + std::sin(t + float(i)) * 40, y = floorLine - 14;
        c.SetTransform(Mat32::Identity());
        c.FillEllipse({x, y}, 16, 10, Paint::Solid(Rgb(0xE4572E)));
        for (int l = 0; l < 3; ++l) {
            c.DrawLine({x - 10, y + 4}, {x - 20 - float(l) * 3, y + 10}, 2.4f,
                       Paint::Solid(Rgb(0xB83A1A)));
            c.DrawLine({x + 10, y + 4}, {x + 20 + float(l) * 3, y + 10}, 2.4f,
                       Paint::Solid(Rgb(0xB83A1A)));
        }
        c.FillEllipse({x - 5, y - 10}, 2.5f, 2.5f, Paint::Solid(kWhite));
        c.FillEllipse({x + 5, y - 10}, 2.5f, 2.5f, Paint::Solid(kWhite));
    }
    // Fish.
    for (int i = 0; i < 30; ++i) {
        Fish f;
        // For t from 0 up, x wraps within 100 to w - 100, so the width must exceed 200. At width
        // 1920 and t = 0, fish 10 has 2110 mod 1720 = 390 and stands at x = 490.
        f.position = {100 + std::fmod(float(i) * 211 + t * 60, w - 200),
                      150 + float((i * 97) % 700) + std::sin(t + float(i)) * 20};
        f.size = 22 + float(i % 5) * 2;
        f.heading = std::sin(t * 0.3f + float(i));
        f.facing = (i % 3) ? 1.0f : -1.0f;
        f.swimPhase = t * 6 + float(i);
        FishSurroundings env;
        env.night = night;
        env.clock = t;
        env.floorLine = floorLine;
        FishLook k;
        ComputeFishLook(f, SpeciesAt(i % kSpeciesCount), env, k);
        DrawFishParts(c, k, night);
    }
    // DrawFishParts leaves the last fish's transform set, which would displace the bubbles.
    c.SetTransform(Mat32::Identity());
    // Bubbles and particles.
    for (int i = 0; i < 140; ++i) {
        // Bubbles rise 70 a second and re-enter at the bottom. At height 1080, bubble 20 starts at
        // y = 1080 - 1060 = 20, and a second later 1130 mod 1080 = 50 puts it at y = 1030.
        const float x = std::fmod(float(i) * 137.5f, w),
                    y = h - std::fmod(float(i) * 53 + t * 70, h);
        const float r = 3 + float(i % 4);
        c.FillEllipse({x, y}, r, r, Paint::Solid(Color{0.8f, 0.95f, 1, 0.25f}));
        c.StrokeEllipse({x, y}, r, r, 1, Paint::Solid(Color{1, 1, 1, 0.6f}));
    }
    for (int i = 0; i < 96; ++i) {
        const float x = std::fmod(float(i) * 71.3f + t * 20, w), y = 100 + float((i * 37) % 800);
        c.FillEllipse({x, y}, 2, 2, Paint::Solid(Color{1, 0.9f, 0.5f, Wave(t + float(i))}));
    }
    // Windows erased.
    const RectF windows[] = {{300, 200, 900, 650}, {1000, 120, 1700, 500}, {1200, 600, 1800, 900}};
    for (const RectF& r : windows) {
        // The clip confines the clear to one window. This has to come last, or later shapes would
        // show inside the erased areas.
        c.PushClip(r);
        c.Clear(Color{0, 0, 0, 0});
        c.PopClip();
    }
}

}  // namespace bw::bench
