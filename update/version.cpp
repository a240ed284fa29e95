/*
 * Turns version text into three numbers and compares them by value, so 0.10.0 ranks above 0.9.0.
 * ReadVersion is lenient and serves both comparisons, while SameVersion checks the form first.
 * FileVersionText goes the other way, from packed words to text.
 */
#include "update/version.h"

#include <string>
#include <tuple>

#include "update/release_statement.h"

namespace bw {

VersionNumbers ReadVersion(std::u16string_view text) {
    u32 parts[3] = {0, 0, 0};
    size_t i = 0;
    for (u32& part : parts) {
        if (i >= text.size() || text[i] < u'0' || text[i] > u'9') break;
        u64 value = 0;
        while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
            value = value * 10 + u64(text[i] - u'0');
            // Clamping after each digit also keeps the u64 from overflowing, however long the
            // number is.
            if (value > 0xFFFFFFFFull) value = 0xFFFFFFFFull;
            ++i;
        }
        part = u32(value);
        if (i < text.size() && text[i] == u'.') ++i;
    }
    return {parts[0], parts[1], parts[2]};
}

bool IsNewerVersion(std::u16string_view text, std::u16string_view base) {
    const VersionNumbers a = ReadVersion(text);
    const VersionNumbers b = ReadVersion(base);
    return std::tie(a.major, a.minor, a.patch) > std::tie(b.major, b.minor, b.patch);
}

bool IsNewerThanProgram(std::u16string_view text) { return IsNewerVersion(text, kProgramVersion); }

std::u16string FileVersionText(u32 versionMs, u32 versionLs) {
    // Each word packs two 16-bit parts: 0x00010002 and 0x00030000 give "1.2.3".
    std::string text = std::to_string(versionMs >> 16) + "." + std::to_string(versionMs & 0xFFFFu) +
                       "." + std::to_string(versionLs >> 16);
    if ((versionLs & 0xFFFFu) != 0) text += "." + std::to_string(versionLs & 0xFFFFu);
    return std::u16string(text.begin(), text.end());
}

bool SameVersion(std::u16string_view a, std::u16string_view b) {
    // ReadVersion alone would read "0.4" as 0.4.0 and call the two equal.
    if (!IsReleaseVersion(a) || !IsReleaseVersion(b)) return false;
    const VersionNumbers x = ReadVersion(a), y = ReadVersion(b);
    return std::tie(x.major, x.minor, x.patch) == std::tie(y.major, y.minor, y.patch);
}

}  // namespace bw
