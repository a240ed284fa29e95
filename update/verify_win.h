// SHA-256 through BCrypt: the archive's check against the manifest's hash.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "base/platform.h"

namespace bw {

// The digest of a memory block (the known-answer checks use it).
bool Sha256Bytes(const void* data, size_t size, u8 (&digest)[32]);
// The digest of a file, read in chunks of 65536 bytes; false when it cannot be opened or a
// read fails (no digest then).
bool Sha256File(const std::u16string& path, u8 (&digest)[32]);
// False unless expected is 64 hexadecimal digits (either case) equal to the file's digest.
bool VerifyFile(const std::u16string& path, std::u16string_view expected);

// The ECDSA P-256 signature (128 hexadecimal digits, r then s) of the text's UTF-8 bytes
// against the public key (128 hexadecimal digits, X then Y), through BCrypt. False for a
// key or signature of the wrong form, a key BCrypt refuses, or a signature that does not
// hold; *status (when given) is the failing call's NTSTATUS, 0 for a form refused first.
bool VerifyStatementSignature(std::u16string_view publicKeyHex, std::u16string_view text,
                              std::u16string_view signatureHex, long* status = nullptr);

}  // namespace bw
