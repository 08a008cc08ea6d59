#include "engine/audio/AudioClip.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

namespace eng {
namespace {

uint32_t U32(std::string_view b, size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}
uint16_t U16(std::string_view b, size_t at) { return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); }
uint64_t U64(std::string_view b, size_t at) { return uint64_t(U32(b, at)) | uint64_t(U32(b, at + 4)) << 32; }

// The bytes of a sound, in memory or read from its file as the header walk asks for them. A view
// lasts until the next call to At; it is shorter than asked at the end (or where a read failed).
class MemoryBytes {
public:
    explicit MemoryBytes(std::string_view b) : b_(b) {}
    uint64_t Size() const { return b_.size(); }
    std::string_view At(uint64_t at, size_t n) const { return at >= b_.size() ? std::string_view() : b_.substr(at, n); }

private:
    std::string_view b_;
};

// Reads a window around each place asked for: the header walk needs the first chunks and, for an
// Ogg stream, its last page, not the samples between.
class FileBytes {
public:
    explicit FileBytes(const std::filesystem::path& file) : fd_(::open(file.c_str(), O_RDONLY | O_CLOEXEC)) {
        struct stat st {};
        if (fd_ >= 0 && ::fstat(fd_, &st) == 0 && st.st_size > 0) size_ = uint64_t(st.st_size);
    }
    ~FileBytes() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;

    bool Open() const { return fd_ >= 0; }
    uint64_t Size() const { return size_; }
    std::string_view At(uint64_t at, size_t n) {
        if (at >= size_) return {};
        n = size_t(std::min<uint64_t>(n, size_ - at));
        if (at < start_ || at + n > start_ + window_.size()) Load(at, n);
        if (at < start_ || at >= start_ + window_.size()) return {};
        return std::string_view(window_).substr(size_t(at - start_), n);
    }

private:
    static constexpr uint64_t kWindow = 64 * 1024;

    // A window with the place asked for in its middle, so walks forward and backward both reuse it.
    void Load(uint64_t at, size_t n) {
        start_ = at + n > kWindow / 2 ? std::min<uint64_t>(at, at + n - kWindow / 2) : 0;
        window_.resize(size_t(std::min<uint64_t>(kWindow, size_ - start_)));
        size_t got = 0;
        while (got < window_.size()) {
            ssize_t r = ::pread(fd_, window_.data() + got, window_.size() - got, off_t(start_ + got));
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) break;
            got += size_t(r);
        }
        window_.resize(got);
    }

    int fd_;
    uint64_t size_ = 0, start_ = 0;
    std::string window_;
};

template <class Bytes>
std::optional<AudioFormat> ReadWav(Bytes& b) {
    const uint64_t size = b.Size();
    if (size < 12) return std::nullopt;
    if (std::string_view head = b.At(0, 12); head.size() < 12 || head.substr(0, 4) != "RIFF" || head.substr(8, 4) != "WAVE")
        return std::nullopt;
    AudioFormat f;
    uint16_t blockAlign = 0;
    uint32_t factFrames = 0;
    std::optional<uint64_t> dataBytes;
    for (uint64_t at = 12; at + 8 <= size;) {
        const std::string_view header = b.At(at, 8);
        if (header.size() < 8) break;
        const std::string id(header.substr(0, 4));
        const uint64_t chunk = U32(header, 4);
        const uint64_t body = at + 8;
        const uint64_t avail = std::min<uint64_t>(chunk, size - body);  // a cut-off file keeps what it has
        if (id == "fmt " && avail >= 16) {
            if (std::string_view fmt = b.At(body, 16); fmt.size() == 16) {
                f.channels = U16(fmt, 2);
                f.sampleRate = int(U32(fmt, 4));
                blockAlign = U16(fmt, 12);
            }
        } else if (id == "fact" && avail >= 4) {
            if (std::string_view fact = b.At(body, 4); fact.size() == 4)
                factFrames = U32(fact, 0);  // compressed formats tell their frame count here
        } else if (id == "data") {
            dataBytes = avail;
        }
        at = body + chunk + (chunk & 1);
    }
    if (!dataBytes || f.channels <= 0 || f.sampleRate <= 0 || blockAlign == 0) return std::nullopt;
    const double frames = factFrames ? double(factFrames) : double(*dataBytes / blockAlign);
    f.seconds = frames / f.sampleRate;
    return f;
}

template <class Bytes>
std::optional<AudioFormat> ReadOgg(Bytes& b) {
    // First page: the codec's identification packet right after the segment table.
    const uint64_t size = b.Size();
    if (size < 28) return std::nullopt;
    std::string_view page = b.At(0, 27);
    if (page.size() < 27 || page.substr(0, 4) != "OggS") return std::nullopt;
    const size_t packetAt = 27 + uint8_t(page[26]);
    if (size < packetAt + 19) return std::nullopt;
    const std::string_view packet = b.At(packetAt, 19);
    if (packet.size() < 19) return std::nullopt;
    AudioFormat f;
    uint64_t preSkip = 0;
    int granuleRate;
    if (packet.substr(0, 7) == "\x01vorbis") {
        f.channels = uint8_t(packet[11]);
        f.sampleRate = int(U32(packet, 12));
        granuleRate = f.sampleRate;
    } else if (packet.substr(0, 8) == "OpusHead") {
        f.channels = uint8_t(packet[9]);
        preSkip = U16(packet, 10);
        f.sampleRate = 48000;  // Opus positions always count at 48 kHz
        granuleRate = 48000;
    } else {
        return std::nullopt;
    }
    if (f.channels <= 0 || granuleRate <= 0) return std::nullopt;
    // Length: the granule position of the last page.
    for (uint64_t at = size - 27;; --at) {
        const std::string_view h = b.At(at, 14);
        if (h.size() == 14 && h.substr(0, 4) == "OggS" && h[4] == 0) {
            const uint64_t granule = U64(h, 6);
            if (granule != ~uint64_t(0)) {
                f.seconds = granule > preSkip ? double(granule - preSkip) / granuleRate : 0.0;
                return f;
            }
        }
        if (at == 0) break;
    }
    return std::nullopt;
}

template <class Bytes>
std::optional<AudioFormat> ReadFormat(Bytes& b) {
    if (auto f = ReadWav(b)) return f;
    return ReadOgg(b);
}

}  // namespace

std::optional<AudioFormat> ReadAudioFormat(std::string_view bytes) {
    MemoryBytes b(bytes);
    return ReadFormat(b);
}

std::optional<AudioFormat> ReadAudioFormatOf(const std::filesystem::path& file) {
    FileBytes b(file);
    if (!b.Open()) return std::nullopt;
    return ReadFormat(b);
}

}  // namespace eng
