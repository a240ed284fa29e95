// Pictures the portable tests write to look at: premultiplied BGRA to a PNG in the
// temporary folder (stored deflate blocks, no library needed); the path is printed.
#pragma once

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/platform.h"

namespace bw::testpng {

// A PNG with stored (uncompressed) deflate blocks: enough for a picture to look at, and no
// library needed.
inline u32 Crc(const u8* p, size_t n, u32 c = 0xFFFFFFFFu) {
    // Returns the running value without the final inversion, which Chunk applies.
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        // The subtraction gives a mask of all ones when the low bit is set and zero otherwise, so
        // the polynomial is applied without a branch.
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return c;
}

// Highest byte first, as PNG wants: 258 becomes 0, 0, 1, 2.
inline void Be32(std::vector<u8>& out, u32 v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<u8>(v >> s));
}

// The length counts the body alone, while the checksum covers the four letters of the kind as
// well.
inline void Chunk(std::vector<u8>& out, const char* kind, const std::vector<u8>& body) {
    Be32(out, static_cast<u32>(body.size()));
    std::vector<u8> crcd(kind, kind + 4);
    crcd.insert(crcd.end(), body.begin(), body.end());
    out.insert(out.end(), crcd.begin(), crcd.end());
    Be32(out, Crc(crcd.data(), crcd.size()) ^ 0xFFFFFFFFu);
}

inline bool WriteTestPng(const char* name, const std::vector<u8>& bgra, int w, int h) {
    std::error_code ec;
    // With an error code this does not throw; on failure the picture goes to the current folder.
    const std::filesystem::path dir = std::filesystem::temp_directory_path(ec);
    const std::string path = ((ec ? std::filesystem::path(".") : dir) / name).string();
    std::vector<u8> raw;  // filter byte 0, then straight RGBA
    for (int y = 0; y < h; ++y) {
        raw.push_back(0);
        for (int x = 0; x < w; ++x) {
            const u8* p = &bgra[(static_cast<size_t>(y) * w + x) * 4];
            const int a = p[3];
            // Undoes the premultiplying, rounded to nearest: 64 at alpha 128 gives (16320 + 64) /
            // 128 = 128. Alpha 0 gives 0 and avoids a division by zero.
            auto un = [a](int c) { return static_cast<u8>(a ? (c * 255 + a / 2) / a : 0); };
            raw.insert(raw.end(), {un(p[2]), un(p[1]), un(p[0]), p[3]});
        }
    }
    std::vector<u8> z = {0x78, 0x01};
    for (size_t at = 0; at < raw.size();) {
        // A stored block's length has 16 bits, so 70000 bytes become blocks of 65535 and 4465, the
        // last one flagged 1.
        const size_t n = std::min<size_t>(65535, raw.size() - at);
        z.push_back(at + n == raw.size() ? 1 : 0);
        z.insert(z.end(), {static_cast<u8>(n), static_cast<u8>(n >> 8), static_cast<u8>(~n),
                           static_cast<u8>(~n >> 8)});
        z.insert(z.end(), raw.begin() + static_cast<long>(at),
                 raw.begin() + static_cast<long>(at + n));
        at += n;
    }
    // Adler-32 of the uncompressed bytes, which ends the zlib stream.
    u32 s1 = 1, s2 = 0;
    for (u8 b : raw) {
        s1 = (s1 + b) % 65521;
        s2 = (s2 + s1) % 65521;
    }
    Be32(z, (s2 << 16) | s1);
    std::vector<u8> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<u8> ihdr;
    Be32(ihdr, static_cast<u32>(w));
    Be32(ihdr, static_cast<u32>(h));
    // 8 bits per channel, colour type 6 (RGBA), no interlacing.
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    Chunk(png, "IHDR", ihdr);
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", {});
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    // fclose comes first so that the file is closed even after a short write.
    if (std::fclose(f) != 0 || !ok) return false;
    std::printf("picture: %s\n", path.c_str());
    return true;
}

}  // namespace bw::testpng
