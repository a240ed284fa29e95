// The flat JSON reader over any text: the bytes as UTF-8 (how the manifest and the page's
// messages arrive) and as raw UTF-16 units (what the web view hands over). An accepted
// object must survive being written out and read again unchanged.
#include <cstddef>
#include <cstdint>

#include "base/text.h"
#include "diag/json.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

void Check(std::u16string_view text) {
    const std::optional<bw::JsonObject> object = bw::ParseJsonObject(text);
    if (!object) return;
    // What follows the closing brace is never looked at.
    const std::optional<bw::JsonObject> longer = bw::ParseJsonObject(std::u16string(text) + u",{\"");
    BW_FUZZ_CHECK(longer && *longer == *object);
    // Every value written back as a string reads back as the same text.
    std::u16string again = u"{";
    for (const auto& [key, value] : *object) {
        if (again.size() > 1) again += u',';
        bw::AppendJsonString(again, key);
        again += u':';
        bw::AppendJsonString(again, value);
    }
    again += u'}';
    const std::optional<bw::JsonObject> reread = bw::ParseJsonObject(again);
    BW_FUZZ_CHECK(reread.has_value());
    BW_FUZZ_CHECK(*reread == *object);
    for (const auto& [key, value] : *object) BW_FUZZ_CHECK(bw::JsonField(*reread, key) == value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Check(bw::Utf8ToUtf16(bytes));
    Check(bw::fuzz::Units(data, size));
    return 0;
}
