// The store-asset generator: the folders store, library and screenshots, and every image
// of the table (tools/store_assets.h), each a staged aquarium scene with the composer's
// logo and title, drawn on the CPU canvas (antialiased on every renderer) with text from
// DirectWrite, titles from the private font collection, and saved as PNG.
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
#include "render/canvas_cpu.h"
#include "render/text_raster_win.h"
#include "render/title_fonts_win.h"
#include "tools/png_win.h"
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

// One image: the staged scene (or nothing, for the logo), then the composer's layer.
HRESULT Render(const StoreAsset& a, const std::wstring& path, DWriteTextRasterizer& text) {
    const int stride = a.width * 4;
    std::vector<BYTE> pixels(static_cast<size_t>(stride) * static_cast<size_t>(a.height));
    auto canvas = std::make_unique<CpuCanvas>(&text);
    if (!canvas->SetTarget(pixels.data(), a.width, a.height, stride)) return E_OUTOFMEMORY;
    canvas->Clear({0, 0, 0, 0});
    if (a.kind == StoreKind::Scene || a.kind == StoreKind::SceneLogo) {
        const ToolOptions options = StoreSceneOptions(a);
        const i32 stripGuess = -1;
        std::vector<SnapshotWindow> windows = StoreSceneWindows(a, stripGuess);
        std::unique_ptr<SnapshotScene> sc = StageScene(options, a.width, a.height, &windows);
        if (a.maximized) {
            // The maximised window ends at the strip's top, known once the scene is staged.
            windows = StoreSceneWindows(a, sc->stripTop);
            sc = StageScene(options, a.width, a.height, &windows);
        }
        DrawSnapshot(*sc, options, *canvas);
    }
    const FrameSpec spec = StoreFrameSpec(a, CurrentLang());
    DrawComposedFrame(*canvas, spec, LayoutFrame(spec, CanvasMeasure(*canvas)));
    return SavePixelsPng(pixels.data(), static_cast<UINT>(a.width), static_cast<UINT>(a.height),
                         static_cast<UINT>(stride), path.c_str());
}

int Run(const std::wstring& folder) {
    const TitleFontsResult fonts = LoadTitleFonts(ExecutableFolder());
    if (fonts.status != TitleFontsResult::Status::Loaded) {
        const std::wstring message = fonts.file + L" が見つかりません";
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
    DWriteTextRasterizer text;
    int result = 0;
    for (const StoreAsset& a : StoreAssets()) {
        const std::u16string_view file(a.file);
        const std::wstring path = folder + L"\\" + std::wstring(file.begin(), file.end());
        if (a.kind == StoreKind::Icon) {
            // The program icon's artwork and the JPEG encoder are not in this build.
            ConsoleLine(L"not available in this build: " + path);
            result = 1;
            continue;
        }
        const HRESULT hr = Render(a, path, text);
        if (FAILED(hr)) {
            wchar_t code[16];
            swprintf(code, 16, L"%08lX", static_cast<unsigned long>(hr));
            ConsoleLine(L"could not write " + path + L" (" + code + L")");
            return 1;
        }
    }
    UnloadTitleFonts();
    return result;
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
