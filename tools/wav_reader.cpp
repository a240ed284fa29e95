/*
 * Turns the bytes of a WAV file into mono float samples at one output rate, or into an error code
 * that has a text for the user. DecodeWav walks the RIFF chunks in file order, and the format
 * chunk has to come before the sound data because its channel count, frame size and rate decide
 * how the data is cut up. Frames are averaged to mono before Resample changes the rate, so the
 * costly filter runs over one channel only. The first data chunk ends the walk, and nothing is
 * kept between calls.
 */
#include "tools/wav_reader.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace bw {

namespace {

// Neither this nor the two helpers below check bounds: their callers test the size first.
uint16_t Le16(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}
uint32_t Le32(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
           (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
bool Tag(std::span<const uint8_t> b, size_t at, const char* four) {
    return std::memcmp(b.data() + at, four, 4) == 0;
}

constexpr float kFloatSampleLimit = 8.0f;  // 18 dB over full scale
constexpr uint16_t kTagPcm = 1;
constexpr uint16_t kTagFloat = 3;
constexpr uint16_t kTagExtensible = 0xFFFE;
// The twelve bytes that follow the format code in an extensible sub-format GUID.
constexpr uint8_t kSubFormatTail[12] = {0x00, 0x00, 0x10, 0x00, 0x80, 0x00,
                                        0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// `present` turns true only when all the checks in ReadFormat have passed, so DecodeWav can then
// divide by rate and blockAlign.
struct Format {
    bool present = false;
    bool isFloat = false;
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint16_t blockAlign = 0;
};

WavError ReadFormat(std::span<const uint8_t> body, Format& f) {
    if (body.size() < 16) return WavError::FormatTooShort;
    uint16_t tag = Le16(body, 0);
    f.channels = Le16(body, 2);
    f.rate = Le32(body, 4);
    f.blockAlign = Le16(body, 12);
    const uint16_t bits = Le16(body, 14);
    if (tag == kTagExtensible) {
        if (body.size() < 40) return WavError::FormatTooShort;
        // Bytes 24 to 27 hold the real format code. Its upper half must be 0, or a code such as
        // 0x10001 would be cut down to 1 and pass as PCM.
        if (std::memcmp(body.data() + 28, kSubFormatTail, sizeof kSubFormatTail) != 0 ||
            Le32(body, 24) > 0xFFFF)
            return WavError::UnknownFormat;
        tag = static_cast<uint16_t>(Le32(body, 24));
    }
    if (tag == kTagPcm && bits == 16)
        f.isFloat = false;
    else if (tag == kTagFloat && bits == 32)
        f.isFloat = true;
    else
        return WavError::UnknownFormat;
    if (f.channels != 1 && f.channels != 2) return WavError::BadChannels;
    if (f.rate < kWavMinRate || f.rate > kWavMaxRate) return WavError::BadRate;
    // 16-bit stereo must say 2 * 2 = 4. DecodeWav steps by this value, so a smaller one would let
    // the last frame's read run past the chunk.
    if (f.blockAlign != f.channels * (bits / 8)) return WavError::BadBlockAlign;
    f.present = true;
    return WavError::None;
}

float SampleAt(std::span<const uint8_t> data, size_t at, bool isFloat) {
    // -32768 becomes exactly -1.0 and 32767 just under 1.0.
    if (!isFloat) return static_cast<float>(static_cast<int16_t>(Le16(data, at))) / 32768.0f;
    const uint32_t bits = Le32(data, at);
    float v;
    std::memcpy(&v, &bits, sizeof v);
    if (!std::isfinite(v)) return 0.0f;  // a stray NaN would poison the whole mix
    // Float files may go past full scale, but not this far in real sound; a huge value
    // would overflow to infinity in the channel average or the resampler.
    return std::clamp(v, -kFloatSampleLimit, kFloatSampleLimit);
}

WavAudio Fail(WavError e) {
    WavAudio a;
    a.error = e;
    return a;
}

// Kaiser-windowed sinc, tabulated over half its width.
constexpr int kHalfTaps = 32;
constexpr int kTableSteps = 512;  // entries per input sample
constexpr double kKaiserBeta = 8.6;

// Power series of the modified Bessel function: each term is the one before times (x / 2k)
// squared, and the sum stops once a term is too small to change a double.
double BesselI0(double x) {
    double sum = 1, term = 1;
    for (int k = 1; k < 40; ++k) {
        term *= (x / (2 * k)) * (x / (2 * k));
        sum += term;
        if (term < 1e-17 * sum) break;
    }
    return sum;
}

}  // namespace

const char* WavErrorText(WavError e) {
    switch (e) {
        case WavError::None:
            return "ok";
        case WavError::NotRiffWave:
            return "not a RIFF WAVE file";
        case WavError::Truncated:
            return "the file is truncated (a chunk runs past its end)";
        case WavError::NoFormat:
            return "no \"fmt \" chunk before the sound data";
        case WavError::FormatTooShort:
            return "the \"fmt \" chunk is too short";
        case WavError::UnknownFormat:
            return "not 16-bit PCM or 32-bit float";
        case WavError::BadChannels:
            return "not 1 or 2 channels";
        case WavError::BadRate:
            return "the sample rate is outside 8000 to 192000 Hz";
        case WavError::BadBlockAlign:
            return "the block alignment does not match the format";
        case WavError::NoData:
            return "no \"data\" chunk";
        case WavError::TooLong:
            return "longer than ten minutes";
    }
    return "unknown error";
}

WavAudio DecodeWav(std::span<const uint8_t> bytes) {
    // A file cut off inside its header is called truncated if what is there matches the tag: "RI"
    // alone gives Truncated, an empty file NotRiffWave.
    if (bytes.size() < 12) {
        const size_t n = std::min<size_t>(bytes.size(), 4);
        return Fail(n > 0 && std::memcmp(bytes.data(), "RIFF", n) == 0 ? WavError::Truncated
                                                                       : WavError::NotRiffWave);
    }
    if (!Tag(bytes, 0, "RIFF") || !Tag(bytes, 8, "WAVE")) return Fail(WavError::NotRiffWave);

    Format fmt;
    const uint64_t size = bytes.size();
    uint64_t at = 12;
    while (at + 8 <= size) {
        const uint64_t chunkSize = Le32(bytes, size_t(at + 4));
        const uint64_t body = at + 8;
        const bool isFmt = Tag(bytes, size_t(at), "fmt ");
        const bool isData = Tag(bytes, size_t(at), "data");
        // The loop condition guarantees body <= size, so the subtraction cannot wrap. Chunks of
        // other kinds are held to this too, before they are skipped.
        if (chunkSize > size - body) return Fail(WavError::Truncated);
        const auto content = bytes.subspan(size_t(body), size_t(chunkSize));
        if (isFmt) {
            const WavError e = ReadFormat(content, fmt);
            if (e != WavError::None) return Fail(e);
        } else if (isData) {
            if (!fmt.present) return Fail(WavError::NoFormat);
            // An incomplete last frame is dropped: 10 bytes at 4 a frame give 2 frames.
            const uint64_t frames = chunkSize / fmt.blockAlign;
            if (double(frames) / double(fmt.rate) > kWavMaxSeconds) return Fail(WavError::TooLong);
            std::vector<float> mono(static_cast<size_t>(frames));
            const size_t step = fmt.isFloat ? 4 : 2;
            for (size_t i = 0; i < mono.size(); ++i) {
                const size_t p = i * fmt.blockAlign;
                float v = SampleAt(content, p, fmt.isFloat);
                if (fmt.channels == 2) v = (v + SampleAt(content, p + step, fmt.isFloat)) * 0.5f;
                mono[i] = v;
            }
            WavAudio a;
            a.sourceRate = fmt.rate;
            a.sourceChannels = fmt.channels;
            a.sourceFloat = fmt.isFloat;
            a.samples = Resample(mono, fmt.rate, kWavOutputRate);
            return a;
        }
        at = body + chunkSize + (chunkSize & 1);  // chunks are padded to even sizes
    }
    return Fail(fmt.present ? WavError::NoData : WavError::NoFormat);
}

std::vector<float> Resample(std::span<const float> in, uint32_t inRate, uint32_t outRate) {
    if (inRate == 0 || outRate == 0 || in.empty()) return {};
    if (inRate == outRate) return {in.begin(), in.end()};
    // Multiplied in 64 bits before the division, which rounds down: 441 samples from 44100 to
    // 48000 Hz give 480.
    const size_t outCount = size_t(uint64_t(in.size()) * outRate / inRate);
    std::vector<float> out(outCount);
    const double ratio = double(inRate) / double(outRate);
    // Below the lower Nyquist frequency, with a little room for the window's transition.
    const double cutoff = std::min(1.0, 1.0 / ratio) * 0.94;
    // Lowering the rate stretches the kernel: from 96000 to 48000 Hz the ratio is 2 and it reaches
    // 64 input samples to each side. When the rate goes up it stays at 32.
    const double halfWidth = kHalfTaps / std::min(1.0, 1.0 / ratio);  // in input samples
    // The extra entries give the interpolation a right-hand neighbour up to the kernel's edge.
    const int tableSize = int(halfWidth * kTableSteps) + 2;
    std::vector<double> table(static_cast<size_t>(tableSize));
    const double i0Beta = BesselI0(kKaiserBeta);
    for (int k = 0; k < tableSize; ++k) {
        const double x = double(k) / kTableSteps;
        const double r = x / halfWidth;
        const double w = r >= 1 ? 0 : BesselI0(kKaiserBeta * std::sqrt(1 - r * r)) / i0Beta;
        const double px = 3.141592653589793 * cutoff * x;
        // At x = 0 the quotient would be 0 / 0, so its limit, 1, is used.
        table[size_t(k)] = cutoff * (x == 0 ? 1.0 : std::sin(px) / px) * w;
    }
    const auto kernel = [&](double x) {
        // The kernel is symmetric, so one half is enough: a distance of 1.25 samples falls on
        // entry 640, and distances between entries are interpolated linearly.
        const double pos = std::fabs(x) * kTableSteps;
        const size_t k = size_t(pos);
        if (k + 1 >= table.size()) return 0.0;
        const double f = pos - double(k);
        return table[k] + (table[k + 1] - table[k]) * f;
    };
    const ptrdiff_t last = ptrdiff_t(in.size()) - 1;
    for (size_t j = 0; j < outCount; ++j) {
        // Computed afresh from j, so rounding errors do not add up over a long clip.
        const double t = double(j) * ratio;
        // With t = 10.5 and a half width of 32, k runs from -21 to 42. The index is signed for
        // this, and the negative ones read sample 0.
        const ptrdiff_t lo = ptrdiff_t(std::ceil(t - halfWidth));
        const ptrdiff_t hi = ptrdiff_t(std::floor(t + halfWidth));
        double acc = 0, weight = 0;
        // Past either end the edge sample is held, so the whole kernel always applies: a
        // kernel cut to one side sums to little, and dividing by that blew the last
        // samples of a clip up to several times full scale.
        for (ptrdiff_t k = lo; k <= hi; ++k) {
            const double h = kernel(t - double(k));
            acc += h * in[size_t(std::clamp<ptrdiff_t>(k, 0, last))];
            weight += h;
        }
        // Dividing by the weights keeps a constant level exact.
        out[j] = weight > 1e-9 ? float(acc / weight) : 0.0f;
    }
    return out;
}

}  // namespace bw
