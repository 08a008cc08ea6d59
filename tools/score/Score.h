// Our music is written as scores (assets/music/*.score): parts on General MIDI instruments,
// sections of bars with a chord per bar, melodies written note by note and accompaniment written
// as patterns over the chords, and a form that strings the sections into one loop.
//
//   title Mountain Lake
//   tempo 72                      beats (quarter notes) a minute
//   meter 3                       beats a bar
//   part harp 46 volume 90 pan 40 octave 4 reverb 70 chorus 0 velocity 80 gate 1
//   drums kit volume 70           a part on the percussion channel
//   section A
//     chords C Am F G:2 G7:1      one chord a bar, or NAME:BEATS to split a bar
//     harp   arp 0.5 0 1 2 3 2 1  chord tones by index (0 the root; 3 the root an octave up for a
//                                  triad; negative below), STEP beats each, round the chord's span
//     pad    hold                  the chord's tones held for its span
//     bass   root 1.5              the chord's root every 1.5 beats
//     flute  E5:1 D5:.5 C5:.5 r:1 C4+E4:2 ~60   notes NAME:BEATS, r rests, + chords, ~V velocity
//     kit    hits 42 0.5 x.x.X.x.  a drum note on the steps marked x (X louder), STEP beats each
//   end
//   form A A B A
//
// A part line starts at its section's start; several lines of one part are layered.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace score {

struct Part {
    std::string name;
    int program = 0;        // General MIDI program 0..127
    bool drums = false;
    int channel = 0;
    int volume = 100, pan = 64, reverb = 40, chorus = 0, velocity = 80;
    int centre = 60;        // chord patterns sit around this note
    double gate = 0.95;     // share of a note's length it sounds
};

struct NoteEvent {
    int part = 0;
    double beat = 0;        // from the start of the piece
    double beats = 1;
    int note = 60, velocity = 80;
};

struct Piece {
    std::string title;
    double tempo = 90;
    int meter = 4;
    std::vector<Part> parts;
    std::vector<NoteEvent> notes;
    double lengthBeats = 0;  // the loop: the form's bars end to end
    double Seconds() const { return lengthBeats * 60.0 / tempo; }
};

// Parses a score; on the first fault returns nullopt with "line N: ..." in `error`.
std::optional<Piece> Parse(const std::string& text, std::string& error);

// A Standard MIDI File (format 1, 480 ticks a beat) of the piece, with `tailSeconds` of quiet
// after the loop's end so the synthesiser lets the last notes ring out.
std::vector<uint8_t> Midi(const Piece& piece, double tailSeconds);

// Note number of "C4" (60), "F#3", "Bb5"; nullopt when it is no note name.
std::optional<int> NoteNumber(const std::string& name);

}  // namespace score
