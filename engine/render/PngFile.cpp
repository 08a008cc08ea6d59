#include "engine/render/PngFile.h"

#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace eng {
namespace {

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// A chunk: length, type, data, CRC of type and data.
void Chunk(std::vector<uint8_t>& out, const char type[4], const uint8_t* data, size_t size) {
    Put32(out, static_cast<uint32_t>(size));
    const size_t at = out.size();
    out.insert(out.end(), type, type + 4);
    if (size) out.insert(out.end(), data, data + size);
    Put32(out, static_cast<uint32_t>(crc32(0, out.data() + at, static_cast<uInt>(size + 4))));
}

}  // namespace

bool WritePng(const std::string& path, int width, int height, const uint8_t* rgba, size_t pitch, std::string& error) {
    if (width <= 0 || height <= 0 || !rgba) {
        error = "no pixels";
        return false;
    }
    // Rows with filter type 0 (none), deflated at the fastest level: on screenshots of the game
    // that is as small as the general encoder's default and half its work.
    const size_t row = static_cast<size_t>(width) * 4;
    z_stream z{};
    if (deflateInit(&z, Z_BEST_SPEED) != Z_OK) {
        error = "no memory for the encoder";
        return false;
    }
    std::vector<uint8_t> packed(deflateBound(&z, static_cast<uLong>((row + 1) * height)));
    z.next_out = packed.data();
    z.avail_out = static_cast<uInt>(packed.size());
    const uint8_t none = 0;
    int status = Z_OK;
    for (int y = 0; y < height && status == Z_OK; ++y) {
        z.next_in = const_cast<Bytef*>(&none);
        z.avail_in = 1;
        status = deflate(&z, Z_NO_FLUSH);
        if (status != Z_OK) break;
        z.next_in = const_cast<Bytef*>(rgba + pitch * static_cast<size_t>(y));
        z.avail_in = static_cast<uInt>(row);
        status = deflate(&z, y + 1 == height ? Z_FINISH : Z_NO_FLUSH);
    }
    const size_t packedSize = z.total_out;
    deflateEnd(&z);
    if (status != Z_STREAM_END) {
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
    if (std::fwrite(file.data(), 1, file.size(), f.get()) != file.size() || std::fflush(f.get()) != 0) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace eng
