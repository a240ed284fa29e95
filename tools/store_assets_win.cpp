// The store-asset generator: the folders store, library and screenshots, and every image
// of the table (tools/store_assets.h), each a staged aquarium scene with the composer's
// logo and title in the private title fonts, drawn on the offscreen surface and saved as
// PNG; the community icon is the program icon as JPEG.
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include <cstdio>
#include <string>
#include <memory>
#include <string>
#include <vector>

#include "base/lang.h"
#include "base/text.h"
#include "render/title_fonts_win.h"
#include "tools/icon_art.h"
#include "tools/offscreen_win.h"
#include "tools/snapshot_stage.h"
#include "tools/store_assets.h"
#include "tools/tool_modes.h"

namespace bw {

namespace {

constexpr int kFontsFailed = 2;

// Says it on the standard error the mode was given (a pipe or file), else on the console
// it was started from, if any; UTF-8.
void ConsoleLine(const std::wstring& text) {
    const std::wstring line = L"Brinewick: " + text + L"\n";
    const int n = WideCharToMultiByte(CP_UTF8, 0, line.c_str(), static_cast<int>(line.size()),
                                      nullptr, 0, nullptr, nullptr);
    if (n <= 0) return;
    std::string utf8(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, line.c_str(), static_cast<int>(line.size()), utf8.data(), n,
                        nullptr, nullptr);
    HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
    const DWORD type = err && err != INVALID_HANDLE_VALUE ? GetFileType(err) : FILE_TYPE_UNKNOWN;
    if (type != FILE_TYPE_DISK && type != FILE_TYPE_PIPE) {
        if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
        err = CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                          nullptr);
        if (err == INVALID_HANDLE_VALUE) return;
        DWORD written = 0;
        WriteFile(err, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
        CloseHandle(err);
        return;
    }
    DWORD written = 0;
    WriteFile(err, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
}

bool MakeFolder(const std::wstring& path) {
    wchar_t full[MAX_PATH];
    const DWORD n = GetFullPathNameW(path.c_str(), MAX_PATH, full, nullptr);
    if (n == 0 || n >= MAX_PATH) return false;
    const int r = SHCreateDirectoryExW(nullptr, full, nullptr);
    return r == ERROR_SUCCESS || r == ERROR_ALREADY_EXISTS || r == ERROR_FILE_EXISTS;
}

// One image on the offscreen surface: the staged scene (nothing for the logo, the program
// icon for the community icon), then the composer's layer; saved as PNG or JPEG.
HRESULT Render(const StoreAsset& a, const std::wstring& wpath) {
    OffscreenSurface s;
    if (!s.Begin(a.width, a.height)) return E_FAIL;
    Canvas& canvas = s.GetCanvas();
    if (a.kind == StoreKind::Icon) {
        DrawProgramIcon(canvas, a.width);
    } else {
        if (a.kind == StoreKind::Scene || a.kind == StoreKind::SceneLogo) {
            const ToolOptions options = StoreSceneOptions(a);
            // The windows stand on the strip's top.
            const std::vector<SnapshotWindow> windows =
                StoreSceneWindows(a, a.height - options.stripHeight);
            std::unique_ptr<SnapshotScene> sc = StageScene(options, a.width, a.height, &windows);
            DrawSnapshot(*sc, options, canvas);
        }
        const FrameSpec spec = StoreFrameSpec(a, CurrentLang());
        DrawComposedFrame(canvas, spec, LayoutFrame(spec, CanvasMeasure(canvas)));
    }
    HRESULT hr = s.End();
    if (FAILED(hr)) return hr;
    const std::u16string path(wpath.begin(), wpath.end());
    return a.kind == StoreKind::Icon ? s.SaveJpeg(path) : s.SavePng(path);
}

int Run(const std::wstring& folder) {
    const TitleFontsResult fonts = LoadTitleFonts(ExecutableFolder());
    if (fonts.status != TitleFontsResult::Status::Loaded) {
        // A file that is there but yields no font counts as missing too.
        const std::wstring message =
            (fonts.file.empty() ? std::wstring(kFredokaFile) : fonts.file) + L" が見つかりません";
        ConsoleLine(message);
        MessageBoxW(nullptr, message.c_str(), L"Brinewick", MB_OK | MB_ICONERROR);
        return kFontsFailed;
    }
    for (std::u16string_view sub : kStoreFolders)
        if (!MakeFolder(folder + L"\\" + std::wstring(sub.begin(), sub.end()))) {
            ConsoleLine(L"could not make the folder " + folder + L"\\" +
                        std::wstring(sub.begin(), sub.end()));
            return 1;
        }
    if (!StartOffscreenDrawing(false)) {
        ConsoleLine(L"the graphics could not be started");
        return 1;
    }
    for (const StoreAsset& a : StoreAssets()) {
        const std::u16string_view file(a.file);
        const std::wstring path = folder + L"\\" + std::wstring(file.begin(), file.end());
        const HRESULT hr = Render(a, path);
        if (FAILED(hr)) {
            wchar_t code[16];
            swprintf(code, 16, L"%08lX", static_cast<unsigned long>(hr));
            ConsoleLine(L"could not write " + path + L" (" + code + L")");
            UnloadTitleFonts();
            return 1;
        }
    }
    UnloadTitleFonts();
    return 0;
}

}  // namespace

int RunMakeStoreAssets(const ToolOptions& options) {
    const HRESULT co = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    if (FAILED(co)) return 1;
    std::wstring folder(options.path.begin(), options.path.end());
    while (folder.size() > 1 && (folder.back() == L'\\' || folder.back() == L'/')) folder.pop_back();
    const int result = folder.empty() ? 1 : Run(folder);
    CoUninitialize();
    return result;
}

}  // namespace bw
