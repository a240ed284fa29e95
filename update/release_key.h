// The public half of the key that signs release statements, fixed when the program is
// built (the CMake setting BW_UPDATE_PUBLIC_KEY, README.md): 128 hexadecimal digits, the
// X and Y coordinates of the P-256 point. Empty when the build names none; such a build
// accepts no update.
#pragma once

#include <string_view>

namespace bw {

std::u16string_view BuiltInReleaseKey();

}  // namespace bw
