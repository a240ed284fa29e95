// Narration recordings: RIFF WAVE files of 16-bit PCM or 32-bit float, one or two channels,
// decoded from bytes in memory to mono float at 48 kHz. Any byte sequence is safe to pass:
// a file that is not one of these gets a reason, never a crash or a huge allocation.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace bw {

enum class WavError {
    None,
    NotRiffWave,     // no "RIFF" ... "WAVE" header
    Truncated,       // a chunk runs past the end of the bytes
    NoFormat,        // no "fmt " chunk before the "data" chunk
    FormatTooShort,  // "fmt " under 16 bytes, or an extensible one under 40
    UnknownFormat,   // neither 16-bit PCM nor 32-bit float
    BadChannels,     // not 1 or 2
    BadRate,         // outside kWavMinRate..kWavMaxRate
    BadBlockAlign,   // block alignment does not match channels x sample size
    NoData,          // no "data" chunk
    TooLong,         // longer than kWavMaxSeconds
};

// An English reason for logs and the console.
const char* WavErrorText(WavError e);

constexpr uint32_t kWavMinRate = 8000;
constexpr uint32_t kWavMaxRate = 192000;
constexpr double kWavMaxSeconds = 600.0;  // ten minutes is far beyond any narration line
constexpr uint32_t kWavOutputRate = 48000;

struct WavAudio {
    WavError error = WavError::None;
    uint32_t sourceRate = 0;
    uint16_t sourceChannels = 0;
    bool sourceFloat = false;
    std::vector<float> samples;  // mono at 48 kHz

    bool ok() const { return error == WavError::None; }
};

WavAudio DecodeWav(std::span<const uint8_t> bytes);

// Band-limited resampling (windowed sinc) of mono samples; the output has
// floor(count * outRate / inRate) samples. Equal rates copy. Rates of 0 give nothing.
std::vector<float> Resample(std::span<const float> in, uint32_t inRate, uint32_t outRate);

}  // namespace bw
