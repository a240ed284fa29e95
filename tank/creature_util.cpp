/*
 * Turns missing or odd state into something creature code can use directly: no attached effects
 * gives a silent sink and a bad scale gives 1. Only the progress hooks may come back null, so
 * callers must test them.
 */
#include "tank/creature_util.h"

#include <cmath>

namespace bw {

EffectsSink& EffectsOf(Tank& t) {
    static NullEffects none;  // stateless: shows and plays nothing
    return t.env.effects ? *t.env.effects : none;
}

ProgressHooks* RecordedProgress(Tank& t) {
    return t.env.progressRecorded ? t.env.progress : nullptr;
}

float SimScale(const Tank& t) {
    const float s = Scale0(t);
    return (s > 0 && std::isfinite(s)) ? s : 1.0f;
}

Vec2 UnitOr(Vec2 v, Vec2 fallback) {
    const float len = v.Length();
    // Written as a negated test so that a NaN length also takes the fallback.
    if (!(len > 1e-6f) || !std::isfinite(len)) return fallback;
    return v * (1.0f / len);
}

std::u16string_view FormatNumberText(char16_t (&buf)[32], std::u16string_view prefix,
                                     long long value, std::u16string_view suffix) {
    size_t n = 0;
    for (char16_t c : prefix)
        if (n < 31) buf[n++] = c;
    char16_t digits[24];
    size_t d = 0;
    const bool negative = value < 0;
    // Negating in unsigned arithmetic keeps the lowest long long valid, whose positive twin
    // doesn't fit.
    unsigned long long v = negative ? 0ULL - static_cast<unsigned long long>(value)
                                    : static_cast<unsigned long long>(value);
    do {
        digits[d++] = static_cast<char16_t>(u'0' + v % 10);
        v /= 10;
    } while (v && d < 24);
    if (negative && n < 31) buf[n++] = u'-';
    while (d && n < 31) buf[n++] = digits[--d];
    for (char16_t c : suffix)
        if (n < 31) buf[n++] = c;
    // The view points into buf, with no terminator added.
    return {buf, n};
}

}  // namespace bw
