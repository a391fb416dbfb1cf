// The sounds' data: effect layers and their repeats, music patterns with
// holds, chords, strikes and repeating tracks, and the errors that name
// what is wrong and leave only that key out.
#include "engine/audio/SynthData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using engine::synth::Library;
using engine::synth::ReadEffects;
using engine::synth::ReadMusic;
using engine::synth::Sound;

// The parts of an event that these tests compare: start and gate in seconds, freq in hertz, and
// velocity with 1 as full strength.
struct NoteAt {
  double start, gate, freq;
  float velocity;
};

// Keeps the order of the events, so a comparison also fixes the order in which the reader makes
// them.
std::vector<NoteAt> Notes(const Sound& s) {
  std::vector<NoteAt> out;
  for (const auto& e : s.events) out.push_back({e.start, e.gate, e.freq, e.velocity});
  return out;
}

void ExpectNotes(const Sound& s, const std::vector<NoteAt>& expected) {
  const auto got = Notes(s);
  // A difference in count leaves this helper before the loop can index past the shorter list. The
  // calling test goes on.
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(got[i].start, expected[i].start, 1e-6);
    EXPECT_NEAR(got[i].gate, expected[i].gate, 1e-6);
    // Looser than the other tolerances, because some expected pitches are written to two decimals.
    EXPECT_NEAR(got[i].freq, expected[i].freq, 0.01);
    EXPECT_NEAR(got[i].velocity, expected[i].velocity, 1e-6);
  }
}

TEST(SynthDataTest, AnEffectsLayersAndTheirRepeatsBecomeEvents) {
  Library lib;
  // The first layer covers the repeat fields together; the second leaves its attack and decay out,
  // so the defaults show in its gate.
  ReadEffects(R"({
    "Chime": {"length": 1.5, "gain": 0.8, "echo": {"delay": 0.1, "feedback": 0.3, "mix": 0.2},
      "layers": [
        {"wave": "triangle", "note": "A4", "attack": 0.01, "decay": 0.1, "hold": 0.05, "repeat": 3, "every": 0.2,
         "step": 12, "pitches": [0, 7], "fade": 0.5},
        {"wave": "noise", "freq": 5000, "at": 1.0, "release": 0.3}
      ]},
    "Stir": {"length": 2, "loop": true, "layers": [{"freq": 300}]}
  })",
              lib);
  ASSERT_TRUE(lib.errors.empty()) << lib.errors.front();
  ASSERT_EQ(lib.sounds.size(), 2u);
  const Sound& chime = *lib.sounds.at("Chime");
  EXPECT_DOUBLE_EQ(chime.length, 1.5);
  EXPECT_FALSE(chime.loops);
  EXPECT_FLOAT_EQ(chime.gain, 0.8f);
  EXPECT_DOUBLE_EQ(chime.echo.delay, 0.1);
  // Each repeat rises by its step and the next of the pitches in turn, and fades.
  const double gate = 0.01 + 0.1 + 0.05;
  // Repeat 1 rises by 12 + 7 = 19 semitones at half strength. Repeat 2 rises by 24, as the two
  // pitches wrap round to 0, which is 440 * 4 at a quarter. The noise starts at its "at" with the
  // default 0.005 and 0.1 in its gate; its release of 0.3 comes after the gate and is not counted.
  ExpectNotes(chime, {{0.0, gate, 440, 1.0f},
                      {0.2, gate, 440 * std::exp2(19 / 12.0), 0.5f},
                      {0.4, gate, 440 * 4, 0.25f},
                      {1.0, 0.005 + 0.1, 5000, 1.0f}});
  EXPECT_EQ(chime.events[0].voice->wave, engine::synth::Wave::Triangle);
  EXPECT_EQ(chime.events[3].voice->wave, engine::synth::Wave::Noise);
  // Two repeats of one layer share their voice settings but not their seed.
  EXPECT_NE(chime.events[0].seed, chime.events[1].seed);
  EXPECT_TRUE(lib.sounds.at("Stir")->loops);
}

TEST(SynthDataTest, APatternsStepsBecomeNotesAndShorterTracksRepeat) {
  Library lib;
  // In a pattern "-" holds the note before it, "." is a rest and "+" joins a chord. "|" is a bar
  // mark and takes no time, so "a" has six steps and "b" has four. "x" and "X" strike the
  // instrument at its own freq.
  ReadMusic(R"({
    "instruments": {"lead": {"wave": "square"}, "drum": {"wave": "noise", "freq": 8000}},
    "loops": {
      "Tune": {"tempo": 120, "steps": 2, "echo": {"delay": 3, "feedback": 0.2, "mix": 0.3},
        "instruments": {"lead": {"wave": "sine"}},
        "patterns": {"a": "A4 - . C5+E5 | - -", "b": ". x X ."},
        "tracks": [
          {"instrument": "lead", "volume": 0.5, "echo": 0.4, "transpose": 12, "play": "a a"},
          {"instrument": "drum", "play": "b"}
        ]}
    }
  })",
            lib);
  ASSERT_TRUE(lib.errors.empty()) << lib.errors.front();
  const Sound& tune = *lib.sounds.at("Tune");
  EXPECT_TRUE(tune.loops);
  const double step = 0.25;  // 120 beats a minute, two steps a beat
  // A step is 60 / 120 / 2 = 0.25 seconds. The longer track sets the length: "a a" is 2 * 6 = 12
  // steps, or 3 seconds, and the four-step drum fits into it three times.
  EXPECT_DOUBLE_EQ(tune.length, 12 * step);
  EXPECT_DOUBLE_EQ(tune.echo.delay, 3 * step) << "an echo's delay is in steps";
  // The loop's own lead replaces the shared one.
  EXPECT_EQ(tune.events[0].voice->wave, engine::synth::Wave::Sine);
  // The patterns' C5, E5 and A4 after the track's transpose of 12 semitones, which doubles each
  // frequency.
  const double c6 = 1046.50, e6 = 1318.51, a5 = 880;
  // Events come track by track, not in order of time, so the drum's strikes follow all of the
  // lead's notes. The lead's velocity is its track's volume of 0.5; the drum's track names none
  // and plays at 1, with 0.7 of that for the soft "x".
  ExpectNotes(tune, {
                        {0 * step, 2 * step, a5, 0.5f},  // held one step
                        {3 * step, 3 * step, c6, 0.5f},  // a chord, held across the bar mark
                        {3 * step, 3 * step, e6, 0.5f},
                        {6 * step, 2 * step, a5, 0.5f},
                        {9 * step, 3 * step, c6, 0.5f},  // held to the end of the loop, not round it
                        {9 * step, 3 * step, e6, 0.5f},
                        {1 * step, step, 8000, 0.7f},  // strikes at the drum's own pitch, softly and fully
                        {2 * step, step, 8000, 1.0f},
                        {5 * step, step, 8000, 0.7f},  // the four-step track, three times
                        {6 * step, step, 8000, 1.0f},
                        {9 * step, step, 8000, 0.7f},
                        {10 * step, step, 8000, 1.0f},
                    });
  EXPECT_FLOAT_EQ(tune.events[0].echoSend, 0.4f);
  // The six lead events come first, so index 6 is the drum's first strike. Its track asks for no
  // echo and sends nothing to it.
  EXPECT_FLOAT_EQ(tune.events[6].echoSend, 0.0f);
}

TEST(SynthDataTest, AnEntryThatIsNotASoundIsLeftOutWithWhatIsWrong) {
  struct Case {
    const char* name;
    bool music;
    const char* entry;  // the value of key "Bad"
    const char* says;   // part of the error
  };
  // Each entry has one fault, and the text looked for names the place or the value at fault. In
  // the tracks that do not fit, the loop is 3 steps long and the other track 2, which cannot fill
  // it a whole number of times, unlike the 4 in 12 of the test above.
  const Case cases[] = {
      {"no length", false, R"({"layers": [{"freq": 300}]})", "Bad: has no \"length\""},
      {"no layers", false, R"({"length": 1})", "Bad: has no \"layers\""},
      {"unknown member", false, R"({"length": 1, "layers": [{"freq": 300, "vibratto": 2}]})", "Bad.layers[0].vibratto"},
      {"unknown wave", false, R"({"length": 1, "layers": [{"freq": 300, "wave": "pulse"}]})", "\"pulse\" is not one of"},
      {"no pitch", false, R"({"length": 1, "layers": [{"wave": "sine"}]})", "has no \"freq\" or \"note\""},
      {"not a note", false, R"({"length": 1, "layers": [{"note": "H2"}]})", "\"H2\" is not a note"},
      {"negative time", false, R"({"length": 1, "layers": [{"freq": 300, "attack": -1}]})", "attack: is negative"},
      {"text for a number", false, R"({"length": "1", "layers": [{"freq": 300}]})", "length: is not a number"},
      {"repeat without every", false, R"({"length": 1, "layers": [{"freq": 300, "repeat": 3}]})", "repeats without"},
      {"endless feedback", false, R"({"length": 1, "echo": {"delay": 0.1, "feedback": 1.2}, "layers": [{"freq": 3}]})",
       "feedback: is above 0.95"},
      {"no tempo", true, R"({"patterns": {"a": "A4"}, "tracks": [{"instrument": "i", "play": "a"}]})", "has no \"tempo\""},
      {"unknown instrument", true, R"({"tempo": 90, "patterns": {"a": "A4"}, "tracks": [{"instrument": "tuba", "play": "a"}]})",
       "\"tuba\" is not an instrument"},
      {"unknown pattern", true, R"({"tempo": 90, "patterns": {"a": "A4"}, "tracks": [{"instrument": "i", "play": "a z"}]})",
       "\"z\" is not a pattern"},
      {"bad step", true, R"({"tempo": 90, "patterns": {"a": "A4 o"}, "tracks": [{"instrument": "i", "play": "a"}]})",
       "\"o\" is not a note, a chord"},
      {"tracks that do not fit", true,
       R"({"tempo": 90, "patterns": {"a": "A4 . .", "b": "A4 ."}, "tracks": [{"instrument": "i", "play": "a"}, {"instrument": "i", "play": "b"}]})",
       "is 2 steps, which does not fit the loop's 3"},
      {"a strike without a pitch", true, R"({"tempo": 90, "patterns": {"a": "x"}, "tracks": [{"instrument": "i", "play": "a"}]})",
       "strikes an instrument without a \"freq\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Library lib;
    // The entry goes in beside a sound that reads well, to show that one bad key does not take the
    // others with it. The music document also defines instrument "i", so that the cases using it
    // fail for their own fault and not for a missing instrument.
    const std::string doc = c.music ? std::string(R"({"instruments": {"i": {"wave": "sine"}}, "loops": {"Good": {"tempo": 90,
        "patterns": {"a": "A4"}, "tracks": [{"instrument": "i", "play": "a"}]}, "Bad": )") + c.entry + "}}"
                                    : std::string(R"({"Good": {"length": 1, "layers": [{"freq": 300}]}, "Bad": )") + c.entry + "}";
    c.music ? ReadMusic(doc, lib) : ReadEffects(doc, lib);
    // Exactly one error: a fault is not said twice, and the good key adds none. It also guards the
    // indexing below.
    ASSERT_EQ(lib.errors.size(), 1u);
    EXPECT_NE(lib.errors[0].find(c.says), std::string::npos) << lib.errors[0];
    EXPECT_EQ(lib.sounds.count("Bad"), 0u);
    EXPECT_EQ(lib.sounds.count("Good"), 1u) << "the other keys are read";
  }
  // A document that is not JSON at all, or not an object of keys.
  for (const char* text : {"{\"Good\": ", "[1, 2]"}) {
    Library lib;
    ReadEffects(text, lib);
    // Both readers write to the same library, and the second adds its error to the first one's
    // instead of clearing it, which makes two.
    ReadMusic(text, lib);
    EXPECT_EQ(lib.errors.size(), 2u) << text;
    EXPECT_TRUE(lib.sounds.empty());
  }
}

}  // namespace
