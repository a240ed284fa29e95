// Counts heap allocations made by the benchmark process, so a benchmark can report how
// many a steady-state step makes. The replacement operator new lives in alloc_count.cpp;
// benchmarks include this header instead of defining their own.
#pragma once

#include <cstdint>

namespace bw::bench {

std::uint64_t AllocationCount();

}  // namespace bw::bench
