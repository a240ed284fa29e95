// The effective UI language and the Japanese/English text pairs that every shown text uses.
#pragma once

#include <string_view>

namespace bw {

enum class Lang : int { Japanese = 0, English = 1 };

struct TextPair {
    const char16_t* ja;
    const char16_t* en;

    std::u16string_view Pick(Lang lang) const { return lang == Lang::Japanese ? ja : en; }
};

// Process-wide language, resolved at start-up and whenever the language setting changes.
Lang CurrentLang();
void SetCurrentLang(Lang lang);

// "ja" or "en", the code the settings page receives.
constexpr const char* LangCode(Lang lang) { return lang == Lang::Japanese ? "ja" : "en"; }

}  // namespace bw
