/*
 * Turns a fixed table of clips into timelines that say which clip, sound and narration line falls
 * where. Both planners count segments in frames at 60 a second and place sounds and voices in
 * seconds from the start. SegmentAt then maps a frame to its segment, and CaptionFor maps the
 * segment to text through the table. The timelines are plain values built afresh on each call.
 */
#include "tools/video_script.h"

namespace bw {

namespace {

using sound::Sfx;

// Rows must stay in ClipKind order, because CaptionFor uses the enum value as the index here. The
// long video also plays them in this order and numbers its narration by it, so moving a row
// changes which voice file goes with it.
constexpr ClipInfo kClips[kClipCount] = {
    {ClipKind::Poke,
     "poke",
     10.0f,
     u"",
     101,
     {u"つついてみよう", u"クリックはそのまま下のアプリへ"},
     {u"Poke a fish", u"and the click still reaches your app"}},
    {ClipKind::Hide,
     "hide",
     14.0f,
     u"",
     102,
     {u"ウィンドウの後ろへ", u"魚はデスクトップの見える所を泳ぐ"},
     {u"They swim behind your windows", u"wherever the desktop shows"}},
    {ClipKind::Night,
     "night",
     22.0f,
     u"",
     103,
     {u"夜にはクラゲが", u"水槽は時計と一緒に暮れていく"},
     {u"Jellyfish come out at night", u"the tank follows your clock"}},
    {ClipKind::Debug,
     "debug",
     12.0f,
     u"",
     104,
     {u"ウィンドウが岩になる", u"カニはその上を歩く"},
     {u"Your windows are the rocks", u"crabs walk along their tops"}},
    {ClipKind::Shiny,
     "shiny",
     11.0f,
     u"",
     105,
     {u"まれに色違いの魚", u"見つけたらラッキー"},
     {u"Rare shiny fish", u"lucky if you spot one"}},
    {ClipKind::Sakura,
     "sakura",
     15.0f,
     u"sakura",
     106,
     {u"春には桜が舞う", u"季節のイベント"},
     {u"Cherry blossom in spring", u"seasonal events"}},
    {ClipKind::Snow,
     "snow",
     9.0f,
     u"snow",
     107,
     {u"冬には雪が降る", u"静かな水槽に白いひとひら"},
     {u"Snow in winter", u"flakes drifting through the tank"}},
    {ClipKind::Feed,
     "feed",
     13.0f,
     u"",
     108,
     {u"Ctrl+Alt+F でエサやり", u"食べるとコインがたまる"},
     {u"Feed them with Ctrl+Alt+F", u"every meal earns coins"}},
    {ClipKind::Whale,
     "whale",
     16.0f,
     u"",
     109,
     {u"ときどきクジラも", u"ウィンドウの後ろをゆったりと"},
     {u"Now and then, a whale", u"gliding behind your windows"}},
    {ClipKind::Chaos,
     "chaos",
     12.0f,
     u"",
     110,
     {u"にぎやかな水槽に育てよう", u"魚もカニも飾りも集めて"},
     {u"Grow a lively tank", u"collect fish, crabs and decorations"}},
};

}  // namespace

const ClipInfo& ClipAt(int index) {
    // An index outside 0 to 9 falls back to the first clip instead of reading past the table.
    return kClips[index < 0 || index >= kClipCount ? 0 : index];
}

const ClipInfo* FindClip(std::string_view id) {
    for (const ClipInfo& c : kClips)
        if (c.id == id) return &c;
    return nullptr;
}

VideoTimeline LongVideoTimeline(bool vertical, bool japanese, bool voice) {
    VideoTimeline t;
    t.width = vertical ? 1080 : 1920;
    t.height = vertical ? 1920 : 1080;
    t.japanese = japanese;
    // The made-up applications, not bare boxes, stand on the desktop.
    t.scene.mockApps = true;
    for (int i = 0; i < kClipCount; ++i) {
        Segment s;
        s.clip = kClips[i].kind;
        s.firstFrame = i * kClipFrames;
        s.frames = kClipFrames;
        t.segments.push_back(s);
        // For i = 1 the cut is at 5.0 s, the whoosh starts at 4.65 and the voice at 5.4.
        const double start = double(i) * kClipFrames / 60.0;
        // A soft whoosh carries each cut; the first clip starts quietly.
        if (i > 0) t.sounds.push_back({Sfx::Whoosh, start - 0.35, 0.5f, 0.0f});
        if (voice) t.voices.push_back({i + 1, start + 0.4});
    }
    t.frames = kClipCount * kClipFrames;
    t.musicSeconds = t.frames / 60.0;
    t.textureChange = t.musicSeconds / 2;
    // 3000 frames are 50 s, so this starts at 48, two seconds before the end.
    t.sounds.push_back({Sfx::Fanfare, (t.frames - 120) / 60.0, 0.6f, 0.0f});
    return t;
}

VideoTimeline ShortVideoTimeline(bool japanese, bool raw, const SnapshotOptions& scene) {
    VideoTimeline t;
    t.width = 1080;
    t.height = 1920;
    t.japanese = japanese;
    t.scene = scene;
    t.scene.mockApps = true;
    t.frames = kShortFrames;
    // Cuts at 6.5, 9, 15 and 20 s, each carried by a whoosh; the card arrives with a fanfare.
    struct Part {
        ClipKind clip;
        int first;
    };
    const Part parts[] = {{ClipKind::Poke, 0},
                          {ClipKind::Night, 390},
                          {ClipKind::Feed, 540},
                          {ClipKind::Whale, 900},
                          {ClipKind::Chaos, 1200}};
    constexpr int kCount = int(std::size(parts));
    for (int i = 0; i < kCount; ++i) {
        Segment s;
        s.clip = parts[i].clip;
        s.firstFrame = parts[i].first;
        // Each part lasts until the next begins, so there are no gaps: Night gets 540 - 390 = 150
        // frames, and the last runs to 1440, 240 frames.
        s.frames = (i + 1 < kCount ? parts[i + 1].first : t.frames) - parts[i].first;
        s.captions = !raw;
        s.endCard = !raw && i + 1 == kCount;
        t.segments.push_back(s);
        // Numbers follow the short's own parts: Night is cue 2 here but 3 in the long video.
        if (!raw) t.voices.push_back({i + 1, parts[i].first / 60.0 + 0.3});
    }
    // These repeat the starts in parts as seconds (390 / 60 = 6.5), so a moved cut needs its sound
    // moved too.
    for (double at : {6.5, 9.0, 15.0}) t.sounds.push_back({Sfx::Whoosh, at, 0.55f, 0.0f});
    t.sounds.push_back({Sfx::Fanfare, 20.0, 0.6f, 0.0f});
    t.musicSeconds = 24.0;
    t.textureChange = 16.0;
    return t;
}

const Segment* SegmentAt(const VideoTimeline& t, int frame) {
    // The end is exclusive: in the long video frame 299 is Poke and 300 is Hide.
    for (const Segment& s : t.segments)
        if (frame >= s.firstFrame && frame < s.firstFrame + s.frames) return &s;
    return nullptr;
}

std::array<std::u16string_view, 2> CaptionFor(const VideoTimeline& t, const Segment& s) {
    if (s.endCard) return {u"Brinewick", kEndCardText};
    if (!s.captions) return {};
    const ClipInfo& c = ClipAt(int(s.clip));
    return t.japanese ? c.ja : c.en;
}

}  // namespace bw
