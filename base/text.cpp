/*
 * Converts between UTF-8 and UTF-16 and reads numbers from UTF-16 text. Neither conversion fails:
 * what cannot be decoded becomes U+FFFD and the loop goes on behind it. The two parsers first
 * narrow their text through NumberText, then read the longest number at its start and ignore the
 * rest.
 */
#include "base/text.h"

#include <climits>
#include <clocale>
#include <cstdlib>

namespace bw {

std::u16string Utf8ToUtf16(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // Stays for a byte that can start no sequence, such as a stray continuation byte.
        char32_t cp = 0xFFFD;
        size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
        }
        if (len > 1) {
            if (i + len > s.size()) {
                // Step over the lead byte alone, so the bytes after it are tried afresh and a
                // valid character there is not lost.
                len = 1;
            } else {
                // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for lengths 2, 3 and
                // 4. For C3 A9, 3 shifted by 6 plus 0x29 gives 0xE9.
                char32_t v = c & (0x7F >> len);
                bool ok = true;
                for (size_t k = 1; k < len; ++k) {
                    unsigned char cc = static_cast<unsigned char>(s[i + k]);
                    if ((cc & 0xC0) != 0x80) { ok = false; break; }
                    v = (v << 6) | (cc & 0x3F);
                }
                // Reject overlong forms, surrogates and values past U+10FFFF.
                static const char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
                // kMin is indexed by length: C0 AF decodes to 0x2F, below the 0x80 that two bytes
                // must reach, so it is refused.
                if (ok && v >= kMin[len] && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF)) {
                    cp = v;
                } else {
                    len = 1;
                }
            }
        }
        i += len;
        if (cp >= 0x10000) {
            // U+1F41F leaves 0xF41F: the upper ten bits, 0x3D, give D83D and the lower ten, 0x1F,
            // give DC1F.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        char32_t cp = s[i];
        // A high surrogate counts only with a low one behind it; the length test comes first so
        // the last unit reads nothing past the end.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 &&
            s[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;  // lone surrogate
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

std::u16string Ascii16(std::string_view ascii) {
    // Widens byte by byte without decoding, so the input must be ASCII.
    return std::u16string(ascii.begin(), ascii.end());
}

namespace {

// Only ASCII can be part of a number; anything else ends the number text, so replacing it
// with a character strtod never accepts keeps both builds identical.
std::string NumberText(std::u16string_view text) {
    std::string s;
    s.reserve(text.size());
    for (char16_t c : text) s.push_back(c < 0x80 ? static_cast<char>(c) : '\x01');
    return s;
}

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

float ParseFloat(std::u16string_view text) {
    std::string s = NumberText(text);
    // strtod follows the C locale's decimal point; the program never changes the locale.
    return static_cast<float>(std::strtod(s.c_str(), nullptr));
}

int ParseInt(std::u16string_view text) {
    std::string s = NumberText(text);
    size_t i = 0;
    while (i < s.size() && IsBlank(s[i])) ++i;
    bool neg = false;
    // One sign at most: a second one is no digit, so "+-5" gives 0.
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
    long long v = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        v = v * 10 + (s[i] - '0');
        // Clamping in the loop keeps v from overflowing on long input. The limit is one past
        // INT_MAX because that, negated, is exactly INT_MIN; without a minus sign it becomes
        // INT_MAX below.
        if (v > static_cast<long long>(INT_MAX) + 1) v = static_cast<long long>(INT_MAX) + 1;
        ++i;
    }
    if (neg) v = -v;
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

}  // namespace bw
