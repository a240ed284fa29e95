// Every fish is a few ellipses and three small polygons in fish units; the species row
// gives the colours and proportions and the look record gives the transforms.
#include "render/fish_draw.h"

namespace bw {

namespace {

struct Painter {
    Canvas& c;

    void Transform(const Mat32& m) const { c.SetTransform(m); }
    void Ellipse(float cx, float cy, float rx, float ry, Color col) const {
        c.FillEllipse({cx, cy}, rx, ry, Paint::Solid(col));
    }
    void Shape(ShapeId shape, Color col) const { c.FillShape(shape, Paint::Solid(col)); }
};

// Expects the fish's model transform to be set, with the body an ellipse 1 by a. Band heights come
// from h(x) and the other marks' vertical positions are multiplied by a, so the markings follow
// the body's proportions. An unknown pattern leaves the body plain.
void DrawPattern(const Painter& p, const FishLook& k) {
    const float a = k.aspect;
    auto h = [a](float x) { return FishHalfHeight(x, a); };
    switch (k.pattern) {
        case 0:
            p.Ellipse(-0.22f, 0, 0.09f, h(-0.22f) * 0.97f * 0.9f, {1, 1, 1, 0.6f});
            break;
        case 1:
            for (float x : {-0.58f, -0.08f, 0.38f}) {
                // The dark ellipse is wider than the accent one painted over it, leaving a rim of
                // 0.045 on either side.
                p.Ellipse(x, 0, 0.13f, h(x) * 0.97f, Rgb(0x1B1B2F));
                p.Ellipse(x, 0, 0.085f, h(x) * 0.97f * 0.97f, k.accent);
            }
            break;
        case 2: {
            const float spots[5][2] = {
                {-0.45f, -0.45f}, {-0.1f, -0.6f}, {0.25f, -0.5f}, {-0.3f, -0.1f}, {0.05f, -0.2f}};
            for (const auto& sp : spots) p.Ellipse(sp[0], sp[1] * a, 0.065f, 0.065f, k.accent);
            break;
        }
        case 3:
            p.Ellipse(-0.1f, 0.45f * a, 0.72f, 0.42f * a, k.accent);
            p.Ellipse(-0.05f, -0.12f * a, 0.8f, 0.075f, Rgb(0x7DF9FF, 0.95f));
            break;
        case 4:
            for (float x : {-0.5f, -0.02f, 0.42f}) p.Ellipse(x, 0, 0.045f, h(x) * 0.97f, k.accent);
            break;
        case 5:
            p.Ellipse(0.05f, -0.38f * a, 0.55f, 0.2f * a, {1, 1, 1, 0.45f});
            break;
        default:
            break;
    }
}

}  // namespace

// Paints back to front: shadow, halo, sparkles, rear fins, body with markings, pectoral fin, eye.
// A transform stays in force until the next one is set, so moving a step means moving its
// Transform call too.
void PaintFish(Canvas& c, const FishLook& k, const FishSurroundings& env) {
    const Painter p{c};
    const float a = k.aspect;

    if (k.shadow) {
        p.Transform(env.view);
        p.Ellipse(k.shadowEllipse.centre.x, k.shadowEllipse.centre.y, k.shadowEllipse.rx,
                  k.shadowEllipse.ry, k.shadowColor);
    }
    if (k.haloOpacity > 0) {
        // The glow brush's unit circle under the fish's transform, inside a wider ellipse.
        p.Transform(k.model);
        c.FillEllipse({0, 0}, 2.0f, a + 1.4f,
                      Paint::Radial(gradients::kGlow, {0, 0}, 1, 1, k.haloOpacity));
    }
    if (k.shiny) {
        p.Transform(k.model);
        for (const FishSparkle& s : k.sparkles)
            p.Ellipse(s.centre.x, s.centre.y, 0.08f, 0.08f, {1.0f, 0.96f, 0.72f, s.alpha});
    }

    // These three fins come before the body so that it covers them where they overlap.
    p.Transform(k.tail);
    p.Shape(ShapeId::FishTail, WithAlpha(k.fin, k.tailAlpha));
    p.Transform(k.dorsal);
    p.Shape(ShapeId::FishDorsal, k.fin);
    p.Transform(k.ventral);
    p.Shape(ShapeId::FishVentral, k.fin);

    // Back to the body's transform, since the ventral fin's is still set.
    p.Transform(k.model);
    p.Ellipse(0, 0, 1, a, k.body);
    DrawPattern(p, k);
    // The dots strengthen with night: 0.5 gives alpha 0.45.
    if (env.night > 0.05f && k.pattern != 3) {
        const Color dot = Rgb(0x9FF6FF, 0.9f * env.night);
        for (float x : {-0.55f, -0.2f, 0.15f}) p.Ellipse(x, 0.32f * a, 0.075f, 0.075f, dot);
    }
    // Pattern 3 has already painted its own accent belly in nearly the same place, and pattern 5
    // its own stronger white sheen on the back, so they skip the matching highlight here.
    if (k.pattern != 3) p.Ellipse(0.05f, 0.4f * a, 0.62f, 0.36f * a, {1, 1, 1, 0.28f});
    if (k.pattern != 5) p.Ellipse(0.06f, -0.46f * a, 0.58f, 0.17f * a, {1, 1, 1, 0.2f});

    p.Transform(k.pectoral);
    p.Ellipse(0.02f, 0.24f * a, 0.24f, 0.11f, WithAlpha(k.fin, 0.72f));

    p.Transform(k.model);
    // Eye height follows the body's aspect: 0.56 gives -0.12 and 0.7 gives -0.15. The radii are
    // fixed, so the eye keeps its size in fish units.
    const float ey = -0.12f * a / 0.56f;
    p.Ellipse(0.55f, ey, 0.17f, 0.17f, {1, 1, 1, 1});
    p.Ellipse(0.6f, ey, 0.09f, 0.09f, Rgb(0x1B1B2F));
    p.Ellipse(0.63f, ey - 0.04f, 0.03f, 0.03f, {1, 1, 1, 1});
}

void DrawFishOn(Canvas& c, const Fish& fish, const FishSurroundings& env) {
    // A fish with no species is drawn with the first species row instead of dereferencing null.
    // ComputeFishLook must run before PaintFish, which reads the fish's colours and transforms
    // from k.
    const SpeciesInfo& sp = fish.species ? *fish.species : SpeciesAt(0);
    FishLook k;
    ComputeFishLook(fish, sp, env, k);
    PaintFish(c, k, env);
}

}  // namespace bw
