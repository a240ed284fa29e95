#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "base/text.h"
#include "base/win_util.h"
#include "update/sha256.h"
#include "update/update_rules.h"
#include "update/verify_win.h"

namespace bw {
namespace {

std::string BCryptHex(const std::string& data) {
    u8 d[32];
    EXPECT_TRUE(Sha256Bytes(data.data(), data.size(), d));
    return Utf16ToUtf8(DigestHex(d));
}

TEST(VerifyWin, BCryptNistVectors) {
    EXPECT_EQ("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855", BCryptHex(""));
    EXPECT_EQ("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad", BCryptHex("abc"));
    EXPECT_EQ("248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1",
              BCryptHex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"));
    EXPECT_EQ("cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0",
              BCryptHex(std::string(1000000, 'a')));
}

class TempFile {
public:
    explicit TempFile(const std::string& content) {
        wchar_t dir[MAX_PATH], name[MAX_PATH];
        GetTempPathW(MAX_PATH, dir);
        GetTempFileNameW(dir, L"bwv", 0, name);
        path_ = FromW(name);
        HANDLE h = CreateFileW(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD w = 0;
        if (!content.empty()) WriteFile(h, content.data(), DWORD(content.size()), &w, nullptr);
        CloseHandle(h);
    }
    ~TempFile() { DeleteFileW(WStr(path_)); }
    const std::u16string& Path() const { return path_; }

private:
    std::u16string path_;
};

TEST(VerifyWin, FileDigestMatchesThePortableOneAcrossChunkEdges) {
    for (size_t size : {size_t(0), size_t(1), size_t(65535), size_t(65536), size_t(65537), size_t(200003)}) {
        std::string data(size, '\0');
        for (size_t i = 0; i < size; ++i) data[i] = char((i * 131 + size) & 0xFF);
        const TempFile f(data);
        u8 got[32], want[32];
        ASSERT_TRUE(Sha256File(f.Path(), got)) << size;
        Sha256 ref;
        ref.Update(data.data(), data.size());
        ref.Finish(want);
        EXPECT_EQ(DigestHex(want), DigestHex(got)) << size;
    }
}

TEST(VerifyWin, VerifyByTable) {
    const TempFile f("abc");
    const std::u16string lower = u"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
    const std::u16string upper = u"BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD";
    EXPECT_TRUE(VerifyFile(f.Path(), lower));
    EXPECT_TRUE(VerifyFile(f.Path(), upper));
    EXPECT_FALSE(VerifyFile(f.Path(), lower.substr(0, 63)));
    std::u16string wrong = lower;
    wrong[0] = u'c';
    EXPECT_FALSE(VerifyFile(f.Path(), wrong));
    EXPECT_FALSE(VerifyFile(f.Path() + u".missing", lower));
    std::u16string notHex = lower;
    notHex[3] = u'z';
    EXPECT_FALSE(VerifyFile(f.Path(), notHex));
}

}  // namespace
}  // namespace bw
