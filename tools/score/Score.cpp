/*
 * Turns score text into a list of timed notes and that list into a MIDI file. Parse works in two
 * passes: it first reads settings, parts and sections, keeping each part line as words, then walks
 * the form and expands those lines into notes placed by absolute beat. Midi writes one track for
 * tempo and meter and one for each part, converting beats to ticks. Times stay in beats until
 * then, so only Midi needs the tempo, to write it out and to size the tail.
 */
#include "tools/score/Score.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <sstream>

namespace score {
namespace {

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> w;
    for (std::string s; in >> s;) w.push_back(s);
    return w;
}

// The whole word has to be a finite number: 1.5x, inf and nan are refused. v may already have been
// overwritten when this returns false, so callers give up on failure.
bool ToDouble(const std::string& s, double& v) {
    std::string t = s.size() > 0 && s[0] == '.' ? "0" + s : s;
    auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    return r.ec == std::errc() && r.ptr == t.data() + t.size() && std::isfinite(v);
}

bool ToInt(const std::string& s, int& v) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

struct Chord {
    int root = 0;                // pitch class
    std::vector<int> intervals;  // from the root, ascending
    double beats = 0;
};

// Gives 0..11 for a letter with an optional sharp or flat, and sets used to the characters taken
// so the caller can read on from there. On failure used is left alone.
std::optional<int> PitchClass(const std::string& s, size_t& used) {
    static const int kLetters[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (s.empty() || s[0] < 'A' || s[0] > 'G') return std::nullopt;
    int pc = kLetters[s[0] - 'A'];
    used = 1;
    if (s.size() > 1 && (s[1] == '#' || s[1] == 'b')) {
        pc += s[1] == '#' ? 1 : -1;
        used = 2;
    }
    // Wraps both ways: Cb is -1 and becomes 11, B# is 12 and becomes 0.
    return (pc + 12) % 12;
}

// Splits a token into root, quality and length: G7:1 gives root 7, quality "7" and 1 beat, while a
// plain G7 lasts defaultBeats. The text after the root must match a quality exactly, so an unknown
// suffix is an error.
std::optional<Chord> ParseChord(const std::string& token, double defaultBeats) {
    static const std::map<std::string, std::vector<int>> kQualities = {
        {"", {0, 4, 7}},          {"m", {0, 3, 7}},           {"7", {0, 4, 7, 10}},     {"maj7", {0, 4, 7, 11}},
        {"m7", {0, 3, 7, 10}},    {"sus2", {0, 2, 7}},        {"sus4", {0, 5, 7}},      {"add9", {0, 4, 7, 14}},
        {"madd9", {0, 3, 7, 14}}, {"dim", {0, 3, 6}},         {"6", {0, 4, 7, 9}},      {"m6", {0, 3, 7, 9}},
        {"9", {0, 4, 7, 10, 14}}, {"m9", {0, 3, 7, 10, 14}}, {"maj9", {0, 4, 7, 11, 14}}, {"5", {0, 7}},
    };
    Chord c;
    c.beats = defaultBeats;
    std::string name = token;
    if (auto colon = token.find(':'); colon != std::string::npos) {
        name = token.substr(0, colon);
        if (!ToDouble(token.substr(colon + 1), c.beats) || c.beats <= 0) return std::nullopt;
    }
    size_t used = 0;
    auto pc = PitchClass(name, used);
    if (!pc) return std::nullopt;
    auto q = kQualities.find(name.substr(used));
    if (q == kQualities.end()) return std::nullopt;
    c.root = *pc;
    c.intervals = q->second;
    return c;
}

// The root placed nearest the part's centre (within a fourth below to a fifth above), so chords
// move by small steps instead of leaping with their roots.
int RootNear(int pc, int centre) {
    // The twelve notes from centre - 5 to centre + 6 hold each pitch class once, so the search
    // ends as long as pc is 0..11. Around 60, A (9) lands on 57 and F# (6) on 66.
    int n = centre - 5;
    while ((n % 12 + 12) % 12 != pc) ++n;
    return n;
}

int ChordTone(const Chord& c, int centre, int index) {
    int n = int(c.intervals.size());
    // Division rounded down, so negative indexes walk down the chord. For a C triad around 60,
    // index 4 is octave 1, tone 1 (76) and index -1 is octave -1, tone 2 (55).
    int octave = index >= 0 ? index / n : -((-index + n - 1) / n);
    int i = index - octave * n;
    return RootNear(c.root, centre) + c.intervals[size_t(i)] + 12 * octave;
}

// Downbeats a little louder, so patterns breathe.
int Accent(int velocity, double beatInBar) {
    double frac = beatInBar - std::floor(beatInBar);
    // A velocity of 80 becomes 88 on the first beat of a bar, 83 on the other whole beats and 76
    // between beats.
    int v = velocity + (beatInBar < 1e-6 ? 8 : frac < 1e-6 ? 3 : -4);
    return std::clamp(v, 1, 127);
}

}  // namespace

std::optional<int> NoteNumber(const std::string& name) {
    size_t used = 0;
    if (!PitchClass(name, used)) return std::nullopt;
    int octave = 0;
    if (!ToInt(name.substr(used), octave) || octave < -1 || octave > 9) return std::nullopt;
    // Cb and B# cross the octave line the letter names.
    int letterPc = PitchClass(name.substr(0, 1), used).value();
    // Counts from the bare letter, so Cb4 is 60 - 1 = 59; the wrapped pitch class 11 would give
    // 71. name[1] exists because an octave was read after the letter.
    int n = 12 * (octave + 1) + letterPc + (name[1] == '#' ? 1 : name[1] == 'b' ? -1 : 0);
    if (n < 0 || n > 127) return std::nullopt;
    return n;
}

// Part lines are only stored on the first pass, because they need the section's complete chords
// and are expanded again each time the form plays the section. Mistakes in their notes or patterns
// therefore show up only for sections that the form names.
std::optional<Piece> Parse(const std::string& text, std::string& error) {
    Piece piece;
    struct Line {
        int number;
        std::vector<std::string> words;
    };
    struct Section {
        std::vector<Chord> chords;
        double beats = 0;
        std::vector<Line> lines;
    };
    std::map<std::string, Section> sections;
    std::vector<std::string> form;
    std::map<std::string, int> partIndex;
    std::string open;  // the section being read
    // fail reports whatever number holds, so the second pass sets it back to the line being
    // expanded.
    int number = 0, formLine = 0;
    auto fail = [&](const std::string& msg) {
        error = "line " + std::to_string(number) + ": " + msg;
        return std::nullopt;
    };

    std::istringstream in(text);
    for (std::string raw; std::getline(in, raw);) {
        ++number;
        if (auto hash = raw.find('#'); hash != std::string::npos) {
            // "#" starts a comment unless it is a sharp (right after a note letter).
            size_t at = hash;
            while (at != std::string::npos && at > 0 && raw[at - 1] >= 'A' && raw[at - 1] <= 'G')
                at = raw.find('#', at + 1);
            if (at != std::string::npos) raw.resize(at);
        }
        auto w = Words(raw);
        if (w.empty()) continue;
        const std::string& key = w[0];
        // While a section is open, every line belongs to it until end, and settings such as tempo
        // are not recognised. The words end and chords win over a part of the same name.
        if (!open.empty()) {
            Section& s = sections[open];
            if (key == "end") {
                if (s.chords.empty()) return fail("section " + open + " has no chords line");
                open.clear();
            } else if (key == "chords") {
                // A chord without a length fills one bar of the meter read so far, so the meter
                // line belongs above the sections.
                int meter = piece.meter;
                double inBar = 0;
                for (size_t i = 1; i < w.size(); ++i) {
                    auto c = ParseChord(w[i], meter);
                    if (!c) return fail("no chord " + w[i]);
                    s.chords.push_back(*c);
                    s.beats += c->beats;
                    // Keeps the position within the bar: in meter 3, G:2 G7:1 goes to 2 and back
                    // to 0. Only the total is checked, so a chord may cross a bar line.
                    inBar = std::fmod(inBar + c->beats, meter);
                }
                if (std::abs(inBar) > 1e-6) return fail("the chords do not fill whole bars");
            } else if (partIndex.count(key)) {
                s.lines.push_back({number, w});
            } else {
                return fail("no part " + key + " (parts are declared before the sections)");
            }
            continue;
        }
        auto value = [&](size_t i, double& v) { return i < w.size() && ToDouble(w[i], v); };
        double v = 0;
        if (key == "title") {
            piece.title = raw.substr(raw.find("title") + 6);
        } else if (key == "tempo") {
            if (!value(1, piece.tempo) || piece.tempo < 20 || piece.tempo > 300) return fail("tempo wants 20..300");
        } else if (key == "meter") {
            if (!value(1, v) || v < 1 || v > 12 || v != std::floor(v)) return fail("meter wants beats a bar, 1..12");
            piece.meter = int(v);
        } else if (key == "part" || key == "drums") {
            Part p;
            p.drums = key == "drums";
            // Index of the first setting: after the name for drums, after the program number for
            // other parts.
            size_t i = 2;
            if (w.size() < 2 || partIndex.count(w[1])) return fail("a part wants a new name");
            p.name = w[1];
            if (!p.drums) {
                if (!value(2, v) || v < 0 || v > 127) return fail("a part wants a General MIDI program 0..127");
                p.program = int(v);
                i = 3;
            }
            // Runs while i is below w.size(), so a last setting without its value still enters the
            // loop and is reported.
            for (; i + 1 < w.size() + 1; i += 2) {
                if (i + 1 >= w.size() || !ToDouble(w[i + 1], v)) return fail("part setting " + w[i] + " wants a value");
                const std::string& k = w[i];
                if (k == "volume") p.volume = std::clamp(int(v), 0, 127);
                else if (k == "pan") p.pan = std::clamp(int(v), 0, 127);
                else if (k == "reverb") p.reverb = std::clamp(int(v), 0, 127);
                else if (k == "chorus") p.chorus = std::clamp(int(v), 0, 127);
                else if (k == "velocity") p.velocity = std::clamp(int(v), 1, 127);
                else if (k == "octave") p.centre = 12 * (int(v) + 1) + 3;  // roots from Bb below to A above its C
                else if (k == "gate") p.gate = std::clamp(v, 0.05, 1.5);
                else return fail("no part setting " + k);
            }
            int melodic = 0;
            for (auto& q : piece.parts) melodic += !q.drums;
            if (!p.drums && melodic >= 15) return fail("at most 15 melodic parts");
            // Channel 9 is General MIDI percussion and is shared by all drum parts. Melodic parts
            // take 0..8 and then 10..15, so the tenth skips to 10; this is why 15 is the limit.
            p.channel = p.drums ? 9 : melodic < 9 ? melodic : melodic + 1;
            partIndex[p.name] = int(piece.parts.size());
            piece.parts.push_back(p);
        } else if (key == "section") {
            if (w.size() != 2 || sections.count(w[1])) return fail("a section wants a new name");
            open = w[1];
            sections[open];
        } else if (key == "form") {
            // A later form line replaces an earlier one.
            form.assign(w.begin() + 1, w.end());
            formLine = number;
        } else {
            return fail("unknown line " + key);
        }
    }
    if (!open.empty()) return fail("section " + open + " has no end");
    number = formLine;
    if (form.empty()) return fail("no form line");

    // The beat at which the current section starts; add puts it in front of every position within
    // the section.
    double at = 0;
    for (const std::string& name : form) {
        auto found = sections.find(name);
        if (found == sections.end()) return fail("the form names no section " + name);
        const Section& s = found->second;
        for (const Line& line : s.lines) {
            number = line.number;
            const std::vector<std::string>& w = line.words;
            const int pi = partIndex[w[0]];
            const Part& part = piece.parts[size_t(pi)];
            // Notes outside 0..127 are dropped without an error, so a pattern reaching too high or
            // low just loses those notes. The gate shortens only the sounding length; the next
            // note's start does not move.
            auto add = [&](double beat, double beats, int note, int velocity) {
                if (note < 0 || note > 127) return;
                piece.notes.push_back({pi, at + beat, beats * part.gate, note, std::clamp(velocity, 1, 127)});
            };
            const std::string mode = w.size() > 1 ? w[1] : "";
            if (mode == "arp" || mode == "root") {
                double step = 0;
                if (w.size() < 3 || !ToDouble(w[2], step) || step <= 0) return fail(mode + " wants a step in beats");
                std::vector<int> pattern;
                if (mode == "root") pattern = {0};
                for (size_t i = 3; i < w.size(); ++i) {
                    int idx = 0;
                    if (mode == "root" || !ToInt(w[i], idx)) return fail("a chord-tone index, not " + w[i]);
                    pattern.push_back(idx);
                }
                if (pattern.empty()) return fail("arp wants chord-tone indexes");
                double chordStart = 0;
                for (const Chord& c : s.chords) {
                    // Restarts the pattern at each chord, so index 0 of the pattern always falls
                    // on a chord change.
                    size_t k = 0;
                    // The small margin keeps rounding in b from adding a sliver of a note at the
                    // chord's end.
                    for (double b = 0; b < c.beats - 1e-6; b += step, ++k) {
                        // The last step is cut at the chord's end: root 1.5 over a 4-beat chord
                        // gives notes of 1.5, 1.5 and 1 beats.
                        double len = std::min(step, c.beats - b);
                        if (mode == "root") len = std::min(c.beats - b, step);
                        add(chordStart + b, len, ChordTone(c, part.centre, pattern[k % pattern.size()]),
                            Accent(part.velocity, std::fmod(chordStart + b, piece.meter)));
                    }
                    chordStart += c.beats;
                }
            } else if (mode == "hold") {
                double chordStart = 0;
                // All tones of a chord start together and last its full span, at the part's own
                // velocity with no accent.
                for (const Chord& c : s.chords) {
                    for (size_t i = 0; i < c.intervals.size(); ++i)
                        add(chordStart, c.beats, ChordTone(c, part.centre, int(i)), part.velocity);
                    chordStart += c.beats;
                }
            } else if (mode == "hits") {
                int note = 0;
                double step = 0;
                if (w.size() != 5 || !ToInt(w[2], note) || !ToDouble(w[3], step) || step <= 0)
                    return fail("hits wants NOTE STEP PATTERN");
                const std::string& pattern = w[4];
                // Counts steps through the whole section, so unlike arp the pattern runs on across
                // chord changes. Eight marks at 0.5 beats repeat every 4 beats.
                size_t k = 0;
                for (double b = 0; b < s.beats - 1e-6; b += step, ++k) {
                    // The modulo is sound because a word is never empty. At velocity 80, X plays
                    // at 105 wherever it falls, while x follows the accents, 88 on a downbeat.
                    char ch = pattern[k % pattern.size()];
                    if (ch == 'x' || ch == 'X')
                        add(b, step, note, ch == 'X' ? part.velocity + 25 : Accent(part.velocity, std::fmod(b, piece.meter)));
                    else if (ch != '.')
                        return fail("a hits pattern has only x, X and .");
                }
            } else {
                double b = 0;
                // A ~V changes this copy for the rest of the line; the next line starts again from
                // the part's velocity.
                int velocity = part.velocity;
                for (size_t i = 1; i < w.size(); ++i) {
                    const std::string& t = w[i];
                    if (t[0] == '~') {
                        if (!ToInt(t.substr(1), velocity) || velocity < 1 || velocity > 127)
                            return fail("~V wants a velocity 1..127");
                        continue;
                    }
                    // Bar marks are for the reader only; their position is not checked.
                    if (t == "|") continue;
                    auto colon = t.find(':');
                    double len = 0;
                    if (colon == std::string::npos || !ToDouble(t.substr(colon + 1), len) || len <= 0)
                        return fail("a note wants NAME:BEATS, not " + t);
                    std::string names = t.substr(0, colon);
                    // A rest adds no note but still moves b on by its length.
                    if (names != "r") {
                        // C4+E4:2 adds both notes at the same beat with the same length, and b
                        // moves on once for the group.
                        std::istringstream parts(names);
                        for (std::string n; std::getline(parts, n, '+');) {
                            auto note = NoteNumber(n);
                            if (!note) return fail("no note " + n);
                            add(b, len, *note, Accent(velocity, std::fmod(b, piece.meter)));
                        }
                    }
                    b += len;
                }
                // Ending early is allowed and leaves silence; running over is an error because it
                // would overlap the next section.
                if (b > s.beats + 1e-6) return fail("the notes run past the section's " + std::to_string(int(s.beats)) + " beats");
            }
        }
        // Moved on only after all lines, so that lines of one section start together and layer.
        at += s.beats;
    }
    piece.lengthBeats = at;
    return piece;
}

namespace {

// Writes a MIDI variable-length number: seven bits a byte, highest group first, with the top bit
// set on all but the last. The groups are gathered lowest first and then sent in reverse: 480
// becomes 0x83 0x60. Five bytes are enough for 32 bits.
void VarLen(std::vector<uint8_t>& out, uint32_t v) {
    uint8_t bytes[5];
    int n = 0;
    bytes[n++] = v & 0x7f;
    while (v >>= 7) bytes[n++] = uint8_t(0x80 | (v & 0x7f));
    while (n) out.push_back(bytes[--n]);
}

void Be32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(v >> s));
}

// The order at one tick matters when a note is repeated at gate 1: the old note's off shares a
// tick with the new note's on, and sent second it would silence the new note.
struct Ev {
    uint32_t tick;
    int order;  // offs before ons at one tick, settings first
    std::vector<uint8_t> bytes;
};

// Sorts the events, writes each with its distance from the one before, and appends the track with
// its header. The sort is stable, so settings at tick 0 keep the order they were added in.
void Chunk(std::vector<uint8_t>& file, std::vector<Ev> events) {
    std::stable_sort(events.begin(), events.end(), [](const Ev& a, const Ev& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    std::vector<uint8_t> track;
    uint32_t last = 0;
    for (auto& e : events) {
        // The sort keeps this unsigned difference from going below zero.
        VarLen(track, e.tick - last);
        last = e.tick;
        track.insert(track.end(), e.bytes.begin(), e.bytes.end());
    }
    VarLen(track, 0);
    // The end-of-track event that each MIDI track must finish with. It is counted in the length
    // below, so the track is built before its header is written.
    track.insert(track.end(), {0xff, 0x2f, 0x00});
    file.insert(file.end(), {'M', 'T', 'r', 'k'});
    Be32(file, uint32_t(track.size()));
    file.insert(file.end(), track.begin(), track.end());
}

}  // namespace

std::vector<uint8_t> Midi(const Piece& piece, double tailSeconds) {
    constexpr int kTicks = 480;
    // Rounds the absolute beat, 1.5 giving 720, so rounding errors do not add up along the piece.
    auto tick = [&](double beat) { return uint32_t(std::lround(beat * kTicks)); };
    std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
    // One track more than there are parts, for the conductor track.
    file.push_back(uint8_t((piece.parts.size() + 1) >> 8));
    file.push_back(uint8_t((piece.parts.size() + 1) & 0xff));
    file.push_back(kTicks >> 8);
    file.push_back(kTicks & 0xff);

    // Tempo 72 gives 833333 microseconds. The slowest tempo Parse accepts, 20, gives 3000000,
    // which still fits the event's three bytes.
    uint32_t usPerBeat = uint32_t(std::lround(60e6 / piece.tempo));
    // The tail is given in seconds and turned into beats: 4 s at tempo 72 is 4.8 beats, or 2304
    // ticks.
    const uint32_t end = tick(piece.lengthBeats + tailSeconds * piece.tempo / 60.0);
    std::vector<Ev> conductor = {
        {0, 0, {0xff, 0x51, 0x03, uint8_t(usPerBeat >> 16), uint8_t(usPerBeat >> 8), uint8_t(usPerBeat)}},
        {0, 0, {0xff, 0x58, 0x04, uint8_t(piece.meter), 2, 24, 8}},
        {end, 0, {0xff, 0x01, 0x04, 't', 'a', 'i', 'l'}},  // the synthesiser renders up to the last event
    };
    Chunk(file, conductor);
    for (size_t pi = 0; pi < piece.parts.size(); ++pi) {
        const Part& p = piece.parts[pi];
        const uint8_t ch = uint8_t(p.channel);
        std::vector<Ev> ev;
        if (!p.drums) ev.push_back({0, 0, {uint8_t(0xc0 | ch), uint8_t(p.program)}});
        for (auto [cc, v] : {std::pair{7, p.volume}, {10, p.pan}, {91, p.reverb}, {93, p.chorus}})
            ev.push_back({0, 0, {uint8_t(0xb0 | ch), uint8_t(cc), uint8_t(v)}});
        for (const NoteEvent& n : piece.notes) {
            // The notes stand in the order the form and lines produced them, not by time or part;
            // each track picks out its own and Chunk sorts them.
            if (n.part != int(pi)) continue;
            // The off comes at least one tick after the on. At the same tick it would sort before
            // the on, leaving the note sounding until the closing all-notes-off.
            uint32_t on = tick(n.beat), off = std::max(on + 1, tick(n.beat + n.beats));
            ev.push_back({on, 2, {uint8_t(0x90 | ch), uint8_t(n.note), uint8_t(n.velocity)}});
            ev.push_back({off, 1, {uint8_t(0x80 | ch), uint8_t(n.note), 0}});
        }
        ev.push_back({end, 3, {uint8_t(0xb0 | ch), 123, 0}});  // all notes off once the tail is over
        Chunk(file, ev);
    }
    return file;
}

}  // namespace score
