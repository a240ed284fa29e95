// Plays effects through the real XAudio2 engine, as the program does, for the sound script:
//   soundplay dump <sfx> <path>      writes the effect's mono float samples to a file
//   soundplay play <sfx> <master> <volume> <pan> <pitch> <wait ms>
//                                    prints "engine running" or "no engine", waits while
//                                    the sound plays, then stops the engine
#include <windows.h>
#include <objbase.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>

#include "sound/sound.h"
#include "sound/xaudio2_win.h"

namespace {

using namespace bw::sound;

Sfx ParseSfx(const wchar_t* s) {
    return SfxFromNumber(static_cast<int>(std::wcstol(s, nullptr, 10)));
}

float ParseFloat(const wchar_t* s) {
    return std::wcstof(s, nullptr);
}

int Dump(Sfx sfx, const wchar_t* path) {
    EffectCache effects;
    const std::span<const float> samples = effects.Samples(sfx);
    if (samples.empty()) return 1;
    FILE* f = _wfopen(path, L"wb");
    if (!f) return 1;
    const size_t written = fwrite(samples.data(), sizeof(float), samples.size(), f);
    fclose(f);
    return written == samples.size() ? 0 : 1;
}

int Play(wchar_t** argv) {
    // The program's UI thread runs in a single-threaded apartment; so does this one.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    XAudio2Backend audio;
    bw::Rng rng;
    SoundPlayer player(rng);
    player.SetBackend(&audio);
    player.SetMasterVolume(ParseFloat(argv[3]));
    player.PlayBuffer(ParseSfx(argv[2]), ParseFloat(argv[4]), ParseFloat(argv[5]),
                      ParseFloat(argv[6]));
    std::printf("%s\n", player.Backend()->Running() ? "engine running" : "no engine");
    std::fflush(stdout);
    Sleep(static_cast<DWORD>(std::wcstoul(argv[7], nullptr, 10)));
    player.StopEngine();
    if (SUCCEEDED(com)) CoUninitialize();
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 4 && !std::wcscmp(argv[1], L"dump")) return Dump(ParseSfx(argv[2]), argv[3]);
    if (argc == 8 && !std::wcscmp(argv[1], L"play")) return Play(argv);
    return 2;
}
