#include "update/update_rules.h"

namespace bw {

namespace {

bool IsHexDigit(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

char16_t Lower(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c - u'A' + u'a') : c; }

}  // namespace

bool IsSha256Text(std::u16string_view text) {
    if (text.size() != 64) return false;
    for (char16_t c : text)
        if (!IsHexDigit(c)) return false;
    return true;
}

std::u16string DigestHex(const u8 (&digest)[32]) {
    static const char16_t kHex[] = u"0123456789abcdef";
    std::u16string out;
    out.reserve(64);
    for (u8 b : digest) {
        out.push_back(kHex[b >> 4]);
        out.push_back(kHex[b & 15]);
    }
    return out;
}

bool DigestMatches(const u8 (&digest)[32], std::u16string_view expected) {
    if (!IsSha256Text(expected)) return false;
    const std::u16string actual = DigestHex(digest);
    for (size_t i = 0; i < 64; ++i)
        if (actual[i] != Lower(expected[i])) return false;
    return true;
}

bool DownloadArgumentsUsable(std::u16string_view address, std::u16string_view hash,
                             std::u16string_view executable) {
    return !address.empty() && IsSha256Text(hash) && !executable.empty();
}

bool AttemptDue(std::u16string_view triedFor, std::u16string_view latest, double nowSeconds,
                double triedAtSeconds) {
    return triedFor != latest || nowSeconds - triedAtSeconds >= kRetrySameVersionSeconds;
}

std::u16string ProgramFolderOf(std::u16string_view exePath) {
    const size_t cut = exePath.find_last_of(u"\\/");
    if (cut == std::u16string_view::npos) return u".";
    return std::u16string(exePath.substr(0, cut));
}

bool DownloadGuard::Begin(std::u16string_view version) {
    if (running_) return false;
    running_ = true;
    version_ = version;
    return true;
}

void DownloadGuard::End(std::u16string_view version) {
    if (running_ && version_ == version) {
        running_ = false;
        version_.clear();
    }
}

}  // namespace bw
