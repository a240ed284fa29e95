/*
 * Builds file and folder names from strings alone, without looking at the disk, and accepts both
 * slash kinds as separators.
 */
#include "tools/video_output.h"

#include <cstdio>

namespace bw {

std::u16string PartialVideoPath(std::u16string_view path) {
    return std::u16string(path) + u".partial.mp4";
}

std::u16string FolderOf(std::u16string_view path) {
    const size_t slash = path.find_last_of(u"\\/");
    if (slash == std::u16string_view::npos) return u".";
    // Keep the separator of a drive's root ("C:\").
    if (slash == 2 && path.size() > 2 && path[1] == u':') return std::u16string(path.substr(0, 3));
    // A file right under the root, such as "\a.mp4", keeps its slash; cutting before it would
    // leave an empty folder name.
    if (slash == 0) return std::u16string(path.substr(0, 1));
    return std::u16string(path.substr(0, slash));
}

std::u16string NarrationPath(std::u16string_view root, bool japanese, int number) {
    char digits[16];
    // Kept to two digits: 7 gives 07, 107 also 07, negatives 00.
    std::snprintf(digits, sizeof digits, "%02d", number < 0 ? 0 : number % 100);
    std::u16string p(root);
    if (!p.empty() && p.back() != u'\\' && p.back() != u'/') p += u'\\';
    p += u"marketing\\voice\\";
    p += japanese ? u"ja" : u"en";
    p += u'\\';
    for (const char* d = digits; *d; ++d) p += char16_t(*d);
    return p + u".wav";
}

}  // namespace bw
