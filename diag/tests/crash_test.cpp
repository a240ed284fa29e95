/*
 * Follows a crash from raw facts to stored text and back. FillCrashFields turns the exception
 * code, module path and offset into text, and must run first, since BuildCrashNote and
 * FormatCrashLogMessage both work from those fields. ReadCrashNote then takes the note's JSON
 * apart, filling gaps with defaults or refusing the text. The note's size limits are checked on
 * their own.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/text.h"
#include "diag/crash.h"

namespace bw {
namespace {

TEST(CrashNote, FieldsAndNoteInOrder) {
    CrashFields f;
    FillCrashFields(0xC0000005u, u"C:\\Program Files\\Brinewick\\BrinewickDemo.exe", 0x1A2B3Cu, f);
    EXPECT_EQ(std::u16string(f.code), u"0xC0000005");
    EXPECT_EQ(std::u16string(f.module), u"BrinewickDemo.exe");
    EXPECT_EQ(std::u16string(f.offset), u"0x1A2B3C");
    std::u16string note;
    // The room is reserved and its address kept before the build, because a string that outgrows
    // its capacity moves to a new buffer; the same address afterwards shows that nothing was
    // allocated.
    note.reserve(kCrashNoteCapacity);
    const auto* before = note.data();
    BuildCrashNote(f, note);
    EXPECT_EQ(note,
              u"{\"code\":\"0xC0000005\",\"module\":\"BrinewickDemo.exe\",\"offset\":\"0x1A2B3C\","
              u"\"ver\":\"0.3.0\",\"demo\":true}");
    EXPECT_EQ(note.data(), before) << "the note must be built in the reserved room";
    char16_t message[320];
    const size_t n = FormatCrashLogMessage(f, message);
    EXPECT_EQ(std::u16string(message, n), u"code=0xC0000005 module=BrinewickDemo.exe offset=0x1A2B3C");
}

// Codes are padded to eight digits, offsets are not: 0x1 gives 0x00000001, but an offset of 0
// gives 0x0. A path that is empty or ends in a separator has no file name, so the module is
// "unknown" and the offset is dropped as well: 0x1234 and 0x10 both come out as 0x0.
TEST(CrashNote, CodesAndOffsetsAsHex) {
    struct Case {
        u32 code;
        const char16_t* path;
        u64 offset;
        const char16_t* wantCode;
        const char16_t* wantModule;
        const char16_t* wantOffset;
    };
    const Case cases[] = {
        {0, u"", 0x1234, u"0x00000000", u"unknown", u"0x0"},
        {0x80000003u, u"ntdll.dll", 0, u"0x80000003", u"ntdll.dll", u"0x0"},
        {0xE06D7363u, u"C:/w/lib/ucrtbase.dll", 0xFFFFFFFFFFFFFFFFull, u"0xE06D7363",
         u"ucrtbase.dll", u"0xFFFFFFFFFFFFFFFF"},
        {0xC00000FDu, u"C:\\dir\\", 0x10, u"0xC00000FD", u"unknown", u"0x0"},
        {0x1u, u"a\\b/c\\x.dll", 0xABCDEF0123ull, u"0x00000001", u"x.dll", u"0xABCDEF0123"},
    };
    for (const Case& c : cases) {
        CrashFields f;
        FillCrashFields(c.code, c.path, c.offset, f);
        EXPECT_EQ(std::u16string(f.code), c.wantCode);
        EXPECT_EQ(std::u16string(f.module), c.wantModule);
        EXPECT_EQ(std::u16string(f.offset), c.wantOffset);
    }
}

TEST(CrashNote, ModuleNamesNeedingEscapesStayValidJson) {
    CrashFields f;
    FillCrashFields(5, u"C:\\x\\a\"b\u0001.dll", 1, f);
    std::u16string note;
    note.reserve(kCrashNoteCapacity);
    BuildCrashNote(f, note);
    const auto read = ReadCrashNote(note);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->module, u"a\"b\u0001.dll");
}

// A missing or empty version reads as 0.3.0 and a missing demo flag as true. The word true counts
// with or without quotes, while 1 counts as false. Broken or nested JSON gives no result at all.
TEST(CrashNote, ReadBackWithDefaults) {
    struct Case {
        const char* text;
        bool ok;
        const char* ver;
        bool demo;
        const char* code;
        const char* module;
        const char* offset;
    };
    const Case cases[] = {
        {R"({"code":"0xC0000005","module":"m.exe","offset":"0x10","ver":"0.2.9","demo":true})",
         true, "0.2.9", true, "0xC0000005", "m.exe", "0x10"},
        {R"({"code":"0x1"})", true, "0.3.0", true, "0x1", "", ""},
        {R"({"demo":false,"ver":""})", true, "0.3.0", false, "", "", ""},
        {R"({"demo":"true"})", true, "0.3.0", true, "", "", ""},
        {R"({"demo":1})", true, "0.3.0", false, "", "", ""},
        {R"({})", true, "0.3.0", true, "", "", ""},
        {R"({"code":"0x1")", false, "", false, "", "", ""},
        {R"(["code"])", false, "", false, "", "", ""},
        {R"({"code":{"a":1}})", false, "", false, "", "", ""},
        {"garbage", false, "", false, "", "", ""},
        {"", false, "", false, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto read = ReadCrashNote(Utf8ToUtf16(c.text));
        ASSERT_EQ(read.has_value(), c.ok);
        // A refused note holds no value, so the fields below must not be touched.
        if (!c.ok) continue;
        EXPECT_EQ(read->ver, Ascii16(c.ver));
        EXPECT_EQ(read->demo, c.demo);
        EXPECT_EQ(read->code, Ascii16(c.code));
        EXPECT_EQ(read->module, Ascii16(c.module));
        EXPECT_EQ(read->offset, Ascii16(c.offset));
    }
}

// Both ends of the range count: 1 and 8192 are readable, an empty note and 8193 are not.
TEST(CrashNote, ReadableSizes) {
    EXPECT_FALSE(CrashNoteSizeReadable(0));
    EXPECT_TRUE(CrashNoteSizeReadable(1));
    EXPECT_TRUE(CrashNoteSizeReadable(8192));
    EXPECT_FALSE(CrashNoteSizeReadable(8193));
}

}  // namespace
}  // namespace bw
