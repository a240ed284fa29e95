// The title fonts' private collection, from the files the build puts beside the program
// (build/windows/third_party, one folder above the test program).
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "render/canvas_cpu.h"
#include "render/text_raster_win.h"
#include "render/title_fonts_win.h"

namespace bw {
namespace {

// Loads the title fonts from a folder into the collection that TitleFontCollection, TitleFormat
// and DWriteTextRasterizer then use, and checks the outcome with both files there, with none, with
// one, and with a damaged one. That collection is state shared by the whole process, so a test
// that loads it also holds an Unload guard, and the test that needs it absent unloads first. The
// folder comes from BuildFolder for the real fonts or from TempFolder for the failures, and Inked
// turns a rasterized mask into a number that can be compared.
std::wstring BuildFolder() {
    const std::wstring tests = ExecutableFolder();
    // Cuts the last path component, so C:\\b\\tests gives C:\\b; a path without a backslash would
    // come back whole, since npos takes everything.
    return tests.substr(0, tests.find_last_of(L'\\'));
}

int Inked(const TextMask& m) {
    int n = 0;
    // Rows are stride bytes apart, which may exceed the width, and only pixels more than half
    // covered count, so faint edges do not.
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x) n += m.coverage[y * m.stride + x] > 128;
    return n;
}

std::wstring TempFolder(const wchar_t* name) {
    wchar_t tmp[MAX_PATH];
    GetTempPathW(MAX_PATH, tmp);
    // GetTempPathW ends its path with a backslash, so the name is appended directly. The folder
    // may remain from an earlier run; creation then fails harmlessly.
    std::wstring dir = std::wstring(tmp) + name;
    CreateDirectoryW(dir.c_str(), nullptr);
    return dir;
}

// A destructor also runs when an ASSERT returns early from the test, so the collection cannot leak
// into the next one.
struct Unload {
    ~Unload() { UnloadTitleFonts(); }
};

TEST(TitleFonts, BothFamiliesComeFromTheFilesBesideTheProgram) {
    Unload u;
    const TitleFontsResult r = LoadTitleFonts(BuildFolder());
    ASSERT_EQ(r.status, TitleFontsResult::Status::Loaded) << std::hex << r.hr;
    IDWriteFontCollection* c = TitleFontCollection();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetFontFamilyCount(), 2u);
    for (const wchar_t* family : {kFredokaFamily, kMplusFamily}) {
        // Both start at values the check would reject, so a call that writes nothing fails the
        // test.
        UINT32 index = 99;
        WINBOOL exists = FALSE;
        ASSERT_HRESULT_SUCCEEDED(c->FindFamilyName(family, &index, &exists));
        EXPECT_TRUE(exists) << family;
    }
    // No system family leaks into the private collection.
    UINT32 index = 0;
    // FindFamilyName succeeds for an unknown family too and reports it through exists, which
    // therefore starts as TRUE here.
    WINBOOL exists = TRUE;
    ASSERT_HRESULT_SUCCEEDED(c->FindFamilyName(L"DejaVu Sans", &index, &exists));
    EXPECT_FALSE(exists);
}

TEST(TitleFonts, TitlesAreSetInTheirOwnFontsNotTheLabelFont) {
    Unload u;
    ASSERT_EQ(LoadTitleFonts(BuildFolder()).status, TitleFontsResult::Status::Loaded);
    DWriteTextRasterizer r;
    const float px = 48 * 1.5f;
    TextMask m;
    ASSERT_TRUE(r.Rasterize(u"Brinewick", px, true, TextFont::TitleLatin, m)) << std::hex
                                                                             << r.LastError();
    const int titleInk = Inked(m);
    const Vec2 title = r.Measure(u"Brinewick", px, true, TextFont::TitleLatin);
    const Vec2 label = r.Measure(u"Brinewick", px, true, TextFont::Label);
    EXPECT_GT(titleInk, 500);
    EXPECT_GT(title.x, px * 3);
    EXPECT_LT(title.x, px * 7);
    // Fredoka's rounded shapes set the word at another width than the label font.
    EXPECT_GT(std::abs(title.x - label.x), 2.0f) << title.x << " vs " << label.x;

    ASSERT_TRUE(r.Rasterize(u"\u6c34\u65cf\u9928", px, true, TextFont::TitleJapanese, m));
    // Three full-width characters: about three ems wide.
    EXPECT_GT(m.width, static_cast<int>(px * 2.6f));
    // At 72 px the bounds truncate to 187 and 244, so widths from 188 to 243 pass.
    EXPECT_LT(m.width, static_cast<int>(px * 3.4f));
    EXPECT_GT(Inked(m), 1000);
}

TEST(TitleFonts, WithoutACollectionTitlesDrawNothing) {
    UnloadTitleFonts();
    DWriteTextRasterizer r;
    TextMask m;
    EXPECT_FALSE(r.Rasterize(u"Brinewick", 40, true, TextFont::TitleLatin, m));
    EXPECT_EQ(r.Measure(u"Brinewick", 40, true, TextFont::TitleLatin), Vec2(0, 0));
    EXPECT_EQ(TitleFormat(TextFont::TitleLatin, 40, true), nullptr);
    EXPECT_EQ(TitleFormat(TextFont::Label, 40, true), nullptr);
}

TEST(TitleFonts, AMissingFileIsNamedByItsRelativePath) {
    Unload u;
    const std::wstring empty = TempFolder(L"bw-title-fonts-none");
    TitleFontsResult r = LoadTitleFonts(empty);
    EXPECT_EQ(r.status, TitleFontsResult::Status::FileMissing);
    // Both files are missing here, and the Latin one is the one reported.
    EXPECT_EQ(r.file, kFredokaFile);
    EXPECT_EQ(r.hr, HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(TitleFontCollection(), nullptr);

    // Only the Latin font present: the Japanese one is named.
    const std::wstring half = TempFolder(L"bw-title-fonts-half");
    // CreateDirectoryW makes one level at a time, so parents come first.
    for (const wchar_t* sub : {L"\\third_party", L"\\third_party\\fonts",
                               L"\\third_party\\fonts\\fredoka"})
        CreateDirectoryW((half + sub).c_str(), nullptr);
    ASSERT_TRUE(CopyFileW((BuildFolder() + L"\\" + kFredokaFile).c_str(),
                          (half + L"\\" + kFredokaFile).c_str(), FALSE));
    r = LoadTitleFonts(half);
    EXPECT_EQ(r.status, TitleFontsResult::Status::FileMissing);
    EXPECT_EQ(r.file, kMplusFile);

    // A file that is not a font in the Japanese font's place.
    for (const wchar_t* sub : {L"\\third_party\\fonts\\mplus-rounded-1c"})
        CreateDirectoryW((half + sub).c_str(), nullptr);
    // Opened without sharing, so the handle must be closed before the loader can read the file.
    HANDLE h = CreateFileW((half + L"\\" + kMplusFile).c_str(), GENERIC_WRITE, 0, nullptr,
                           CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(h, "not a font", 10, &written, nullptr);
    CloseHandle(h);
    r = LoadTitleFonts(half);
    EXPECT_NE(r.status, TitleFontsResult::Status::Loaded);
    // One good font is not enough: a failed load leaves no collection at all.
    EXPECT_EQ(TitleFontCollection(), nullptr);
    // The folder outlives the test, and a leftover file here would break the FileMissing check of
    // the next run.
    DeleteFileW((half + L"\\" + kMplusFile).c_str());
    DeleteFileW((half + L"\\" + kFredokaFile).c_str());
}

}  // namespace
}  // namespace bw
