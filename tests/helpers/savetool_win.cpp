// The save file from the outside, for the end-to-end scripts:
//
//   savetool.exe time PATH N     N full saves of a full tank; prints the median ms
//   savetool.exe loop PATH       saves a full tank over and over, generation 1, 2, ...,
//                                until killed (the kill test), going on from the
//                                generation the file holds
//   savetool.exe load PATH       loads and prints the records, one "key=value" a line
//   savetool.exe resave PATH     loads and saves back what it loaded
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "base/win_util.h"
#include "save/save_file_win.h"
#include "save/save_format.h"
#include "save/tests/full_tank.h"

namespace {

using namespace bw;

double NowMs() {
    static const double freq = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart);
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) * 1000.0 / freq;
}

std::string Utf8(const std::u16string& s) {
    if (s.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, WStr(s), static_cast<int>(s.size()), nullptr, 0,
                                      nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, WStr(s), static_cast<int>(s.size()), out.data(), n, nullptr,
                        nullptr);
    return out;
}

int Time(const std::u16string& path, int n) {
    const Records r = test::FullTankRecords(1);
    std::vector<double> ms;
    for (int i = 0; i < n; ++i) {
        const double t0 = NowMs();
        if (!WriteSaveFile(path, r)) {
            std::printf("save failed\n");
            return 1;
        }
        ms.push_back(NowMs() - t0);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("full save median %.3f ms min %.3f max %.3f over %d\n", ms[ms.size() / 2],
                ms.front(), ms.back(), n);
    return 0;
}

// Goes on from the generation the file holds, so every save is newer than what a kill
// may have left behind.
int Loop(const std::u16string& path) {
    const Records before = LoadSaveFile(path);
    int g = before.fishSectionPresent ? static_cast<int>(before.progress.coins - 1000 + 0.5) : 0;
    for (++g;; ++g) (void)WriteSaveFile(path, test::FullTankRecords(g));
}

int Load(const std::u16string& path) {
    const Records r = LoadSaveFile(path);
    std::printf("fishSectionPresent=%d\n", r.fishSectionPresent ? 1 : 0);
    for (const ProfileEntry& e : SaveEntries(r))
        std::printf("%s.%s=%s\n", Utf8(std::u16string(e.section)).c_str(), Utf8(e.key).c_str(),
                    Utf8(e.value).c_str());
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) return 2;
    const std::wstring cmd = argv[1];
    const std::u16string path = FromW(argv[2]);
    if (cmd == L"time") return Time(path, argc > 3 ? _wtoi(argv[3]) : 50);
    if (cmd == L"loop") return Loop(path);
    if (cmd == L"load") return Load(path);
    if (cmd == L"resave") return WriteSaveFile(path, LoadSaveFile(path)) ? 0 : 1;
    return 2;
}
