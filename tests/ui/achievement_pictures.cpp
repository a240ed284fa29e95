// Writes the 15 achievement pictures (the --make-achievement-icons artwork, drawn on the CPU
// canvas) as PNG files into a folder, for the settings page in the native build, where the
// program's own WIC encoder is not there. The files are plain PNGs: 8-bit RGBA, straight
// alpha, the image data in stored (uncompressed) deflate blocks.
//
//   achievement_pictures FOLDER [SIZE]
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "game/catalogue.h"
#include "render/canvas_cpu.h"
#include "tools/achievement_art.h"
#include "tools/png_alpha.h"

namespace bw {
namespace {

u32 Crc(const u8* p, size_t n, u32 crc = 0xFFFFFFFFu) {
    static const std::array<u32, 256> table = [] {
        std::array<u32, 256> t{};
        for (u32 i = 0; i < 256; ++i) {
            u32 c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    for (size_t i = 0; i < n; ++i) crc = table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}

void Be32(std::vector<u8>& out, u32 v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<u8>(v >> s));
}

void Chunk(std::vector<u8>& png, const char* type, const std::vector<u8>& data) {
    Be32(png, static_cast<u32>(data.size()));
    std::vector<u8> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    png.insert(png.end(), body.begin(), body.end());
    Be32(png, Crc(body.data(), body.size()) ^ 0xFFFFFFFFu);
}

// Premultiplied BGRA pixels of a size x size picture as a PNG file's bytes.
std::vector<u8> EncodePng(std::vector<u32> px, int size) {
    PremultipliedToStraight(reinterpret_cast<u8*>(px.data()), px.size());
    std::vector<u8> raw;
    for (int y = 0; y < size; ++y) {
        raw.push_back(0);  // no filter
        for (int x = 0; x < size; ++x) {
            const u32 p =
                px[static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)];
            raw.push_back(static_cast<u8>(p >> 16));
            raw.push_back(static_cast<u8>(p >> 8));
            raw.push_back(static_cast<u8>(p));
            raw.push_back(static_cast<u8>(p >> 24));
        }
    }
    std::vector<u8> z = {0x78, 0x01};
    u32 a = 1, b = 0;
    for (u8 v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    for (size_t at = 0; at < raw.size() || at == 0;) {
        const size_t n = std::min<size_t>(65535, raw.size() - at);
        z.push_back(at + n == raw.size() ? 1 : 0);
        z.push_back(static_cast<u8>(n));
        z.push_back(static_cast<u8>(n >> 8));
        z.push_back(static_cast<u8>(~n));
        z.push_back(static_cast<u8>(~n >> 8));
        z.insert(z.end(), raw.begin() + static_cast<long>(at),
                 raw.begin() + static_cast<long>(at + n));
        at += n;
        if (n == 0) break;
    }
    Be32(z, (b << 16) | a);
    std::vector<u8> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<u8> head;
    Be32(head, static_cast<u32>(size));
    Be32(head, static_cast<u32>(size));
    head.insert(head.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA
    Chunk(png, "IHDR", head);
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", {});
    return png;
}

int Run(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: achievement_pictures FOLDER [SIZE]\n");
        return 2;
    }
    const int size = argc == 3 ? std::atoi(argv[2]) : 128;
    if (size < 16 || size > 1024) {
        std::fprintf(stderr, "achievement_pictures: size 16 to 1024, not %s\n", argv[2]);
        return 2;
    }
    for (int i = 0; i < kAchievementCount; ++i) {
        const AchievementInfo& a = AchievementAt(i);
        std::vector<u32> px(static_cast<size_t>(size) * static_cast<size_t>(size), 0);
        CpuCanvas c;
        if (!c.SetTarget(px.data(), size, size, size * 4) ||
            !DrawAchievementIcon(c, a.icon, size)) {
            std::fprintf(stderr, "achievement_pictures: %s could not be drawn\n", a.icon);
            return 1;
        }
        const std::string path = std::string(argv[1]) + "/" + a.icon + ".png";
        const std::vector<u8> png = EncodePng(px, size);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(png.data()),
                  static_cast<std::streamsize>(png.size()));
        if (!out) {
            std::fprintf(stderr, "achievement_pictures: could not write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}

}  // namespace
}  // namespace bw

int main(int argc, char** argv) {
    return bw::Run(argc, argv);
}
