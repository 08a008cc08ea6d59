// soundgen OUT_DIR: writes the game's sound cues as WAV files (44.1 kHz mono, one loudness).
// The music is written as scores and rendered by the build (tools/score).
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tools/soundgen/Synth.h"

using namespace soundgen;

namespace {

// A null name marks a letter sound, which main numbers itself. `make` is a function so that a cue
// is built just when its file is written.
struct Sound {
    const char* name;
    std::function<Buffer()> make;
};

// A falling tone with 20 ms of noise on its front for the click. Loudness rescales the finished
// mix, so here and in the other cues the amplitudes set the balance between parts, not the final
// volume.
Buffer Button() {
    Buffer b(0.07);
    b.Add({.start = 0, .length = 0.06, .freq = 1400, .freqEnd = 900, .amp = 0.6, .attack = 0.002, .decayPower = 3});
    b.AddNoise(0, 0.02, 0.5, 4000, 2000, 7);
    b.Loudness();
    return b;
}

// A rising pentatonic step per letter, so a drag across the wheel plays a little scale.
Buffer Letter(int step) {
    // `step` indexes this table unchecked and must be 0 to 5, as main's loop supplies.
    static const int PITCH[] = {72, 74, 76, 79, 81, 84};  // C5 D5 E5 G5 A5 C6
    Buffer b(0.22);
    b.Add({.start = 0, .length = 0.2, .freq = NoteHz(PITCH[step]), .amp = 0.6, .wave = Wave::Pluck,
           .attack = 0.004, .decayPower = 2.5});
    b.Loudness();
    return b;
}

// Four notes of a C major chord, 70 ms apart and overlapping. The last starts at 0.21 s and rings
// until 0.76 s, inside the 0.8 s buffer; a longer note would need a longer buffer.
Buffer WordCorrect() {
    Buffer b(0.8);
    const int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i)
        b.Add({.start = 0.07 * i, .length = i == 3 ? 0.55 : 0.3, .freq = NoteHz(notes[i]), .amp = 0.5,
               .wave = Wave::Bell, .attack = 0.004, .decayPower = 2});
    b.Loudness();
    return b;
}

// Two falling tones, the second lower. It starts 10 ms before the first ends, so no gap is heard,
// and stops exactly at the end of the buffer.
Buffer WordWrong() {
    Buffer b(0.42);
    b.Add({.start = 0, .length = 0.18, .freq = 233, .freqEnd = 220, .amp = 0.5, .wave = Wave::Soft,
           .attack = 0.006, .decayPower = 1.5});
    b.Add({.start = 0.17, .length = 0.25, .freq = 196, .freqEnd = 175, .amp = 0.5, .wave = Wave::Soft,
           .attack = 0.006, .decayPower = 1.5});
    b.Loudness();
    return b;
}

// A quick upward sweep leads into four bell notes 60 ms apart. The last would end at 0.61 s; the
// buffer cuts its final 10 ms, by then faded almost to nothing.
Buffer ExtraWord() {
    Buffer b(0.6);
    b.Add({.start = 0, .length = 0.12, .freq = 700, .freqEnd = 1500, .amp = 0.25, .attack = 0.01, .decayPower = 1});
    const int notes[] = {79, 83, 86, 91};
    for (int i = 0; i < 4; ++i)
        b.Add({.start = 0.08 + 0.06 * i, .length = 0.35, .freq = NoteHz(notes[i]), .amp = 0.4,
               .wave = Wave::Bell, .attack = 0.003, .decayPower = 2.5});
    b.Loudness();
    return b;
}

// Two notes, the second five semitones higher. The low power of 0.6 holds the first at 66% halfway
// through its fall, so it stays firm until the second takes over.
Buffer Coin() {
    Buffer b(0.32);
    b.Add({.start = 0, .length = 0.08, .freq = NoteHz(83), .amp = 0.5, .wave = Wave::Triangle,
           .attack = 0.002, .decayPower = 0.6});
    b.Add({.start = 0.07, .length = 0.25, .freq = NoteHz(88), .amp = 0.5, .wave = Wave::Triangle,
           .attack = 0.002, .decayPower = 2});
    b.Loudness();
    return b;
}

// Three notes 0.12 s apart, then the chord at 0.36 s, where a fourth would fall, keeps the beat.
// Moving the chord means changing that start in all three calls below. The longest part ends at
// 1.76 s of 1.8.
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
    // A high bell brightens the start of the chord, and a bass note three octaves below the
    // chord's top supports it.
    b.Add({.start = 0.36, .length = 1.0, .freq = NoteHz(96), .amp = 0.15, .wave = Wave::Bell, .attack = 0.003});
    b.Add({.start = 0.36, .length = 1.4, .freq = NoteHz(48), .amp = 0.35, .wave = Wave::Sine, .attack = 0.02});
    b.Loudness();
    return b;
}

Buffer Hint() {
    Buffer b(0.8);
    b.Add({.start = 0, .length = 0.6, .freq = 600, .freqEnd = 1400, .amp = 0.35, .attack = 0.05,
           .decayPower = 1.5, .vibrato = 9});
    b.Add({.start = 0.15, .length = 0.5, .freq = NoteHz(88), .amp = 0.3, .wave = Wave::Bell, .attack = 0.003});
    // Comes after both notes, since it repeats just what is already mixed, and before Loudness,
    // which has to measure the finished sound.
    b.Echo(0.09, 0.35, 2);
    b.Loudness();
    return b;
}

// The drop from 950 to 280 Hz within 90 ms makes the pop.
Buffer Pop() {
    Buffer b(0.1);
    b.Add({.start = 0, .length = 0.09, .freq = 950, .freqEnd = 280, .amp = 0.7, .attack = 0.002, .decayPower = 2});
    b.Loudness();
    return b;
}

// The noise swells from and back to silence over the whole buffer, so neither end clicks, while
// the opening filter makes it brighter.
Buffer Whoosh() {
    Buffer b(0.4);
    b.AddNoise(0, 0.4, 0.8, 300, 2500, 1234);
    b.Loudness();
    return b;
}

// The second note is a fifth above the first and enters 50 ms later. The buffer leaves room for
// both echoes: the first note ends at 0.6 s and its last repeat at 0.82 s.
Buffer Star() {
    Buffer b(0.85);
    b.Add({.start = 0, .length = 0.6, .freq = NoteHz(88), .amp = 0.45, .wave = Wave::Bell, .attack = 0.002,
           .decayPower = 2.2});
    b.Add({.start = 0.05, .length = 0.5, .freq = NoteHz(95), .amp = 0.25, .wave = Wave::Bell, .attack = 0.002,
           .decayPower = 2.5});
    b.Echo(0.11, 0.3, 2);
    b.Loudness();
    return b;
}

// Score counting and countdowns: one dry tick.
Buffer Tick() {
    // Shorter than the 50 ms loudness window, so its level is averaged over these 40 ms alone.
    Buffer b(0.04);
    b.Add({.start = 0, .length = 0.035, .freq = 2400, .amp = 0.5, .wave = Wave::Triangle, .attack = 0.001,
           .decayPower = 4});
    b.Loudness();
    return b;
}

// Letters of the wheel changing places: two quick swishes.
Buffer Shuffle() {
    Buffer b(0.36);
    b.AddNoise(0, 0.18, 0.7, 800, 3000, 99);
    // Overlaps the first swish by 20 ms and sweeps the filter the other way; the other seed gives
    // it different noise.
    b.AddNoise(0.16, 0.2, 0.7, 3000, 900, 4321);
    b.Loudness();
    return b;
}

// The lucky wheel: a ratchet that slows down.
Buffer Spin() {
    Buffer b(1.3);
    // Each gap is 6% longer than the last: 45 ms, 47.7 ms, 50.6 ms and so on. The 1.2 s limit ends
    // the loop after 17 clicks, the last at about 1.16 s, which leaves it room to finish; the
    // limit of 40 isn't reached.
    double t = 0, gap = 0.045;
    for (int i = 0; i < 40 && t < 1.2; ++i, t += gap, gap *= 1.06)
        b.Add({.start = t, .length = 0.03, .freq = 1800, .amp = 0.45, .wave = Wave::Triangle, .attack = 0.001,
               .decayPower = 4});
    b.Loudness();
    return b;
}

// Dialogs sliding in and out: a swish rising or falling.
Buffer Slide(bool in) {
    // Both directions share one recipe with the ends of the sweeps swapped. The tone is kept faint
    // under the noise and just hints at the direction.
    Buffer b(0.3);
    b.AddNoise(0, 0.28, 0.7, in ? 500 : 2600, in ? 2600 : 500, in ? 77 : 78);
    b.Add({.start = 0, .length = 0.25, .freq = in ? 300.0 : 600.0, .freqEnd = in ? 600.0 : 300.0, .amp = 0.12,
           .attack = 0.08, .decayPower = 1.5});
    b.Loudness();
    return b;
}

}  // namespace

// Returns 2 for wrong usage and 1 at the first file that can't be written; files written before
// that stay.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundgen OUT_DIR\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::error_code ec;
    // The error isn't checked here: if the folder can't be made, the first WriteWav fails and
    // reports it.
    std::filesystem::create_directories(out, ec);

    // The names become the file names. Slide takes an argument while `make` takes none, hence the
    // small lambdas around it.
    std::vector<Sound> sounds = {
        {"button", Button},         {"word_correct", WordCorrect}, {"word_wrong", WordWrong},
        {"extra_word", ExtraWord},  {"coin", Coin},                {"level_win", LevelWin},
        {"hint", Hint},             {"pop", Pop},                  {"whoosh", Whoosh},
        {"star", Star},             {"tick", Tick},                {"shuffle", Shuffle},
        {"spin", Spin},             {"slide_in", [] { return Slide(true); }},
        {"slide_out", [] { return Slide(false); }},
    };
    // `i` is captured by value so that each function keeps its own step; a reference would outlive
    // the loop variable.
    for (int i = 0; i < 6; ++i)
        sounds.push_back({nullptr, [i] { return Letter(i); }});

    int letter = 0;
    for (auto& s : sounds) {
        // Letters are numbered from 1 in the order they were added, so step 0 becomes letter_1.wav
        // and step 5 letter_6.wav.
        const std::string name = s.name ? s.name : "letter_" + std::to_string(++letter);
        const auto path = (out / (name + ".wav")).string();
        if (!WriteWav(path, s.make().Pcm())) {
            std::fprintf(stderr, "soundgen: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
