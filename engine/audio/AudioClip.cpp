#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <cstring>

namespace eng {
namespace {

uint32_t U32(std::string_view b, size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}
uint16_t U16(std::string_view b, size_t at) { return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); }
uint64_t U64(std::string_view b, size_t at) { return uint64_t(U32(b, at)) | uint64_t(U32(b, at + 4)) << 32; }

std::optional<AudioFormat> ReadWav(std::string_view b) {
    if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") return std::nullopt;
    AudioFormat f;
    uint16_t blockAlign = 0;
    uint32_t factFrames = 0;
    std::optional<uint64_t> dataBytes;
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::string_view id = b.substr(at, 4);
        const uint64_t size = U32(b, at + 4);
        const size_t body = at + 8;
        const uint64_t avail = std::min<uint64_t>(size, b.size() - body);  // a cut-off file keeps what it has
        if (id == "fmt " && avail >= 16) {
            f.channels = U16(b, body + 2);
            f.sampleRate = int(U32(b, body + 4));
            blockAlign = U16(b, body + 12);
        } else if (id == "fact" && avail >= 4) {
            factFrames = U32(b, body);  // compressed formats tell their frame count here
        } else if (id == "data") {
            dataBytes = avail;
        }
        at = body + size + (size & 1);
        if (at < body) break;  // overflow on a hostile size
    }
    if (!dataBytes || f.channels <= 0 || f.sampleRate <= 0 || blockAlign == 0) return std::nullopt;
    const double frames = factFrames ? double(factFrames) : double(*dataBytes / blockAlign);
    f.seconds = frames / f.sampleRate;
    return f;
}

std::optional<AudioFormat> ReadOgg(std::string_view b) {
    // First page: the codec's identification packet right after the segment table.
    if (b.size() < 28 || b.substr(0, 4) != "OggS") return std::nullopt;
    const size_t segs = uint8_t(b[26]);
    const size_t packet = 27 + segs;
    if (b.size() < packet + 19) return std::nullopt;
    AudioFormat f;
    uint64_t preSkip = 0;
    int granuleRate;
    if (b.substr(packet, 7) == "\x01vorbis" && b.size() >= packet + 16) {
        f.channels = uint8_t(b[packet + 11]);
        f.sampleRate = int(U32(b, packet + 12));
        granuleRate = f.sampleRate;
    } else if (b.substr(packet, 8) == "OpusHead") {
        f.channels = uint8_t(b[packet + 9]);
        preSkip = U16(b, packet + 10);
        f.sampleRate = 48000;  // Opus positions always count at 48 kHz
        granuleRate = 48000;
    } else {
        return std::nullopt;
    }
    if (f.channels <= 0 || granuleRate <= 0) return std::nullopt;
    // Length: the granule position of the last page.
    for (size_t at = b.size() >= 27 ? b.size() - 27 : 0;; --at) {
        if (b.compare(at, 4, "OggS") == 0 && b[at + 4] == 0) {
            const uint64_t granule = U64(b, at + 6);
            if (granule != ~uint64_t(0)) {
                f.seconds = granule > preSkip ? double(granule - preSkip) / granuleRate : 0.0;
                return f;
            }
        }
        if (at == 0) break;
    }
    return std::nullopt;
}

}  // namespace

std::optional<AudioFormat> ReadAudioFormat(std::string_view bytes) {
    if (auto f = ReadWav(bytes)) return f;
    return ReadOgg(bytes);
}

}  // namespace eng
