#pragma once
// The synthesizer's sounds as authored data (JSON), by key.
//
// Effects: an object from key to effect:
//   {"length": seconds, "gain": 1, "loop": false,
//    "echo": {"delay": seconds, "feedback": 0..0.95, "mix": 0..1},
//    "layers": [layer, ...]}
// A layer is a voice (the fields of synth::Voice by name, "wave" one of
// "sine" "square" "triangle" "saw" "noise") with its pitch ("freq" in Hz or
// "note" such as "C#5"), "at" (its start, seconds), "hold" (seconds at the
// sustain level before the release), and optionally "repeat" (how many
// times it sounds), "every" (seconds between them), "step" (semitones added
// each time), "pitches" (semitones added in turn, cycling) and "fade"
// (volume factor each time). An effect with "loop" repeats seamlessly.
//
// Music: {"instruments": {name: voice}, "loops": {key: loop}}, a loop being
//   {"tempo": beats per minute, "steps": steps per beat (4),
//    "gain": 1, "echo": {"delay": steps, "feedback", "mix"},
//    "instruments": {name: voice} (added to or replacing the shared ones),
//    "patterns": {name: "steps"},
//    "tracks": [{"instrument": name, "volume": 1, "echo": send (0),
//                "transpose": semitones, "play": "pattern names in order"}]}
// A pattern is one token per step, separated by spaces: a note ("C5",
// "F#4", "Bb3") or a chord ("C4+E4+G4") starts there, "-" holds what
// sounds one step longer, "." is silence, "x" and "X" strike the
// instrument at its own "freq" (softly, fully); "|" marks bars and is
// skipped. The loop is as long as its longest track; a shorter track
// repeats, and must fit a whole number of times.
//
// Anything else (an unknown member, a wrong type, a note that is not one)
// is an error naming the key and the member; that key is left out.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/Synth.h"

namespace engine::synth {

struct Library {
  std::map<std::string, std::shared_ptr<const Sound>, std::less<>> sounds;
  std::vector<std::string> errors;
};

void ReadEffects(std::string_view json, Library& into);
void ReadMusic(std::string_view json, Library& into);

}  // namespace engine::synth
