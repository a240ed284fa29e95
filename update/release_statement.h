// The signed release statement: what the makers vouch for about one release (edition,
// version, archive address, SHA-256, size, expiry), signed offline with ECDSA P-256. The
// manifest carries it and its signature; the program downloads only a release whose
// statement is signed by the build's key, matches the manifest, has not expired and does
// not go back below the highest version this installation ever accepted.
//
// The statement is ASCII text of exactly seven lines, each ending in LF:
//   brinewick-release-statement-1
//   edition=demo
//   version=MAJOR.MINOR.PATCH
//   url=ADDRESS
//   sha256=64 lower-case hexadecimal digits
//   size=BYTES
//   expires=YYYY-MM-DDThh:mm:ssZ
// The signature is over the statement's bytes (SHA-256, then ECDSA P-256), written as 128
// hexadecimal digits: r then s, 32 bytes each.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/platform.h"
#include "update/manifest.h"

namespace bw {

constexpr size_t kMaxStatementLength = 1024;
constexpr size_t kSignatureHexLength = 128;
constexpr size_t kPublicKeyHexLength = 128;  // X then Y of the P-256 point, 32 bytes each
constexpr char16_t kThisEdition[] = u"demo";

struct ReleaseStatement {
    std::u16string edition;
    std::u16string version;
    std::u16string url;
    std::u16string sha256;
    u64 size = 0;
    i64 expiresUtc = 0;  // seconds since 1970-01-01 00:00:00 UTC
};

// The statement's fields, or nothing when it is not exactly the form above.
std::optional<ReleaseStatement> ParseReleaseStatement(std::u16string_view text);

// Three decimal numbers of 1 to 5 digits joined by dots, nothing else.
bool IsReleaseVersion(std::u16string_view text);

// "YYYY-MM-DDThh:mm:ssZ" (UTC) as seconds since 1970; nothing for any other form or an
// impossible date.
std::optional<i64> ParseUtcTime(std::u16string_view text);

// Hexadecimal digits (either case) to bytes; nothing unless the text has exactly
// 2 * bytes digits.
std::optional<std::vector<u8>> HexToBytes(std::u16string_view text, size_t bytes);

enum class ReleaseVerdict : u8 {
    Ok,
    NoStatement,      // the manifest carries no statement or no signature
    NoKey,            // this build has no release key: it accepts no update
    BadSignature,     // not signed by the build's key
    Malformed,        // not a statement of the documented form
    WrongEdition,     // for another edition
    VersionMismatch,  // the manifest offers another version than the statement
    NotNewer,         // not newer than this program
    Rollback,         // below the highest version this installation accepted
    AddressMismatch,  // the manifest's archive address differs from the statement's
    HashMismatch,     // the manifest's SHA-256 differs from the statement's
    WrongHost,        // the build names a download host and the address is not on it
    Expired,          // the statement's expiry has passed
};

struct ReleaseContext {
    bool keyPresent = false;
    bool signatureValid = false;          // of the manifest's statement, checked with the key
    i64 nowUtc = 0;                       // seconds since 1970
    std::u16string_view highestAccepted;  // Progress; empty when none was accepted yet
    std::u16string_view downloadHost;     // the build's download host; empty: any
};

struct ReleaseCheck {
    ReleaseVerdict verdict = ReleaseVerdict::NoStatement;
    ReleaseStatement statement;  // filled once the statement parsed
};

// The decisions in that order; the first that fails is the verdict.
ReleaseCheck CheckRelease(const Manifest& m, const ReleaseContext& context);

// A short English phrase for the log ("no statement", "bad signature", ...).
std::u16string_view ReleaseVerdictName(ReleaseVerdict verdict);

}  // namespace bw
