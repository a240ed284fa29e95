#include "update/verify_win.h"

#include <bcrypt.h>

#include <vector>

#include "base/report.h"
#include "base/win_util.h"
#include "update/update_rules.h"

namespace bw {
namespace {

constexpr DWORD kChunk = 65536;

// One hash object and its provider, closed in reverse order.
class Hasher {
public:
    Hasher() {
        NTSTATUS st = BCryptOpenAlgorithmProvider(&alg_, BCRYPT_SHA256_ALGORITHM, nullptr, 0);
        if (st < 0) {
            alg_ = nullptr;
            status_ = st;
            return;
        }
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
    Hasher(const Hasher&) = delete;
    Hasher& operator=(const Hasher&) = delete;

    bool Ok() const { return hash_ != nullptr; }
    bool Data(const void* p, ULONG n) {
        const NTSTATUS st = BCryptHashData(hash_, static_cast<PUCHAR>(const_cast<void*>(p)), n, 0);
        if (st < 0) status_ = st;
        return st >= 0;
    }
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

}  // namespace bw
