// soundgen OUT_DIR: writes the game's sound effects and two music loops as WAV files.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tools/soundgen/Synth.h"

using namespace soundgen;

namespace {

struct Sound {
    const char* name;
    std::function<Buffer()> make;
};

Buffer Button() {
    Buffer b(0.07);
    b.Add({.start = 0, .length = 0.06, .freq = 1400, .freqEnd = 900, .amp = 0.6, .attack = 0.002, .decayPower = 3});
    b.AddNoise(0, 0.02, 0.5, 4000, 2000, 7);
    b.Normalise(0.7);
    return b;
}

// A rising pentatonic step per letter, so a drag across the wheel plays a little scale.
Buffer Letter(int step) {
    static const int PITCH[] = {72, 74, 76, 79, 81, 84};  // C5 D5 E5 G5 A5 C6
    Buffer b(0.22);
    b.Add({.start = 0, .length = 0.2, .freq = NoteHz(PITCH[step]), .amp = 0.6, .wave = Wave::Pluck,
           .attack = 0.004, .decayPower = 2.5});
    b.Normalise(0.65);
    return b;
}

Buffer WordCorrect() {
    Buffer b(0.8);
    const int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i)
        b.Add({.start = 0.07 * i, .length = i == 3 ? 0.55 : 0.3, .freq = NoteHz(notes[i]), .amp = 0.5,
               .wave = Wave::Bell, .attack = 0.004, .decayPower = 2});
    b.Normalise(0.75);
    return b;
}

Buffer WordWrong() {
    Buffer b(0.42);
    b.Add({.start = 0, .length = 0.18, .freq = 233, .freqEnd = 220, .amp = 0.5, .wave = Wave::Soft,
           .attack = 0.006, .decayPower = 1.5});
    b.Add({.start = 0.17, .length = 0.25, .freq = 196, .freqEnd = 175, .amp = 0.5, .wave = Wave::Soft,
           .attack = 0.006, .decayPower = 1.5});
    b.Normalise(0.7);
    return b;
}

Buffer ExtraWord() {
    Buffer b(0.6);
    b.Add({.start = 0, .length = 0.12, .freq = 700, .freqEnd = 1500, .amp = 0.25, .attack = 0.01, .decayPower = 1});
    const int notes[] = {79, 83, 86, 91};
    for (int i = 0; i < 4; ++i)
        b.Add({.start = 0.08 + 0.06 * i, .length = 0.35, .freq = NoteHz(notes[i]), .amp = 0.4,
               .wave = Wave::Bell, .attack = 0.003, .decayPower = 2.5});
    b.Normalise(0.7);
    return b;
}

Buffer Coin() {
    Buffer b(0.32);
    b.Add({.start = 0, .length = 0.08, .freq = NoteHz(83), .amp = 0.5, .wave = Wave::Triangle,
           .attack = 0.002, .decayPower = 0.6});
    b.Add({.start = 0.07, .length = 0.25, .freq = NoteHz(88), .amp = 0.5, .wave = Wave::Triangle,
           .attack = 0.002, .decayPower = 2});
    b.Normalise(0.7);
    return b;
}

Buffer LevelWin() {
    Buffer b(1.8);
    const int run[] = {72, 76, 79};
    for (int i = 0; i < 3; ++i)
        b.Add({.start = 0.12 * i, .length = 0.2, .freq = NoteHz(run[i]), .amp = 0.45, .wave = Wave::Soft,
               .attack = 0.01, .decayPower = 1.2});
    const int chord[] = {72, 76, 79, 84};
    for (int n : chord)
        b.Add({.start = 0.36, .length = 1.35, .freq = NoteHz(n), .amp = 0.3, .wave = Wave::Soft,
               .attack = 0.02, .decayPower = 1.8, .vibrato = 5});
    b.Add({.start = 0.36, .length = 1.0, .freq = NoteHz(96), .amp = 0.15, .wave = Wave::Bell, .attack = 0.003});
    b.Add({.start = 0.36, .length = 1.4, .freq = NoteHz(48), .amp = 0.35, .wave = Wave::Sine, .attack = 0.02});
    b.Normalise(0.8);
    return b;
}

Buffer Hint() {
    Buffer b(0.8);
    b.Add({.start = 0, .length = 0.6, .freq = 600, .freqEnd = 1400, .amp = 0.35, .attack = 0.05,
           .decayPower = 1.5, .vibrato = 9});
    b.Add({.start = 0.15, .length = 0.5, .freq = NoteHz(88), .amp = 0.3, .wave = Wave::Bell, .attack = 0.003});
    b.Echo(0.09, 0.35, 2);
    b.Normalise(0.7);
    return b;
}

Buffer Pop() {
    Buffer b(0.1);
    b.Add({.start = 0, .length = 0.09, .freq = 950, .freqEnd = 280, .amp = 0.7, .attack = 0.002, .decayPower = 2});
    b.Normalise(0.75);
    return b;
}

Buffer Whoosh() {
    Buffer b(0.4);
    b.AddNoise(0, 0.4, 0.8, 300, 2500, 1234);
    b.Normalise(0.6);
    return b;
}

Buffer Star() {
    Buffer b(0.85);
    b.Add({.start = 0, .length = 0.6, .freq = NoteHz(88), .amp = 0.45, .wave = Wave::Bell, .attack = 0.002,
           .decayPower = 2.2});
    b.Add({.start = 0.05, .length = 0.5, .freq = NoteHz(95), .amp = 0.25, .wave = Wave::Bell, .attack = 0.002,
           .decayPower = 2.5});
    b.Echo(0.11, 0.3, 2);
    b.Normalise(0.7);
    return b;
}

// Score counting and countdowns: one dry tick.
Buffer Tick() {
    Buffer b(0.04);
    b.Add({.start = 0, .length = 0.035, .freq = 2400, .amp = 0.5, .wave = Wave::Triangle, .attack = 0.001,
           .decayPower = 4});
    b.Normalise(0.5);
    return b;
}

// Letters of the wheel changing places: two quick swishes.
Buffer Shuffle() {
    Buffer b(0.36);
    b.AddNoise(0, 0.18, 0.7, 800, 3000, 99);
    b.AddNoise(0.16, 0.2, 0.7, 3000, 900, 4321);
    b.Normalise(0.55);
    return b;
}

// The lucky wheel: a ratchet that slows down.
Buffer Spin() {
    Buffer b(1.3);
    double t = 0, gap = 0.045;
    for (int i = 0; i < 40 && t < 1.2; ++i, t += gap, gap *= 1.06)
        b.Add({.start = t, .length = 0.03, .freq = 1800, .amp = 0.45, .wave = Wave::Triangle, .attack = 0.001,
               .decayPower = 4});
    b.Normalise(0.55);
    return b;
}

// Dialogs sliding in and out: a swish rising or falling.
Buffer Slide(bool in) {
    Buffer b(0.3);
    b.AddNoise(0, 0.28, 0.7, in ? 500 : 2600, in ? 2600 : 500, in ? 77 : 78);
    b.Add({.start = 0, .length = 0.25, .freq = in ? 300.0 : 600.0, .freqEnd = in ? 600.0 : 300.0, .amp = 0.12,
           .attack = 0.08, .decayPower = 1.5});
    b.Normalise(0.5);
    return b;
}

// 120 bpm, four bars of four beats: exactly 8 s, written into a wrapping buffer so every tail
// comes round to the start and the loop has no seam.
constexpr double BEAT = 0.5;

Buffer MusicHome() {
    Buffer b(16 * BEAT, true);
    // C - Am - F - G, soft pads with a slow bell arpeggio on top.
    const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    const int arp[4][4] = {{72, 76, 79, 76}, {69, 72, 76, 72}, {65, 69, 72, 69}, {67, 71, 74, 71}};
    for (int bar = 0; bar < 4; ++bar) {
        const double t0 = bar * 4 * BEAT;
        for (int n : chords[bar])
            b.Add({.start = t0, .length = 4.6 * BEAT, .freq = NoteHz(n), .amp = 0.16, .wave = Wave::Soft,
                   .attack = 0.4, .decayPower = 1.2, .vibrato = 4});
        b.Add({.start = t0, .length = 4 * BEAT, .freq = NoteHz(chords[bar][0] - 12), .amp = 0.22,
               .attack = 0.05, .decayPower = 1.5});
        for (int i = 0; i < 4; ++i)
            b.Add({.start = t0 + i * BEAT, .length = 1.5 * BEAT, .freq = NoteHz(arp[bar][i]), .amp = 0.12,
                   .wave = Wave::Bell, .attack = 0.005, .decayPower = 2.5});
    }
    b.Echo(0.75, 0.3, 3);
    b.Normalise(0.55);
    return b;
}

Buffer MusicGame() {
    Buffer b(16 * BEAT, true);
    // F - Dm - Bb - C, a light plucked eighth-note pattern over a walking bass.
    const int roots[4] = {53, 50, 46, 48};
    const int third[4] = {4, 3, 4, 4};  // major or minor chord
    for (int bar = 0; bar < 4; ++bar) {
        const double t0 = bar * 4 * BEAT;
        const int r = roots[bar] + 12;
        const int pattern[8] = {0, 7, 12, 12 + third[bar], 19, 12 + third[bar], 12, 7};
        for (int i = 0; i < 8; ++i)
            b.Add({.start = t0 + i * BEAT / 2, .length = 0.6 * BEAT, .freq = NoteHz(r + pattern[i]), .amp = 0.14,
                   .wave = Wave::Pluck, .attack = 0.004, .decayPower = 2.5});
        for (int i = 0; i < 4; ++i)
            b.Add({.start = t0 + i * BEAT, .length = 0.9 * BEAT, .freq = NoteHz(roots[bar] - 12 + (i % 2 ? 7 : 0)),
                   .amp = 0.25, .wave = Wave::Triangle, .attack = 0.01, .decayPower = 2});
        b.Add({.start = t0, .length = 4 * BEAT, .freq = NoteHz(r + 12 + third[bar]), .amp = 0.05,
               .wave = Wave::Soft, .attack = 0.3, .decayPower = 1.2});
    }
    b.Echo(0.375, 0.25, 2);
    b.Normalise(0.55);
    return b;
}

// The VIP tracks: calm eight-second loops, most of them nature sounds over a soft pad.
// A steady noise bed: swells of `len` seconds every len/2, whose sin^2 envelopes add up to a flat level.
void NoiseBed(Buffer& b, double amp, double cutLow, double cutHigh, uint32_t seed, double len = 2) {
    for (int i = 0; i * len / 2 < b.Seconds(); ++i)
        b.AddNoise(i * len / 2, len, amp, i % 2 ? cutLow : cutHigh, i % 2 ? cutHigh : cutLow, seed + uint32_t(i) * 7919);
}

// Drops: short bright clicks of filtered noise at pseudo-random times.
void Drops(Buffer& b, int count, double amp, double cut, uint32_t seed) {
    uint32_t s = seed;
    for (int i = 0; i < count; ++i) {
        s = s * 1664525u + 1013904223u;
        const double t = double(s % 100000) / 100000.0 * b.Seconds();
        b.AddNoise(t, 0.02 + 0.01 * (s % 3), amp * (0.5 + 0.5 * double(s % 7) / 6), cut, cut * 0.6, s | 1);
    }
}

void Pad(Buffer& b, const int (&chords)[4][3], double amp) {
    for (int bar = 0; bar < 4; ++bar)
        for (int n : chords[bar])
            b.Add({.start = bar * 4 * BEAT, .length = 4.8 * BEAT, .freq = NoteHz(n), .amp = amp, .wave = Wave::Soft,
                   .attack = 0.8, .decayPower = 1, .vibrato = 3});
}

Buffer VipBlueGold() {
    Buffer b(16 * BEAT, true);
    const int chords[4][3] = {{62, 66, 69}, {59, 62, 66}, {55, 59, 62}, {57, 61, 64}};  // D - Bm - G - A
    Pad(b, chords, 0.14);
    const int melody[16] = {74, 76, 78, 76, 71, 74, 76, 74, 67, 71, 74, 71, 69, 73, 76, 73};
    for (int i = 0; i < 16; ++i)
        b.Add({.start = i * BEAT, .length = 1.8 * BEAT, .freq = NoteHz(melody[i]), .amp = 0.1, .wave = Wave::Bell,
               .attack = 0.01, .decayPower = 2.5});
    b.Echo(0.75, 0.35, 3);
    b.Normalise(0.5);
    return b;
}

Buffer VipGardenRain() {
    Buffer b(16 * BEAT, true);
    NoiseBed(b, 0.5, 900, 1600, 101);
    Drops(b, 90, 0.35, 3500, 7);
    for (double t : {0.5, 3.2, 5.9})  // a bird now and then
        for (int k = 0; k < 3; ++k)
            b.Add({.start = t + k * 0.12, .length = 0.1, .freq = 2900, .freqEnd = 3600, .amp = 0.06, .attack = 0.01});
    b.Normalise(0.45);
    return b;
}

Buffer VipMountainLake() {
    Buffer b(16 * BEAT, true);
    const int chords[4][3] = {{57, 60, 64}, {53, 57, 60}, {60, 64, 67}, {55, 59, 62}};  // Am - F - C - G
    Pad(b, chords, 0.13);
    NoiseBed(b, 0.25, 250, 600, 211, 4);  // gentle waves
    b.Normalise(0.45);
    return b;
}

Buffer VipMysticFountain() {
    Buffer b(16 * BEAT, true);
    NoiseBed(b, 0.35, 1800, 3000, 307);
    const int bells[8] = {81, 76, 79, 74, 77, 72, 76, 69};
    for (int i = 0; i < 8; ++i)
        b.Add({.start = i * 2 * BEAT + 0.25, .length = 3 * BEAT, .freq = NoteHz(bells[i]), .amp = 0.1,
               .wave = Wave::Bell, .attack = 0.005, .decayPower = 3});
    b.Echo(1.0, 0.4, 3);
    b.Normalise(0.45);
    return b;
}

Buffer VipThunderstorm() {
    Buffer b(16 * BEAT, true);
    NoiseBed(b, 0.55, 1200, 2200, 401);
    Drops(b, 120, 0.3, 3000, 11);
    b.AddNoise(2.0, 3.5, 1.2, 180, 60, 409);  // the rumble
    b.Add({.start = 2.0, .length = 3.0, .freq = 45, .freqEnd = 32, .amp = 0.25, .attack = 0.2, .decayPower = 1.5});
    b.Normalise(0.5);
    return b;
}

Buffer VipWindInThePines() {
    Buffer b(16 * BEAT, true);
    for (int i = 0; i < 4; ++i)  // gusts rising and falling
        b.AddNoise(i * 2.0, 4.0, 0.6, i % 2 ? 700 : 300, i % 2 ? 300 : 700, 503 + uint32_t(i));
    const int chords[4][3] = {{50, 57, 62}, {48, 55, 60}, {46, 53, 58}, {48, 55, 60}};
    Pad(b, chords, 0.07);
    b.Normalise(0.45);
    return b;
}

Buffer VipRainOnLeaves() {
    Buffer b(16 * BEAT, true);
    NoiseBed(b, 0.3, 600, 1100, 601);
    Drops(b, 160, 0.4, 2200, 13);
    b.Normalise(0.45);
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: soundgen OUT_DIR [VIP_MUSIC_DIR]\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(out, ec);

    std::vector<Sound> sounds = {
        {"button", Button},         {"word_correct", WordCorrect}, {"word_wrong", WordWrong},
        {"extra_word", ExtraWord},  {"coin", Coin},                {"level_win", LevelWin},
        {"hint", Hint},             {"pop", Pop},                  {"whoosh", Whoosh},
        {"star", Star},             {"tick", Tick},                {"shuffle", Shuffle},
        {"spin", Spin},             {"slide_in", [] { return Slide(true); }},
        {"slide_out", [] { return Slide(false); }},
        {"music_home", MusicHome},  {"music_game", MusicGame},
    };
    for (int i = 0; i < 6; ++i)
        sounds.push_back({nullptr, [i] { return Letter(i); }});

    int letter = 0;
    for (auto& s : sounds) {
        const std::string name = s.name ? s.name : "letter_" + std::to_string(++letter);
        const auto path = (out / (name + ".wav")).string();
        if (!WriteWav(path, s.make().Pcm())) {
            std::fprintf(stderr, "soundgen: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    if (argc == 3) {
        // The VIP tracks are loaded by their names ("MusicVip/Blue Gold").
        const std::filesystem::path vip = argv[2];
        std::filesystem::create_directories(vip, ec);
        const std::vector<Sound> tracks = {
            {"Blue Gold", VipBlueGold},           {"Garden Rain", VipGardenRain},
            {"Mountain Lake", VipMountainLake},   {"Mystic Fountain", VipMysticFountain},
            {"Thunderstorm", VipThunderstorm},    {"Wind-in-the-Pines", VipWindInThePines},
            {"Rain On Leaves", VipRainOnLeaves},
        };
        for (auto& t : tracks) {
            const auto path = (vip / (std::string(t.name) + ".wav")).string();
            if (!WriteWav(path, t.make().Pcm())) {
                std::fprintf(stderr, "soundgen: cannot write %s\n", path.c_str());
                return 1;
            }
        }
    }
    return 0;
}
