// SHA-256 (FIPS 180-4) in portable code: the native build's digest, and the reference the
// Windows build's BCrypt digest is checked against.
#pragma once

#include <cstddef>
#include "base/platform.h"

namespace bw {

class Sha256 {
public:
    Sha256();
    void Update(const void* data, size_t size);
    void Finish(u8 (&digest)[32]);

private:
    void Block(const u8* p);
    u32 h_[8];
    u8 buffer_[64];
    size_t buffered_ = 0;
    u64 totalBytes_ = 0;
};

}  // namespace bw
