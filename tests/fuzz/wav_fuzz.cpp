// Narration recordings: any bytes give either a reason or mono 48 kHz samples of the length
// the data chunk promises, every one a finite number.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

#include "tests/fuzz/fuzz_input.h"
#include "tools/wav_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const bw::WavAudio a = bw::DecodeWav(std::span<const uint8_t>(data, size));
    BW_FUZZ_CHECK(bw::WavErrorText(a.error) != nullptr);
    if (!a.ok()) {
        BW_FUZZ_CHECK(a.samples.empty());
        return 0;
    }
    BW_FUZZ_CHECK(a.sourceChannels == 1 || a.sourceChannels == 2);
    BW_FUZZ_CHECK(a.sourceRate >= bw::kWavMinRate && a.sourceRate <= bw::kWavMaxRate);
    // No more samples than the bytes could hold, resampled to the output rate.
    const size_t frameBytes = size_t{a.sourceChannels} * (a.sourceFloat ? 4 : 2);
    const uint64_t frames = size / frameBytes;
    BW_FUZZ_CHECK(a.samples.size() <= frames * bw::kWavOutputRate / a.sourceRate + 1);
    for (float v : a.samples) BW_FUZZ_CHECK(std::isfinite(v));
    // Samples within full scale come out within the filter's largest gain (about 2.36).
    if (!a.sourceFloat)
        for (float v : a.samples) BW_FUZZ_CHECK(std::fabs(v) <= 2.5f);
    return 0;
}
