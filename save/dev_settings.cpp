#include "save/dev_settings.h"

namespace bw {
namespace {

bool Blank(char16_t c) {
    return c == u' ' || c == u'\t';
}

}  // namespace

std::optional<int> DevSeconds(std::u16string_view text, int least, int most) {
    size_t begin = 0, end = text.size();
    while (begin < end && Blank(text[begin])) ++begin;
    while (end > begin && Blank(text[end - 1])) --end;
    if (begin == end || least > most) return std::nullopt;
    long long n = 0;
    for (size_t i = begin; i < end; ++i) {
        const char16_t c = text[i];
        if (c < u'0' || c > u'9') return std::nullopt;
        n = n * 10 + (c - u'0');
        // Past the range already: the rest cannot bring it back, and n cannot overflow.
        if (n > most) return std::nullopt;
    }
    if (n < least) return std::nullopt;
    return static_cast<int>(n);
}

}  // namespace bw
