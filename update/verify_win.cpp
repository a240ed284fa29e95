/*
 * Computes SHA-256 digests of memory and files and checks ECDSA P-256 signatures, with BCrypt
 * doing the cryptography. Both digest functions drive a Hasher of their own in a fixed order: test
 * Ok, feed Data in chunks, call Finish once. The Hasher keeps the failing NTSTATUS so that the
 * caller can log it. The two verifying functions build on these digests and answer with a plain
 * bool; nothing is kept between calls.
 */
#include "update/verify_win.h"

#include <bcrypt.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "base/report.h"
#include "base/text.h"
#include "base/win_util.h"
#include "update/release_statement.h"
#include "update/update_rules.h"

namespace bw {
namespace {

// Bounds one hash call and one file read, so the lengths fit BCrypt's ULONG even where size_t is
// 64 bits wide.
constexpr DWORD kChunk = 65536;

// One hash object and its provider, closed in reverse order.
class Hasher {
public:
    Hasher() {
        NTSTATUS st = BCryptOpenAlgorithmProvider(&alg_, BCRYPT_SHA256_ALGORITHM, nullptr, 0);
        if (st < 0) {
            // Null tells the destructor that there is no provider to close.
            alg_ = nullptr;
            status_ = st;
            return;
        }
        // With no object buffer given, BCrypt allocates and frees the hash object's memory itself.
        st = BCryptCreateHash(alg_, &hash_, nullptr, 0, nullptr, 0, 0);
        if (st < 0) {
            hash_ = nullptr;
            status_ = st;
        }
    }
    ~Hasher() {
        if (hash_) BCryptDestroyHash(hash_);
        if (alg_) BCryptCloseAlgorithmProvider(alg_, 0);
    }
    // A copy would destroy the same two handles a second time.
    Hasher(const Hasher&) = delete;
    Hasher& operator=(const Hasher&) = delete;

    // Covers both constructor steps, since hash_ is set only after the provider opened.
    bool Ok() const { return hash_ != nullptr; }
    bool Data(const void* p, ULONG n) {
        const NTSTATUS st = BCryptHashData(hash_, static_cast<PUCHAR>(const_cast<void*>(p)), n, 0);
        if (st < 0) status_ = st;
        return st >= 0;
    }
    // A finished BCrypt hash takes no more data, so each digest needs a new Hasher.
    bool Finish(u8 (&digest)[32]) {
        const NTSTATUS st = BCryptFinishHash(hash_, digest, 32, 0);
        if (st < 0) status_ = st;
        return st >= 0;
    }
    NTSTATUS Status() const { return status_; }

private:
    BCRYPT_ALG_HANDLE alg_ = nullptr;
    BCRYPT_HASH_HANDLE hash_ = nullptr;
    NTSTATUS status_ = 0;
};

void ReportHashFailure(NTSTATUS st) {
    Report(ReportLevel::Warn, ReportArea::App, u"update: SHA-256 through BCrypt failed", ResultCode(st));
}

}  // namespace

bool Sha256Bytes(const void* data, size_t size, u8 (&digest)[32]) {
    Hasher h;
    if (!h.Ok()) {
        ReportHashFailure(h.Status());
        return false;
    }
    const u8* p = static_cast<const u8*>(data);
    while (size > 0) {
        // For example, 150000 bytes go in as 65536, 65536 and 18928. A size of 0 skips the loop
        // and yields the digest of empty input.
        const ULONG n = size < kChunk ? ULONG(size) : kChunk;
        if (!h.Data(p, n)) {
            ReportHashFailure(h.Status());
            return false;
        }
        p += n;
        size -= n;
    }
    if (!h.Finish(digest)) {
        ReportHashFailure(h.Status());
        return false;
    }
    return true;
}

bool Sha256File(const std::u16string& path, u8 (&digest)[32]) {
    // Sharing only reads makes the open fail while another handle has write access, and keeps new
    // writers out during hashing.
    UniqueHandle file(CreateFileW(WStr(path), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file.Valid()) return false;
    Hasher h;
    if (!h.Ok()) {
        ReportHashFailure(h.Status());
        return false;
    }
    std::vector<u8> buffer(kChunk);
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file.Get(), buffer.data(), kChunk, &got, nullptr)) return false;
        // A successful read of 0 bytes marks the end of the file.
        if (got == 0) break;
        if (!h.Data(buffer.data(), got)) {
            ReportHashFailure(h.Status());
            return false;
        }
    }
    if (!h.Finish(digest)) {
        ReportHashFailure(h.Status());
        return false;
    }
    return true;
}

bool VerifyFile(const std::u16string& path, std::u16string_view expected) {
    if (!IsSha256Text(expected)) return false;
    u8 digest[32];
    if (!Sha256File(path, digest)) return false;
    return DigestMatches(digest, expected);
}

bool VerifyStatementSignature(std::u16string_view publicKeyHex, std::u16string_view text,
                              std::u16string_view signatureHex, long* status) {
    long local = 0;
    // The steps below can write st whether or not the caller wants the status.
    long& st = status ? *status : local;
    st = 0;
    const std::optional<std::vector<u8>> key = HexToBytes(publicKeyHex, kPublicKeyHexLength / 2);
    std::optional<std::vector<u8>> signature = HexToBytes(signatureHex, kSignatureHexLength / 2);
    if (!key || !signature) return false;
    const std::string bytes = Utf16ToUtf8(text);
    u8 digest[32];
    if (!Sha256Bytes(bytes.data(), bytes.size(), digest)) return false;

    // BCRYPT_ECCPUBLIC_BLOB: the header, then X and Y.
    std::vector<u8> blob(sizeof(BCRYPT_ECCKEY_BLOB) + key->size());
    // 32 is the byte length of one coordinate, so the 8-byte header and 64 key bytes make a blob
    // of 72.
    BCRYPT_ECCKEY_BLOB header{BCRYPT_ECDSA_PUBLIC_P256_MAGIC, 32};
    std::memcpy(blob.data(), &header, sizeof(header));
    std::memcpy(blob.data() + sizeof(header), key->data(), key->size());

    BCRYPT_ALG_HANDLE alg = nullptr;
    st = BCryptOpenAlgorithmProvider(&alg, BCRYPT_ECDSA_P256_ALGORITHM, nullptr, 0);
    if (st < 0) return false;
    BCRYPT_KEY_HANDLE handle = nullptr;
    st = BCryptImportKeyPair(alg, nullptr, BCRYPT_ECCPUBLIC_BLOB, &handle, blob.data(),
                             ULONG(blob.size()), 0);
    bool ok = false;
    if (st >= 0) {
        // BCrypt takes r and s as raw joined bytes, not DER; ECDSA has no padding, hence the null.
        // A mismatch is a negative status too.
        st = BCryptVerifySignature(handle, nullptr, digest, sizeof(digest), signature->data(),
                                   ULONG(signature->size()), 0);
        ok = st >= 0;
        BCryptDestroyKey(handle);
    }
    BCryptCloseAlgorithmProvider(alg, 0);
    return ok;
}

}  // namespace bw
