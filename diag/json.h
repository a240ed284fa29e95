// The program's two JSON helpers: a writer for one JSON string and a reader for one flat
// object. The settings page, the crash note, telemetry and the manifest all speak this
// small dialect: objects whose values are strings or bare literals, nothing nested.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace bw {

// Key to value text. Strings are stored unescaped, bare values (true, 12, null) as written.
using JsonObject = std::map<std::u16string, std::u16string>;

// Appends text as a JSON string: double quote and backslash escaped with a backslash,
// every character below U+0020 as \u followed by four lower-case hex digits, everything
// else (the slash, non-ASCII) unchanged.
void AppendJsonString(std::u16string& out, std::u16string_view text);
std::u16string JsonString(std::u16string_view text);

// Reads one flat JSON object. Fails (nullopt) on anything but an object, on a nested
// object or array as a value, on a bad \u escape and on text ending inside a string or
// before the object closes. A repeated key keeps its last value. Text after the closing
// brace is not looked at.
std::optional<JsonObject> ParseJsonObject(std::u16string_view text);

// The value of key, or the empty string when the key is missing.
std::u16string_view JsonField(const JsonObject& object, std::u16string_view key);

}  // namespace bw
