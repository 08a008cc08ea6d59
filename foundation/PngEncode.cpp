/*
 * Builds a PNG in memory in three steps: the pixels become filtered scanlines, the scanlines are
 * wrapped in a zlib stream of uncompressed blocks, and that stream goes out between the header and
 * end chunks. Chunk frames each part with the help of Be32 and Crc. An invalid image returns
 * before `out` is touched; otherwise its old content is replaced.
 */
#include "foundation/PngEncode.h"

#include <array>
#include <cstdint>

#include "engine/render/SpriteRegistry.h"

namespace {

// Covers everything from `from` to the end of the data, so it has to run before anything more is
// appended. The table is built once, on the first call.
uint32_t Crc(const std::string& data, size_t from) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = from; i < data.size(); ++i) c = table[(c ^ uint8_t(data[i])) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void Be32(std::string& s, uint32_t v) {
    for (int sh = 24; sh >= 0; sh -= 8) s += char((v >> sh) & 0xFF);
}

void Chunk(std::string& out, const char* type, const std::string& body) {
    Be32(out, uint32_t(body.size()));
    // Taken after the length is written: the checksum covers the type and the body but not the
    // length, while the length counts the body alone.
    size_t start = out.size();
    out.append(type, 4);
    out += body;
    Be32(out, Crc(out, start));
}

}  // namespace

bool EncodePng(const eng::SpriteImage& image, std::string& out, std::string& error) {
    if (!image.Valid()) {
        error = "Invalid texture";
        return false;
    }
    // Raw scanlines, each led by filter type 0.
    std::string raw;
    size_t row = size_t(image.width) * 4;
    raw.reserve((row + 1) * image.height);
    for (int y = 0; y < image.height; ++y) {
        raw += '\0';
        raw.append(reinterpret_cast<const char*>(image.rgba.data() + y * row), row);
    }
    std::string z = "\x78\x01";
    // The two sums of Adler-32, which zlib wants over the uncompressed bytes, filter bytes
    // included; it closes the stream below.
    uint32_t a = 1, b = 0;
    for (unsigned char ch : raw) {
        a = (a + ch) % 65521;
        b = (b + a) % 65521;
    }
    // A stored block holds its length in 16 bits, hence 65535 at most. A 300 x 300 picture has 300
    // * 1201 = 360300 raw bytes and takes six blocks, the last of 32625.
    for (size_t pos = 0; pos < raw.size() || pos == 0; pos += 65535) {
        size_t n = std::min<size_t>(65535, raw.size() - pos);
        bool last = pos + n >= raw.size();
        z += char(last ? 1 : 0);
        z += char(n & 0xFF);
        z += char(n >> 8);
        // The length again with its bits inverted, low byte first, as a stored block requires.
        z += char(~n & 0xFF);
        z += char((~n >> 8) & 0xFF);
        z.append(raw, pos, n);
        if (last) break;
    }
    Be32(z, (b << 16) | a);

    out = "\x89PNG\r\n\x1a\n";
    std::string ihdr;
    Be32(ihdr, uint32_t(image.width));
    Be32(ihdr, uint32_t(image.height));
    // The explicit count of 5 is needed because the literal contains zero bytes, at which the
    // string would otherwise end.
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);
    Chunk(out, "IHDR", ihdr);
    Chunk(out, "IDAT", z);
    Chunk(out, "IEND", "");
    return true;
}
