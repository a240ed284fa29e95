/*
 * Parses the version out of a runtime folder's name, tests it against a minimum, and builds the
 * version text and the client library's path.
 */
#include "settings_ui/runtime_rules.h"

namespace bw::settings_ui {

std::optional<std::array<int, 4>> RuntimeFolderVersion(std::u16string_view folder) {
    while (!folder.empty() && (folder.back() == u'\\' || folder.back() == u'/')) folder.remove_suffix(1);
    const size_t cut = folder.find_last_of(u"\\/");
    const std::u16string_view last = cut == std::u16string_view::npos ? folder : folder.substr(cut + 1);
    std::array<int, 4> v{};
    size_t part = 0;
    size_t digits = 0;
    long long value = 0;
    for (char16_t c : last) {
        if (c >= u'0' && c <= u'9') {
            value = value * 10 + (c - u'0');
            // Nine digits keep value at 999999999 or below, so the casts to int cannot overflow.
            if (++digits > 9) return std::nullopt;
        } else if (c == u'.' && digits > 0 && part < 3) {
            v[part++] = static_cast<int>(value);
            value = 0;
            digits = 0;
        } else {
            return std::nullopt;
        }
    }
    // The fourth number has no dot after it: 131.0.2903.146 ends with part 3 and value 146, while
    // 131.0.2903 ends with part 2 and is refused.
    if (part != 3 || digits == 0) return std::nullopt;
    v[3] = static_cast<int>(value);
    return v;
}

bool RuntimeVersionUsable(const std::array<int, 4>& v) {
    constexpr std::array<int, 4> kMin = {86, 0, 616, 0};
    return v >= kMin;
}

std::u16string RuntimeVersionText(const std::array<int, 4>& v, std::u16string_view suffix) {
    std::u16string out;
    for (size_t i = 0; i < v.size(); ++i) {
        if (i) out.push_back(u'.');
        for (char c : std::to_string(v[i])) out.push_back(static_cast<char16_t>(c));
    }
    out += suffix;
    return out;
}

std::u16string RuntimeClientDll(std::u16string_view folder, std::u16string_view arch) {
    std::u16string out(folder);
    while (!out.empty() && (out.back() == u'\\' || out.back() == u'/')) out.pop_back();
    out += u"\\EBWebView\\";
    out += arch;
    out += u"\\EmbeddedBrowserWebView.dll";
    return out;
}

}  // namespace bw::settings_ui
