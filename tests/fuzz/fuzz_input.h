// Reads a fuzz input as a stream of small decisions and numbers. Past the end every read
// gives zero, so any prefix of an input is itself a valid input.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace bw::fuzz {

class Input {
public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool Empty() const { return pos_ >= size_; }
    size_t Left() const { return size_ - pos_; }

    uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    uint16_t U16() { return static_cast<uint16_t>(Byte() | (Byte() << 8)); }
    uint32_t U32() { return static_cast<uint32_t>(U16()) | (static_cast<uint32_t>(U16()) << 16); }
    bool Bool() { return Byte() & 1; }
    // 0..n-1 (n > 0).
    unsigned Below(unsigned n) { return Byte() % n; }

    // A coordinate-like float: mostly ordinary values in -lo..hi, sometimes the numbers that
    // break arithmetic (NaN, infinities, huge, tiny, zero, negative zero), sometimes raw bits.
    float Wild(float lo = -64, float hi = 320) {
        const uint8_t k = Byte();
        switch (k % 16) {
            case 0: return std::numeric_limits<float>::quiet_NaN();
            case 1: return std::numeric_limits<float>::infinity();
            case 2: return -std::numeric_limits<float>::infinity();
            case 3: return 3e38f;
            case 4: return -3e38f;
            case 5: return 1e-38f;
            case 6: return -0.0f;
            case 7: return 0.0f;
            case 8: return 1e9f;
            case 9: {
                const uint32_t bits = U32();
                float f;
                std::memcpy(&f, &bits, sizeof f);
                return f;
            }
            default: return lo + (hi - lo) * static_cast<float>(U16()) / 65535.0f;
        }
    }
    // A fraction 0..1 stretched a little past both ends.
    float Unit() { return -0.25f + 1.5f * static_cast<float>(Byte()) / 255.0f; }

    // The next n bytes (fewer at the end) as text.
    std::string Bytes(size_t n) {
        n = n < Left() ? n : Left();
        std::string s(reinterpret_cast<const char*>(data_ + pos_), n);
        pos_ += n;
        return s;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

// The input's bytes as UTF-16 code units, two bytes a unit (an odd last byte alone), so
// every unit value, lone surrogates among them, is reachable.
inline std::u16string Units(const uint8_t* data, size_t size) {
    std::u16string s;
    s.reserve(size / 2 + 1);
    for (size_t i = 0; i + 1 < size; i += 2)
        s.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    if (size % 2) s.push_back(static_cast<char16_t>(data[size - 1]));
    return s;
}

// Stops the run with the message when a property the code promises does not hold.
[[noreturn]] inline void Fail(const char* what) {
    std::fprintf(stderr, "fuzz property broken: %s\n", what);
    std::abort();
}
#define BW_FUZZ_CHECK(cond) \
    do {                    \
        if (!(cond)) ::bw::fuzz::Fail(#cond); \
    } while (0)

}  // namespace bw::fuzz
