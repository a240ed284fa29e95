// Compiler and platform switches live here so no other file needs #ifdef soup.
#pragma once

#include <cstdint>

#if defined(_MSC_VER)
#define BW_MSVC 1
#else
#define BW_MSVC 0
#endif

#if defined(_WIN32)
#define BW_WINDOWS 1
#else
#define BW_WINDOWS 0
#endif

namespace bw {

using i8 = std::int8_t;
using i16 = std::int16_t;
using i32 = std::int32_t;
using i64 = std::int64_t;
using u8 = std::uint8_t;
using u16 = std::uint16_t;
using u32 = std::uint32_t;
using u64 = std::uint64_t;

// An opaque top-level window handle. The Windows side stores the HWND value; tests and
// tool modes use small made-up numbers. 0 means "no window".
using WindowHandle = u64;

}  // namespace bw
