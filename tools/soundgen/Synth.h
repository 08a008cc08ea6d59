// A tiny deterministic synthesiser: tones, noise and envelopes mixed into a mono buffer.
// Only plain arithmetic (own sine, own noise), so the same program writes the same bytes anywhere.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

constexpr int RATE = 44100;
// Every cue is brought to this loudness: the RMS of its loudest 50 ms (about -16 dBFS).
constexpr double CUE_LOUDNESS = 0.16;

enum class Wave { Sine, Triangle, Soft, Bell, Pluck };

struct Note {
    double start = 0;        // seconds
    double length = 0.2;     // seconds, attack included; the tail decays to silence by the end
    double freq = 440;       // Hz at the start
    double freqEnd = 0;      // Hz at the end (0: no glide)
    double amp = 0.5;
    Wave wave = Wave::Sine;
    double attack = 0.005;   // seconds
    double decayPower = 2;   // shape of the fall after the attack: (1-t)^power
    double vibrato = 0;      // Hz of a slight pitch wobble (0: none)
};

class Buffer {
public:
    Buffer(double seconds, bool wrap = false);

    void Add(const Note& note);
    // Band-limited-ish noise swelling in and out; `cutFrom`/`cutTo` sweep a one-pole low-pass (Hz).
    void AddNoise(double start, double length, double amp, double cutFrom, double cutTo, uint32_t seed);
    // Scales so the loudest sample sits at `peak` (0..1).
    void Normalise(double peak);
    // Scales so the loudest 50 ms has the RMS `rms`, unless that would put a sample above `peak`.
    void Loudness(double rms = CUE_LOUDNESS, double peak = 0.9);
    double LoudestRms() const;
    // Soft echo; in a wrapping buffer the tail comes round to the start so loops stay seamless.
    void Echo(double delay, double feedback, int repeats);

    std::vector<int16_t> Pcm() const;
    double Seconds() const { return double(samples_.size()) / RATE; }

private:
    double& At(long i);
    std::vector<double> samples_;
    bool wrap_;
};

double Sin(double x);
double NoteHz(int midi);
bool WriteWav(const std::string& path, const std::vector<int16_t>& pcm);

}  // namespace soundgen
