/*
 * Turns one fish, its species entry and its surroundings into the record the painter reads. The
 * body matrix comes first, and the tail and fin matrices are each built on top of it, so every
 * part follows the tilt, squeeze and hop. Motion is a function of the clock and the fish's own
 * timers, and nothing is kept between calls.
 */
#include "render/fish_look.h"

#include <algorithm>
#include <cmath>

namespace bw {

namespace {

constexpr float kRadToDeg = 180.0f / kPi;

float Sign(float v) {
    return v < 0 ? -1.0f : 1.0f;
}

}  // namespace

// Solves the ellipse x² + (y / aspect)² = 1 for y. Past the nose or tail (|x| > 1) the max gives 0
// instead of a NaN root: x = 0.6 with aspect 0.5 gives 0.4, x = 1.2 gives 0.
float FishHalfHeight(float x, float aspect) {
    return std::sqrt(std::max(1.0f - x * x, 0.0f)) * aspect;
}

void ComputeFishLook(const Fish& fish, const SpeciesInfo& sp, const FishSurroundings& env,
                     FishLook& out) {
    const float s = env.scale;
    const float n = env.night;
    const float t = env.clock;
    out.aspect = sp.aspect;
    out.pattern = sp.pattern;
    out.shiny = fish.shiny;

    // A startled pufferfish swells by up to 30 %.
    float S = s * fish.size;
    if (sp.pattern == 2 && fish.fleeTime > 0)
        S *= 1.0f + 0.3f * std::min(2.0f * fish.fleeTime, 1.0f);
    out.drawnSize = S;

    // The fabs folds left and right headings together, so only the climb or dive remains;
    // mirroring is left to `facing`. The limit of 0.6 rad is about 34 degrees.
    const float tilt = std::clamp(
        std::atan2(std::sin(fish.heading), std::fabs(std::cos(fish.heading))), -0.6f, 0.6f);
    out.tiltDeg = tilt * kRadToDeg;

    // A turning fish narrows to a sliver but never vanishes.
    float f = fish.facing;
    if (std::fabs(f) < 0.12f) f = 0.12f * Sign(f);
    out.facing = f;

    out.bob = fish.gulpTime > 0 ? std::sin(fish.gulpTime / 0.6f * kPi) * 5.0f * s : 0.0f;
    // The swing shrinks with the time left: 14 degrees at most near 0.5 s, and -7 degrees at 0.25
    // s.
    out.wiggleDeg = fish.turnTime > 0 ? std::sin((0.5f - fish.turnTime) * kTwoPi * 3.0f) * 14.0f *
                                            2.0f * fish.turnTime
                                      : 0.0f;

    // The leftmost matrix applies first. Tilt comes before the facing squeeze, so mirroring flips
    // the nose sideways but keeps its climb.
    const Mat32 M = Mat32::Scale(S) * Mat32::Rotate(out.tiltDeg + out.wiggleDeg) *
                    Mat32::Scale(f, 1) *
                    Mat32::Translate(fish.position.x, fish.position.y - out.bob) * env.view;
    out.model = M;

    // Colours dim at night; lavender deepens at dusk; shiny fish shimmer gold.
    const float d = 1.0f - 0.3f * n;
    out.body = Scaled(Rgb(sp.body), d);
    out.fin = Scaled(Rgb(sp.fin), d);
    out.accent = Scaled(Rgb(sp.accent), d);
    if (std::u16string_view(sp.id) == u"lavender" && env.twilight > 0.01f) {
        const float k = 0.35f * env.twilight;
        out.body = Towards(out.body, Rgb(0x6D45D8), k);
        out.fin = Towards(out.fin, Rgb(0x4C2BA8), k);
    }
    if (fish.shiny) {
        const float k = std::sin(3.2f * t + fish.swimPhase) * 0.12f + 0.26f;
        const Color gold{1.0f, 0.91f, 0.48f, 1.0f};
        out.body = Towards(out.body, gold, k);
        out.fin = Towards(out.fin, gold, k);
    }

    // Ground shadow, only close above the sand.
    const float gap = env.floorLine - fish.position.y;
    out.shadow = gap > 0 && gap < 90.0f * s;
    // The colour and ellipse are written only here, and the sparkles only for a shiny fish; a
    // reused record keeps old values, so test the flags first.
    if (out.shadow) {
        // k runs from 1 at the sand to 0 at the limit: with scale 1 and a gap of 45 it is 0.5, a
        // daytime alpha of 0.08.
        const float k = 1.0f - gap / (90.0f * s);
        out.shadowColor = Rgb(0x0B1E38, (1.0f - 0.4f * n) * k * 0.16f);
        out.shadowEllipse = {{fish.position.x, env.floorLine + 4.0f * s},
                             (0.25f * k + 0.75f) * S,
                             (0.4f * k + 0.6f) * S * 0.18f};
    }

    float halo = (sp.glow * 0.4f + 0.6f) * n * 0.32f;
    if (sp.pattern == 5 && sp.glow >= 1.0f) halo += 0.18f;
    if (fish.shiny) halo += 0.28f;
    out.haloOpacity = halo > 0.01f ? std::min(halo, 0.7f) : 0.0f;

    if (fish.shiny) {
        for (int i = 0; i < 3; ++i) {
            const float fi = static_cast<float>(i);
            const float phi = 2.1f * t + fish.swimPhase + 2.094f * fi;
            out.sparkles[static_cast<size_t>(i)] = {
                {std::cos(phi) * 1.15f, std::sin(1.3f * phi) * (sp.aspect + 0.35f)},
                std::sin(1.9f * fi + 5.0f * t) * 0.45f + 0.55f};
        }
    }

    // The tail beats faster during a hop; a long flowing tail swings wider and slower.
    const bool flowing = sp.tail == 1;
    const float amp = flowing ? 28.0f : 22.0f;
    const float rate = (fish.gulpTime > 0 ? 2.0f : 1.0f) * (flowing ? 0.7f : 1.0f);
    const float tailAngle = std::sin(fish.swimPhase * rate) * amp;
    Mat32 tail = Mat32::Rotate(tailAngle, -0.85f, 0) * M;
    // Stretching about the root: x = -0.85 maps to -1.275 + 0.425 = -0.85, so the longer tail
    // stays attached.
    if (flowing) tail = Mat32{1.5f, 0, 0, 1.7f, 0.425f, 0} * tail;
    out.tail = tail;
    out.tailAlpha = flowing ? 0.85f : 1.0f;

    const float g = std::sin(0.85f * fish.swimPhase) * 6.0f;
    // Fins sit right for aspect 0.56; a body of 0.7 pushes this one 0.14 up and the ventral one
    // 0.14 down.
    out.dorsal = Mat32::Rotate(g, -0.1f, -0.4f) * Mat32::ScaleYAbout(sp.finScale, -0.4f) *
                 Mat32::Translate(0, -(sp.aspect - 0.56f)) * M;
    out.ventral = Mat32::Rotate(-0.85f * g, -0.05f, 0.45f) *
                  Mat32::ScaleYAbout(sp.finScale, 0.45f) * Mat32::Translate(0, sp.aspect - 0.56f) *
                  M;
    out.pectoral =
        Mat32::Rotate(std::sin(1.45f * fish.swimPhase) * 18.0f + 16.0f, 0.14f, 0.18f * sp.aspect) *
        M;
}

}  // namespace bw
