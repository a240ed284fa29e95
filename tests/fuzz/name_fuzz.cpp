// Fish names as the page sends them: any UTF-16 text, lone surrogates and control
// characters included, comes out as at most twelve clean characters.
#include <cstddef>
#include <cstdint>

#include "base/text.h"
#include "diag/json.h"
#include "game/economy.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

bool High(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool Low(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
bool Trimmed(char16_t c) { return c == u' ' || c == 0x3000; }
bool Invisible(char16_t c) {
    return c < 0x20 || c == 0x7F || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
}

void Check(std::u16string_view text) {
    const std::u16string name = bw::CleanFishName(text);
    size_t characters = 0;
    for (size_t i = 0; i < name.size(); ++i, ++characters) {
        BW_FUZZ_CHECK(!Invisible(name[i]) && !Low(name[i]));
        if (High(name[i])) {
            BW_FUZZ_CHECK(i + 1 < name.size() && Low(name[i + 1]));
            ++i;
        }
    }
    BW_FUZZ_CHECK(characters <= 12);
    if (!name.empty()) BW_FUZZ_CHECK(!Trimmed(name.front()));
    // Nothing is left to drop: a second pass only trims what the cut left at the end.
    std::u16string_view trimmed = name;
    while (!trimmed.empty() && Trimmed(trimmed.back())) trimmed.remove_suffix(1);
    BW_FUZZ_CHECK(bw::CleanFishName(name) == trimmed);
    // The name goes into the page's state and into the save file as UTF-16 text.
    const std::u16string json = u"{\"n\":" + bw::JsonString(name) + u"}";
    const auto object = bw::ParseJsonObject(json);
    BW_FUZZ_CHECK(object && bw::JsonField(*object, u"n") == name);
    BW_FUZZ_CHECK(bw::Utf8ToUtf16(bw::Utf16ToUtf8(name)) == name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Check(bw::fuzz::Units(data, size));
    Check(bw::Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(data), size)));
    return 0;
}
