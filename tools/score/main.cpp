// wordvesko-score: our scores (assets/music/*.score) into the game's music.
//   wordvesko-score midi SCORE OUT.mid          the score as a MIDI file for the synthesiser
//   wordvesko-score loop SCORE IN.wav OUT.wav   the synthesiser's rendering made a seamless loop
//                                               at one loudness
//   wordvesko-score info SCORE                  the loop's length in seconds
// The build renders each score with FluidSynth and the FluidR3 General MIDI soundfont, then
// encodes the loop as Ogg Vorbis (tools/score/CMakeLists.txt).
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "tools/score/Loop.h"
#include "tools/score/Score.h"

namespace {

bool ReadAll(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

int Usage() {
    std::fprintf(stderr, "usage: wordvesko-score midi SCORE OUT.mid | loop SCORE IN.wav OUT.wav | info SCORE\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    const std::string cmd = argv[1], file = argv[2];
    std::string text, error;
    if (!ReadAll(file, text)) {
        std::fprintf(stderr, "wordvesko-score: cannot read %s\n", file.c_str());
        return 1;
    }
    auto piece = score::Parse(text, error);
    if (!piece) {
        std::fprintf(stderr, "%s: %s\n", file.c_str(), error.c_str());
        return 1;
    }
    if (cmd == "info" && argc == 3) {
        std::printf("%s: %.2f s, %zu notes\n", piece->title.c_str(), piece->Seconds(), piece->notes.size());
        return 0;
    }
    if (cmd == "midi" && argc == 4) {
        auto bytes = score::Midi(*piece, score::kTailSeconds);
        std::ofstream out(argv[3], std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "wordvesko-score: cannot write %s\n", argv[3]);
            return 1;
        }
        return 0;
    }
    if (cmd == "loop" && argc == 5) {
        std::string wav;
        if (!ReadAll(argv[3], wav)) {
            std::fprintf(stderr, "wordvesko-score: cannot read %s\n", argv[3]);
            return 1;
        }
        auto pcm = score::ReadWav(wav, error);
        if (!pcm) {
            std::fprintf(stderr, "%s: %s\n", argv[3], error.c_str());
            return 1;
        }
        score::MakeLoop(*pcm, piece->Seconds());
        score::Normalise(*pcm, score::kMusicRms, score::kPeak);
        if (!score::WriteWav(argv[4], *pcm)) {
            std::fprintf(stderr, "wordvesko-score: cannot write %s\n", argv[4]);
            return 1;
        }
        return 0;
    }
    return Usage();
}
