/*
 * Reads a 16-bit WAV into float samples, folds it into a loop of a given length, levels it and
 * writes it back as WAV. All steps work on one Pcm, with MakeLoop and Normalise changing it in
 * place. Normalise belongs after MakeLoop, since folding adds samples together and can raise both
 * the loudness and the peak.
 */
#include "tools/score/Loop.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

namespace score {
namespace {

// Goes through uint8_t so that a signed char cannot spread its sign into the higher bytes. The
// caller makes sure that four bytes exist at this offset.
uint32_t Le32(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}
uint16_t Le16(const std::string& b, size_t at) { return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); }

void Put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(char(v >> (8 * i)));
}
void Put16(std::string& out, uint16_t v) {
    out.push_back(char(v));
    out.push_back(char(v >> 8));
}

}  // namespace

std::optional<Pcm> ReadWav(const std::string& b, std::string& error) {
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
        error = "not a WAV file";
        return std::nullopt;
    }
    Pcm pcm;
    int bits = 0;
    bool haveFormat = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        std::string id = b.substr(at, 4);
        size_t size = Le32(b, at + 4), body = at + 8;
        // A chunk claiming more than the file holds is cut to what is there, which keeps the reads
        // below inside the buffer.
        size = std::min(size, b.size() - body);
        if (id == "fmt " && size >= 16) {
            uint16_t format = Le16(b, body);
            pcm.channels = Le16(b, body + 2);
            pcm.rate = int(Le32(b, body + 4));
            bits = Le16(b, body + 14);
            haveFormat = (format == 1 || format == 0xfffe) && bits == 16 && pcm.channels >= 1 && pcm.channels <= 2;
        } else if (id == "data") {
            // The format has to be known before samples can be read, so a data chunk ahead of a
            // usable fmt chunk is an error.
            if (!haveFormat) {
                error = "wants 16-bit PCM, mono or stereo";
                return std::nullopt;
            }
            pcm.samples.resize(size / 2);
            for (size_t i = 0; i < pcm.samples.size(); ++i)
                pcm.samples[i] = float(int16_t(Le16(b, body + 2 * i))) / 32768.f;
            return pcm;
        }
        // Chunks are padded to an even length: one of 5 bytes is followed by a pad byte that its
        // size does not count.
        at = body + size + (size & 1);
    }
    error = "no sound data";
    return std::nullopt;
}

bool WriteWav(const std::string& path, const Pcm& pcm) {
    std::string out = "RIFF";
    const uint32_t data = uint32_t(pcm.samples.size() * 2);
    // The 36 bytes are WAVE (4), the whole fmt chunk (24) and the data chunk's header (8).
    Put32(out, 36 + data);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, uint16_t(pcm.channels));
    Put32(out, uint32_t(pcm.rate));
    Put32(out, uint32_t(pcm.rate * pcm.channels * 2));
    Put16(out, uint16_t(pcm.channels * 2));
    Put16(out, 16);
    out += "data";
    Put32(out, data);
    for (float s : pcm.samples) Put16(out, uint16_t(int16_t(std::lround(std::clamp(s, -1.f, 1.f) * 32767.f))));
    std::ofstream f(path, std::ios::binary);
    f.write(out.data(), std::streamsize(out.size()));
    return bool(f);
}

void MakeLoop(Pcm& pcm, double seconds) {
    const size_t ch = size_t(pcm.channels);
    const size_t frames = size_t(std::lround(seconds * pcm.rate));
    // Needs at least one frame when there are samples, since the index below is taken modulo
    // frames. In a stereo loop of 4 frames, sample 9 (frame 4, right) is added to sample 1 (frame
    // 0, right).
    std::vector<float> loop(frames * ch, 0.f);
    // Everything from the first pass and every sample past the end lands where the loop
    // would be playing it again.
    for (size_t i = 0; i < pcm.samples.size(); ++i) loop[(i / ch) % frames * ch + i % ch] += pcm.samples[i];
    pcm.samples = std::move(loop);
}

double Rms(const Pcm& pcm) {
    double sum = 0;
    for (float s : pcm.samples) sum += double(s) * s;
    return pcm.samples.empty() ? 0 : std::sqrt(sum / double(pcm.samples.size()));
}

void Normalise(Pcm& pcm, double rms, double peak) {
    double now = Rms(pcm), top = 0;
    for (float s : pcm.samples) top = std::max(top, double(std::abs(s)));
    // Silence has no gain that would reach the target, and dividing by zero is avoided.
    if (now <= 0 || top <= 0) return;
    // With an RMS of 0.05 and a top of 0.6, targets of 0.1 and 0.89 allow gains of 2 and about
    // 1.48; the smaller wins and the loudness stays below its target.
    const float gain = float(std::min(rms / now, peak / top));
    for (float& s : pcm.samples) s *= gain;
}

}  // namespace score
