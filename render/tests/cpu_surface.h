// A CPU canvas target for the tests, with guard words around it to catch any write outside.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "render/canvas_cpu.h"

namespace bw::test {

constexpr u32 kGuard = 0xDEADBEEF;
constexpr int kPad = 64;  // guard pixels before and after the target

// A target with guard words around it, to catch any write outside.
struct Surface {
    int w, h;
    std::vector<u32> mem;
    CpuCanvas canvas;

    Surface(int width, int height, TextRasterizer* text = nullptr)
        : w(width),
          h(height),
          mem(static_cast<size_t>(width) * height + 2 * kPad, kGuard),
          canvas(text) {
        std::fill(mem.begin() + kPad, mem.end() - kPad, 0u);
        EXPECT_TRUE(canvas.SetTarget(mem.data() + kPad, w, h, w * 4));
    }
    u32 At(int x, int y) const { return mem[kPad + static_cast<size_t>(y) * w + x]; }
    int Alpha(int x, int y) const { return static_cast<int>(At(x, y) >> 24); }
    // Sum of alpha over the target, in pixels of full coverage.
    double Area() const {
        double s = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) s += Alpha(x, y);
        return s / 255.0;
    }
    bool GuardsIntact() const {
        for (int i = 0; i < kPad; ++i)
            if (mem[i] != kGuard || mem[mem.size() - 1 - i] != kGuard) return false;
        return true;
    }
    bool ValidPremultiplied() const {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const u32 p = At(x, y), a = p >> 24;
                if (((p >> 16) & 255) > a || ((p >> 8) & 255) > a || (p & 255) > a) return false;
            }
        return true;
    }
};

const Paint kOpaqueWhite = Paint::Solid(kWhite);

}  // namespace bw::test
