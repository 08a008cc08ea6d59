/*
 * Packs rows of RGBA pixels into a complete PNG in memory, then writes it to disk in one go.
 * WritePng compresses all rows as one zlib stream and wraps it, with a header and an end mark, in
 * chunks built by Chunk and Put32. The file is opened only once the encoding has succeeded, so a
 * failure before that leaves an existing file untouched.
 */
#include "engine/render/PngFile.h"

#include <libdeflate.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace eng {
namespace {

// Most significant byte first, the byte order PNG uses for its numbers.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// A chunk: length, type, data, CRC of type and data.
void Chunk(std::vector<uint8_t>& out, const char type[4], const uint8_t* data, size_t size) {
    Put32(out, static_cast<uint32_t>(size));
    // An index rather than a pointer, because the inserts below may move the buffer. The CRC
    // starts here, after the length, so an empty IEND still sums its 4 type bytes.
    const size_t at = out.size();
    out.insert(out.end(), type, type + 4);
    if (size) out.insert(out.end(), data, data + size);
    Put32(out, libdeflate_crc32(0, out.data() + at, size + 4));
}

}  // namespace

bool WritePng(const std::string& path, int width, int height, const uint8_t* rgba, size_t pitch, std::string& error) {
    if (width <= 0 || height <= 0 || !rgba) {
        error = "no pixels";
        return false;
    }
    // Rows with filter type 0 (none), deflated at the fastest level: on the game's screens that
    // is as small as a general encoder's default at a fraction of its work.
    const size_t row = static_cast<size_t>(width) * 4;
    // Each row gets one extra byte for its filter type: a 2 x 2 picture takes (8 + 1) * 2 = 18
    // bytes.
    std::vector<uint8_t> raw((row + 1) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        uint8_t* to = &raw[(row + 1) * static_cast<size_t>(y)];
        to[0] = 0;
        // Only the pixels are taken, so padding between `row` and `pitch` never reaches the file.
        std::memcpy(to + 1, rgba + pitch * static_cast<size_t>(y), row);
    }
    std::unique_ptr<libdeflate_compressor, void (*)(libdeflate_compressor*)> packer(libdeflate_alloc_compressor(1),
                                                                                  libdeflate_free_compressor);
    if (!packer) {
        error = "no memory for the encoder";
        return false;
    }
    std::vector<uint8_t> packed(libdeflate_zlib_compress_bound(packer.get(), raw.size()));
    const size_t packedSize = libdeflate_zlib_compress(packer.get(), raw.data(), raw.size(), packed.data(), packed.size());
    if (packedSize == 0) {
        error = "cannot compress the pixels";
        return false;
    }

    std::vector<uint8_t> file{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    file.reserve(packedSize + 64);
    std::vector<uint8_t> header;
    Put32(header, static_cast<uint32_t>(width));
    Put32(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, filter method 0, no interlace
    Chunk(file, "IHDR", header.data(), header.size());
    Chunk(file, "IDAT", packed.data(), packedSize);
    Chunk(file, "IEND", nullptr, 0);

    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!f) {
        error = std::strerror(errno);
        return false;
    }
    // The flush brings out a write error that buffering could otherwise hold back until the file
    // is closed.
    if (std::fwrite(file.data(), 1, file.size(), f.get()) != file.size() || std::fflush(f.get()) != 0) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace eng
