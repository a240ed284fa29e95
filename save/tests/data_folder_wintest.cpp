/*
 * Checks against the real file system which path the data folder functions return and whether that
 * folder then exists. One test compares DataFolderPath with the user's roaming folder; the others
 * hand DataFolderIn a root under the temp folder, or no root. The failure report comes once per
 * run, so the last test passes only if nothing earlier in the process has used it up.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <string>

#include "base/tests/report_capture.h"
#include "base/win_util.h"
#include "save/data_folder_win.h"

namespace bw {
namespace {

bool IsFolder(const std::u16string& path) {
    const DWORD a = GetFileAttributesW(WStr(path));
    // INVALID_FILE_ATTRIBUTES has every bit set, so without the first test a missing path would
    // pass as a folder.
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

std::u16string TempRoot(const char16_t* leaf) {
    wchar_t buf[MAX_PATH];
    const DWORD n = GetTempPathW(MAX_PATH, buf);
    // GetTempPathW ends its path with a backslash, so the leaf needs no separator.
    std::u16string root = FromW(buf, n) + leaf;
    CreateDirectoryW(WStr(root), nullptr);
    return root;
}

TEST(DataFolder, IsBrinewickUnderRoamingAppDataAndIsCreated) {
    PWSTR roaming = nullptr;
    ASSERT_EQ(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &roaming), S_OK);
    const std::u16string expected = FromW(roaming) + u"\\Brinewick";
    CoTaskMemFree(roaming);

    RemoveDirectoryW(WStr(expected));  // fails harmlessly when it holds files
    const std::u16string path = DataFolderPath();
    EXPECT_EQ(path, expected);
    EXPECT_TRUE(IsFolder(path));
    // An existing folder is not an error and gives the same path.
    ReportCapture reports;
    EXPECT_EQ(DataFolderPath(), expected);
    EXPECT_TRUE(reports.Seen().empty());
}

TEST(DataFolder, GivenRootGetsOneSeparatorAndIsCreatedAgainAfterRemoval) {
    const std::u16string root = TempRoot(u"bw_datafolder_root");
    for (const std::u16string& given : {root, root + u"\\"}) {
        const std::u16string expected = root + u"\\Brinewick";
        // Removed on each pass, so the second spelling must create the folder too.
        RemoveDirectoryW(WStr(expected));
        ASSERT_FALSE(IsFolder(expected));
        EXPECT_EQ(DataFolderIn(WStr(given)), expected);
        EXPECT_TRUE(IsFolder(expected));
    }
    RemoveDirectoryW(WStr(root + u"\\Brinewick"));
    RemoveDirectoryW(WStr(root));
}

TEST(DataFolder, NoKnownFolderFallsBackToRelativeSaveFolder) {
    const std::u16string root = TempRoot(u"bw_datafolder_cwd");
    wchar_t old[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, old);
    ASSERT_TRUE(SetCurrentDirectoryW(WStr(root)));
    for (const wchar_t* roaming : {static_cast<const wchar_t*>(nullptr), L""}) {
        EXPECT_EQ(DataFolderIn(roaming), u".\\save");
        EXPECT_TRUE(IsFolder(root + u"\\save"));
    }
    // The current directory is process-wide, and Windows does not remove a folder that is one, so
    // it is restored before the cleanup.
    SetCurrentDirectoryW(old);
    RemoveDirectoryW(WStr(root + u"\\save"));
    RemoveDirectoryW(WStr(root));
}

TEST(DataFolder, UncreatableFolderStillGivesThePathAndIsReported) {
    ReportCapture reports;
    // A parent that does not exist: CreateDirectoryW cannot make two levels.
    const std::u16string root = TempRoot(u"bw_datafolder_none") + u"\\missing\\deeper";
    EXPECT_EQ(DataFolderIn(WStr(root)), root + u"\\Brinewick");
    EXPECT_FALSE(IsFolder(root + u"\\Brinewick"));
    // Reported once per run, with the call's code.
    ASSERT_EQ(reports.Seen().size(), 1u);
    EXPECT_EQ(reports.Seen()[0].code, ResultFromWin32(ERROR_PATH_NOT_FOUND));
    // A second failure still returns the path but adds no report.
    EXPECT_EQ(DataFolderIn(WStr(root)), root + u"\\Brinewick");
    EXPECT_EQ(reports.Seen().size(), 1u);
}

}  // namespace
}  // namespace bw
