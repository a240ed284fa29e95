/*
 * Tests the writer of JSON strings and a deliberately narrow reader that takes one flat object and
 * returns its fields as text. The writer's output is compared exactly and then sent through the
 * reader to show that the two agree. The reader's tests cover what it tolerates, what it refuses,
 * and that it stays inside its view and copes with very large input. At the end a public suite of
 * files is run against a recorded list of verdicts, so a change in leniency shows up file by file.
 */
#include "diag/json.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "base/text.h"

namespace bw {
namespace {

// Cases are written as UTF-8, while the reader takes UTF-16.
std::u16string U(std::string_view utf8) { return Utf8ToUtf16(utf8); }

TEST(JsonString, EscapesOnlyQuoteBackslashAndControls) {
    struct Case {
        std::u16string in;
        std::string out;
    };
    const Case cases[] = {
        {u"", "\"\""},
        {u"plain", "\"plain\""},
        {u"say \"hi\"", "\"say \\\"hi\\\"\""},
        {u"C:\\dir", "\"C:\\\\dir\""},
        {u"a\tb", "\"a\\u0009b\""},
        {u"\n\r\b\f", "\"\\u000a\\u000d\\u0008\\u000c\""},
        {std::u16string(1, u'\0'), "\"\\u0000\""},
        {u"\x1f\x1e", "\"\\u001f\\u001e\""},
        {u" ~\x7f", "\" ~\x7f\""},
        {u"a/b", "\"a/b\""},
        {u"金魚 é", "\"金魚 é\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf16ToUtf8(JsonString(c.in)), c.out) << Utf16ToUtf8(c.in);
    }
}

TEST(JsonString, AppendsAfterExistingText) {
    std::u16string out = u"{\"k\":";
    AppendJsonString(out, u"v\"");
    EXPECT_EQ(out, u"{\"k\":\"v\\\"\"");
}

TEST(JsonString, ReadsBackThroughTheReader) {
    std::u16string text = u"q\" b\\ t\t nul";
    // The zero is pushed on separately because a plain literal would end at it; the reader must
    // give it back in the middle of the value.
    text.push_back(u'\0');
    text += u" 鯛 \xD83D\xDC1F /";
    auto obj = ParseJsonObject(u"{\"k\":" + JsonString(text) + u"}");
    ASSERT_TRUE(obj);
    EXPECT_EQ(JsonField(*obj, u"k"), text);
}

// Several of these are not strict JSON, and callers get them as shown. A comma before the closing
// brace, an empty value and text after the object are accepted, the last of two equal keys wins,
// and an unknown escape such as \q keeps its letter. Numbers, true and null stay text, exactly as
// written.
TEST(JsonReader, AcceptsFlatObjects) {
    struct Case {
        const char* text;
        std::vector<std::pair<std::string, std::string>> pairs;
    };
    const Case cases[] = {
        {"{}", {}},
        {" \t\r\n{ } ", {}},
        {"\xEF\xBB\xBF{\"a\":\"b\"}", {{"a", "b"}}},
        {"{\"type\":\"set\",\"key\":\"strip\",\"value\":\"true\"}",
         {{"key", "strip"}, {"type", "set"}, {"value", "true"}}},
        {"{ \"n\" : 12 , \"b\" : true , \"z\" : null }", {{"b", "true"}, {"n", "12"}, {"z", "null"}}},
        {"{\"n\":-1.5e3}", {{"n", "-1.5e3"}}},
        {"{\"a\":1,\"a\":2}", {{"a", "2"}}},
        {"{\"\":\"\"}", {{"", ""}}},
        {"{\"a\":1,}", {{"a", "1"}}},
        {"{\"a\":}", {{"a", ""}}},
        {"{\"a\":x\"y}", {{"a", "x\"y"}}},
        {"{\"a\":1;\"b\":2}", {{"a", "1;\"b\":2"}}},
        {"{\"a\":\"b\"} trailing", {{"a", "b"}}},
        {"{\"e\":\"\\b\\f\\n\\r\\t\\/\\\\\\\"\\q\"}", {{"e", "\b\f\n\r\t/\\\"q"}}},
        {"{\"u\":\"\\u0041\\u00e9\\u91d1\\uD83D\\uDC1F\"}", {{"u", "Aé金🐟"}}},
        {"{\"k\\u0022\":\"v\"}", {{"k\"", "v"}}},
        {"{\"raw\":\"tab\there\"}", {{"raw", "tab\there"}}},
    };
    for (const Case& c : cases) {
        auto obj = ParseJsonObject(U(c.text));
        ASSERT_TRUE(obj) << c.text;
        // Equal sizes plus a lookup of each expected key prove that nothing is missing and nothing
        // is extra, whatever order the object keeps its fields in.
        ASSERT_EQ(obj->size(), c.pairs.size()) << c.text;
        for (const auto& [k, v] : c.pairs) {
            auto it = obj->find(U(k));
            ASSERT_NE(it, obj->end()) << c.text << " key " << k;
            EXPECT_EQ(Utf16ToUtf8(it->second), v) << c.text;
        }
    }
}

TEST(JsonReader, RejectsEverythingElse) {
    const char* cases[] = {
        "",
        "   ",
        "[]",
        "[{\"a\":1}]",
        "\"text\"",
        "12",
        "null",
        "x{}",
        "{",
        "{ ",
        "{\"a\"",
        "{\"a\" ",
        "{\"a\":",
        "{\"a\":1",
        "{\"a\":1 ",
        "{\"a\":\"b",
        "{\"a\":\"b\\",
        "{\"a\":\"b\\\"}",
        "{\"a\" 1}",
        "{a:1}",
        "{'a':1}",
        "{1:2}",
        "{\"a\":\"b\" \"c\":1}",
        "{\"a\":{}}",
        "{\"a\":{\"b\":1}}",
        "{\"a\":[]}",
        "{\"a\":[1,2]}",
        "{\"a\":1,\"b\":[",
        "{\"a\":\"\\u12\"}",
        "{\"a\":\"\\u12G4\"}",
        "{\"a\":\"\\u",
        "{\"a\":\"\\uZZZZ\"}",
        "{\"a\\u00\":1}",
        "{,}",
        "{\"a\":1,,}",
        "x}",
        "]}",
        "{\"a\":\"\\u,\"b\":1}",
    };
    for (const char* c : cases) {
        EXPECT_FALSE(ParseJsonObject(U(c))) << c;
    }
}

// The reader never looks past the end of the view it was given, even where the buffer
// behind it goes on with text that would complete the object.
TEST(JsonReader, StopsAtTheEndOfTheView) {
    const std::u16string buffer = u"{\"a\":1}{\"u\":\"\\u1234\"}";
    // The first object is exactly 7 units long. At 6 the closing brace lies just behind the view,
    // so a reader that peeked one unit too far would wrongly accept it.
    EXPECT_TRUE(ParseJsonObject(std::u16string_view(buffer).substr(0, 7)));
    EXPECT_FALSE(ParseJsonObject(std::u16string_view(buffer).substr(0, 6)));
    EXPECT_FALSE(ParseJsonObject(std::u16string_view(buffer).substr(0, 1)));
    EXPECT_FALSE(ParseJsonObject(std::u16string_view(buffer).substr(0, 0)));
    const std::u16string_view u = std::u16string_view(buffer).substr(7);
    EXPECT_TRUE(ParseJsonObject(u));
    // Cuts at 8 to 11 end inside the escape, after none to three of its digits; 12 has all four
    // digits but lacks the closing quote.
    for (size_t cut = 8; cut <= 12; ++cut) EXPECT_FALSE(ParseJsonObject(u.substr(0, cut))) << cut;
}

TEST(JsonReader, BomOnlyOnceAndOnlyFirst) {
    EXPECT_TRUE(ParseJsonObject(u"\xFEFF{}"));
    EXPECT_FALSE(ParseJsonObject(u"\xFEFF\xFEFF{}"));
    EXPECT_FALSE(ParseJsonObject(u" \xFEFF{}"));
    // Only the four JSON blanks are skipped; a vertical tab or a no-break space is not.
    EXPECT_FALSE(ParseJsonObject(u"\v{}"));
    EXPECT_FALSE(ParseJsonObject(u"\x00A0{}"));
    // Inside a bare value they are part of the token.
    auto obj = ParseJsonObject(u"{\"a\":1\v}");
    ASSERT_TRUE(obj);
    EXPECT_EQ(JsonField(*obj, u"a"), u"1\v");
}

TEST(JsonReader, BareTokenEndsAtBlankCommaOrBrace) {
    auto obj = ParseJsonObject(u"{\"a\":tr ue}");
    EXPECT_FALSE(obj);  // "ue" after the blank is neither comma nor brace
    obj = ParseJsonObject(u"{\"a\":true\t,\"b\":x}");
    ASSERT_TRUE(obj);
    EXPECT_EQ(JsonField(*obj, u"a"), u"true");
    EXPECT_EQ(JsonField(*obj, u"b"), u"x");
    // A bracket matters only as the first character of a value, where it would open an array;
    // later it is ordinary text.
    obj = ParseJsonObject(u"{\"a\":x]y}");
    ASSERT_TRUE(obj);
    EXPECT_EQ(JsonField(*obj, u"a"), u"x]y");
}

// JsonField gives empty text for an absent key, so a caller cannot tell it from a field that is
// present but empty. Names are compared with their case.
TEST(JsonReader, MissingFieldReadsEmpty) {
    auto obj = ParseJsonObject(u"{\"type\":\"ready\"}");
    ASSERT_TRUE(obj);
    EXPECT_EQ(JsonField(*obj, u"type"), u"ready");
    EXPECT_EQ(JsonField(*obj, u"key"), u"");
    EXPECT_TRUE(JsonField(*obj, u"Type").empty());
}

TEST(JsonReader, LongAndDeepInputNeedNoStack) {
    // A reader that called itself for each level could run out of stack here. This one refuses at
    // the second brace, where a key or the closing brace has to come.
    std::u16string deep(200000, u'{');
    EXPECT_FALSE(ParseJsonObject(deep));
    std::u16string deepValue = u"{\"a\":" + std::u16string(200000, u'[');
    EXPECT_FALSE(ParseJsonObject(deepValue));
    std::u16string big(1 << 20, u'x');
    auto obj = ParseJsonObject(u"{\"v\":\"" + big + u"\"}");
    ASSERT_TRUE(obj);
    EXPECT_EQ(JsonField(*obj, u"v").size(), big.size());
    // The same megabyte without its closing quote has to be scanned to the end and then refused.
    std::u16string open = u"{\"v\":\"" + big;
    EXPECT_FALSE(ParseJsonObject(open));
}

std::string ReadBytes(const std::filesystem::path& p) {
    // Binary mode keeps the bytes as they are; text mode on Windows would change line ends. A file
    // that cannot be opened gives an empty string and no error, so callers check that it exists
    // where that matters.
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Every parsing case of the public JSON test suite goes through the reader; the recorded
// verdict per file pins what the flat reader takes (only a flat object, nothing nested).
TEST(JsonReader, PublicSuiteVerdictsAsRecorded) {
    const std::filesystem::path dir =
        std::filesystem::path(BW_TESTDATA_DIR) / "json-test-suite" / "test_parsing";
    ASSERT_TRUE(std::filesystem::is_directory(dir))
        << "test data not found: tests/data/json-test-suite is part of the checkout";
    std::istringstream expected(
        ReadBytes(std::filesystem::path(BW_SOURCE_DIR) / "diag/tests/json_suite_expected.txt"));
    std::string verdict, name;
    int files = 0, accepted = 0;
    // Each entry is a verdict and a file name separated by blanks. If the list cannot be opened
    // the loop does not run at all, which the count of 318 below then reports.
    while (expected >> verdict >> name) {
        // Without this a missing file would read as empty text, be rejected, and pass wherever
        // "reject" is expected.
        ASSERT_TRUE(std::filesystem::exists(dir / name)) << name;
        std::string bytes = ReadBytes(dir / name);
        bool ok = ParseJsonObject(Utf8ToUtf16(bytes)).has_value();
        EXPECT_EQ(ok ? "accept" : "reject", verdict) << name;
        ++files;
        accepted += ok ? 1 : 0;
    }
    // Counting the directory as well catches a suite file that has no recorded verdict.
    size_t onDisk = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        onDisk += entry.is_regular_file() ? 1 : 0;
    }
    EXPECT_EQ(files, 318);
    EXPECT_EQ(static_cast<size_t>(files), onDisk);
    EXPECT_EQ(accepted, 24);
}

TEST(JsonReader, SuiteAcceptedObjectsReadRight) {
    const std::filesystem::path dir =
        std::filesystem::path(BW_TESTDATA_DIR) / "json-test-suite" / "test_parsing";
    auto read = [&](const char* name) {
        return ParseJsonObject(Utf8ToUtf16(ReadBytes(dir / name)));
    };
    auto dup = read("y_object_duplicated_key.json");
    ASSERT_TRUE(dup);
    EXPECT_EQ(JsonField(*dup, u"a"), u"c");
    auto nul = read("y_object_escaped_null_in_key.json");
    ASSERT_TRUE(nul);
    ASSERT_EQ(nul->size(), 1u);
    // The length of 7 is given because the key has a zero in the middle; without it the expected
    // text would stop at "foo".
    EXPECT_EQ(nul->begin()->first, std::u16string(u"foo\0bar", 7));
    auto uni = read("y_object_string_unicode.json");
    ASSERT_TRUE(uni);
    EXPECT_EQ(JsonField(*uni, u"title"), u"Полтора Землекопа");
}

}  // namespace
}  // namespace bw
