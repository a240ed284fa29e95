#include "save/text_encoding.h"

namespace bw {

namespace {

bool IsContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

// The length of the well-formed sequence starting at i (Unicode's table of well-formed
// byte sequences: no overlong forms, no surrogates, nothing above U+10FFFF), or 0 with
// `taken` set to the bytes of the maximal ill-formed part.
size_t SequenceAt(std::span<const unsigned char> b, size_t i, size_t& taken) {
    const unsigned char lead = b[i];
    size_t need = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 2;
        if (lead == 0xE0) lo = 0xA0;
        if (lead == 0xED) hi = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 3;
        if (lead == 0xF0) lo = 0x90;
        if (lead == 0xF4) hi = 0x8F;
    } else {
        taken = 1;  // a continuation byte on its own, or a byte that never starts one
        return 0;
    }
    size_t k = 1;
    for (; k <= need; ++k) {
        if (i + k >= b.size()) break;
        const unsigned char c = b[i + k];
        const bool ok = k == 1 ? (c >= lo && c <= hi) : IsContinuation(c);
        if (!ok) break;
    }
    if (k > need) return need + 1;
    taken = k;  // the lead and the continuation bytes that fitted
    return 0;
}

}  // namespace

Utf8Census CountUtf8(std::span<const unsigned char> bytes) {
    Utf8Census c;
    size_t i = 0;
    while (i < bytes.size()) {
        if (bytes[i] < 0x80) {
            ++i;
            continue;
        }
        size_t taken = 0;
        if (const size_t n = SequenceAt(bytes, i, taken)) {
            ++c.validSequences;
            i += n;
        } else {
            ++c.invalidRuns;
            i += taken;
        }
    }
    return c;
}

bool ReadAsUtf8(std::span<const unsigned char> bytes) {
    const Utf8Census c = CountUtf8(bytes);
    return c.validSequences > c.invalidRuns;
}

}  // namespace bw
