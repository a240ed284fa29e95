#include <gtest/gtest.h>

#include <string>
#include "save/text_encoding.h"

namespace bw {
namespace {

std::span<const unsigned char> Bytes(const std::string& s) {
    return {reinterpret_cast<const unsigned char*>(s.data()), s.size()};
}

TEST(TextEncoding, CountsWellFormedSequencesAndIllFormedParts) {
    struct Case {
        std::string bytes;
        size_t valid, invalid;
    } cases[] = {
        {"plain ascii=1\r\n", 0, 0},
        {"\xC3\xA9", 1, 0},                              // two bytes
        {"\xE3\x81\xBF\xE3\x81\x8B\xE3\x82\x93", 3, 0},  // three bytes each
        {"\xF0\x9F\x90\x9F", 1, 0},                      // four bytes
        {"\xE3\x81"
         "a",
         0, 1},  // cut short: one part, the ASCII kept
        {"\xE3\x81\xE3\x81\x8B", 1, 1},
        {"\x80", 0, 1},              // a lone continuation
        {"\xC0\xAF", 0, 2},          // overlong
        {"\xE0\x80\x80", 0, 3},      // overlong three bytes
        {"\xED\xA0\x80", 0, 3},      // a surrogate
        {"\xF4\x90\x80\x80", 0, 4},  // above U+10FFFF
        {"\xF5\x80", 0, 2},
        {"\xDF\xBF\xEF\xBF\xBF\xF4\x8F\xBF\xBF", 3, 0},  // the last of each length
        {"\xE0\xA0\x80\xF0\x90\x80\x80\xC2\x80", 3, 0},  // the first of each length
        {"\xF0\x9F\x90", 0, 1},                          // the file ends inside a sequence
    };
    // The end of the bytes is the end, whatever follows them in memory.
    const std::string longer = "a\xC3\xA9";
    const Utf8Census cut = CountUtf8(Bytes(longer).first(2));
    EXPECT_EQ(0u, cut.validSequences);
    EXPECT_EQ(1u, cut.invalidRuns);
    for (const Case& c : cases) {
        const Utf8Census got = CountUtf8(Bytes(c.bytes));
        EXPECT_EQ(c.valid, got.validSequences) << c.bytes;
        EXPECT_EQ(c.invalid, got.invalidRuns) << c.bytes;
    }
}

TEST(TextEncoding, UtfEightButForADamagedByteStaysUtfEightAndCodePagesDoNot) {
    const std::string name = "\xE3\x81\xBF\xE3\x81\x8B\xE3\x82\x93";  // みかん
    std::string damaged = "[fish]\r\nn=2\r\nn0=" + name + "\r\nn1=" + name + "\r\n";
    damaged[damaged.size() - 4] = '?';  // the second name loses a byte
    struct Case {
        std::string bytes;
        bool utf8;
    } cases[] = {
        {"[fish]\r\nn0=" + name + "\r\n", true},
        {damaged, true},
        {"n0=\xF0\x9F\x90\x9F\xFF", false},  // as many bad parts as good
        {"n0=\xF0\x9F\x90\x9F\xFF\xC3\xA9", true},
        {"n0=Caf\xE9\r\nn1=Na\xEFve\r\n", false},    // Windows-1252
        {"n0=\x82\xDD\x82\xA9\x82\xF1\r\n", false},  // みかん in Shift_JIS
        {"n0=\x93\xFA\x96\x7B\x8C\xEA\r\n", false},  // 日本語 in Shift_JIS
        {"n0=\xC3\xA9l\xE8ve\r\n", false},
        {"ascii only\r\n", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.utf8, ReadAsUtf8(Bytes(c.bytes))) << c.bytes;
}

}  // namespace
}  // namespace bw
