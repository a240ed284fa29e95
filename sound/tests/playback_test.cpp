/*
 * Follows sound requests through SoundPlayer to a recording backend. A request with bad arguments
 * is dropped first; a capture hook then takes it even when the gate is shut; otherwise the gate
 * and the master volume decide whether the engine is started, a voice picked and the shared buffer
 * submitted. The fixture opens the gate, sets full volume and attaches the fake, so each test
 * changes only the condition it is about. The pan, voice choice and output matrix are also tested
 * as plain functions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/rng.h"
#include "sound/sound.h"
#include "sound/tests/fake_backend.h"

namespace bw::sound {
namespace {

using testing::FakeBackend;

// Left, top, right, bottom. The middle is x = 320 and the half width 1600, and the pans expected
// below follow from these two numbers.
constexpr RectI kBounds{-1280, 0, 1920, 1080};  // two monitors, 3200 px wide

// Tests shut the gate by changing one field of this result, so a dropped request can be put down
// to that field alone.
SoundGate OpenGate() {
    SoundGate g;
    g.normalRun = true;
    g.progressRecorded = true;
    g.soundOn = true;
    g.allViewsHidden = false;
    g.overlayBounds = kBounds;
    return g;
}

class Player : public ::testing::Test {
protected:
    void SetUp() override {
        player.SetGate(OpenGate());
        // The master volume is squared on its way to the matrix, so 1 leaves the requested level
        // as it is.
        player.SetMasterVolume(1.0f);
        player.SetBackend(&fake);
    }
    // The player uses both fake and rng. Declared before it, they are built earlier and destroyed
    // later, so it never outlives them.
    FakeBackend fake;
    Rng rng;
    SoundPlayer player{rng};
};

TEST_F(Player, GateDecidesWhetherARequestIsHeard) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*change)(SoundGate&);
    };
    const Case cases[] = {
        {"developer mode", [](SoundGate& g) { g.normalRun = false; }},
        {"no save loaded", [](SoundGate& g) { g.progressRecorded = false; }},
        {"sound off", [](SoundGate& g) { g.soundOn = false; }},
        {"all views hidden", [](SoundGate& g) { g.allViewsHidden = true; }},
    };
    for (const Case& c : cases) {
        SoundGate g = OpenGate();
        c.change(g);
        player.SetGate(g);
        player.PlayEffect(Sfx::Fall, 0.0f, 1.0f, 1.0f);
        EXPECT_TRUE(fake.submitted.empty()) << c.what;
        // A shut gate must stop the request before the device is opened, not just before the
        // submission.
        EXPECT_EQ(0, fake.starts) << c.what;
    }
    player.SetGate(OpenGate());
    // The same request now goes through, which shows that the silence above came from the gate and
    // not from the arguments.
    player.PlayEffect(Sfx::Fall, 0.0f, 1.0f, 1.0f);
    EXPECT_EQ(1u, fake.submitted.size());
    EXPECT_FALSE(GateAllowsPlay(SoundGate{}));  // a gate never filled in stays shut
}

struct Captured {
    int calls = 0;
    Sfx sfx = Sfx::Bloop;
    float x = 0, volume = 0;
};

struct Capturing final : SoundCapture {
    explicit Capturing(Captured& into) : c(into) {}
    // The hook gets no pitch, so a capture cannot tell how fast the effect was meant to play.
    void Capture(Sfx sfx, float x, float volume) override {
        ++c.calls;
        c.sfx = sfx;
        c.x = x;
        c.volume = volume;
    }
    Captured& c;
};

TEST_F(Player, CaptureHookTakesRequestsInsteadOfTheSpeakers) {
    Captured got;
    SoundGate shut = OpenGate();
    shut.normalRun = false;  // the video generators run as a tool mode
    player.SetGate(shut);
    Capturing capture(got);
    player.SetCapture(&capture);
    player.PlayEffect(Sfx::Coin, 123.5f, 0.72f, 1.3f);
    EXPECT_EQ(1, got.calls);
    EXPECT_EQ(Sfx::Coin, got.sfx);
    // The position arrives as given, not turned into a pan.
    EXPECT_EQ(123.5f, got.x);
    EXPECT_EQ(0.72f, got.volume);
    EXPECT_TRUE(fake.submitted.empty());
    EXPECT_EQ(0, fake.starts);

    player.SetGate(OpenGate());
    // Removing the hook sends requests back to the backend: the capture count stays at 1 while the
    // fake records its first submission.
    player.SetCapture(nullptr);
    player.PlayEffect(Sfx::Coin, 0.0f, 0.5f, 1.0f);
    EXPECT_EQ(1, got.calls);
    EXPECT_EQ(1u, fake.submitted.size());
}

TEST(PanForX, EdgesSitAtSixTenthsAndTheMiddleAtZero) {
    struct Case {
        float x;
        float pan;
    };
    // The pan is 0.6 * (x - 320) / 1600, held within 0.6 on either side. For x = -480 that is 0.6
    // * -800 / 1600 = -0.3, while -5000 lies beyond the left edge and stays at -0.6.
    const Case cases[] = {
        {-1280.0f, -0.6f}, {1920.0f, 0.6f},   {320.0f, 0.0f},
        {-480.0f, -0.3f},  {-5000.0f, -0.6f}, {9000.0f, 0.6f},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.pan, PanForX(c.x, kBounds), 1e-6f) << c.x;
    // A degenerate rectangle still gives a finite pan: the half width is at least one
    // pixel, measured from the left edge.
    const RectI none{100, 0, 100, 0};
    // With the half width raised to 1 the middle is 100 + 1 = 101, so 102 is already the right
    // edge and 101.5 lies halfway to it.
    EXPECT_NEAR(0.0f, PanForX(101.0f, none), 1e-6f);
    EXPECT_NEAR(0.6f, PanForX(102.0f, none), 1e-6f);
    EXPECT_NEAR(-0.6f, PanForX(-50.0f, none), 1e-6f);
    EXPECT_NEAR(0.3f, PanForX(101.5f, none), 1e-6f);
}

TEST_F(Player, PanReachesTheOutputMatrix) {
    player.PlayEffect(Sfx::Fall, -1280.0f, 1.0f, 1.0f);
    ASSERT_EQ(1u, fake.submitted.size());
    const std::vector<float>& m = fake.submitted[0].matrix;
    ASSERT_EQ(2u, m.size());
    // The left edge gives pan -0.6, so the power splits into (1 + 0.6) / 2 = 0.8 on the left and
    // 0.2 on the right.
    EXPECT_NEAR(std::sqrt(0.8f) * 1.41421f, m[0], 1e-5f);
    EXPECT_NEAR(std::sqrt(0.2f) * 1.41421f, m[1], 1e-5f);
}

TEST_F(Player, OnlyBloopPlopAndChirpGetARandomPitch) {
    for (u32 n = 0; n < kSfxCount; ++n) {
        const Sfx s = static_cast<Sfx>(n);
        rng.Seed(1000 + n);
        // Seeded like the player's own source, so it yields the same numbers as long as both have
        // made the same draws.
        Rng ref(1000 + n);
        fake.submitted.clear();
        // Frees the pool, since twelve effects in a row would otherwise outnumber the fake's
        // voices.
        fake.busy.fill(false);
        // Even the largest factor gives 1.25 * 1.06 = 1.325, well inside the clamp at 2, so the
        // ratio shows the random factor undisturbed.
        player.PlayEffect(s, 0.0f, 1.0f, 1.25f);
        ASSERT_EQ(1u, fake.submitted.size()) << SfxName(s);
        const bool jitter = s == Sfx::Bloop || s == Sfx::Plop || s == Sfx::Chirp;
        if (jitter) {
            const float factor = ref.Uniform(0.94f, 1.06f);
            EXPECT_GE(factor, 0.94f);
            EXPECT_LT(factor, 1.06f);
            EXPECT_FLOAT_EQ(1.25f * factor, fake.submitted[0].ratio) << SfxName(s);
        } else {
            EXPECT_EQ(1.25f, fake.submitted[0].ratio) << SfxName(s);
            // No draw was taken from the player's source.
            EXPECT_EQ(ref.Next(), rng.Next()) << SfxName(s);
        }
    }
}

TEST_F(Player, PitchIsClampedToHalfAndDouble) {
    struct Case {
        float pitch, ratio;
    };
    // Finite pitches out of range, even negative ones, are pulled to the nearest limit and still
    // play; NaN and infinite ones are dropped, as BadRequestsPlayNothing checks.
    for (Case c : {Case{3.0f, 2.0f}, Case{0.2f, 0.5f}, Case{1.5f, 1.5f}, Case{-4.0f, 0.5f}}) {
        fake.submitted.clear();
        player.PlayBuffer(Sfx::Thud, 1.0f, 0.0f, c.pitch);
        ASSERT_EQ(1u, fake.submitted.size());
        EXPECT_EQ(c.ratio, fake.submitted[0].ratio) << c.pitch;
    }
}

TEST_F(Player, SilentMasterSubmitsNothingAndStartsNoEngine) {
    // A negative or NaN master volume settles at 0, so NaN cannot reach the gains.
    for (float master : {0.0f, -0.5f, std::numeric_limits<float>::quiet_NaN()}) {
        player.SetMasterVolume(master);
        EXPECT_EQ(0.0f, player.MasterVolume());
        player.PlayEffect(Sfx::Bloop, 0.0f, 1.0f, 1.0f);
        player.PlayBuffer(Sfx::Coin, 1.0f, 0.0f, 1.0f);
    }
    EXPECT_EQ(0, fake.starts);
    EXPECT_TRUE(fake.submitted.empty());
    player.SetMasterVolume(7.0f);
    EXPECT_EQ(1.0f, player.MasterVolume());
}

TEST_F(Player, SubmitsTheSharedBufferWhole) {
    player.PlayBuffer(Sfx::FriendUp, 0.5f, 0.0f, 1.0f);
    ASSERT_EQ(1u, fake.submitted.size());
    const std::span<const float> shared = player.Effects().Samples(Sfx::FriendUp);
    // The backend is handed the cache's own memory, not a copy, so that buffer has to stay in
    // place for as long as a voice may be playing it.
    EXPECT_EQ(shared.data(), fake.submitted[0].samples);
    EXPECT_EQ(shared.size(), fake.submitted[0].count);
    EXPECT_EQ(1, fake.starts);  // started by the first play
}

TEST_F(Player, EleventhRequestCutsOffTheVoiceAtTheIndex) {
    // The fake's voices never finish by themselves, so one play per voice leaves the whole pool
    // busy and brings the index back to 0.
    for (u32 i = 0; i < kVoiceCount; ++i) player.PlayBuffer(Sfx::Fall, 1.0f, 0.0f, 1.0f);
    ASSERT_EQ(kVoiceCount, fake.submitted.size());
    for (u32 i = 0; i < kVoiceCount; ++i) EXPECT_EQ(i, fake.submitted[i].voice);
    EXPECT_TRUE(fake.cuts.empty());
    EXPECT_EQ(0u, player.NextVoiceIndex());

    player.PlayBuffer(Sfx::Coin, 1.0f, 0.0f, 1.0f);
    // With no voice free, the one at the index is cut and then reused, and the index moves on by
    // one. Submitting without the cut would leave the old sound on that voice.
    ASSERT_EQ(std::vector<u32>{0}, fake.cuts);
    EXPECT_EQ(0u, fake.submitted.back().voice);
    EXPECT_EQ(1u, player.NextVoiceIndex());
    player.PlayBuffer(Sfx::Coin, 1.0f, 0.0f, 1.0f);
    EXPECT_EQ((std::vector<u32>{0, 1}), fake.cuts);
    EXPECT_EQ(1u, fake.submitted.back().voice);

    // A voice that finished is preferred over cutting one off.
    fake.busy[6] = false;
    player.PlayBuffer(Sfx::Coin, 1.0f, 0.0f, 1.0f);
    // The search starts at index 2, finds 2 to 5 busy and takes 6. The next one starts after the
    // voice taken, at 7, and the cut count stays at 2.
    EXPECT_EQ(6u, fake.submitted.back().voice);
    EXPECT_EQ(7u, player.NextVoiceIndex());
    EXPECT_EQ(2u, fake.cuts.size());
}

TEST(PickVoice, RoundRobinSkipsMissingAndBusyVoices) {
    struct Case {
        // Needs one character per voice, since the loop below reads kVoiceCount of them.
        const char* slots;  // per voice: '.' free, 'b' busy, 'x' missing
        u32 next;
        int voice;
        bool steal;
        u32 after;
    };
    // The search runs once round the pool from next and takes the first free voice: from 3 in
    // "xx.bbbbbbb" it wraps, passes the two missing voices and takes 2. If none is free, only the
    // voice at next may be cut off; when that one is missing the pick is -1, although others are
    // busy, and the index still advances. A start past the pool wraps, so 23 becomes 3.
    const Case cases[] = {
        {"..........", 0, 0, false, 1},  {"..........", 9, 9, false, 0},
        {"bbb.......", 0, 3, false, 4},  {"xx.bbbbbbb", 3, 2, false, 3},
        {"bbbbbbbbbb", 4, 4, true, 5},   {"bbbbbbbbbb", 9, 9, true, 0},
        {"bbbbxbbbbb", 4, -1, false, 5}, {"xxxxxxxxxx", 2, -1, false, 3},
        {"..........", 23, 3, false, 4},
    };
    for (const Case& c : cases) {
        std::array<VoiceSlot, kVoiceCount> slots;
        for (u32 i = 0; i < kVoiceCount; ++i) {
            slots[i].exists = c.slots[i] != 'x';
            slots[i].busy = c.slots[i] == 'b';
        }
        const VoicePick p = PickVoice(c.next, slots);
        EXPECT_EQ(c.voice, p.voice) << c.slots << " from " << c.next;
        EXPECT_EQ(c.steal, p.steal) << c.slots << " from " << c.next;
        EXPECT_EQ(c.after, p.next) << c.slots << " from " << c.next;
    }
}

TEST_F(Player, NoVoicesMeansNothingPlays) {
    // Missing voices can be neither used nor cut, so the pick is -1 and the request ends there.
    fake.exists.fill(false);
    player.PlayBuffer(Sfx::Chirp, 1.0f, 0.0f, 1.0f);
    EXPECT_TRUE(fake.submitted.empty());
    EXPECT_TRUE(fake.cuts.empty());
}

TEST(OutputMatrix, SquaredMasterEqualPowerAndChannelLimits) {
    // Mono: the plain level, master squared.
    OutputMatrix mono = MakeOutputMatrix(0.5f, 0.8f, 0.7f, 1);
    EXPECT_EQ(1u, mono.channels);
    // The master is squared and the pan ignored: 0.5 * 0.5 * 0.8 = 0.2.
    EXPECT_FLOAT_EQ(0.2f, mono.gains[0]);
    // Stereo, centre: about the level on both sides.
    OutputMatrix centre = MakeOutputMatrix(1.0f, 0.6f, 0.0f, 2);
    EXPECT_EQ(2u, centre.channels);
    EXPECT_NEAR(0.6f, centre.gains[0], 1e-5f);
    EXPECT_NEAR(0.6f, centre.gains[1], 1e-5f);
    // Hard right; an out-of-range pan is held at the side.
    OutputMatrix right = MakeOutputMatrix(1.0f, 1.0f, 4.0f, 2);
    // Pan 4 is held at 1, which leaves the left side sqrt(0) = 0 exactly; without the limit the
    // root would be taken of a negative number.
    EXPECT_EQ(0.0f, right.gains[0]);
    EXPECT_NEAR(1.41421f, right.gains[1], 1e-6f);
    OutputMatrix left = MakeOutputMatrix(1.0f, 1.0f, -4.0f, 2);
    EXPECT_NEAR(1.41421f, left.gains[0], 1e-6f);
    EXPECT_EQ(0.0f, left.gains[1]);
    // Surround: only the front pair sounds, and every channel of the device is named.
    OutputMatrix six = MakeOutputMatrix(1.0f, 1.0f, -0.6f, 6);
    EXPECT_EQ(6u, six.channels);
    for (u32 i = 2; i < 6; ++i) EXPECT_EQ(0.0f, six.gains[i]);
    EXPECT_GT(six.gains[0], six.gains[1]);
    const OutputMatrix twelve = MakeOutputMatrix(1.0f, 1.0f, 0.0f, 12);
    EXPECT_EQ(12u, twelve.channels);
    for (u32 i = 2; i < 12; ++i) EXPECT_EQ(0.0f, twelve.gains[i]);
    // A device with more channels than the matrix can hold gets the maximum, which keeps writes
    // inside gains.
    EXPECT_EQ(kMaxOutputChannels, MakeOutputMatrix(1.0f, 1.0f, 0.0f, 1000).channels);
}

TEST_F(Player, MonoDeviceGetsOneCoefficient) {
    fake.channels = 1;
    player.SetMasterVolume(0.5f);
    player.PlayBuffer(Sfx::Eat, 0.5f, -0.6f, 1.0f);
    ASSERT_EQ(1u, fake.submitted.size());
    // 0.5 * 0.5 * 0.5 = 0.125, exact in binary, so the vectors can be compared for equality.
    EXPECT_EQ(std::vector<float>{0.125f}, fake.submitted[0].matrix);
}

TEST_F(Player, FailedEngineIsRebuiltAtTheNextRequest) {
    player.PlayBuffer(Sfx::Eat, 1.0f, 0.0f, 1.0f);
    EXPECT_EQ(1, fake.starts);
    // The fake still reports itself as running, so the player has to ask about failure as well. It
    // stops the engine, starts it again and then plays the request that found the failure.
    fake.failed = true;  // as the engine's thread reports a lost device
    player.PlayBuffer(Sfx::Eat, 1.0f, 0.0f, 1.0f);
    EXPECT_EQ(1, fake.stops);
    EXPECT_EQ(2, fake.starts);
    EXPECT_EQ(2u, fake.submitted.size());
    EXPECT_FALSE(fake.failed);
}

TEST_F(Player, FailedStartDropsTheRequestAndIsRetried) {
    fake.startSucceeds = false;
    player.PlayBuffer(Sfx::Eat, 1.0f, 0.0f, 1.0f);
    player.PlayEffect(Sfx::Eat, 0.0f, 1.0f, 1.0f);
    // Both requests tried to start the engine, so one failure does not stop later attempts.
    EXPECT_EQ(2, fake.starts);
    EXPECT_TRUE(fake.submitted.empty());
    EXPECT_FALSE(player.StartEngine());
    fake.startSucceeds = true;
    EXPECT_TRUE(player.StartEngine());
    EXPECT_TRUE(player.StartEngine());  // nothing more to do once running
    // Two failed requests, one failed StartEngine and one that succeeded; the call on a running
    // engine added none.
    EXPECT_EQ(4, fake.starts);
    player.StopEngine();
    EXPECT_FALSE(fake.running);
}

TEST_F(Player, BadRequestsPlayNothing) {
    Captured got;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    Capturing capture(got);
    // Runs with and without the hook, because the arguments must be checked before a request is
    // handed to either side.
    for (bool hooked : {false, true}) {
        player.SetCapture(hooked ? &capture : nullptr);
        // The effects are numbered 0 to 11, so 12 is the first invalid number.
        player.PlayEffect(static_cast<Sfx>(12), 0.0f, 1.0f, 1.0f);
        player.PlayEffect(static_cast<Sfx>(0xFFFFFFFFu), 0.0f, 1.0f, 1.0f);
        player.PlayEffect(Sfx::Bloop, nan, 1.0f, 1.0f);
        player.PlayEffect(Sfx::Bloop, inf, 1.0f, 1.0f);
        player.PlayEffect(Sfx::Bloop, -inf, 1.0f, 1.0f);
        player.PlayEffect(Sfx::Bloop, 0.0f, nan, 1.0f);
        player.PlayEffect(Sfx::Bloop, 0.0f, inf, 1.0f);
        player.PlayEffect(Sfx::Bloop, 0.0f, 1.0f, nan);
        player.PlayEffect(Sfx::Bloop, 0.0f, 1.0f, -inf);
        player.PlayBuffer(static_cast<Sfx>(40), 1.0f, 0.0f, 1.0f);
        player.PlayBuffer(Sfx::Bloop, 1.0f, nan, 1.0f);
        player.PlayBuffer(Sfx::Bloop, inf, 0.0f, 1.0f);
    }
    EXPECT_EQ(0, got.calls);
    EXPECT_TRUE(fake.submitted.empty());
    EXPECT_EQ(0, fake.starts);
}

TEST(PlayerWithoutBackend, RequestsAreDroppedQuietly) {
    Rng rng;
    SoundPlayer player(rng);
    player.SetBackend(nullptr);
    // Full volume and an open gate leave the null backend as the only reason for the requests to
    // be dropped.
    player.SetMasterVolume(1.0f);
    player.SetGate(OpenGate());
    EXPECT_FALSE(player.StartEngine());
    player.PlayEffect(Sfx::Bloop, 0.0f, 1.0f, 1.0f);
    player.PlayBuffer(Sfx::Bloop, 1.0f, 0.0f, 1.0f);
    player.StopEngine();
}

}  // namespace
}  // namespace bw::sound
