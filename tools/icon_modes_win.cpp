// The icon generators: the program icon as an ICO of eight PNG images and as one PNG, and
// one PNG badge per achievement. Each starts COM (multithreaded) and the offscreen drawing,
// and says on the console it was started from why it failed.
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>
#include "base/text.h"
#include "base/win_util.h"
#include "game/catalogue.h"
#include "tools/achievement_art.h"
#include "tools/ico_file.h"
#include "tools/icon_art.h"
#include "tools/offscreen_win.h"
#include "tools/tool_console_win.h"
#include "tools/tool_modes.h"

namespace bw {

namespace {

// Larger pictures than this are refused: an icon has no use for them, and their pixels
// (and the encoder's copies) would run to gigabytes.
constexpr int kMaxPictureSize = 4096;

// Why the tool failed, on the console and in app.log.
void Say(const char* format, ...) {
    char text[1024];
    std::va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    ToolFailure(Utf8ToUtf16(text));
}

std::string Narrow(const std::u16string& s) {
    std::string out;
    for (char16_t ch : s) out.push_back(ch < 0x80 ? static_cast<char>(ch) : '?');
    return out;
}

class ComScope {
public:
    ComScope() : hr_(CoInitializeEx(nullptr, COINIT_MULTITHREADED)) {}
    ~ComScope() {
        if (SUCCEEDED(hr_)) CoUninitialize();
    }
    HRESULT Result() const { return hr_; }

private:
    HRESULT hr_;
};

// COM and the drawing back end, or a message and false.
bool Start(const ComScope& com, const ToolOptions& o) {
    if (FAILED(com.Result())) {
        Say("COM could not be started (0x%08lX).", static_cast<unsigned long>(com.Result()));
        return false;
    }
    if (!StartOffscreenDrawing(o.snapshot.cpu)) {
        Say("the graphics could not be started.");
        return false;
    }
    return true;
}

bool SizeOk(int size) {
    if (size >= 1 && size <= kMaxPictureSize) return true;
    Say("the size must be 1 to %d pixels, not %d.", kMaxPictureSize, size);
    return false;
}

bool DrawIcon(OffscreenSurface& s, int size) {
    if (!s.Begin(size, size)) return false;
    DrawProgramIcon(s.GetCanvas(), size);
    return SUCCEEDED(s.End());
}

void SayWriteFailed(const std::u16string& path, HRESULT hr) {
    Say("could not write %s (0x%08lX).", Narrow(path).c_str(), static_cast<unsigned long>(hr));
}

// The folder as a full path, made with its parents when missing.
bool MakeFolder(const std::u16string& folder, std::u16string& full) {
    const DWORD need = GetFullPathNameW(WStr(folder), 0, nullptr, nullptr);
    if (need == 0) {
        Say("the folder name %s is not usable (error %lu).", Narrow(folder).c_str(),
            GetLastError());
        return false;
    }
    std::vector<wchar_t> buffer(need + 1);
    const DWORD got = GetFullPathNameW(WStr(folder), need + 1, buffer.data(), nullptr);
    if (got == 0 || got > need) {
        Say("the folder name %s is not usable (error %lu).", Narrow(folder).c_str(),
            GetLastError());
        return false;
    }
    full = FromW(buffer.data(), got);
    // "out\" and "out" are the same folder; file names are joined with one separator.
    while (full.size() > 3 && (full.back() == u'\\' || full.back() == u'/')) full.pop_back();
    const int made = SHCreateDirectoryExW(nullptr, WStr(full), nullptr);
    const DWORD attributes = GetFileAttributesW(WStr(full));
    if ((made != ERROR_SUCCESS && made != ERROR_ALREADY_EXISTS && made != ERROR_FILE_EXISTS) ||
        attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        Say("could not make the folder %s (error %d).", Narrow(full).c_str(), made);
        return false;
    }
    return true;
}

}  // namespace

int RunMakeIcon(const ToolOptions& o) {
    const ComScope com;
    if (!Start(com, o)) return 1;
    std::vector<IcoImage> images;
    OffscreenSurface surface;
    for (const int size : kIconSizes) {
        IcoImage image;
        image.size = size;
        HRESULT hr = DrawIcon(surface, size) ? S_OK : E_FAIL;
        if (SUCCEEDED(hr)) hr = surface.EncodePng(image.png);
        if (FAILED(hr)) {
            Say("the %d-pixel icon could not be drawn (0x%08lX).", size,
                static_cast<unsigned long>(hr));
            return 1;
        }
        images.push_back(std::move(image));
    }
    const std::vector<u8> ico = BuildIco(images);
    if (ico.empty()) return 1;
    const HRESULT hr = SaveFileBytes(o.path, ico);
    if (FAILED(hr)) {
        SayWriteFailed(o.path, hr);
        return 1;
    }
    return 0;
}

int RunMakePng(const ToolOptions& o) {
    if (!SizeOk(o.size)) return 1;
    const ComScope com;
    if (!Start(com, o)) return 1;
    OffscreenSurface surface;
    if (!DrawIcon(surface, o.size)) {
        Say("the icon could not be drawn.");
        return 1;
    }
    const HRESULT hr = surface.SavePng(o.path);
    if (FAILED(hr)) {
        SayWriteFailed(o.path, hr);
        return 1;
    }
    return 0;
}

int RunMakeAchievementIcons(const ToolOptions& o) {
    const int size = o.size == 0 ? 256 : o.size;
    if (!SizeOk(size)) return 1;
    const ComScope com;
    if (!Start(com, o)) return 1;
    std::u16string folder;
    if (!MakeFolder(o.path, folder)) return 1;
    OffscreenSurface surface;
    for (int i = 0; i < kAchievementCount; ++i) {
        const AchievementInfo& a = AchievementAt(i);
        if (!surface.Begin(size, size) || !DrawAchievementIcon(surface.GetCanvas(), a.icon, size) ||
            FAILED(surface.End())) {
            Say("the %s icon could not be drawn.", a.icon);
            return 1;
        }
        std::u16string path = folder + u"\\";
        for (const char* p = a.icon; *p; ++p) path.push_back(static_cast<char16_t>(*p));
        path += u".png";
        const HRESULT hr = surface.SavePng(path);
        if (FAILED(hr)) {
            SayWriteFailed(path, hr);
            return 1;
        }
    }
    return 0;
}

}  // namespace bw
