// Which encoding a save file without a byte-order mark is in. A file the user edited in a
// UTF-8 editor may have lost a byte or two; reading all of it as the system code page would
// turn every Japanese or emoji name into mojibake for good at the next save.
#pragma once

#include <cstddef>
#include <span>

namespace bw {

struct Utf8Census {
    size_t validSequences = 0;  // well-formed sequences of two to four bytes
    size_t invalidRuns = 0;     // maximal ill-formed parts (a stray byte, a cut sequence)
};

// Counts the bytes' UTF-8 sequences; ASCII bytes count as neither.
Utf8Census CountUtf8(std::span<const unsigned char> bytes);

// True when the text is better read as UTF-8 than as a code page: it has non-ASCII text,
// and more of it is well-formed UTF-8 than not. A code-page file (Windows-1252, Shift_JIS)
// forms valid sequences only by chance, far fewer than its ill-formed ones.
bool ReadAsUtf8(std::span<const unsigned char> bytes);

}  // namespace bw
