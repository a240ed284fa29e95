// The time of a plain clear of a frame's buffer: the base the canvas benchmarks give their
// frames as a ratio of, measured in the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "base/platform.h"

namespace bw::bench {

inline double ClearMs(std::vector<u32>& px) {
    constexpr int kRounds = 40;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kRounds; ++i) {
        std::fill(px.begin(), px.end(), 0u);
        benchmark::DoNotOptimize(px.data());
        benchmark::ClobberMemory();
    }
    const std::chrono::duration<double, std::milli> d = std::chrono::steady_clock::now() - start;
    return d.count() / kRounds;
}

}  // namespace bw::bench
