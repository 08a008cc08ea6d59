// The synthesiser's rendering of a score made into the loop the game plays: what rings on past
// the loop's end (reverb, long notes) is laid over its start, so the end joins the start with no
// click and no gap, and the whole is brought to one loudness.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace score {

constexpr double kTailSeconds = 4;    // rendered past the loop's end and folded onto its start
constexpr double kMusicRms = 0.1;     // every track's loudness (about -20 dBFS)
constexpr double kPeak = 0.89;        // and no sample above -1 dBFS

struct Pcm {
    int rate = 44100;
    int channels = 2;
    std::vector<float> samples;  // interleaved, -1..1
    size_t Frames() const { return samples.size() / size_t(channels); }
};

// 16-bit PCM WAV (any chunk layout); nullopt with the reason otherwise.
std::optional<Pcm> ReadWav(const std::string& bytes, std::string& error);
bool WriteWav(const std::string& path, const Pcm& pcm);

// Cuts to exactly `seconds` and adds what lay past that point onto the start.
void MakeLoop(Pcm& pcm, double seconds);
// One gain for the whole: the RMS becomes `rms` unless that would put a sample above `peak`.
void Normalise(Pcm& pcm, double rms, double peak);
double Rms(const Pcm& pcm);

}  // namespace score
