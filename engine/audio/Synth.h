#pragma once
// The game's synthesizer: every sound is rendered from authored data, never
// played from a recording.
//
// A voice is one oscillator (sine, square, triangle, saw or noise) with a
// volume envelope (attack, decay, sustain, release), a pitch that may slide,
// jump and wobble (vibrato), a resonant low-pass filter that may sweep and a
// high-pass filter. A sound is a list of events, each a voice started at a
// time with a pitch and a gate (how long it is held before its release),
// mixed into one buffer with an optional echo, then softly limited.
//
// A looping sound (music, or an effect that repeats while a gesture lasts)
// is rendered on a ring: what rings on past its end (release tails, echoes)
// is added to its start, so the buffer played over and over sounds as one
// continuous piece, without a click at the seam. A one-shot sound is cut at
// its stated length with a few milliseconds' fade.
//
// Rendering is deterministic: noise comes from each event's own seed.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine::synth {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

struct Voice {
  Wave wave = Wave::Square;
  float duty = 0.5f;       // square: the share of the period that is high
  float dutySweep = 0;     // change of duty per second
  float slide = 0;         // pitch change, semitones per second
  float slideAccel = 0;    // change of slide, semitones per second per second
  float jump = 0;          // a pitch step in semitones...
  float jumpAt = 0;        // ...this many seconds in (0 with a jump: none)
  float vibrato = 0;       // depth in semitones
  float vibratoRate = 6;   // Hz
  float vibratoDelay = 0;  // seconds before the vibrato starts
  float minFreq = 20;      // the pitch never slides below this (Hz)
  float attack = 0.005f;   // seconds from silence to full
  float decay = 0.1f;      // seconds from full down to the sustain level
  float sustain = 0.5f;    // level held while the gate is open (0..1)
  float release = 0.1f;    // seconds from the level at the gate's end to silence
  float lowpass = 0;       // cutoff in Hz; 0: no low-pass
  float lowpassSweep = 0;  // change of the cutoff in octaves per second
  float resonance = 0;     // 0..0.95
  float highpass = 0;      // cutoff in Hz; 0: no high-pass
  float volume = 1;
};

// One voice sounding: from `start`, held for `gate` seconds, then released.
struct Event {
  std::shared_ptr<const Voice> voice;
  double start = 0;
  double gate = 0;
  double freq = 440;
  float velocity = 1;
  float echoSend = 1;  // the share of it that feeds the echo
  std::uint32_t seed = 1;
};

struct Echo {
  double delay = 0;  // seconds; 0: no echo
  float feedback = 0;
  float mix = 0;
};

struct Sound {
  double length = 0;  // seconds
  bool loops = false;
  float gain = 1;
  Echo echo;
  std::vector<Event> events;
};

// The number of samples of the sound at this rate.
std::size_t SampleCount(const Sound& sound, int sampleRate);

// The sound as mono samples in [-1, 1] at the given rate.
std::vector<float> Render(const Sound& sound, int sampleRate);

// The frequency of a note name ("A4" is 440 Hz; "C#5", "Bb3"); false when
// it is not one.
bool NoteFrequency(const std::string& name, double& hz);

}  // namespace engine::synth
