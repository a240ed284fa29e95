// Texts into the fixed-size fields of the shell's icon record: the tip (128), the balloon
// title (64) and text (256), each counting its terminator.
#pragma once

#include <cstddef>
#include <string_view>

namespace bw {

constexpr size_t kTipField = 128;
constexpr size_t kBalloonTitleField = 64;
constexpr size_t kBalloonTextField = 256;

// Copies at most capacity - 1 characters and the terminator; a cut never splits a
// surrogate pair (the lone first half is left out). Returns the characters copied.
size_t CopyToField(std::u16string_view text, char16_t* field, size_t capacity);

}  // namespace bw
