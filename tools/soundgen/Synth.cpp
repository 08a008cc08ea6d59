/*
 * Mixes tones and noise sample by sample into a buffer of doubles and turns the result into 16-bit
 * mono WAV files. Everything is added through one accessor, which wraps round the ends or drops
 * what falls outside, so the generators do no bounds checks. Echo repeats just what is already in
 * the buffer, so it belongs after the notes, and scaling comes last because later additions would
 * change the level. Pcm then rounds to integers, and WriteWav puts the header in front.
 */
#include "tools/soundgen/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace soundgen {
namespace {
constexpr double PI = 3.14159265358979323846;

// Equal-tempered semitone ratios, written out so no pow() is involved.
constexpr double SEMITONE[12] = {1.0,
                                 1.0594630943592953,
                                 1.1224620483093730,
                                 1.1892071150027210,
                                 1.2599210498948732,
                                 1.3348398541700344,
                                 1.4142135623730951,
                                 1.4983070768766815,
                                 1.5874010519681994,
                                 1.6817928305074290,
                                 1.7817974362806785,
                                 1.8877486253633868};

// Starts at -1, crosses 0 at a quarter turn, peaks at 1 at half a turn and falls back.
double Triangle(double phase) {  // phase in turns
    double f = phase - std::floor(phase);
    return f < 0.5 ? 4 * f - 1 : 3 - 4 * f;
}

// `phase` counts turns and `t` is the share of the note already played, which fades the overtones
// of Bell and Pluck. The sums can pass 1: Soft reaches about 1.13 at a sixth of a turn, so levels
// are settled later by scaling.
double Wavefn(Wave w, double phase, double t) {
    const double a = 2 * PI * phase;
    switch (w) {
    case Wave::Sine: return Sin(a);
    case Wave::Triangle: return Triangle(phase);
    case Wave::Soft: return Sin(a) + 0.3 * Sin(2 * a) + 0.15 * Sin(3 * a);  // round, organ-like
    case Wave::Bell: {
        // Inharmonic partials that die faster than the fundamental.
        double k = 1 - t;
        return Sin(a) + 0.5 * k * k * Sin(2.76 * a) + 0.25 * k * k * k * Sin(5.4 * a);
    }
    case Wave::Pluck: {
        // Higher overtones fade faster, so the tone starts bright and ends nearly pure: halfway
        // through, the second has dropped from 0.45 to 0.056 and the third from 0.2 to 0.0125.
        double k = 1 - t;
        return Sin(a) + 0.45 * k * k * k * Sin(2 * a) + 0.2 * k * k * k * k * Sin(3 * a);
    }
    }
    return 0;
}
}  // namespace

double Sin(double x) {
    // Reduce to [-pi, pi], fold to [-pi/2, pi/2], then a Taylor series good to ~1e-12.
    x -= 2 * PI * std::nearbyint(x / (2 * PI));
    // Uses sin(pi - x) = sin(x): 2 becomes 1.14. The small range is what lets a few terms suffice.
    if (x > PI / 2) x = PI - x;
    if (x < -PI / 2) x = -PI - x;
    const double x2 = x * x;
    double term = x, sum = x;
    for (int n = 1; n <= 8; ++n) {
        // Each term comes from the one before, so no powers or factorials are computed: n = 1
        // gives -x^3/6, n = 2 gives x^5/120, up to x^17.
        term *= -x2 / double((2 * n) * (2 * n + 1));
        sum += term;
    }
    return sum;
}

double NoteHz(int midi) {
    int rel = midi - 69;  // A4 = 440 Hz
    // Rounds down for negative values too, where plain division would round towards zero and leave
    // a negative index into SEMITONE. Middle C, 60, has rel = -9, octave -1 and semitone 3: 440 *
    // 1.189 / 2 = 261.6 Hz.
    int octave = rel >= 0 ? rel / 12 : -((11 - rel) / 12);
    int semi = rel - octave * 12;
    double hz = 440.0 * SEMITONE[semi];
    for (; octave > 0; --octave) hz *= 2;
    for (; octave < 0; ++octave) hz /= 2;
    return hz;
}

Buffer::Buffer(double seconds, bool wrap) : samples_(size_t(std::lround(seconds * RATE)), 0.0), wrap_(wrap) {}

// In a wrapping buffer, -1 means the last sample; the second modulo is there because % keeps the
// sign in C++. Such a buffer must not be empty. Otherwise, positions outside go to a throwaway
// value, reset on each use, so a tail past the end is simply cut.
double& Buffer::At(long i) {
    static double sink;
    const long n = long(samples_.size());
    if (wrap_) return samples_[size_t(((i % n) + n) % n)];
    if (i < 0 || i >= n) return sink = 0;
    return samples_[size_t(i)];
}

// Adds to what is already there, so overlapping notes sound together.
void Buffer::Add(const Note& note) {
    const long first = std::lround(note.start * RATE);
    const long count = std::lround(note.length * RATE);
    const double end = note.freqEnd > 0 ? note.freqEnd : note.freq;
    double phase = 0;
    for (long i = 0; i < count; ++i) {
        const double secs = double(i) / RATE;
        const double t = double(i) / double(count);
        double env;
        // Rises in a straight line, then falls as a power. With a length of 0.2, an attack of
        // 0.004 and a power of 2.5, the level at 0.102 s is 0.5^2.5 = 0.18. An attack of 0 skips
        // this branch, so it doesn't divide by zero.
        if (secs < note.attack) env = secs / note.attack;
        else {
            const double rest = (secs - note.attack) / (note.length - note.attack);
            env = std::pow(1 - rest, note.decayPower);
        }
        double hz = note.freq + (end - note.freq) * t;
        if (note.vibrato > 0) hz *= 1 + 0.006 * Sin(2 * PI * note.vibrato * secs);
        At(first + i) += note.amp * env * Wavefn(note.wave, phase, t);
        // The phase is summed step by step because the pitch may change during the note;
        // multiplying the current pitch by the time would give the wrong frequency in a glide.
        phase += hz / RATE;
        phase -= std::floor(phase);
    }
}

void Buffer::AddNoise(double start, double length, double amp, double cutFrom, double cutTo, uint32_t seed) {
    const long first = std::lround(start * RATE);
    const long count = std::lround(length * RATE);
    // The shifts and xors below turn 0 into 0 for ever, so a zero seed would give no noise.
    uint32_t s = seed ? seed : 1;
    double low = 0;
    for (long i = 0; i < count; ++i) {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        const double white = double(s) / 2147483648.0 - 1.0;
        const double t = double(i) / double(count);
        const double cut = cutFrom + (cutTo - cutFrom) * t;
        // k / (1 + k) stays between 0 and 1 for any positive cutoff, so the filter can't run away.
        // At 2000 Hz, k is 0.285 and each sample moves 22% of the way to the new value.
        const double k = 2 * PI * cut / RATE;
        low += (white - low) * (k / (1 + k));
        const double env = Sin(PI * t);  // swell in and out
        At(first + i) += amp * env * env * low;
    }
}

void Buffer::Echo(double delay, double feedback, int repeats) {
    const long d = std::lround(delay * RATE);
    // Reads from a copy, or the repeats would themselves be repeated while the loop runs. A
    // feedback of 0.35 gives repeats at 0.35 and 0.1225.
    const std::vector<double> dry = samples_;
    double gain = feedback;
    for (int r = 1; r <= repeats; ++r, gain *= feedback)
        for (long i = 0; i < long(dry.size()); ++i) At(i + r * d) += gain * dry[size_t(i)];
}

void Buffer::Normalise(double peak) {
    double top = 0;
    for (double v : samples_) top = std::max(top, std::fabs(v));
    // Silence has no peak to scale from and is left as it is.
    if (top <= 0) return;
    const double k = peak / top;
    for (double& v : samples_) v *= k;
}

double Buffer::LoudestRms() const {
    // 2205 samples, or 50 ms. The running sum adds the newest square and takes off the one leaving
    // the window, so each sample is handled once.
    const size_t window = RATE / 20;
    double sum = 0, best = 0;
    for (size_t i = 0; i < samples_.size(); ++i) {
        sum += samples_[i] * samples_[i];
        if (i >= window) sum -= samples_[i - window] * samples_[i - window];
        best = std::max(best, sum);
    }
    // A sound shorter than the window is averaged over its own length, and an empty one over 1 to
    // avoid dividing by zero.
    return std::sqrt(std::max(0.0, best) / double(std::min(window, std::max<size_t>(1, samples_.size()))));
}

void Buffer::Loudness(double rms, double peak) {
    double top = 0;
    for (double v : samples_) top = std::max(top, std::fabs(v));
    const double now = LoudestRms();
    if (top <= 0 || now <= 0) return;
    // The smaller gain wins. With an RMS of 0.1 and a top of 0.5, the defaults give 1.6 against
    // 1.8, so the loudness is met; with a top of 0.7 the peak limits it to 1.29.
    const double k = std::min(rms / now, peak / top);
    for (double& v : samples_) v *= k;
}

std::vector<int16_t> Buffer::Pcm() const {
    std::vector<int16_t> out;
    out.reserve(samples_.size());
    for (double v : samples_) {
        // Full scale is 32767 both ways; louder samples are clipped instead of wrapping round to
        // the opposite sign.
        long s = std::lround(v * 32767.0);
        out.push_back(int16_t(std::clamp(s, -32767L, 32767L)));
    }
    return out;
}

bool WriteWav(const std::string& path, const std::vector<int16_t>& pcm) {
    std::string bytes;
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) bytes.push_back(char((v >> (8 * i)) & 0xff)); };
    auto u16 = [&](uint16_t v) { bytes.push_back(char(v & 0xff)); bytes.push_back(char(v >> 8)); };
    const uint32_t dataSize = uint32_t(pcm.size() * 2);
    bytes += "RIFF";
    // Counts everything after these first eight bytes: the other 36 of the header plus the
    // samples.
    u32(36 + dataSize);
    bytes += "WAVEfmt ";
    u32(16);
    u16(1);         // PCM
    u16(1);         // mono
    u32(RATE);
    u32(RATE * 2);  // bytes per second
    u16(2);         // block align
    u16(16);        // bits
    bytes += "data";
    u32(dataSize);
    for (int16_t s : pcm) u16(uint16_t(s));

    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Closes the file even after a short write, and counts a failed close as an error because
    // buffered data may be written only then.
    return std::fclose(f) == 0 && ok;
}

}  // namespace soundgen
