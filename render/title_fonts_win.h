// The generators' title fonts: a private DirectWrite collection built from the two font
// files shipped beside the executable, giving the families "Fredoka" (Latin titles) and
// "M PLUS Rounded 1c" (Japanese titles). The scene's own texts keep the system fonts.
#pragma once

#include <windows.h>
#include <dwrite.h>

#include <string>

#include "render/canvas.h"

namespace bw {

inline constexpr wchar_t kFredokaFile[] = L"third_party\\fonts\\fredoka\\Fredoka-Variable.ttf";
inline constexpr wchar_t kMplusFile[] =
    L"third_party\\fonts\\mplus-rounded-1c\\MPLUSRounded1c-ExtraBold.ttf";
inline constexpr wchar_t kFredokaFamily[] = L"Fredoka";
inline constexpr wchar_t kMplusFamily[] = L"M PLUS Rounded 1c";

struct TitleFontsResult {
    enum class Status { Loaded, FileMissing, FamilyMissing, Failed } status = Status::Failed;
    HRESULT hr = S_OK;
    std::wstring file;  // the relative path of the missing file or family's file
};

// Builds the collection from folder + "\" + each relative path (folder: the executable's
// folder, without a trailing separator). Replaces a collection loaded before; on failure
// no collection is left and title texts draw nothing.
TitleFontsResult LoadTitleFonts(const std::wstring& folder);
void UnloadTitleFonts();

// The folder of the running executable.
std::wstring ExecutableFolder();

// Null until LoadTitleFonts succeeded.
IDWriteFontCollection* TitleFontCollection();

// A no-wrap text format of the title font at `size` DIPs; null for TextFont::Label, when
// no collection is loaded, or when DirectWrite refuses. Kept until the next call with
// other values.
IDWriteTextFormat* TitleFormat(TextFont font, float size, bool bold);

}  // namespace bw
