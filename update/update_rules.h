// The portable decisions of the update: the hash's form and comparison, when a download
// may start, when an automatic attempt is due (away is desktop/power.h's IsUserAway), the
// program folder, and the guard that keeps a second download from starting.
#pragma once

#include <string>
#include <string_view>
#include "base/platform.h"

namespace bw {

constexpr double kRetrySameVersionSeconds = 21600;  // 6 hours
constexpr u32 kUnpackTimeoutMs = 60000;
constexpr char16_t kUpdateExecutableName[] = u"BrinewickDemo.exe";

// Exactly 64 digits of 0-9, a-f or A-F.
bool IsSha256Text(std::u16string_view text);
// 32 bytes as 64 lower-case hexadecimal digits.
std::u16string DigestHex(const u8 (&digest)[32]);
// The digest (lower case) against the expected text of either case; false unless the
// expected text has the form of a hash.
bool DigestMatches(const u8 (&digest)[32], std::u16string_view expected);

// A download starts only with an address, a hash of the right form and an executable name.
bool DownloadArgumentsUsable(std::u16string_view address, std::u16string_view hash,
                             std::u16string_view executable);

// Due when the last attempt was for another version, or at least six hours ago.
bool AttemptDue(std::u16string_view triedFor, std::u16string_view latest, double nowSeconds,
                double triedAtSeconds);

// The folder of an executable's full path: cut before the last "\" or "/"; "." when the
// path has neither.
std::u16string ProgramFolderOf(std::u16string_view exePath);

// One download at a time: every download writes the same archive file, so a second one
// (of the same version or a newer one) waits until the running one has ended; the next
// manifest starts it. UI thread.
class DownloadGuard {
public:
    bool Begin(std::u16string_view version);
    // Ends the running download of that version; another version's end changes nothing.
    void End(std::u16string_view version);
    bool Running() const { return running_; }
    const std::u16string& Version() const { return version_; }

private:
    bool running_ = false;
    std::u16string version_;
};

}  // namespace bw
