/*
 * Runs the Windows save code against real files: a test puts chosen bytes or a Records on disk,
 * calls WriteSaveFile, LoadSaveFile or ReadDevSetting, and then checks the result through the raw
 * bytes, the Windows profile functions or a fresh load. The tests use separate subfolders of the
 * temp folder, so they do not disturb one another. Those folders outlive the run, so a test that
 * depends on the starting file deletes or overwrites it first.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>
#include "base/win_util.h"
#include "save/save_file_win.h"
#include "save/save_format.h"

namespace bw {
namespace {

// GetTempPathW returns a path that ends in a backslash, so the leaf is appended directly. The
// result has no trailing backslash, which is why callers add "\\save.ini". CreateDirectoryW fails
// when the folder is left from an earlier run, and that is fine here, so its result is ignored.
std::u16string TempFolder(const char16_t* leaf) {
    wchar_t buf[MAX_PATH];
    const DWORD n = GetTempPathW(MAX_PATH, buf);
    std::u16string dir = FromW(buf, n) + leaf;
    CreateDirectoryW(WStr(dir), nullptr);
    return dir;
}

// A file that cannot be opened and an empty one both give an empty vector, so check the size
// before indexing. The final resize trims the vector to the count really read, which stays 0 if
// the read fails.
std::vector<unsigned char> Bytes(const std::u16string& path) {
    std::vector<unsigned char> b;
    HANDLE f = CreateFileW(WStr(path), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                           nullptr);
    if (f == INVALID_HANDLE_VALUE) return b;
    b.resize(GetFileSize(f, nullptr));
    DWORD got = 0;
    if (!b.empty()) ReadFile(f, b.data(), static_cast<DWORD>(b.size()), &got, nullptr);
    b.resize(got);
    CloseHandle(f);
    return b;
}

// Replaces the whole file with exactly these bytes, NULs included. The ASSERT needs a void
// function and leaves only this helper: the calling test runs on after a failure.
void PutBytes(const std::u16string& path, const std::string& bytes) {
    HANDLE f = CreateFileW(WStr(path), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    DWORD w = 0;
    WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &w, nullptr);
    CloseHandle(f);
}

// Builds the bytes of a little-endian UTF-16 file: the mark FF FE, then each unit with its low
// byte first. For example "x" becomes 78 00 and U+307F becomes 7F 30.
std::string Utf16File(const std::u16string& text) {
    std::string b = "\xFF\xFE";
    for (const char16_t c : text) {
        b.push_back(static_cast<char>(c & 0xFF));
        b.push_back(static_cast<char>(c >> 8));
    }
    return b;
}

bool Exists(const std::u16string& path) {
    return GetFileAttributesW(WStr(path)) != INVALID_FILE_ATTRIBUTES;
}

// The first fish has no name, love or shine and the second has all three, so both forms go through
// a save. The emoji in the name is a surrogate pair, which checks that both halves survive.
Records Sample() {
    Records r;
    r.settings.stripHeight = 200;
    r.progress.coins = 12.5;
    r.progress.achievements = u"ACH_NIGHT";
    r.fishSectionPresent = true;
    r.fish = {{u"sky", 4, u"", 0, false}, {u"moon", 22, u"つきこ🐟", 3, true}};
    r.decor.Set(u"rock", 2);
    r.decor.Set(u"pagoda", 11);
    return r;
}

TEST(SaveFile, WritesUtf16WithTheMarkAndLoadsBack) {
    const std::u16string path = TempFolder(u"bw_save_rt") + u"\\save.ini";
    // A file left by an earlier run would otherwise be the starting point of this save.
    DeleteFileW(WStr(path));
    ASSERT_TRUE(WriteSaveFile(path, Sample()));
    const std::vector<unsigned char> b = Bytes(path);
    ASSERT_GE(b.size(), 2u);
    EXPECT_EQ(b[0], 0xFF);
    EXPECT_EQ(b[1], 0xFE);
    // An odd count would mean half a UTF-16 unit.
    EXPECT_EQ(b.size() % 2, 0u);
    EXPECT_FALSE(Exists(path + u".tmp"));
    const Records r = LoadSaveFile(path);
    EXPECT_EQ(r.settings.stripHeight, 200);
    EXPECT_EQ(r.progress.coins, 12.5);
    ASSERT_EQ(r.fish.size(), 2u);
    EXPECT_EQ(r.fish[1].name, u"つきこ🐟");
    EXPECT_TRUE(r.fish[1].shiny);
    EXPECT_EQ(r.fish[1].love, 3);
    EXPECT_EQ(r.decor.states, Sample().decor.states);
    // A second save with fewer fish leaves no stale fish keys.
    Records fewer = Sample();
    fewer.fish.pop_back();
    ASSERT_TRUE(WriteSaveFile(path, fewer));
    wchar_t buf[16] = {};
    // The call returns the number of characters copied, so 0 with an empty default means that s1
    // has no text left in the file.
    EXPECT_EQ(GetPrivateProfileStringW(L"fish", L"s1", L"", buf, 16, WStr(path)), 0u);
    EXPECT_EQ(LoadSaveFile(path).fish.size(), 1u);
}

// A section per call writes the very file a call per key writes, in a fraction of the time.
TEST(SaveFile, SectionWritesGiveTheSameBytesAsKeyWrites) {
    const std::u16string dir = TempFolder(u"bw_save_same");
    const std::u16string bySection = dir + u"\\save.ini";
    const std::u16string byKey = dir + u"\\bykey.ini";
    DeleteFileW(WStr(bySection));
    Records r = Sample();
    r.progress.shinySpecies = u"moon";
    r.progress.daily = {20261230, 1, 2, 3, 4};
    ASSERT_TRUE(WriteSaveFile(bySection, r));
    // The file starts with the mark because the profile functions write UTF-16 only into a file
    // that already is UTF-16. Without it they would write code-page text and the bytes could not
    // match.
    PutBytes(byKey, "\xFF\xFE");
    for (const ProfileEntry& e : SaveEntries(r)) {
        const std::wstring section(e.section.begin(), e.section.end());
        WritePrivateProfileStringW(section.c_str(), WStr(e.key), WStr(e.value), WStr(byKey));
    }
    // The call with all nulls flushes the profile cache, so that the bytes read next are the
    // finished file.
    WritePrivateProfileStringW(nullptr, nullptr, nullptr, WStr(byKey));
    const std::vector<unsigned char> a = Bytes(bySection), b = Bytes(byKey);
    // Two unreadable files would both give empty vectors and compare equal; the minimum size rules
    // that out.
    EXPECT_GT(a.size(), 600u);
    EXPECT_EQ(a, b);
}

TEST(SaveFile, DevSectionSurvivesAndOtherSectionsAreDropped) {
    const std::u16string path = TempFolder(u"bw_save_dev") + u"\\save.ini";
    PutBytes(path, Utf16File(u"[stray]\r\nx=1\r\n[dev]\r\ntelemetryUrl=http://127.0.0.1:9/t\r\n"
                             u"manifestUrl=http://127.0.0.1:9/m\r\n[settings]\r\nbogus=4\r\n"));
    // Saving three times makes the output of one save the input of the next, so the [dev] section
    // has to survive being carried over repeatedly.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(WriteSaveFile(path, Sample()));
    wchar_t buf[128] = {};
    GetPrivateProfileStringW(L"dev", L"telemetryUrl", L"", buf, 128, WStr(path));
    EXPECT_EQ(FromW(buf), u"http://127.0.0.1:9/t");
    GetPrivateProfileStringW(L"dev", L"manifestUrl", L"", buf, 128, WStr(path));
    EXPECT_EQ(FromW(buf), u"http://127.0.0.1:9/m");
    EXPECT_EQ(ReadDevSetting(path, u"telemetryUrl"), u"http://127.0.0.1:9/t");
    EXPECT_EQ(ReadDevSetting(path, u"nothing"), u"");
    EXPECT_EQ(GetPrivateProfileStringW(L"stray", L"x", L"", buf, 128, WStr(path)), 0u);
    // A known section is replaced as a whole: an unknown key inside [settings] goes too, not only
    // unknown sections.
    EXPECT_EQ(GetPrivateProfileStringW(L"settings", L"bogus", L"", buf, 128, WStr(path)), 0u);
}

TEST(SaveFile, Utf8FilesAreReadAsUtf8) {
    const std::u16string dir = TempFolder(u"bw_save_utf8");
    const std::string body =
        "[fish]\r\nn=1\r\ns0=sky\r\nn0=\xE3\x81\xBF\xE3\x81\x8B\xE3\x82\x93\r\n"  // みかん
        "[dev]\r\nmanifestUrl=http://127.0.0.1:9/m\r\n";
    // The same text is tried with the UTF-8 mark EF BB BF and without any mark, so the encoding
    // must also be recognised from the content alone.
    for (const std::string& bytes : {std::string("\xEF\xBB\xBF") + body, body}) {
        const std::u16string path = dir + u"\\save.ini";
        PutBytes(path, bytes);
        const Records r = LoadSaveFile(path);
        ASSERT_EQ(r.fish.size(), 1u);
        EXPECT_EQ(r.fish[0].name, u"みかん");
        EXPECT_FALSE(Exists(path + u".utf16"));
        // The first save writes it as UTF-16 and keeps the developer section.
        ASSERT_TRUE(WriteSaveFile(path, r));
        EXPECT_EQ(Bytes(path)[0], 0xFF);
        const Records back = LoadSaveFile(path);
        EXPECT_EQ(back.fish.at(0).name, u"みかん");
        wchar_t buf[64] = {};
        GetPrivateProfileStringW(L"dev", L"manifestUrl", L"", buf, 64, WStr(path));
        EXPECT_EQ(FromW(buf), u"http://127.0.0.1:9/m");
        // The save above turned the file into UTF-16, so the UTF-8 bytes are put back to check
        // ReadDevSetting on that encoding too.
        PutBytes(path, bytes);
        EXPECT_EQ(ReadDevSetting(path, u"manifestUrl"), u"http://127.0.0.1:9/m");
    }
    // Long overrides are cut at 511 characters.
    const std::u16string path = dir + u"\\save.ini";
    PutBytes(path, "[dev]\r\nmanifestUrl=" + std::string(600, 'u') + "\r\n");
    EXPECT_EQ(ReadDevSetting(path, u"manifestUrl"), std::u16string(511, u'u'));
}

TEST(SaveFile, AUtf8FileWithADamagedByteKeepsItsNamesAndACodePageFileStaysOne) {
    const std::u16string path = TempFolder(u"bw_save_damaged") + u"\\save.ini";
    const std::string mikan = "\xE3\x81\xBF\xE3\x81\x8B\xE3\x82\x93";  // みかん
    // The second name lost its middle byte: it keeps what is whole.
    PutBytes(path, "[fish]\r\nn=3\r\ns0=sky\r\nn0=" + mikan +
                       "\r\ns1=sky\r\nn1=\xE3\x81\xBF\xE3\x81"
                       "\xE3\x82\x93\r\ns2=sky\r\nn2=\xF0\x9F\x90\x9F\r\n");
    Records r = LoadSaveFile(path);
    ASSERT_EQ(r.fish.size(), 3u);
    EXPECT_EQ(r.fish[0].name, u"みかん");
    // The middle character is only E3 81 before the next E3 starts a new one. The two stray bytes
    // become a single U+FFFD and the characters on both sides stay whole.
    EXPECT_EQ(r.fish[1].name, u"み\uFFFDん");
    EXPECT_EQ(r.fish[2].name, u"🐟");
    ASSERT_TRUE(WriteSaveFile(path, r));
    EXPECT_EQ(LoadSaveFile(path).fish.at(0).name, u"みかん");
    // A real code-page file: é in Windows-1252 is one byte, read as the code page.
    PutBytes(path, "[fish]\r\nn=1\r\ns0=sky\r\nn0=Caf\xE9\r\n");
    // In UTF-8 the byte E9 would have to be followed by two continuation bytes, but a line end
    // follows. Unlike the damaged file above, this one holds no whole multi-byte character.
    r = LoadSaveFile(path);
    ASSERT_EQ(r.fish.size(), 1u);
    const UINT acp = GetACP();
    // The exact name can be checked only where the system code page is 1252. Elsewhere the byte
    // may stand for another character, so the test asks only that no U+FFFD appears.
    if (acp == 1252) {
        EXPECT_EQ(r.fish[0].name, u"Café");
    }
    EXPECT_EQ(r.fish[0].name.find(u'\uFFFD'), std::u16string::npos) << "code page " << acp;
}

TEST(SaveFile, BadFilesLoadWithSaneValues) {
    const std::u16string path = TempFolder(u"bw_save_bad") + u"\\save.ini";
    const std::string big(10 * 1024 * 1024, 'x');
    // Each case gives the coins and fish count expected after loading. The truncated file keeps 81
    // bytes: 2 for the mark, 78 for the 39 units up to "s0=mi", and one byte of the next unit. Its
    // coins and its fish still load. With duplicates the first value wins, so 5 and not 9 or 11. A
    // huge n creates no fish by itself: only s0 exists, so one loads.
    const struct {
        const char* what;
        std::string bytes;
        double coins;
        int fish;
    } cases[] = {
        {"empty", "", 0, 0},
        {"ansi", "[progress]\r\ncoins=41.5\r\n[fish]\r\nn=1\r\ns0=lemon\r\n", 41.5, 1},
        {"truncated mid-character",
         Utf16File(u"[progress]\r\ncoins=7\r\n[fish]\r\nn=1\r\ns0=mint\r\n").substr(0, 81), 7, 1},  // ends in "s0=mi" and half a "n"
        {"only a mark", "\xFF\xFE", 0, 0},
        {"duplicates",
         Utf16File(u"[progress]\r\ncoins=5\r\ncoins=9\r\n[progress]\r\ncoins=11\r\n"), 5, 0},
        {"absurd", Utf16File(u"[progress]\r\ncoins=1e308\r\n[fish]\r\nn=100000\r\ns0=sky\r\n"
                             u"m0=99999999999\r\n"),
         kMaxAmount, 1},
        {"nan", Utf16File(u"[progress]\r\ncoins=NaN\r\nactiveSeconds=-0\r\n"), 0, 0},
        {"10 MB of junk", big, 0, 0},
        {"10 MB after the values", "[progress]\r\ncoins=3\r\n[junk]\r\n" + big, 3, 0},
    };
    for (const auto& c : cases) {
        PutBytes(path, c.bytes);
        const Records r = LoadSaveFile(path);
        EXPECT_EQ(r.progress.coins, c.coins) << c.what;
        EXPECT_EQ(r.fish.size(), static_cast<size_t>(c.fish)) << c.what;
        EXPECT_GE(r.settings.stripHeight, 60) << c.what;
        for (const FishRecord& f : r.fish) EXPECT_LE(f.meals, kMaxCount) << c.what;
    }
    DeleteFileW(WStr(path));
    const Records missing = LoadSaveFile(path);
    // A missing file is told apart from a saved empty tank by this flag, while the settings take
    // their defaults.
    EXPECT_FALSE(missing.fishSectionPresent);
    EXPECT_EQ(missing.settings.fishCount, 7);
}

TEST(SaveFile, UnwritableFolderFailsAndLeavesTheOldFile) {
    const std::u16string dir = TempFolder(u"bw_save_ro");
    const std::u16string path = dir + u"\\save.ini";
    ASSERT_TRUE(WriteSaveFile(path, Sample()));
    const std::vector<unsigned char> before = Bytes(path);
    // A stale temporary file is removed before the next attempt.
    PutBytes(path + u".tmp", "junk");
    Records other = Sample();
    other.progress.coins = 99;
    ASSERT_TRUE(WriteSaveFile(path, other));
    EXPECT_EQ(LoadSaveFile(path).progress.coins, 99);
    // The temporary file cannot be made where the folder does not exist.
    EXPECT_FALSE(WriteSaveFile(dir + u"\\missing\\save.ini", Sample()));
    // A temporary path held open by someone else: the save fails, the file stays.
    HANDLE block = CreateFileW(WStr(path + u".tmp"), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0,
                               nullptr);
    // The handle shares nothing, so while it is open nobody else can open or delete the temporary
    // file.
    ASSERT_NE(block, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(WriteSaveFile(path, Sample()));
    CloseHandle(block);
    EXPECT_EQ(LoadSaveFile(path).progress.coins, 99);
    (void)before;
    // A read-only save.ini: loads as it is; a save either replaces it or fails leaving it
    // whole, and never leaves it half written.
    ASSERT_TRUE(SetFileAttributesW(WStr(path), FILE_ATTRIBUTE_READONLY));
    Records third = Sample();
    third.progress.coins = 7;
    const bool saved = WriteSaveFile(path, third);
    // The attribute is cleared whatever the outcome, so that the next run can write to this path
    // again.
    SetFileAttributesW(WStr(path), FILE_ATTRIBUTE_NORMAL);
    // Either outcome is accepted, but the coins must match the result reported: 7 after a success,
    // the earlier 99 after a failure.
    EXPECT_EQ(LoadSaveFile(path).progress.coins, saved ? 7 : 99);
    EXPECT_EQ(LoadSaveFile(path).fish.size(), 2u);
    std::printf("read-only save.ini: save %s\n", saved ? "replaced it" : "failed");
}

}  // namespace
}  // namespace bw
