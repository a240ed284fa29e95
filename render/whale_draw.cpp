#include "render/whale_draw.h"

#include <algorithm>
#include <cmath>

#include "render/shared_shapes.h"

namespace bw {

namespace {

struct Spot {
    float x, y, r;
};
constexpr Spot kSpots[14] = {
    {0.34f, -0.075f, 0.009f}, {0.27f, -0.105f, 0.012f}, {0.20f, -0.065f, 0.008f},
    {0.14f, -0.115f, 0.013f}, {0.08f, -0.082f, 0.009f}, {0.01f, -0.11f, 0.011f},
    {-0.05f, -0.072f, 0.008f}, {-0.11f, -0.095f, 0.011f}, {-0.18f, -0.062f, 0.008f},
    {-0.25f, -0.048f, 0.009f}, {0.23f, -0.03f, 0.007f},  {0.04f, -0.042f, 0.008f},
    {-0.08f, -0.032f, 0.007f}, {0.12f, -0.058f, 0.010f},
};

}  // namespace

Mat32 WhaleMatrix(const Whale& w, const Mat32& T, float s) {
    const float S = w.size * s;
    const float facing = w.direction < 0 ? -1.0f : 1.0f;
    return Mat32::Scale(S) * Mat32::Rotate(3.2f * std::cos(0.65f * w.bobPhase)) *
           Mat32::Scale(facing, 1) * Mat32::Translate(w.centre.x, w.centre.y) * T;
}

void DrawWhale(Canvas& c, const Whale& w, const Mat32& T, float s, float n, float t, Path& flukes,
               Path& body) {
    const float alpha = w.opacity;
    if (!w.active || !(alpha > 0.01f) || !(w.size > 0)) return;
    const float a = (0.14f * n + 0.76f) * alpha;
    const float r = std::clamp(w.reactionTime / 1.2f, 0.0f, 1.0f);
    const float phase = w.bobPhase;
    const float b1 = 0.052f * std::sin(phase);
    const float b2 = 0.048f * std::sin(phase - 0.85f) + b1;
    const Mat32 W = WhaleMatrix(w, T, s);

    // 1. Glow.
    c.SetTransform(Mat32::Scale(0.64f, 0.3f) * W);
    c.FillEllipse({0, 0}, 1, 1,
                  Paint::Radial(gradients::kGlow, {0, 0}, 1, 1,
                                std::min((0.3f * n + 0.3f + 0.32f * r) * alpha, 0.85f)));

    // 2. The body's gradient.
    c.SetTransform(W);
    const GradientId g = r > 0.25f ? gradients::kWhaleGlow
                         : n > 0.5f ? gradients::kWhaleNight
                                    : gradients::kWhaleDay;
    const Paint B = Paint::Linear(g, {0, -0.16f}, {0, 0.16f}, std::min(0.14f * r + a, 1.0f));

    // 3. Tail flukes, bending with the swim.
    flukes.Clear();
    flukes.BeginFigure({-0.34f, b1 - 0.012f});
    flukes.CubicTo({-0.41f, b1 - 0.04f}, {-0.46f, b2 - 0.125f}, {-0.525f, b2 - 0.135f});
    flukes.CubicTo({-0.495f, b2 - 0.06f}, {-0.47f, b2 - 0.02f}, {-0.45f, b2});
    flukes.CubicTo({-0.47f, b2 + 0.02f}, {-0.495f, b2 + 0.06f}, {-0.525f, b2 + 0.135f});
    flukes.CubicTo({-0.46f, b2 + 0.125f}, {-0.41f, b1 + 0.04f}, {-0.34f, b1 + 0.018f});
    flukes.EndFigure(true);
    c.FillPath(flukes, FillMode::NonZero, B);

    // 4. Back fin.
    c.FillShape(ShapeId::WhaleCrescent, B);

    // 5. Body; its rear follows the flukes' bend.
    body.Clear();
    body.BeginFigure({0.465f, 0.015f});
    body.CubicTo({0.46f, -0.095f}, {0.32f, -0.155f}, {0.1f, -0.155f});
    body.CubicTo({-0.08f, -0.155f}, {-0.23f, 0.35f * b1 - 0.095f}, {-0.37f, b1 - 0.022f});
    body.LineTo({-0.37f, b1 + 0.022f});
    body.CubicTo({-0.22f, 0.35f * b1 + 0.065f}, {-0.05f, 0.132f}, {0.16f, 0.135f});
    body.CubicTo({0.34f, 0.135f}, {0.455f, 0.088f}, {0.465f, 0.015f});
    body.EndFigure(true);
    c.FillPath(body, FillMode::NonZero, B);

    // 6. Belly and back lights, grooves, light spots, outline.
    c.FillEllipse({0.17f, 0.082f}, 0.21f, 0.042f, Paint::Solid(Rgb(0xD8FBFF, 0.38f * a)));
    const Paint groove = Paint::Solid(Rgb(0x18518A, 0.28f * a));
    for (int i = 0; i < 4; ++i) {
        const float fi = static_cast<float>(i);
        c.DrawLine({0.36f - 0.022f * fi, 0.056f + 0.015f * fi},
                   {0.06f - 0.01f * fi, 0.068f + 0.015f * fi}, 0.004f, groove, true);
    }
    c.FillEllipse({0.13f, -0.115f}, 0.21f, 0.022f, Paint::Solid(Rgb(0xD8FFFF, 0.26f * a)));
    for (int i = 0; i < 14; ++i) {
        const float fi = static_cast<float>(i);
        const Spot& sp = kSpots[i];
        const float k =
            0.55f * std::sin((static_cast<float>(i % 5) * 0.5f + 2.2f) * t + 1.3f * fi) + 0.45f;
        const Vec2 at{sp.x, sp.y + std::max(-sp.x, 0.0f) * b1 * 0.8f};
        const float rho = (0.35f * k + 0.85f + 0.3f * r) * sp.r;
        const Paint p = Paint::Solid(Rgb(i % 3 == 0 ? 0xFFF5B8 : 0xD4FCFF, (0.5f * k + 0.45f) * a));
        c.FillEllipse(at, rho, rho, p);
        if (i % 3 == 0) {
            c.DrawLine({at.x - 1.9f * rho, at.y}, {at.x + 1.9f * rho, at.y}, 0.0032f, p, true);
            c.DrawLine({at.x, at.y - 1.9f * rho}, {at.x, at.y + 1.9f * rho}, 0.0032f, p, true);
        }
    }
    c.StrokePath(body, 0.0055f, Paint::Solid(Rgb(0xA6F4FF, (0.35f * n + 0.42f + 0.3f * r) * alpha)),
                 true);

    // 7. Pectoral fin, paddling.
    c.SetTransform(Mat32::Rotate(9 * std::sin(0.85f * phase), 0.11f, 0.06f) * W);
    c.FillShape(ShapeId::WhaleFlipper, Paint::Solid(Rgb(0x2D88CC, 0.88f * a)));
    // The outline is the shared one the fill uses, built once.
    static const Path flipper = [] {
        Path out;
        PrebuiltShapePath(ShapeId::WhaleFlipper, out);
        return out;
    }();
    c.StrokePath(flipper, 0.004f, Paint::Solid(Rgb(0xB8F5FF, 0.45f * a)), true);
    c.SetTransform(W);

    // 8. Mouth.
    const Paint mouth = Paint::Solid(Rgb(0x113A66, 0.55f * a));
    c.DrawLine({0.455f, 0.032f}, {0.335f, 0.044f}, 0.0055f, mouth, true);
    c.DrawLine({0.335f, 0.044f}, {0.295f, 0.034f}, 0.005f, mouth, true);

    // 9. Eye.
    c.FillEllipse({0.315f, 0.006f}, 0.017f, 0.017f, Paint::Solid(WithAlpha(kWhite, 0.92f * alpha)));
    c.FillEllipse({0.32f, 0.006f}, 0.01f, 0.01f, Paint::Solid(Rgb(0x0E1F3B, 0.95f * alpha)));
    c.FillEllipse({0.324f, 0.001f}, 0.0042f, 0.0042f,
                  Paint::Solid(WithAlpha(kWhite, 0.95f * alpha)));

    // 10. Spout: in the rising half of every swim cycle, and while it glows after a click.
    const float p = std::max(std::sin(1.15f * phase), 0.0f) * 0.65f + 0.35f * r;
    if (p > 0.08f) {
        const Paint spout = Paint::Solid(Rgb(0xD6FBFF, 0.52f * p * alpha));
        c.DrawLine({0.255f, -0.142f}, {0.235f, -0.225f}, 0.007f, spout, true);
        c.DrawLine({0.235f, -0.225f}, {0.185f, -0.255f}, 0.005f, spout, true);
        c.DrawLine({0.255f, -0.142f}, {0.275f, -0.225f}, 0.007f, spout, true);
        c.DrawLine({0.275f, -0.225f}, {0.325f, -0.25f}, 0.005f, spout, true);
    }
}

}  // namespace bw
