/*
 * Tests the plan of a video and the scenes played from it. A timeline holds segments counted in
 * frames, at 60 a second, and voices and sounds placed in seconds; StageClip turns one segment
 * into a ClipScene, and StepClip moves that scene on by a frame. The VideoScript tests read
 * timelines alone, while the VideoStage tests stage segments, step them and look at windows,
 * animals and sounds at chosen frames. Scenes staged with one player share its random source, and
 * the current language is global, so a test that changes the language puts it back.
 */
#include "tools/video_script.h"
#include "tools/video_stage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "base/lang.h"
#include "sound/sound.h"
#include "tools/video_frame.h"

namespace bw {
namespace {

using sound::Sfx;

// The order of this id list matters beyond this test: the staging tests below pick long-video
// segments by number, such as 3 for debug, 7 for feed and 9 for chaos. A clip inserted in the
// middle would shift them all.
TEST(VideoScript, TheTenClipsWithTheirStaging) {
    const char* ids[] = {"poke",   "hide", "night", "debug", "shiny",
                         "sakura", "snow", "feed",  "whale", "chaos"};
    // A set drops duplicates, so its size reaches kClipCount only when no two clips share a seed.
    std::set<uint32_t> seeds;
    for (int i = 0; i < kClipCount; ++i) {
        const ClipInfo& c = ClipAt(i);
        EXPECT_EQ(c.id, ids[i]);
        // Compares addresses, not contents: both lookups must lead to the same stored entry, so
        // neither may hand out a copy.
        EXPECT_EQ(FindClip(ids[i]), &c);
        EXPECT_GE(c.hour, 0.0f);
        EXPECT_LT(c.hour, 24.0f);
        seeds.insert(c.seed);
        for (const auto& line : c.ja) EXPECT_FALSE(line.empty()) << c.id;
        for (const auto& line : c.en) EXPECT_FALSE(line.empty()) << c.id;
        EXPECT_NE(c.ja[0], c.en[0]);
    }
    EXPECT_EQ(seeds.size(), size_t(kClipCount));  // every clip its own scene
    EXPECT_EQ(FindClip("sakura")->event, u"sakura");
    EXPECT_EQ(FindClip("snow")->event, u"snow");
    EXPECT_TRUE(FindClip("poke")->event.empty());
    EXPECT_GE(FindClip("night")->hour, 20.0f);
    EXPECT_EQ(FindClip("nope"), nullptr);
    // An index outside 0 to 9 falls back to the first clip on either side, whereas an unknown id
    // gives null. Callers of FindClip have to check; callers of ClipAt get a usable clip whatever
    // the index.
    EXPECT_EQ(&ClipAt(-1), &ClipAt(0));
    EXPECT_EQ(&ClipAt(10), &ClipAt(0));
}

TEST(VideoScript, LongVideoRunsEveryClipInOrder) {
    for (bool vertical : {false, true}) {
        // The arguments are vertical, Japanese and with voices, in that order; the checks after
        // the loop turn the last two on and off separately.
        const VideoTimeline t = LongVideoTimeline(vertical, false, true);
        EXPECT_EQ(t.width, vertical ? 1080u : 1920u);
        EXPECT_EQ(t.height, vertical ? 1920u : 1080u);
        EXPECT_EQ(t.frames, 3000);
        ASSERT_EQ(t.segments.size(), 10u);
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(t.segments[size_t(i)].clip, ClipAt(i).kind);
            EXPECT_EQ(t.segments[size_t(i)].firstFrame, 300 * i);
            // Frame 300 * i + 299 is the last one of clip i, and the line above pins its first.
            // For i = 3 that is 900 to 1199, so a segment that is one frame short or long shows up
            // here.
            EXPECT_EQ(SegmentAt(t, 300 * i + 299)->clip, ClipAt(i).kind);
        }
        // The end is exclusive: 3000 frames are numbered 0 to 2999, and a frame outside them has
        // no segment. The result is null there, so a caller must check it before use.
        EXPECT_EQ(SegmentAt(t, 3000), nullptr);
        EXPECT_EQ(SegmentAt(t, -1), nullptr);
        ASSERT_EQ(t.voices.size(), 10u);
        // Voice numbers count from 1 while the list counts from 0. The fourth voice starts 0.4 s
        // into its clip: 3 * 5 + 0.4 = 15.4.
        EXPECT_EQ(t.voices[3].number, 4);
        EXPECT_DOUBLE_EQ(t.voices[3].seconds, 15.4);
        EXPECT_DOUBLE_EQ(t.musicSeconds, 50.0);
        EXPECT_DOUBLE_EQ(t.textureChange, 25.0);
        int whooshes = 0;
        // The count goes up before it is used, so the first whoosh is expected at 5 - 0.35 = 4.65
        // s and the ninth at 44.65 s. This needs the whooshes listed in order of time. Ten clips
        // have nine cuts between them, hence nine and not ten.
        for (const ScriptedSound& s : t.sounds) {
            if (s.sfx == Sfx::Whoosh) {
                ++whooshes;
                EXPECT_DOUBLE_EQ(s.seconds, 5.0 * whooshes - 0.35);  // just before each cut
            }
        }
        EXPECT_EQ(whooshes, 9);
        ASSERT_EQ(t.sounds.back().sfx, Sfx::Fanfare);
        // The last clip starts at 45 s, so the fanfare sounds three seconds into it and two before
        // the end.
        EXPECT_DOUBLE_EQ(t.sounds.back().seconds, 48.0);
    }
    EXPECT_TRUE(LongVideoTimeline(false, false, false).voices.empty());
    const VideoTimeline ja = LongVideoTimeline(false, true, true);
    EXPECT_EQ(CaptionFor(ja, ja.segments[7])[0], u"Ctrl+Alt+F でエサやり");
    const VideoTimeline en = LongVideoTimeline(false, false, true);
    EXPECT_EQ(CaptionFor(en, en.segments[7])[0], u"Feed them with Ctrl+Alt+F");
}

TEST(VideoScript, ShortIsVerticalWithItsCutsSoundsAndCard) {
    const VideoTimeline t = ShortVideoTimeline(false, false, {});
    EXPECT_EQ(t.width, 1080u);
    EXPECT_EQ(t.height, 1920u);
    EXPECT_EQ(t.frames, 1440);
    EXPECT_DOUBLE_EQ(t.musicSeconds, 24.0);
    EXPECT_DOUBLE_EQ(t.textureChange, 16.0);
    // Cuts at 6.5, 9, 15 and 20 s.
    const int cuts[] = {0, 390, 540, 900, 1200};
    ASSERT_EQ(t.segments.size(), 5u);
    // Adding up the lengths catches gaps and overlaps that the start frames alone would not. The
    // starts imply 390, 150, 360, 300 and 240 frames, which add up to 1440.
    int covered = 0;
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(t.segments[i].firstFrame, cuts[i]);
        covered += t.segments[i].frames;
        EXPECT_EQ(t.segments[i].endCard, i == 4);
    }
    EXPECT_EQ(covered, 1440);
    EXPECT_EQ(SegmentAt(t, 1439)->endCard, true);
    EXPECT_EQ(SegmentAt(t, 1199)->clip, ClipKind::Whale);
    ASSERT_EQ(t.sounds.size(), 4u);
    // Here the sounds fall exactly on the cuts, unlike the long video, where each whoosh leads its
    // cut by 0.35 s. The last cut opens the end card and gets the fanfare in place of a whoosh.
    const double at[] = {6.5, 9.0, 15.0, 20.0};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(t.sounds[i].sfx, i < 3 ? Sfx::Whoosh : Sfx::Fanfare);
        EXPECT_DOUBLE_EQ(t.sounds[i].seconds, at[i]);
    }
    ASSERT_EQ(t.voices.size(), 5u);
    // The card's voice waits 0.3 s after the cut at 20 s, so it does not start together with the
    // fanfare.
    EXPECT_DOUBLE_EQ(t.voices[4].seconds, 20.3);
    const auto card = CaptionFor(t, t.segments[4]);
    EXPECT_EQ(card[1], u"Coming soon to Steam");
    const VideoTimeline ja = ShortVideoTimeline(true, false, {});
    // The card's second line stays in English in the Japanese video too; only the clip captions
    // change with the language.
    EXPECT_EQ(CaptionFor(ja, ja.segments[4])[1], u"Coming soon to Steam");
    EXPECT_EQ(CaptionFor(ja, ja.segments[0])[0], u"つついてみよう");

    SnapshotOptions o;
    o.whale = true;
    // The second argument asks for raw footage: no voices, captions or end card, but the same
    // number of sounds. The options passed in must reach the timeline's scene, which the whale
    // flag shows.
    const VideoTimeline raw = ShortVideoTimeline(false, true, o);
    EXPECT_TRUE(raw.voices.empty());
    EXPECT_TRUE(raw.scene.whale);
    for (const Segment& s : raw.segments) {
        EXPECT_FALSE(s.endCard);
        EXPECT_TRUE(CaptionFor(raw, s)[0].empty());
    }
    EXPECT_EQ(raw.sounds.size(), 4u);  // the footage keeps its sound
}

// One captured sound, with the frame that was being stepped when it was asked for.
struct Heard {
    Sfx sfx;
    float x, volume;
    int frame;
};
// Where Capture writes. It points at a local of RunClip and is valid only while that function
// runs, so a Hearing must not receive a sound outside it.
std::vector<Heard>* gHeard = nullptr;
// Doubles as the loop counter in RunClip, which lets Capture stamp a sound with its frame although
// the interface passes none.
int gFrame = 0;
struct Hearing final : sound::SoundCapture {
    void Capture(Sfx sfx, float x, float volume) override {
        gHeard->push_back({sfx, x, volume, gFrame});
    }
};

// Plays one segment from staging to its last frame and returns what it asked to hear, in the order
// asked. Each call has its own random source and player, so runs do not influence each other
// through them.
std::vector<Heard> RunClip(const VideoTimeline& t, const Segment& s) {
    std::vector<Heard> heard;
    gHeard = &heard;
    Rng rng;
    sound::SoundPlayer player(rng);
    Hearing hearing;
    // Set before StageClip on purpose: a sound made while the scene is being warmed up would then
    // land at the head of the list, where the tests can notice it.
    player.SetCapture(&hearing);
    ClipScene c = StageClip(t, s, player);
    for (gFrame = 0; gFrame < c.frames; ++gFrame) StepClip(c);
    // The vector is about to leave this function, so the global pointer to it is cleared first.
    gHeard = nullptr;
    return heard;
}

TEST(VideoStage, ClipsAreStagedAtTheVideoSize) {
    Rng rng;
    sound::SoundPlayer player(rng);  // the clips' sounds go nowhere
    const VideoTimeline t = LongVideoTimeline(false, false, true);
    ClipScene c = StageClip(t, t.segments[0], player);
    EXPECT_EQ(c.scene->view, (RectI{0, 0, 1920, 1080}));
    EXPECT_EQ(c.scene->stripTop, 1080 - 110);
    ASSERT_EQ(c.scene->windows.size(), 3u);
    // The mock applications by default: the snapshot's front chat window (415, 422)-(840,
    // 592) at 1.5 times, the layout moved down 81 px, below the caption panel (to 194).
    EXPECT_TRUE(t.scene.mockApps);
    EXPECT_TRUE(c.drawOptions.snapshot.mockApps);
    // Left is 415 * 1.5 = 622.5, rounded to 623, and top is 422 * 1.5 + 81 = 714. Bottom is 592 *
    // 1.5 + 81 = 969, one pixel above the strip, which starts at 1080 - 110 = 970.
    EXPECT_EQ(c.scene->windows[0].rect, (RectI{623, 714, 1260, 969}));
    EXPECT_EQ(c.scene->windows[0].appKind, 2);
    // The same bounds are checked in a wide long video, a tall long video and the short, because
    // the layout has to adapt to each shape. Three tenths of the width is 576 px at 1920 and 324
    // px at 1080.
    for (const VideoTimeline& v :
         {t, LongVideoTimeline(true, false, false), ShortVideoTimeline(false, false, {})}) {
        ClipScene k = StageClip(v, v.segments[0], player);
        const RectF panel = CaptionPanel(int(v.width), int(v.height));
        for (const SnapshotWindow& w : k.scene->windows) {
            EXPECT_GE(float(w.rect.top), panel.bottom) << v.width;
            EXPECT_LE(w.rect.bottom, k.scene->stripTop) << v.width;
            EXPECT_GE(w.rect.left, 0);
            EXPECT_LE(w.rect.right, i32(v.width));
            // Applications of a readable size, in a tall frame as in a wide one.
            EXPECT_GE(w.rect.Width(), i32(v.width) * 3 / 10) << v.width;
        }
    }
    EXPECT_EQ(c.scene->tank.fish.size(), 9u);
    EXPECT_FALSE(c.drawOptions.debug);

    const VideoTimeline v = LongVideoTimeline(true, false, true);
    ClipScene d = StageClip(v, v.segments[3], player);
    EXPECT_EQ(d.scene->view, (RectI{0, 0, 1080, 1920}));
    EXPECT_TRUE(d.drawOptions.debug);
    for (const SnapshotWindow& w : d.scene->windows) EXPECT_LE(w.rect.bottom, d.scene->stripTop);
    ClipScene chaos = StageClip(v, v.segments[9], player);
    EXPECT_EQ(chaos.scene->tank.fish.size(), 20u);
    EXPECT_TRUE(chaos.scene->tank.whale.active);

    // The same clip staged twice is the same scene (one after the other: they share the
    // random source, as the clips of a video do).
    const auto run = [&] {
        ClipScene a = StageClip(t, t.segments[7], player);
        for (int i = 0; i < 60; ++i) StepClip(a);
        std::vector<float> xs;
        for (const Fish& f : a.scene->tank.fish) xs.push_back(f.position.x);
        return xs;
    };
    // The second run starts with the random source wherever the first left it. Exactly equal
    // positions after 60 steps therefore require staging to make the scene independent of what was
    // played before. The comparison has no tolerance, so any change in the order of random draws
    // between runs fails it.
    const auto first = run();
    EXPECT_EQ(first.size(), 9u);
    EXPECT_EQ(run(), first);
}

int Shiny(const Tank& t) {
    int n = 0;
    for (const Fish& f : t.fish) n += f.shiny;
    return n;
}

TEST(VideoStage, TheSceneIsInTheVideosLanguage) {
    Rng rng;
    sound::SoundPlayer player(rng);  // the clips' sounds go nowhere
    const Lang saved = CurrentLang();
    for (bool ja : {true, false}) {
        // The language is set to the wrong one first, so the check after staging can pass only if
        // it was really switched.
        SetCurrentLang(ja ? Lang::English : Lang::Japanese);
        const VideoTimeline t = LongVideoTimeline(false, ja, false);
        ClipScene c = StageClip(t, t.segments[0], player);
        EXPECT_EQ(CurrentLang(), ja ? Lang::Japanese : Lang::English);
        const VideoTimeline s = ShortVideoTimeline(ja, false, {});
        // Set wrong again after the short timeline has been built, which leaves StageClip as the
        // only call that can put it right.
        SetCurrentLang(ja ? Lang::English : Lang::Japanese);
        ClipScene d = StageClip(s, s.segments[1], player);
        EXPECT_EQ(CurrentLang(), ja ? Lang::Japanese : Lang::English);
        EXPECT_TRUE(s.scene.mockApps);
    }
    // The language outlives this test, so the value found at the start is restored for whatever
    // runs next. The checks above do not stop the test on failure, so this line is still reached.
    SetCurrentLang(saved);
}

TEST(VideoStage, TheWhaleIsInSightForTheWholeClip) {
    Rng rng;
    sound::SoundPlayer player(rng);  // the clips' sounds go nowhere
    const VideoTimeline timelines[] = {LongVideoTimeline(false, false, false),
                                       LongVideoTimeline(true, true, false),
                                       ShortVideoTimeline(false, false, {})};
    for (const VideoTimeline& t : timelines) {
        for (const Segment& s : t.segments) {
            if (s.clip != ClipKind::Whale) continue;
            ClipScene c = StageClip(t, s, player);
            const RectF panel = CaptionPanel(int(t.width), int(t.height));
            for (int f = 0; f < c.frames; ++f) {
                const Whale& w = c.scene->tank.whale;
                // Looks before stepping, so frame 0 is the scene as staged, then samples every
                // tenth frame. The box is checked as the centre plus fixed offsets, with a slack
                // of 1 px sideways and 12 px up and down.
                if (f % 10 == 0) {
                    ASSERT_TRUE(w.active);
                    // At most a fifth of its box behind a window (a landscape frame has no band
                    // wide enough for its whole swim, so the flukes pass behind one), below
                    // the caption, inside the frame above the strip.
                    EXPECT_LE(WhaleCovered(c.scene->windows, w.centre), 0.2f)
                        << t.width << " " << f;
                    EXPECT_GE(w.centre.x + kWhaleBox.left, -1.0f) << t.width << " " << f;
                    EXPECT_LE(w.centre.x + kWhaleBox.right, float(t.width) + 1) << f;
                    EXPECT_GE(w.centre.y + kWhaleBox.top, panel.bottom - 12) << t.width << " " << f;
                    EXPECT_LE(w.centre.y + kWhaleBox.bottom, float(c.scene->stripTop) + 12) << f;
                }
                StepClip(c);
            }
        }
    }
}

TEST(VideoStage, JellyfishAreInTheNightClipFromItsFirstFrame) {
    Rng rng;
    sound::SoundPlayer player(rng);  // the clips' sounds go nowhere
    const VideoTimeline timelines[] = {LongVideoTimeline(false, false, false),
                                       ShortVideoTimeline(true, false, {})};
    for (const VideoTimeline& t : timelines) {
        const Segment* night = nullptr;
        for (const Segment& s : t.segments)
            if (s.clip == ClipKind::Night) night = &s;
        ASSERT_NE(night, nullptr);
        ClipScene c = StageClip(t, *night, player);
        // Runs one past the last frame number, so the state after the final step is looked at too;
        // that is why the step at the bottom is guarded.
        for (int f = 0; f <= c.frames; ++f) {
            if (f % 30 == 0 || f == c.frames) {
                int shown = 0;
                // Starting with left at the full width and right at 0 makes the spread negative
                // when no jellyfish is visible, so an empty strip fails the spread check as well
                // as the count.
                float left = float(t.width), right = 0;
                for (const Jellyfish& j : c.scene->tank.jellyfish) {
                    if (j.opacity < 0.9f) continue;
                    ++shown;
                    left = std::min(left, j.position.x);
                    right = std::max(right, j.position.x);
                    EXPECT_GE(j.position.y, float(c.scene->stripTop));
                    EXPECT_LE(j.position.y, float(t.height));
                    // The sizes the tank gives its own jellyfish.
                    EXPECT_GE(j.size, 10.0f);
                    EXPECT_LE(j.size, 16.0f);
                }
                // No more than the tank lets in at a time.
                if (f == 0) {
                    // Together with the count below this means all three are already at least 0.9
                    // opaque on the first frame, not still fading in.
                    EXPECT_EQ(c.scene->tank.jellyfish.size(), 3u);
                }
                EXPECT_GE(shown, 3) << t.width << " " << f;
                // Spread along the strip, not bunched.
                EXPECT_GT(right - left, float(t.width) * 0.4f) << f;
            }
            if (f < c.frames) StepClip(c);
        }
    }
    // The day clips bring none.
    const VideoTimeline t = LongVideoTimeline(false, false, false);
    EXPECT_TRUE(StageClip(t, t.segments[0], player).scene->tank.jellyfish.empty());
}

TEST(VideoStage, EachClipRunsItsScript) {
    Rng rng;
    sound::SoundPlayer player(rng);  // the clips' sounds go nowhere
    const VideoTimeline t = LongVideoTimeline(false, false, true);
    // Uses the kind's numeric value as the segment number, so it works only while the enum is in
    // the order in which the long video plays its clips.
    const auto stage = [&](ClipKind k) { return StageClip(t, t.segments[size_t(k)], player); };
    // Moves forward only: a target at or behind the scene's current frame does nothing. The checks
    // on each scene must therefore come in rising frame order.
    const auto stepTo = [](ClipScene& c, int frame) {
        while (c.frame < frame) StepClip(c);
    };

    ClipScene hide = stage(ClipKind::Hide);
    // A copy, not a reference, because the window itself moves while the clip is stepped.
    const RectI h0 = hide.scene->windows[0].rect;
    stepTo(hide, 30);
    EXPECT_EQ(hide.scene->windows[0].rect, h0);
    stepTo(hide, 300);
    // The window moves in 150 of the 300 steps, 450 px in all; the check at frame 30 shows that
    // the move does not begin at once.
    EXPECT_EQ(hide.scene->windows[0].rect.left, h0.left + 150 * 3);  // 3 px a frame at 1920
    EXPECT_EQ(hide.scene->windows[0].rect.top, h0.top);

    ClipScene debug = stage(ClipKind::Debug);
    const RectI d0 = debug.scene->windows[0].rect;
    stepTo(debug, 300);
    // One pixel a frame over 49 frames; y grows downwards, so rising lowers the top.
    EXPECT_EQ(debug.scene->windows[0].rect.top, d0.top - 49);  // frames 101 to 149 rise

    ClipScene feed = stage(ClipKind::Feed);
    // Twenty steps leave the water empty and the twenty-first drops the food. Checking both sides
    // of that step pins the moment to a single frame.
    stepTo(feed, 20);
    EXPECT_TRUE(feed.scene->tank.pellets.empty());
    stepTo(feed, 21);
    EXPECT_FALSE(feed.scene->tank.pellets.empty());

    ClipScene shiny = stage(ClipKind::Shiny);
    EXPECT_EQ(Shiny(shiny.scene->tank), 3);
    EXPECT_EQ(Shiny(stage(ClipKind::Poke).scene->tank), 0);

    ClipScene chaos = stage(ClipKind::Chaos);
    EXPECT_EQ(chaos.scene->tank.fish.size(), 20u);
    EXPECT_EQ(chaos.scene->tank.crabs.size(), 8u);
    EXPECT_EQ(Shiny(chaos.scene->tank), 3);
    const RectI c0 = chaos.scene->windows[0].rect;
    stepTo(chaos, 11);
    // Put on the third window's top at a third of its width, as in the snapshot.
    const RectI& third = chaos.scene->windows[2].rect;
    const Crab& first = chaos.scene->tank.crabs[0];
    EXPECT_NEAR(first.position.x, third.left + 0.34f * third.Width(), 3.0f);
    EXPECT_NEAR(first.position.y, float(third.top), 3.0f);
    stepTo(chaos, 300 - 34);
    // At frame 266 the window is 228 px left of its start, and six steps later, at 272, it is
    // back. It ends exactly where it began, with no drift.
    EXPECT_EQ(chaos.scene->windows[0].rect.left, c0.left - 6 * 38);  // shaken left
    stepTo(chaos, 300 - 28);
    EXPECT_EQ(chaos.scene->windows[0].rect, c0);  // and back
    stepTo(chaos, 300);
    EXPECT_EQ(chaos.scene->windows[0].rect, c0);
    for (int d = 0; d < kDecorCount; ++d)
        EXPECT_EQ(chaos.scene->records.decor.Get(DecorAt(d).id), 1) << d;
    // The counterpart of the loop above: the full set of decor belongs to the chaos scene and must
    // not leak into an ordinary one.
    EXPECT_EQ(stage(ClipKind::Poke).scene->records.decor.Get(DecorAt(0).id), 0);
}

TEST(VideoStage, ScenesAskForTheirSoundsWhileTheWarmUpIsSilent) {
    const VideoTimeline t = LongVideoTimeline(false, false, true);
    // Feeding: the pellets splash in after frame 20 and are eaten.
    const auto feed = RunClip(t, t.segments[7]);
    bool plop = false, eat = false;
    for (const Heard& h : feed) {
        EXPECT_GE(h.frame, 0);
        plop = plop || h.sfx == Sfx::Plop;
        eat = eat || h.sfx == Sfx::Eat;
        EXPECT_GE(h.x, 0.0f);
        EXPECT_LE(h.x, 1920.0f);
        EXPECT_GT(h.volume, 0.0f);
    }
    EXPECT_TRUE(plop);
    EXPECT_TRUE(eat);
    // Poking: the first click is at frame 40, nothing before it.
    const auto poke = RunClip(t, t.segments[0]);
    // Stops the test when nothing was heard, since front() on an empty vector is undefined. A
    // sound from the warm-up would come before the first click and make the next check fail.
    ASSERT_FALSE(poke.empty());
    EXPECT_EQ(poke.front().frame, 40);
    // Snow with nothing poked until the middle: silent before it.
    const auto snow = RunClip(t, t.segments[6]);
    for (const Heard& h : snow) EXPECT_GE(h.frame, 150);
}

}  // namespace
}  // namespace bw
