#include "update/release_key.h"

// Set by CMake for this file only; 128 hexadecimal digits or empty (CMake refuses
// anything else).
#ifndef BW_UPDATE_PUBLIC_KEY
#define BW_UPDATE_PUBLIC_KEY ""
#endif

#define BW_WIDEN2(x) u##x
#define BW_WIDEN(x) BW_WIDEN2(x)

namespace bw {

std::u16string_view BuiltInReleaseKey() {
    return BW_WIDEN(BW_UPDATE_PUBLIC_KEY);
}

}  // namespace bw
