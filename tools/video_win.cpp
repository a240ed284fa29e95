// The video generators: the long promotional video (--make-video) and the vertical short
// (--make-short). Each clip is staged and stepped frame by frame, drawn on the offscreen
// surface and handed to the sink writer at once, so only one frame is ever held; the
// sounds the scene asks for arrive through the sound capture hook and are mixed into the
// soundtrack at their video time, with the music, the scripted effects and the narration.
// The file is written under a temporary name and renamed only when it is complete.
//
// For checking where no encoder exists (Wine), BW_VIDEO_DUMP=<folder> also writes every
// BW_VIDEO_DUMP_EVERY-th frame (default 60) as PNG, the soundtrack as a WAV file and a line
// of timings, and BW_VIDEO_FRAMES=<n> stops after n frames; without an encoder the frames
// are still drawn into the dump before the mode fails.
#include <windows.h>
#include <objbase.h>
#include <psapi.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/report.h"
#include "base/text.h"
#include "base/win_util.h"
#include "diag/diagnostics_win.h"
#include "render/canvas_cpu.h"
#include "render/scene_win.h"
#include "render/text_raster_win.h"
#include "render/title_fonts_win.h"
#include "save/data_folder_win.h"
#include "sound/sound.h"
#include "tools/mf_writer_win.h"
#include "tools/music.h"
#include "tools/offscreen_win.h"
#include "tools/png_win.h"
#include "tools/soundtrack.h"
#include "tools/tool_modes.h"
#include "tools/video_frame.h"
#include "tools/video_output.h"
#include "tools/video_script.h"
#include "tools/video_stage.h"
#include "tools/wav_reader.h"

namespace bw {

namespace {

// Console (when started from one) and log.
void Say(const std::u16string& message, ResultCode code) {
    // The process has one console, attached at most once.
    static bool attached = false;
    if (!attached && AttachConsole(ATTACH_PARENT_PROCESS)) {
        FILE* f = nullptr;
        (void)freopen_s(&f, "CONOUT$", "w", stderr);
        attached = true;
    }
    std::string text = "Brinewick: " + Utf16ToUtf8(message);
    if (code != kNoResultCode) {
        char hr[32];
        std::snprintf(hr, sizeof hr, " (hr=0x%08X)", static_cast<unsigned>(code));
        text += hr;
    }
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
}

int Fail(VideoExit exit, const std::u16string& message, ResultCode code = kNoResultCode) {
    Say(message, code);
    Report(ReportLevel::Error, ReportArea::App, message, code);
    return static_cast<int>(exit);
}

// An unset variable, an empty one and one of 1024 or more characters all come back as the empty
// string. The call returns the length without the terminator when the value fits, and the needed
// size, at least 1025, when it does not, hence the test n < 1024.
std::u16string Env(const wchar_t* name) {
    wchar_t buf[1024];
    const DWORD n = GetEnvironmentVariableW(name, buf, 1024);
    return n > 0 && n < 1024 ? FromW(buf, n) : std::u16string();
}

// What a captured sound needs to find its place in the soundtrack. The frame loop in RunVideo sets
// `seconds` before each step, so the sounds one step asks for share one start time. The track is
// borrowed, not owned.
struct TrackMix {
    Soundtrack* track = nullptr;
    RectI bounds;
    double seconds = 0;
    int requests = 0;
};

void CaptureSound(TrackMix& c, sound::EffectCache& effects, sound::Sfx sfx, float x, float volume) {
    MixEffect(*c.track, effects, sfx, c.seconds, x, volume, c.bounds);
    ++c.requests;
}

// The tool's player hands every request of the scene to the soundtrack.
struct TrackCapture final : sound::SoundCapture {
    TrackCapture(TrackMix& into, sound::EffectCache& cache) : capture(into), effects(cache) {}
    void Capture(sound::Sfx sfx, float x, float volume) override {
        CaptureSound(capture, effects, sfx, x, volume);
    }
    TrackMix& capture;
    sound::EffectCache& effects;
};

// Reads a whole file of at most `limit` bytes; nullopt when it does not exist.
enum class ReadResult { Ok, Missing, TooLarge, Failed };
// `error` is set for Missing and Failed only. The file is read in one call with a 32-bit count, so
// `limit` has to fit a DWORD.
ReadResult ReadWholeFile(const std::u16string& path, size_t limit, std::vector<uint8_t>& out,
                         DWORD& error) {
    UniqueHandle h(CreateFileW(WStr(path), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h.Valid()) {
        error = GetLastError();
        // A missing folder counts as a missing file, so an absent narration folder just means no
        // narration.
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? ReadResult::Missing
                                                                              : ReadResult::Failed;
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(h.Get(), &size)) {
        error = GetLastError();
        return ReadResult::Failed;
    }
    if (static_cast<u64>(size.QuadPart) > limit) return ReadResult::TooLarge;
    out.resize(static_cast<size_t>(size.QuadPart));
    DWORD got = 0;
    // An empty file skips the read and counts as Ok; DecodeWav then turns it down as not a RIFF
    // WAVE file.
    if (!out.empty() &&
        (!ReadFile(h.Get(), out.data(), static_cast<DWORD>(out.size()), &got, nullptr) ||
         got != out.size())) {
        error = GetLastError();
        return ReadResult::Failed;
    }
    return ReadResult::Ok;
}

// Adds each narration line that is present; a present file that is not usable fails.
int MixNarration(const VideoTimeline& t, const std::u16string& root, Soundtrack& track) {
    for (const VoiceCue& cue : t.voices) {
        const std::u16string path = NarrationPath(root, t.japanese, cue.number);
        std::vector<uint8_t> bytes;
        DWORD error = 0;
        switch (ReadWholeFile(path, kMaxNarrationBytes, bytes, error)) {
            case ReadResult::Missing:
                // Goes on with the next cue: `continue` acts on the for loop, while the `break` of
                // the Ok case leaves only the switch.
                continue;
            case ReadResult::TooLarge:
                return Fail(VideoExit::Narration,
                            u"narration " + path + u": the file is too large");
            case ReadResult::Failed:
                return Fail(VideoExit::Narration, u"narration " + path + u" cannot be read",
                            ResultFromWin32(error));
            case ReadResult::Ok:
                break;
        }
        const WavAudio wav = DecodeWav(bytes);
        if (!wav.ok())
            return Fail(VideoExit::Narration,
                        u"narration " + path + u": " + Utf8ToUtf16(WavErrorText(wav.error)));
        MixSamples(track, wav.samples, cue.seconds, kVoiceGain, 0.0f);
        Report(ReportLevel::Info, ReportArea::App, u"narration " + path, kNoResultCode);
    }
    return 0;
}

// The dump's soundtrack: a plain 16-bit stereo WAV file.
bool WriteWav(const std::u16string& path, const Soundtrack& s) {
    const size_t frames = s.Frames();
    std::vector<u8> bytes(44 + frames * 4);
    // Writes the low byte first, as WAV wants, whatever the machine's own byte order: put32(16,
    // 16) stores the hex bytes 10 00 00 00.
    const auto put32 = [&](size_t at, u32 v) {
        for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = u8(v >> (8 * i));
    };
    const auto put16 = [&](size_t at, u32 v) {
        bytes[at] = u8(v);
        bytes[at + 1] = u8(v >> 8);
    };
    std::memcpy(&bytes[0], "RIFF", 4);
    // The RIFF size leaves out the 8 bytes of the tag and of the size field itself: 60 frames make
    // a file of 44 + 240 = 284 bytes and a size of 276.
    put32(4, u32(36 + frames * 4));
    std::memcpy(&bytes[8], "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1);
    put16(22, 2);
    put32(24, kSoundtrackRate);
    put32(28, kSoundtrackRate * 4);
    put16(32, 4);
    put16(34, 16);
    std::memcpy(&bytes[36], "data", 4);
    put32(40, u32(frames * 4));
    WritePcm16(s, 0, frames, std::span(bytes).subspan(44));
    return SUCCEEDED(SaveFileBytes(path, bytes));
}

struct Dump {
    std::u16string folder;  // empty: no dump
    int every = 60;
};

size_t PeakWorkingSet() {
    PROCESS_MEMORY_COUNTERS pmc{};
    pmc.cb = sizeof pmc;
    return GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof pmc) ? pmc.PeakWorkingSetSize : 0;
}

// Where the frames are drawn. On the CPU canvas one canvas serves the whole video, so the
// images it caches (the sand) stay valid from frame to frame; on Direct2D the offscreen
// surface draws each frame and the images live with the scene resources.
class FrameSource {
public:
    FrameSource(int width, int height) : width_(width), height_(height) {}

    [[nodiscard]] HRESULT Draw(const ClipScene& clip, const VideoTimeline& t, const Segment& s,
                               int frameInSegment) {
        if (CurrentOffscreenBackend() == OffscreenBackend::Cpu) {
            // Built on the first frame and then kept. The canvas is given a pointer into pixels_,
            // so that buffer must not be resized afterwards.
            if (!cpu_) {
                pixels_.assign(size_t(width_) * size_t(height_) * 4, 0);
                text_ = std::make_unique<DWriteTextRasterizer>();
                cpu_ = std::make_unique<CpuCanvas>(text_.get());
                if (!cpu_->SetTarget(pixels_.data(), width_, height_, width_ * 4)) return E_FAIL;
            }
            DrawVideoFrame(clip, t, s, frameInSegment, *cpu_);
            return S_OK;
        }
        SceneTarget target;
        // The view of the scene has to be in place before Begin, which receives the target. The
        // backend is made after Begin, from the resources and device context the target then
        // holds.
        static_cast<SceneView&>(target) = SnapshotView(*clip.scene);
        if (!surface_.Begin(width_, height_, &target, &clip.scene->tank)) return E_FAIL;
        const D2dSceneBackend backend(*target.resources, target.dc1);
        DrawVideoFrame(clip, t, s, frameInSegment, surface_.GetCanvas(), &backend);
        return surface_.End();
    }
    const std::vector<u8>& Pixels() const { return cpu_ ? pixels_ : surface_.Pixels(); }
    [[nodiscard]] HRESULT SavePng(const std::u16string& path) {
        if (!cpu_) return surface_.SavePng(path);
        return SavePixelsPng(pixels_.data(), UINT(width_), UINT(height_), UINT(width_) * 4,
                             WStr(path));
    }

private:
    int width_, height_;
    OffscreenSurface surface_;
    std::vector<u8> pixels_;
    // The order matters: members are destroyed in reverse, so the canvas goes before the
    // rasterizer and the pixels it points to.
    std::unique_ptr<DWriteTextRasterizer> text_;
    std::unique_ptr<CpuCanvas> cpu_;
};

// Runs from cheap checks to costly work: output path, narration files, graphics and fonts,
// encoder, then the frames. A bad path or narration file is thus reported before any frame is
// drawn. Returns 0 or a VideoExit value.
int RunVideo(const VideoTimeline& t, const std::u16string& outPath,
             const std::u16string& voiceRoot) {
    // The output: a full path, its folder present, short enough, writable.
    wchar_t full[kMaxVideoPathChars + 2];
    // On success this gives the length without the terminator, and with too small a buffer the
    // size needed, so the one test against the limit below covers both. An empty path skips the
    // call and gets its own message.
    const DWORD fullLen =
        outPath.empty() ? 0
                        : GetFullPathNameW(WStr(outPath), kMaxVideoPathChars + 2, full, nullptr);
    if (outPath.empty()) return Fail(VideoExit::Output, u"no output path was given");
    if (fullLen == 0 || fullLen > kMaxVideoPathChars)
        return Fail(VideoExit::Output, u"the output path is too long (at most " +
                                           Utf8ToUtf16(std::to_string(kMaxVideoPathChars)) +
                                           u" characters with its temporary name)");
    const std::u16string path = FromW(full, fullLen);
    const std::u16string partial = PartialVideoPath(path);
    if (partial.size() > kMaxVideoPathChars)
        return Fail(VideoExit::Output, u"the output path is too long (at most " +
                                           Utf8ToUtf16(std::to_string(kMaxVideoPathChars)) +
                                           u" characters with its temporary name)");
    const std::u16string folder = FolderOf(path);
    const DWORD attrs = GetFileAttributesW(WStr(folder));
    if (attrs == INVALID_FILE_ATTRIBUTES || !(attrs & FILE_ATTRIBUTE_DIRECTORY))
        return Fail(VideoExit::Output, u"the output folder does not exist: " + folder);
    // A file that is not there yet is fine, and a normal one will be replaced at the end. A
    // read-only file or a folder would make the final rename fail after all the drawing, so it is
    // refused here.
    const DWORD existing = GetFileAttributesW(WStr(path));
    if (existing != INVALID_FILE_ATTRIBUTES &&
        (existing & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))
        return Fail(VideoExit::Output, u"the output file is read-only or a folder: " + path);
    {
        // Creates the temporary file for real to prove that the folder takes writes, overwriting
        // one left from an earlier run. The handle shares nothing, so it must close at the end of
        // this block before the delete below can work.
        UniqueHandle probe(CreateFileW(WStr(partial), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!probe.Valid())
            return Fail(VideoExit::Output, u"cannot write in the output folder: " + partial,
                        ResultFromWin32(GetLastError()));
    }
    DeleteFileW(WStr(partial));

    // Sized for the whole timeline, even when BW_VIDEO_FRAMES stops the frames early. Narration,
    // music and scripted effects are laid down now; the scene's own sounds are added while the
    // frames are stepped.
    Soundtrack track = MakeSoundtrack(u32(t.frames));
    if (const int bad = MixNarration(t, voiceRoot, track); bad != 0) return bad;
    // The tool's own player: its sounds are captured into the soundtrack, never heard.
    Rng soundRng;
    sound::SoundPlayer player(soundRng);
    MixMusicAndScript(track, player.Effects(), t);

    if (!StartOffscreenDrawing(false))
        return Fail(VideoExit::Graphics, u"the graphics device could not be started");
    const TitleFontsResult fonts = LoadTitleFonts(ExecutableFolder());
    if (fonts.status != TitleFontsResult::Status::Loaded)
        return Fail(VideoExit::Fonts, FromW(fonts.file.c_str()) + u" が見つかりません", fonts.hr);

    Dump dump;
    dump.folder = Env(L"BW_VIDEO_DUMP");
    // _wtoi gives 0 for text that is no number, and the lower bound turns that into 1, so such a
    // value dumps every frame instead of causing a division by zero in the loop.
    if (const auto every = Env(L"BW_VIDEO_DUMP_EVERY"); !every.empty())
        dump.every = std::max(1, _wtoi(WStr(every)));
    int frames = t.frames;
    // Kept between 1 and the full length: 0 or a word draws one frame, and a count past the end
    // draws them all. The clamp needs a timeline of at least one frame.
    if (const auto limit = Env(L"BW_VIDEO_FRAMES"); !limit.empty())
        frames = std::clamp(_wtoi(WStr(limit)), 1, t.frames);

    VideoFileWriter writer;
    HRESULT openHr = writer.Open(WStr(partial), PlanSinkWriter(t.width, t.height));
    const bool encoding = SUCCEEDED(openHr);
    const std::u16string encoderProblem =
        encoding ? u""
                 : u"the video encoder is not available here: Media Foundation's sink writer "
                   u"with H.264 video and AAC audio failed at " +
                       Utf8ToUtf16(writer.FailedStep());
    // Without an encoder the run goes on only for a dump, and then still ends with the Encoder
    // exit below once the dump is written.
    if (!encoding) {
        DeleteFileW(WStr(partial));
        if (dump.folder.empty()) return Fail(VideoExit::Encoder, encoderProblem, openHr);
        Say(encoderProblem + u"; drawing the frames for the dump only", openHr);
    } else if (!writer.GopApplied()) {
        Report(ReportLevel::Warn, ReportArea::App, u"the encoder kept its own key-frame distance",
               kNoResultCode);
    }

    TrackMix capture;
    capture.track = &track;
    capture.bounds = {0, 0, i32(t.width), i32(t.height)};
    TrackCapture toTrack(capture, player.Effects());
    player.SetCapture(&toTrack);

    const auto started = std::chrono::steady_clock::now();
    std::vector<u8> pcm(size_t(kAudioFramesPerVideoFrame) * 4);
    const Segment* current = nullptr;
    ClipScene clip;
    FrameSource frame(int(t.width), int(t.height));
    size_t earlyPeak = 0;
    double drawSeconds = 0;
    int drawn = 0;
    for (int f = 0; f < frames; ++f) {
        const Segment* s = SegmentAt(t, f);
        if (!s) break;
        // Segments are told apart by address. Staging happens only at a change, because it builds
        // a fresh scene with its own warm-up; doing it on each frame would hold the clip at its
        // start.
        if (s != current) {
            current = s;
            clip = StageClip(t, *s, player);
        }
        // Set before the step, which is when the scene asks for its sounds: those of frame 90
        // start at 1.5 s.
        capture.seconds = f / 60.0;
        // The step comes before the drawing, so a clip's first picture already shows one step past
        // the warm-up.
        StepClip(clip);

        const auto t0 = std::chrono::steady_clock::now();
        if (const HRESULT hr = frame.Draw(clip, t, *s, f - s->firstFrame); FAILED(hr))
            return Fail(VideoExit::Drawing,
                        u"drawing frame " + Utf8ToUtf16(std::to_string(f)) + u" failed", hr);
        drawSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++drawn;
        // The peak after 120 frames is a baseline: if the final peak is much higher, memory grows
        // with the length of the video. It stays 0 in a shorter run.
        if (drawn == 120) earlyPeak = PeakWorkingSet();

        // Frame 0 is always in the dump; with the default of 60 the next are 60 and 120, one for
        // each second.
        if (!dump.folder.empty() && f % dump.every == 0) {
            char name[32];
            std::snprintf(name, sizeof name, "\\frame_%05d.png", f);
            if (FAILED(frame.SavePng(dump.folder + Utf8ToUtf16(name))))
                return Fail(VideoExit::Output, u"cannot write the dump in " + dump.folder);
        }
        if (encoding) {
            // Frame 0 goes out without sound. From then on each pass adds the sound of the frame
            // before, so the pass for frame 3 writes the sound of frame 2, and the last frame's
            // sound is left for after the loop.
            HRESULT hr = writer.WriteFrame(f, frame.Pixels());
            // The sound before this frame is complete now: effects start at their frame.
            if (SUCCEEDED(hr) && f > 0) {
                WritePcm16(track, size_t(f - 1) * kAudioFramesPerVideoFrame,
                           kAudioFramesPerVideoFrame, pcm);
                hr = writer.WriteAudio(int64_t(f - 1) * kAudioFramesPerVideoFrame, pcm);
            }
            if (FAILED(hr)) {
                DeleteFileW(WStr(partial));
                // A full disk is a problem of the output place, so it gets the Output exit; other
                // failures count as the encoder's.
                return Fail(hr == HRESULT_FROM_WIN32(ERROR_DISK_FULL) ? VideoExit::Output
                                                                      : VideoExit::Encoder,
                            u"writing the video failed at " + Utf8ToUtf16(writer.FailedStep()), hr);
            }
        }
    }

    const double total =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    char stats[256];
    // `drawn` is 0 when the very first frame has no segment; the averages then print as 0.0
    // instead of dividing by zero.
    std::snprintf(stats, sizeof stats,
                  "frames %d, drawing %.1f ms a frame, %.1f ms a frame in all, peak working set "
                  "%.1f MB (%.1f MB after 120 frames), sounds %d",
                  drawn, drawn ? 1000 * drawSeconds / drawn : 0.0,
                  drawn ? 1000 * total / drawn : 0.0, double(PeakWorkingSet()) / (1024 * 1024),
                  double(earlyPeak) / (1024 * 1024), capture.requests);
    Report(ReportLevel::Info, ReportArea::App, Utf8ToUtf16(stats), kNoResultCode);
    if (!dump.folder.empty()) {
        Say(Utf8ToUtf16(stats), kNoResultCode);
        // The whole track is written, so after a run cut short by BW_VIDEO_FRAMES the WAV still
        // has the full music, script and narration, but scene sounds only from the frames that
        // were stepped.
        if (!WriteWav(dump.folder + u"\\soundtrack.wav", track))
            return Fail(VideoExit::Output, u"cannot write the dump in " + dump.folder);
        const std::string line = std::string(stats) + "\n";
        (void)SaveFileBytes(dump.folder + u"\\stats.txt",
                            std::vector<u8>(line.begin(), line.end()));
    }
    if (!encoding) return Fail(VideoExit::Encoder, encoderProblem, openHr);

    // The loop ends one frame behind with the sound: with 600 frames it wrote 0 to 598, and this
    // writes 599.
    if (frames > 0) {
        WritePcm16(track, size_t(frames - 1) * kAudioFramesPerVideoFrame, kAudioFramesPerVideoFrame,
                   pcm);
        if (const HRESULT hr =
                writer.WriteAudio(int64_t(frames - 1) * kAudioFramesPerVideoFrame, pcm);
            FAILED(hr)) {
            DeleteFileW(WStr(partial));
            return Fail(VideoExit::Encoder,
                        u"writing the video failed at " + Utf8ToUtf16(writer.FailedStep()), hr);
        }
    }
    // The rename below is reached only after this succeeds, so a half-written video is not put
    // under the final name.
    if (const HRESULT hr = writer.Finalize(); FAILED(hr)) {
        DeleteFileW(WStr(partial));
        return Fail(
            hr == HRESULT_FROM_WIN32(ERROR_DISK_FULL) ? VideoExit::Output : VideoExit::Encoder,
            u"finishing the video file failed", hr);
    }
    if (!MoveFileExW(WStr(partial), WStr(path), MOVEFILE_REPLACE_EXISTING)) {
        // Read before the delete, which could overwrite the last error.
        const DWORD e = GetLastError();
        DeleteFileW(WStr(partial));
        return Fail(VideoExit::Output, u"cannot put the finished video at " + path,
                    ResultFromWin32(e));
    }
    Say(u"wrote " + path, kNoResultCode);
    return 0;
}

// Because RunVideo is a separate call, its writer, surfaces and clip are destroyed before
// CoUninitialize; moved in here, they would be released after COM had shut down. A failed start
// returns without CoUninitialize, which must only balance a successful one.
int RunWithCom(const VideoTimeline& t, const std::u16string& path,
               const std::u16string& voiceRoot) {
    const HRESULT co = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    if (FAILED(co)) return Fail(VideoExit::Graphics, u"COM could not be started", co);
    StartDiagnostics(DataFolderPath(), false);
    const int result = RunVideo(t, path, voiceRoot);
    StopDiagnostics();
    CoUninitialize();
    return result;
}

}  // namespace

int RunMakeVideo(const ToolOptions& o) {
    return RunWithCom(LongVideoTimeline(o.vertical, o.japanese, o.voice), o.path,
                      FromW(ExecutableFolder().c_str()));
}

int RunMakeShort(const ToolOptions& o) {
    return RunWithCom(ShortVideoTimeline(o.japanese, o.raw, o.snapshot), o.path, o.secondPath);
}

}  // namespace bw
