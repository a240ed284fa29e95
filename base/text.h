// UTF-16 text helpers shared by both builds, and the number parsing of the command line.
#pragma once

#include <string>
#include <string_view>

namespace bw {

std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);
// Narrow ASCII convenience for literals in tests and tool modes.
std::u16string Ascii16(std::string_view ascii);

// Decimal fraction as the C library's wide-string conversion reads it (leading blanks,
// sign, digits, fraction, exponent, hexadecimal, inf and nan); text that is not a number
// gives 0.
float ParseFloat(std::u16string_view text);
// Base-10 integer as _wtoi reads it: leading blanks, sign, digits; stops at the first
// other character; no number gives 0; values past the int range saturate.
int ParseInt(std::u16string_view text);

}  // namespace bw
