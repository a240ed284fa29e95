#include "shell/tray_fields.h"

namespace bw {

size_t CopyToField(std::u16string_view text, char16_t* field, size_t capacity) {
    if (!field || capacity == 0) return 0;
    size_t n = text.size() < capacity - 1 ? text.size() : capacity - 1;
    // Cut before a high surrogate whose partner did not fit.
    if (n < text.size() && n > 0 && text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF) --n;
    for (size_t i = 0; i < n; ++i) field[i] = text[i];
    field[n] = 0;
    return n;
}

}  // namespace bw
