// Clip lengths read from file headers: what the silent backend relies on.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "../engine/ScratchDir.h"
#include "engine/audio/AudioClip.h"

using eng::ReadAudioFormat;

namespace {

void Put32(std::string& s, uint32_t v) { for (int i = 0; i < 4; ++i) s.push_back(char(v >> (8 * i))); }
void Put16(std::string& s, uint16_t v) { s.push_back(char(v)); s.push_back(char(v >> 8)); }

struct WavLayout {
    int channels = 1, rate = 22050, bits = 16;
    uint32_t frames = 11025;
    std::string extraChunk;      // raw chunk placed between fmt and data
    long dataSizeOverride = -1;  // a header that claims more than the file holds
    bool withData = true;
};

WavLayout Layout(int channels, int rate, int bits, uint32_t frames) {
    WavLayout w;
    w.channels = channels;
    w.rate = rate;
    w.bits = bits;
    w.frames = frames;
    return w;
}

std::string Wav(const WavLayout& w) {
    const uint16_t block = uint16_t(w.channels * w.bits / 8);
    const uint32_t dataBytes = w.frames * block;
    std::string s = "RIFF";
    Put32(s, 0);  // readers must not trust the RIFF size
    s += "WAVEfmt ";
    Put32(s, 16);
    Put16(s, 1);
    Put16(s, uint16_t(w.channels));
    Put32(s, uint32_t(w.rate));
    Put32(s, uint32_t(w.rate) * block);
    Put16(s, block);
    Put16(s, uint16_t(w.bits));
    s += w.extraChunk;
    if (w.withData) {
        s += "data";
        Put32(s, w.dataSizeOverride >= 0 ? uint32_t(w.dataSizeOverride) : dataBytes);
        s.append(dataBytes, '\0');
    }
    return s;
}

// One Ogg page: header, a one-segment table and the packet.
std::string OggPage(uint64_t granule, const std::string& packet) {
    std::string s = "OggS";
    s.push_back(0);  // version
    s.push_back(2);  // first page
    Put32(s, uint32_t(granule));
    Put32(s, uint32_t(granule >> 32));
    Put32(s, 1);  // serial
    Put32(s, 0);  // sequence
    Put32(s, 0);  // crc (not checked for the length)
    s.push_back(1);
    s.push_back(char(packet.size()));
    return s + packet;
}

std::string VorbisId(int channels, uint32_t rate) {
    std::string p = "\x01vorbis";
    Put32(p, 0);
    p.push_back(char(channels));
    Put32(p, rate);
    p.append(16, '\0');
    return p;
}

std::string OpusHead(int channels, uint16_t preSkip) {
    std::string p = "OpusHead";
    p.push_back(1);
    p.push_back(char(channels));
    Put16(p, preSkip);
    Put32(p, 44100);
    p.append(3, '\0');
    return p;
}

}  // namespace

TEST(AudioFormat, WavLengthsFromTheDataChunk) {
    std::string list = "LIST";
    Put32(list, 3);
    list += "abc";
    list.push_back(0);  // odd chunk sizes are padded to even
    struct Case {
        const char* what;
        WavLayout layout;
        double seconds;
        int channels;
    } cases[] = {
        {"mono 16-bit", {}, 0.5, 1},
        {"stereo 44.1 kHz", Layout(2, 44100, 16, 88200), 2.0, 2},
        {"8-bit", Layout(1, 22050, 8, 22050), 1.0, 1},
        {"chunk before data", {}, 0.5, 1},
        {"cut-off file keeps what it has", Layout(1, 22050, 16, 2205), 0.1, 1},
    };
    cases[3].layout.extraChunk = list;
    cases[4].layout.dataSizeOverride = 1 << 30;
    for (auto& c : cases) {
        auto f = ReadAudioFormat(Wav(c.layout));
        ASSERT_TRUE(f) << c.what;
        EXPECT_NEAR(f->seconds, c.seconds, 1e-9) << c.what;
        EXPECT_EQ(f->channels, c.channels) << c.what;
        EXPECT_EQ(f->sampleRate, c.layout.rate) << c.what;
    }
}

TEST(AudioFormat, OggLengthFromTheLastPage) {
    const std::string vorbis = OggPage(0, VorbisId(2, 44100)) + std::string(100, 'x') + OggPage(132300, "tail");
    auto v = ReadAudioFormat(vorbis);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->sampleRate, 44100);
    EXPECT_EQ(v->channels, 2);
    EXPECT_NEAR(v->seconds, 3.0, 1e-9);

    // Opus counts at 48 kHz and starts after its pre-skip.
    auto o = ReadAudioFormat(OggPage(0, OpusHead(1, 312)) + OggPage(48000 + 312, "tail"));
    ASSERT_TRUE(o);
    EXPECT_NEAR(o->seconds, 1.0, 1e-9);
}

TEST(AudioFormat, BrokenHeadersAreRejected) {
    const std::string cases[] = {
        "",
        "not a sound file at all, just text",
        "RIFF\x10\0\0\0WAVE",
        [] { WavLayout w; w.withData = false; return Wav(w); }(),
        Wav(Layout(0, 22050, 16, 100)),
        Wav(Layout(1, 0, 16, 100)),
        "OggS",
        OggPage(0, std::string("\x01vorbis") + std::string(30, '\0')),  // zero channels
        OggPage(0, "\x01theora....................."),
    };
    for (auto& bytes : cases) EXPECT_FALSE(ReadAudioFormat(bytes)) << bytes.size() << " bytes";
}

// Clips are read from their files by the parts the walk needs (the first chunks, an Ogg stream's
// last page): the same answer as from the whole file, also where those parts lie far apart.
TEST(AudioFormat, FromAFileAsFromItsBytes) {
    WavLayout big = Layout(2, 44100, 16, 200000);  // 800 KB of samples
    WavLayout listAfterFmt = big;
    listAfterFmt.extraChunk = "LIST";
    Put32(listAfterFmt.extraChunk, 70000);
    listAfterFmt.extraChunk.append(70000, 'l');  // the data chunk starts past the first read
    const std::string vorbisHead = OggPage(0, VorbisId(2, 44100));
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"small wav", Wav({})},
        {"big wav", Wav(big)},
        {"wav with a long chunk before data", Wav(listAfterFmt)},
        {"wav with a chunk after data", Wav(big) + "LIST" + std::string("\x04\0\0\0abcd", 8)},
        {"vorbis with pages far apart", vorbisHead + std::string(300000, 'x') + OggPage(132300, "tail")},
        {"vorbis ending in 100 KB of junk", vorbisHead + OggPage(88200, "tail") + std::string(100000, 'j')},
        {"ogg with no last page", vorbisHead.substr(0, 27) + std::string(200000, 'x')},
        {"text", "not a sound file at all, just text"},
        {"empty", ""},
    };
    ScratchDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto file = dir / "clip";
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
        const auto fromBytes = ReadAudioFormat(c.bytes), fromFile = eng::ReadAudioFormatOf(file);
        ASSERT_EQ(bool(fromFile), bool(fromBytes));
        if (!fromBytes) continue;
        EXPECT_EQ(fromFile->seconds, fromBytes->seconds);
        EXPECT_EQ(fromFile->channels, fromBytes->channels);
        EXPECT_EQ(fromFile->sampleRate, fromBytes->sampleRate);
    }
    EXPECT_FALSE(eng::ReadAudioFormatOf(dir / "no such clip"));
}
