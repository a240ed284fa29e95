// This program's version and the rule that decides whether a published version is newer.
#pragma once

#include <string>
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

// An executable's file version (VS_FIXEDFILEINFO's two words) as text: "a.b.c", or
// "a.b.c.d" when its fourth part is not 0.
std::u16string FileVersionText(u32 versionMs, u32 versionLs);
// Both are three numbers joined by dots with the same values ("0.4.0" and "0.04.0" are
// the same release; "0.4" and "0.4.0.1" are neither).
bool SameVersion(std::u16string_view a, std::u16string_view b);

}  // namespace bw
