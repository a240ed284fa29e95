/*
 * Builds an icon file in memory: a first pass over the images checks them and adds up the file
 * size, and the header, entries and PNG data are written only once all checks have passed. Refused
 * input therefore gives an empty vector, not a partial file.
 */
#include "tools/ico_file.h"

namespace bw {

namespace {

// Low byte first, whatever the machine's own byte order: 0x0120 goes out as 20 01.
void Put16(std::vector<u8>& out, u32 v) {
    out.push_back(static_cast<u8>(v & 0xFF));
    out.push_back(static_cast<u8>((v >> 8) & 0xFF));
}

void Put32(std::vector<u8>& out, u32 v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

}  // namespace

std::vector<u8> BuildIco(std::span<const IcoImage> images) {
    if (images.empty() || images.size() > 0xFFFF) return {};
    u64 total = kIcoHeaderBytes + kIcoEntryBytes * images.size();
    for (const IcoImage& im : images) {
        if (im.size < 1 || im.size > 256 || im.png.empty()) return {};
        total += im.png.size();
    }
    if (total > 0xFFFFFFFFull) return {};

    std::vector<u8> out;
    out.reserve(static_cast<size_t>(total));
    Put16(out, 0);  // reserved
    Put16(out, 1);  // type: icon
    Put16(out, static_cast<u32>(images.size()));
    // Where the first PNG starts: with 8 images, 6 + 16 * 8 = 134. The limit on total keeps this
    // running sum within 32 bits.
    u32 offset = static_cast<u32>(kIcoHeaderBytes + kIcoEntryBytes * images.size());
    for (const IcoImage& im : images) {
        const u8 side = static_cast<u8>(im.size == 256 ? 0 : im.size);  // 0 stands for 256
        out.push_back(side);
        out.push_back(side);
        out.push_back(0);  // colour count
        out.push_back(0);  // reserved
        Put16(out, 1);     // planes
        Put16(out, 32);    // bits per pixel
        Put32(out, static_cast<u32>(im.png.size()));
        Put32(out, offset);
        offset += static_cast<u32>(im.png.size());
    }
    for (const IcoImage& im : images) out.insert(out.end(), im.png.begin(), im.png.end());
    return out;
}

}  // namespace bw
