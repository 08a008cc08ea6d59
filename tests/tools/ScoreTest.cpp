/*
 * Checks the path from a written score to a looping track. The parser turns text into a piece,
 * whose notes point at their parts by index, or fails and leaves a message with the line at fault.
 * The piece then becomes MIDI bytes. Sound is handled separately as interleaved samples, which are
 * first folded into a loop and then levelled, both in place. The last test runs the parser over
 * the scores in the assets folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tools/score/Loop.h"
#include "tools/score/Score.h"

namespace {

namespace fs = std::filesystem;

// Notes of all parts share one list, so they are picked out by the name of the part they point at.
// Their order in the piece is kept, and an unknown name gives an empty list.
std::vector<int> NotesOf(const score::Piece& p, const std::string& part) {
    std::vector<int> out;
    for (auto& n : p.notes)
        if (p.parts[size_t(n.part)].name == part) out.push_back(n.note);
    return out;
}

// Section A has two bars of 4 beats and the form plays it twice, which makes 16 beats. The lead's
// lengths, 2 + 1 + 1 + 4, fill the section's 8 beats exactly.
const char* kSmall = R"(# two bars of C and G
tempo 120
meter 4
part keys 0 octave 4
part bass 32 octave 2
part lead 73
drums kit
section A
  chords C G
  keys arp 1 0 1 2 3
  bass root 2
  lead C#5:2 Bb4:1 r:1 E5+G5:4   # a sharp is no comment
  kit hits 42 1 x.X.
end
form A A
)";

TEST(Score, PatternsFollowTheChordsAndMelodiesAreWrittenOut) {
    std::string error;
    auto p = score::Parse(kSmall, error);
    ASSERT_TRUE(p) << error;
    // 16 beats at 120 a minute last 16 * 60 / 120 = 8 seconds.
    EXPECT_DOUBLE_EQ(p->lengthBeats, 16);
    EXPECT_DOUBLE_EQ(p->Seconds(), 8);
    // C then G around the keys' centre: the G chord sits below its octave's C, near the C chord.
    std::vector<int> keys = NotesOf(*p, "keys");
    ASSERT_EQ(keys.size(), 16u);
    // Arpeggio steps 0 to 2 are the chord's three notes, and step 3 wraps to the first an octave
    // up: 60 + 12 = 72. The same happens on G, from 67 to 79.
    EXPECT_EQ(std::vector<int>(keys.begin(), keys.begin() + 8), (std::vector<int>{60, 64, 67, 72, 67, 71, 74, 79}));
    // One root every 2 beats over 16 beats gives 8 notes.
    EXPECT_EQ(NotesOf(*p, "bass").size(), 8u);
    EXPECT_EQ(NotesOf(*p, "bass")[0], 36) << "C2, the octave the part names";
    std::vector<int> lead = NotesOf(*p, "lead");
    // C#5 is 73 and Bb4 is 70. The rest adds no note, and E5+G5 adds two, 76 and 79.
    EXPECT_EQ(std::vector<int>(lead.begin(), lead.begin() + 4), (std::vector<int>{73, 70, 76, 79}));
    // The drum part is on the percussion channel, the louder step louder.
    const score::Part& kit = p->parts.back();
    EXPECT_EQ(kit.channel, 9);
    std::vector<int> vel;
    // Beats below 4 are the first bar. Its pattern "x.X." has two hits, and the dots are silent.
    for (auto& n : p->notes)
        if (p->parts[size_t(n.part)].name == "kit" && n.beat < 4) vel.push_back(n.velocity);
    ASSERT_EQ(vel.size(), 2u);
    EXPECT_GT(vel[1], vel[0]);
}

TEST(Score, FaultsNameTheirLine) {
    struct Case {
        const char* label;
        std::string text;
        const char* error;
    };
    const std::string head = "tempo 100\nmeter 4\npart a 0\n";
    // C:2 fills only 2 of the bar's 4 beats, and 3 + 2 beats of melody overrun a one-bar section.
    // A missing form or end has no line to name, so those messages carry none.
    const Case cases[] = {
        {"bad chord", head + "section A\nchords Cx\nend\nform A\n", "line 5: no chord Cx"},
        {"half bar", head + "section A\nchords C:2\nend\nform A\n", "line 5: the chords do not fill whole bars"},
        {"too long", head + "section A\nchords C\na C4:3 D4:2\nend\nform A\n", "line 6: the notes run past"},
        {"no part", head + "section A\nchords C\nb C4:1\nend\nform A\n", "line 6: no part b"},
        {"bad note", head + "section A\nchords C\na H4:1\nend\nform A\n", "line 6: no note H4"},
        {"no form", head + "section A\nchords C\nend\n", "no form line"},
        {"form names nothing", head + "section A\nchords C\nend\nform A B\n", "line 7: the form names no section B"},
        {"open section", head + "section A\nchords C\n", "section A has no end"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(score::Parse(c.text, error)) << c.label;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.label << ": " << error;
    }
}

TEST(Score, MidiHasATrackPerPartAndRunsOnForTheTail) {
    std::string error;
    auto p = score::Parse(kSmall, error);
    ASSERT_TRUE(p) << error;
    auto midi = score::Midi(*p, 4);
    // A MIDI header takes 14 bytes. Stopping here if the data is shorter keeps the indexing below
    // in range.
    ASSERT_GT(midi.size(), 14u);
    EXPECT_EQ(std::string(midi.begin(), midi.begin() + 4), "MThd");
    // The track count is two bytes with the high one first, so the low byte is enough for a small
    // count: four parts and the conductor make 5.
    EXPECT_EQ(midi[11], p->parts.size() + 1) << "a conductor track and one per part";
    EXPECT_EQ(midi[12] << 8 | midi[13], 480);
    // 500000 us a beat at 120 bpm, in the conductor's tempo event.
    const uint8_t tempo[] = {0xff, 0x51, 0x03, 0x07, 0xa1, 0x20};
    EXPECT_NE(std::search(midi.begin(), midi.end(), std::begin(tempo), std::end(tempo)), midi.end());
}

TEST(Loop, WhatRingsPastTheEndLandsOnTheStart) {
    score::Pcm pcm;
    pcm.rate = 10;
    pcm.channels = 2;
    // 1.5 s rendered for a 1 s loop: the last half second rings on from the end.
    for (int i = 0; i < 15; ++i) {
        pcm.samples.push_back(i < 10 ? 0.1f : 0.5f);
        pcm.samples.push_back(i < 10 ? -0.1f : -0.5f);
    }
    // At 10 frames a second the loop keeps 10 of the 15 frames, and the other 5 are added onto the
    // first 5. Frame 0 becomes 0.1 + 0.5 = 0.6, and frame 5 gets nothing.
    score::MakeLoop(pcm, 1.0);
    ASSERT_EQ(pcm.Frames(), 10u);
    EXPECT_FLOAT_EQ(pcm.samples[0], 0.6f);
    EXPECT_FLOAT_EQ(pcm.samples[1], -0.6f);
    EXPECT_FLOAT_EQ(pcm.samples[2 * 5], 0.1f) << "past the tail the first pass is left as it was";

    score::Normalise(pcm, 0.2, 0.89);
    float top = 0;
    for (float s : pcm.samples) top = std::max(top, std::abs(s));
    EXPECT_NEAR(score::Rms(pcm), 0.2, 1e-6);
    // The loop's peak is 0.6 and its RMS about 0.43. Raising the RMS to 0.8 would take the peak to
    // about 1.12, so the 0.89 limit decides the gain.
    score::Normalise(pcm, 0.8, 0.89);
    top = 0;
    for (float s : pcm.samples) top = std::max(top, std::abs(s));
    EXPECT_NEAR(top, 0.89, 1e-6) << "loudness never pushes a sample past the peak";
}

// Every score we ship parses and makes a track of at least a minute.
TEST(Score, ShippedScoresAreAMinuteOrLonger) {
    int count = 0;
    for (auto& e : fs::directory_iterator(fs::path(WV_SOURCE_DIR) / "assets/music")) {
        if (e.path().extension() != ".score") continue;
        std::ifstream in(e.path());
        // The extra brackets around the first iterator keep this from being read as a function
        // declaration. The same statement also declares the empty error string.
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), error;
        auto p = score::Parse(text, error);
        ASSERT_TRUE(p) << e.path().filename() << ": " << error;
        EXPECT_GE(p->Seconds(), 60) << e.path().filename();
        EXPECT_FALSE(p->title.empty()) << e.path().filename();
        ++count;
    }
    // Without this count, an empty folder would pass, since the loop would check nothing.
    EXPECT_EQ(count, 9) << "home, play and the seven VIP tracks";
}

}  // namespace
