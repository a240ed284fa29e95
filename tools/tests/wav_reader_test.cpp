/*
 * Tests decoding of WAV bytes into mono float samples at 48 kHz, and the resampler used to reach
 * that rate. Most inputs are built in memory: Bytes writes little-endian fields, Fmt describes a
 * format chunk, and MakeWav joins that chunk to the sound data, so a test can spoil one field and
 * leave the rest valid. The resampler is measured against computed sines, and on systems other
 * than Windows files made by sox pass through the whole decoder.
 */
#include "tools/wav_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace bw {
namespace {

constexpr double kPi = 3.141592653589793;

// A little-endian byte builder for hand-made files.
struct Bytes {
    std::vector<uint8_t> v;
    // Copies exactly four characters, so the text must have at least three, its terminator then
    // being the fourth.
    Bytes& Tag(const char* t) {
        v.insert(v.end(), t, t + 4);
        return *this;
    }
    // Keeps only the low 16 bits, low byte first; a larger value is cut without notice.
    Bytes& U16(uint32_t x) {
        v.push_back(uint8_t(x));
        v.push_back(uint8_t(x >> 8));
        return *this;
    }
    Bytes& U32(uint32_t x) {
        for (int i = 0; i < 4; ++i) v.push_back(uint8_t(x >> (8 * i)));
        return *this;
    }
    // Takes the float's bit pattern through memcpy, which is the defined way to reread it as an
    // integer, and leaves the byte order to U32.
    Bytes& F32(float f) {
        uint32_t x;
        std::memcpy(&x, &f, 4);
        return U32(x);
    }
};

// The defaults describe a valid 16-bit mono PCM file at 48 kHz, so a test sets only what it is
// about. A negative blockAlign means it is worked out from channels and bits. fmtSize is the size
// written in the chunk and also decides which optional fields MakeWav adds.
struct Fmt {
    uint32_t tag = 1, channels = 1, rate = 48000, bits = 16;
    int blockAlign = -1;
    uint32_t fmtSize = 16;
    uint32_t subFormat = 1;
};

// RIFF header, a "fmt " chunk as described, then `data` as the data chunk.
std::vector<uint8_t> MakeWav(const Fmt& f, const std::vector<uint8_t>& data,
                             int64_t dataSize = -1) {
    Bytes b;
    // Bytes per frame: 2 channels of 16 bits give 2 * 16 / 8 = 4. A count of 0 is written as
    // given, since only negative values ask for the calculation.
    const uint32_t ba = f.blockAlign >= 0 ? uint32_t(f.blockAlign) : f.channels * f.bits / 8;
    // The RIFF size covers what follows it: 4 for WAVE, 8 and the body of the format chunk, 8 and
    // the sound. It uses the real amount of data even when a false data size is requested below.
    b.Tag("RIFF").U32(uint32_t(4 + 8 + f.fmtSize + 8 + data.size())).Tag("WAVE");
    b.Tag("fmt ").U32(f.fmtSize).U16(f.tag).U16(f.channels).U32(f.rate).U32(f.rate * ba);
    b.U16(ba).U16(f.bits);
    // The extension length counts what lies beyond the first 18 bytes. For 40 that is 22: valid
    // bits (2), channel mask (4), sub-format number (4) and a tail of 12 bytes. The basic 16 bytes
    // are written whatever fmtSize says, so 14 gives a chunk that merely claims to be too short.
    if (f.fmtSize >= 18) b.U16(f.fmtSize - 18);
    if (f.fmtSize >= 40) {
        b.U16(f.bits).U32(f.channels == 2 ? 3 : 4).U32(f.subFormat);
        const uint8_t tail[12] = {0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
        b.v.insert(b.v.end(), tail, tail + 12);
    }
    while (b.v.size() < 20 + f.fmtSize) b.v.push_back(0);
    // The claimed size can differ from the bytes that follow, which is how oversized claims are
    // made. The parameter is 64 bits wide so that 0xFFFFFFFE stays positive and distinct from -1,
    // the mark for "use the real size".
    b.Tag("data").U32(dataSize >= 0 ? uint32_t(dataSize) : uint32_t(data.size()));
    b.v.insert(b.v.end(), data.begin(), data.end());
    return b.v;
}

std::vector<uint8_t> Pcm16(std::initializer_list<int> samples) {
    Bytes b;
    // The casts turn a negative sample into its two's complement pattern: -1 becomes 0xFFFF and
    // -32768 becomes 0x8000.
    for (int s : samples) b.U16(uint32_t(uint16_t(int16_t(s))));
    return b.v;
}

TEST(WavReader, SixteenBitMonoAtTheOutputRateIsScaledBy1Over32768) {
    // The input is already at 48 kHz, so five samples go in and five come out, and the scaling can
    // be checked without any filter in between. Dividing by 32768 takes the lowest value to
    // exactly -1 and leaves the highest just below 1.
    const auto w = DecodeWav(MakeWav({}, Pcm16({0, 16384, -32768, 32767, -1})));
    ASSERT_TRUE(w.ok()) << WavErrorText(w.error);
    EXPECT_EQ(w.sourceRate, 48000u);
    EXPECT_EQ(w.sourceChannels, 1);
    EXPECT_FALSE(w.sourceFloat);
    ASSERT_EQ(w.samples.size(), 5u);
    EXPECT_FLOAT_EQ(w.samples[1], 0.5f);
    EXPECT_FLOAT_EQ(w.samples[2], -1.0f);
    EXPECT_FLOAT_EQ(w.samples[3], 32767.0f / 32768.0f);
    EXPECT_FLOAT_EQ(w.samples[4], -1.0f / 32768.0f);
}

TEST(WavReader, StereoIsAveragedAndFloatIsTakenAsIs) {
    Fmt f;
    f.channels = 2;
    const auto w = DecodeWav(MakeWav(f, Pcm16({16384, 0, -8192, -8192, 32767, -32768})));
    ASSERT_TRUE(w.ok());
    ASSERT_EQ(w.samples.size(), 3u);
    EXPECT_FLOAT_EQ(w.samples[0], 0.25f);
    EXPECT_FLOAT_EQ(w.samples[1], -0.25f);
    // (32767 - 32768) / 2 is -0.5, so the average must not be taken in whole numbers, where the
    // half would be lost.
    EXPECT_FLOAT_EQ(w.samples[2], -0.5f / 32768.0f);

    Fmt g;
    g.tag = 3;
    g.bits = 32;
    g.channels = 2;
    Bytes d;
    // The pair -2 and 1 averages to -0.5 only if values beyond full scale are kept; limiting -2 to
    // -1 first would give 0. In the last pair the NaN is replaced before averaging, so the other
    // channel survives as 0.5 / 2 = 0.25.
    d.F32(0.75f).F32(0.25f).F32(-2.0f).F32(1.0f).F32(NAN).F32(0.5f);
    const auto fl = DecodeWav(MakeWav(g, d.v));
    ASSERT_TRUE(fl.ok());
    EXPECT_TRUE(fl.sourceFloat);
    ASSERT_EQ(fl.samples.size(), 3u);
    EXPECT_FLOAT_EQ(fl.samples[0], 0.5f);
    EXPECT_FLOAT_EQ(fl.samples[1], -0.5f);
    EXPECT_FLOAT_EQ(fl.samples[2], 0.25f);  // a NaN counts as silence
}

TEST(WavReader, ExtensibleTakesItsSubFormat) {
    Fmt f;
    f.tag = 0xFFFE;
    f.fmtSize = 40;
    f.subFormat = 1;
    auto w = DecodeWav(MakeWav(f, Pcm16({8192, -16384})));
    ASSERT_TRUE(w.ok()) << WavErrorText(w.error);
    EXPECT_FLOAT_EQ(w.samples[0], 0.25f);
    EXPECT_FLOAT_EQ(w.samples[1], -0.5f);

    f.subFormat = 3;
    f.bits = 32;
    Bytes d;
    d.F32(0.125f);
    w = DecodeWav(MakeWav(f, d.v));
    ASSERT_TRUE(w.ok());
    EXPECT_TRUE(w.sourceFloat);
    EXPECT_FLOAT_EQ(w.samples[0], 0.125f);

    f.subFormat = 2;  // ADPCM
    EXPECT_EQ(DecodeWav(MakeWav(f, d.v)).error, WavError::UnknownFormat);
    // With 18 bytes the chunk is long enough for plain formats but has no room for the sub-format
    // that this tag depends on.
    Fmt shortExt;
    shortExt.tag = 0xFFFE;
    shortExt.fmtSize = 18;
    EXPECT_EQ(DecodeWav(MakeWav(shortExt, Pcm16({1}))).error, WavError::FormatTooShort);
}

TEST(WavReader, OddChunksArePaddedAndUnknownOnesSkipped) {
    Bytes b;
    // The RIFF size is left at 0 and the file must still decode, so the reader may not rely on
    // that field to find the chunks.
    b.Tag("RIFF").U32(0).Tag("WAVE");
    // Tag also copies the terminator of "abc" as its fourth byte; pop_back removes it to leave an
    // odd body of three. A reader that ignored the pad byte would look for the next tag one byte
    // too early.
    b.Tag("LIST").U32(3).Tag("abc").v.pop_back();  // 3 bytes of body, then a pad byte
    b.v.push_back(0);
    b.Tag("fmt ").U32(16).U16(1).U16(1).U32(48000).U32(96000).U16(2).U16(16);
    b.Tag("junk").U32(1).v.push_back(0x7F);
    b.v.push_back(0);
    b.Tag("data").U32(4).U16(16384).U16(0xC000);
    const auto w = DecodeWav(b.v);
    ASSERT_TRUE(w.ok()) << WavErrorText(w.error);
    ASSERT_EQ(w.samples.size(), 2u);
    EXPECT_FLOAT_EQ(w.samples[0], 0.5f);
    EXPECT_FLOAT_EQ(w.samples[1], -0.5f);
}

TEST(WavReader, BadInputGetsItsReason) {
    Fmt pcm;
    Fmt zeroCh;
    zeroCh.channels = 0;
    // Set by hand because the calculated value would be 0 with no channels; this way the channel
    // count is the only thing wrong.
    zeroCh.blockAlign = 2;
    Fmt threeCh;
    threeCh.channels = 3;
    Fmt oneHz;
    oneHz.rate = 1;
    Fmt huge;
    huge.rate = 400000;
    Fmt adpcm;
    adpcm.tag = 2;
    adpcm.bits = 4;
    Fmt eightBit;
    eightBit.bits = 8;
    Fmt float16;
    float16.tag = 3;
    Fmt badAlign;
    badAlign.blockAlign = 3;
    Fmt tiny;
    tiny.fmtSize = 14;
    const auto data = Pcm16({1, 2, 3, 4});
    struct Case {
        std::vector<uint8_t> bytes;
        WavError want;
    };
    auto full = MakeWav(pcm, data);
    // Takes 3 of the 8 sound bytes away while the header still claims 8.
    std::vector<uint8_t> cut(full.begin(), full.end() - 3);
    // The 36-byte case ends right after the format chunk (12 + 8 + 16), so it is complete but has
    // no sound. The size 0xFFFFFFFE lies so near the 32-bit limit that adding an offset to it in
    // 32 bits would wrap round to a small number and appear to fit.
    const Case cases[] = {
        {{}, WavError::NotRiffWave},
        {{'R', 'I', 'F'}, WavError::Truncated},
        {{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V'}, WavError::Truncated},
        {{'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, WavError::NotRiffWave},
        {{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}, WavError::NoFormat},
        {std::vector<uint8_t>(full.begin(), full.begin() + 36), WavError::NoData},
        {cut, WavError::Truncated},
        {MakeWav(pcm, data, 0x7FFFFFF0), WavError::Truncated},  // claims 2 GB of sound
        {MakeWav(pcm, data, 0xFFFFFFFE), WavError::Truncated},
        {MakeWav(zeroCh, data), WavError::BadChannels},
        {MakeWav(threeCh, data), WavError::BadChannels},
        {MakeWav(oneHz, data), WavError::BadRate},
        {MakeWav(huge, data), WavError::BadRate},
        {MakeWav(adpcm, data), WavError::UnknownFormat},
        {MakeWav(eightBit, data), WavError::UnknownFormat},
        {MakeWav(float16, data), WavError::UnknownFormat},
        {MakeWav(badAlign, data), WavError::BadBlockAlign},
        {MakeWav(tiny, data), WavError::FormatTooShort},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto w = DecodeWav(cases[i].bytes);
        EXPECT_EQ(w.error, cases[i].want) << "case " << i << ": " << WavErrorText(w.error);
        // A refused file must not hand over part of its sound, and each reason needs its own text
        // rather than the fallback.
        EXPECT_TRUE(w.samples.empty());
        EXPECT_STRNE(WavErrorText(w.error), "unknown error");
    }
}

TEST(WavReader, DataBeforeFormatAndTooLongAreRefused) {
    Bytes b;
    // Both chunks are well formed and only their order is wrong: the samples cannot be interpreted
    // before the format is known.
    b.Tag("RIFF").U32(0).Tag("WAVE").Tag("data").U32(2).U16(0);
    b.Tag("fmt ").U32(16).U16(1).U16(1).U32(48000).U32(96000).U16(2).U16(16);
    EXPECT_EQ(DecodeWav(b.v).error, WavError::NoFormat);

    // Just over ten minutes at 8 kHz, really present in memory.
    Fmt slow;
    slow.rate = 8000;
    // 601 seconds of 2-byte samples. The file further down lasts 599 seconds and holds far more
    // bytes, so the limit has to be on time and not on size.
    std::vector<uint8_t> data(size_t(8000) * 601 * 2);
    EXPECT_EQ(DecodeWav(MakeWav(slow, data)).error, WavError::TooLong);
    Fmt copy;  // 48 kHz: no resampling, so this stays quick
    copy.rate = 48000;
    data.resize(size_t(48000) * 599 * 2);
    EXPECT_TRUE(DecodeWav(MakeWav(copy, data)).ok());
}

TEST(WavReader, ATrailingHalfFrameIsDropped) {
    Fmt f;
    f.channels = 2;
    // Six bytes where a stereo 16-bit frame takes four: one whole frame is kept, and the two bytes
    // left over are not treated as an error.
    auto data = Pcm16({16384, 16384, 100});
    const auto w = DecodeWav(MakeWav(f, data));
    ASSERT_TRUE(w.ok());
    EXPECT_EQ(w.samples.size(), 1u);
}

// Every output sample of a resampled sine against the exact sine at the output rate, away
// from the ends where the filter runs out of input.
double MaxSineError(uint32_t inRate, uint32_t outRate, double hz, size_t inCount) {
    std::vector<float> in(inCount);
    for (size_t i = 0; i < inCount; ++i)
        in[i] = float(0.8 * std::sin(2 * kPi * hz * double(i) / inRate));
    const auto out = Resample(in, inRate, outRate);
    // The length is rounded down: 9000 samples from 22050 to 48000 Hz make 19591.8, so 19591.
    EXPECT_EQ(out.size(), size_t(uint64_t(inCount) * outRate / inRate));
    double worst = 0;
    // Output j is compared with the sine at time j / outRate, so a delay left in by the filter
    // would count as error. The bound is written as j + 200 because subtracting from an unsigned
    // size below 200 would wrap.
    for (size_t j = 200; j + 200 < out.size(); ++j) {
        const double want = 0.8 * std::sin(2 * kPi * hz * double(j) / outRate);
        worst = std::max(worst, std::fabs(out[j] - want));
    }
    return worst;
}

TEST(Resampler, SinesMatchTheExactSineAtTheNewRate) {
    struct Case {
        uint32_t in, out;
        double hz;
    };
    // Each tone lies below half of both rates, so it should pass unchanged whether the rate goes
    // up or down.
    const Case cases[] = {{22050, 48000, 1000}, {44100, 48000, 440},  {44100, 48000, 9000},
                          {22050, 48000, 7000}, {96000, 48000, 1000}, {16000, 48000, 3000},
                          {48000, 22050, 300}};
    for (const Case& c : cases)
        EXPECT_LT(MaxSineError(c.in, c.out, c.hz, 9000), 4e-4)
            << c.in << "->" << c.out << " " << c.hz;
}

TEST(Resampler, LevelsAndLengths) {
    const std::vector<float> dc(1000, 0.3f);
    const auto up = Resample(dc, 22050, 48000);
    EXPECT_EQ(up.size(), 2176u);  // floor(1000 * 48000 / 22050)
    // Every sample is checked here, including those at the ends where the filter lacks input. A
    // constant level must hold there too and not fade towards zero.
    for (float v : up) ASSERT_NEAR(v, 0.3f, 1e-5f);
    // Equal rates return the input bit for bit, and a rate of 0 or an empty input gives an empty
    // result.
    EXPECT_EQ(Resample(dc, 48000, 48000), dc);
    EXPECT_TRUE(Resample(dc, 0, 48000).empty());
    EXPECT_TRUE(Resample(dc, 22050, 0).empty());
    EXPECT_TRUE(Resample({}, 22050, 48000).empty());
    // A tone above the new Nyquist frequency is removed, not folded back.
    std::vector<float> high(9600);
    for (size_t i = 0; i < high.size(); ++i)
        high[i] = float(std::sin(2 * kPi * 20000.0 * double(i) / 96000));
    // Half the new rate is 11025 Hz, so without filtering the 20000 Hz tone would reappear at
    // 22050 - 20000 = 2050 Hz. The limit of 0.01 is a hundredth of its amplitude.
    const auto down = Resample(high, 96000, 22050);
    double peak = 0;
    for (size_t j = 200; j + 200 < down.size(); ++j)
        peak = std::max(peak, double(std::fabs(down[j])));
    EXPECT_LT(peak, 0.01);
}

// Files written by sox, as a narrator's tools would write them. sox runs on the build
// machine, so these are native only; under Wine the video test hands sox-made files to the
// program itself (tests/e2e/video_modes.sh).
#if !defined(_WIN32)
class SoxFiles : public ::testing::Test {
protected:
    // A missing sox is a failure and not a skip, so these checks cannot drop out unnoticed. A
    // fatal failure in SetUp keeps the test body from running.
    void SetUp() override {
        if (std::system("sox --version >/dev/null 2>&1") != 0)
            FAIL() << "sox is needed (apt-get install sox)";
        // The process id keeps test processes that run at the same time out of each other's files.
        dir_ = std::filesystem::temp_directory_path() / ("bw-wav-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    // Has sox write half a second of a 1000 Hz sine at half volume and returns the file's bytes.
    // The arguments stand before the output path, so they describe the output format. A failed
    // command is reported, but the function still returns whatever could be read.
    std::vector<uint8_t> Make(const std::string& args, const std::string& name) {
        const auto path = (dir_ / name).string();
        const std::string cmd =
            "sox -n " + args + " " + path + " synth 0.5 sine 1000 vol 0.5 2>/dev/null";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        std::ifstream f(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(f), {}};
    }
    std::filesystem::path dir_;
};

TEST_F(SoxFiles, EachFormatDecodesToTheSameSineAt48k) {
    struct Case {
        const char* args;
        uint32_t rate;
        uint16_t channels;
        bool isFloat;
    };
    const Case cases[] = {
        {"-r 22050 -c 1 -b 16 -e signed-integer", 22050, 1, false},
        {"-r 44100 -c 2 -b 16 -e signed-integer", 44100, 2, false},
        {"-r 22050 -c 2 -b 32 -e floating-point", 22050, 2, true},
        {"-r 44100 -c 1 -b 32 -e floating-point", 44100, 1, true},
        {"-r 48000 -c 1 -b 16 -e signed-integer", 48000, 1, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        const auto bytes = Make(c.args, "f" + std::to_string(n++) + ".wav");
        const auto w = DecodeWav(bytes);
        ASSERT_TRUE(w.ok()) << c.args << ": " << WavErrorText(w.error);
        EXPECT_EQ(w.sourceRate, c.rate);
        EXPECT_EQ(w.sourceChannels, c.channels);
        EXPECT_EQ(w.sourceFloat, c.isFloat);
        // Half a second at 48 kHz is 24000 samples whatever the source rate; one either way allows
        // for rounding of the length.
        EXPECT_NEAR(double(w.samples.size()), 24000.0, 1.0) << c.args;
        // sox's sine starts at phase 0 with amplitude 0.5.
        double worst = 0;
        for (size_t j = 200; j + 200 < w.samples.size(); ++j)
            worst = std::max(worst, std::fabs(w.samples[j] - 0.5 * std::sin(2 * kPi * 1000.0 *
                                                                            double(j) / 48000)));
        EXPECT_LT(worst, c.isFloat ? 2e-3 : 3e-3) << c.args;
    }
}

TEST_F(SoxFiles, TwentyFourBitAndThreeChannelsAreRefused) {
    // The rate is valid in all three files, so each is refused for a single reason: sample size in
    // the first and last, channel count in the middle one.
    EXPECT_EQ(DecodeWav(Make("-r 22050 -c 1 -b 24 -e signed-integer", "a.wav")).error,
              WavError::UnknownFormat);
    EXPECT_EQ(DecodeWav(Make("-r 22050 -c 3 -b 16 -e signed-integer", "b.wav")).error,
              WavError::BadChannels);
    EXPECT_EQ(DecodeWav(Make("-r 22050 -c 1 -b 8 -e unsigned-integer", "c.wav")).error,
              WavError::UnknownFormat);
}
#endif  // !_WIN32

}  // namespace
}  // namespace bw
