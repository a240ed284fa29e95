// This program's version and the rule that decides whether a published version is newer.
#pragma once

#include <string_view>
#include "base/platform.h"

namespace bw {

constexpr char16_t kProgramVersion[] = u"0.3.0";

struct VersionNumbers {
    u32 major = 0;
    u32 minor = 0;
    u32 patch = 0;
};

// Up to three decimal numbers, each followed by at most one skipped "."; reading stops at
// any other character and missing numbers are 0. A number too large for 32 bits stays at
// the largest value rather than wrapping round to a small one.
VersionNumbers ReadVersion(std::u16string_view text);

// (major, minor, patch) of text compared in that order with those of base.
bool IsNewerVersion(std::u16string_view text, std::u16string_view base);
// Against kProgramVersion.
bool IsNewerThanProgram(std::u16string_view text);

}  // namespace bw
