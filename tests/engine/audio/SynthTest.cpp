// The synthesizer: each oscillator sounds at its pitch, the envelope, the
// pitch moves, the filters and the echo do what they say, a looping sound
// rings on across its seam, and the same data renders the same samples.
#include "engine/audio/Synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using engine::synth::Echo;
using engine::synth::Event;
using engine::synth::Render;
using engine::synth::Sound;
using engine::synth::Voice;
using engine::synth::Wave;

constexpr int kRate = 44100;

// A voice held at full level (no envelope to speak of) unless changed.
Voice Steady(Wave wave) {
  Voice v;
  v.wave = wave;
  v.attack = 0.001f;
  v.decay = 0;
  v.sustain = 1;
  v.release = 0.001f;
  return v;
}

Sound OneVoice(const Voice& v, double freq, double seconds, double gate = -1) {
  Sound s;
  s.length = seconds;
  Event e;
  e.voice = std::make_shared<Voice>(v);
  e.freq = freq;
  e.gate = gate < 0 ? seconds : gate;
  s.events.push_back(e);
  return s;
}

std::size_t At(double seconds) { return static_cast<std::size_t>(std::lround(seconds * kRate)); }

// Upward zero crossings per second between two times: the pitch of a plain wave.
double PitchBetween(const std::vector<float>& x, double from, double to) {
  int crossings = 0;
  for (std::size_t i = At(from) + 1; i < At(to) && i < x.size(); ++i) crossings += (x[i - 1] < 0 && x[i] >= 0) ? 1 : 0;
  return crossings / (to - from);
}

float PeakBetween(const std::vector<float>& x, double from, double to) {
  float peak = 0;
  for (std::size_t i = At(from); i < At(to) && i < x.size(); ++i) peak = std::max(peak, std::abs(x[i]));
  return peak;
}

double Rms(const std::vector<float>& x) {
  double sum = 0;
  for (float v : x) sum += static_cast<double>(v) * v;
  return x.empty() ? 0 : std::sqrt(sum / static_cast<double>(x.size()));
}

TEST(SynthTest, EachOscillatorSoundsAtItsPitch) {
  struct Case {
    const char* name;
    Wave wave;
    double freq;
  };
  const Case cases[] = {{"sine", Wave::Sine, 440},         {"square", Wave::Square, 440}, {"triangle", Wave::Triangle, 440},
                        {"saw", Wave::Saw, 440},           {"sine high", Wave::Sine, 2500},
                        {"square low", Wave::Square, 55}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto x = Render(OneVoice(Steady(c.wave), c.freq, 1.2), kRate);
    ASSERT_EQ(x.size(), At(1.2));
    EXPECT_NEAR(PitchBetween(x, 0.1, 1.1), c.freq, c.freq * 0.01 + 1.5);
    EXPECT_GT(PeakBetween(x, 0.1, 1.1), 0.6f);
    EXPECT_LE(PeakBetween(x, 0, 1.2), 1.0f);
  }
  // Noise has no pitch of its own: far more crossings than its rate would give a tone, and a level of its own.
  const auto noise = Render(OneVoice(Steady(Wave::Noise), 20000, 1.0), kRate);
  EXPECT_GT(PitchBetween(noise, 0.1, 0.9), 3000.0);
  EXPECT_GT(Rms(noise), 0.3);
}

TEST(SynthTest, TheEnvelopeRisesDecaysHoldsAndReleases) {
  Voice v = Steady(Wave::Sine);
  v.attack = 0.1f;
  v.decay = 0.1f;
  v.sustain = 0.5f;
  v.release = 0.1f;
  const auto x = Render(OneVoice(v, 1000, 0.6, 0.4), kRate);
  EXPECT_LT(PeakBetween(x, 0, 0.01), 0.12f) << "it starts from silence";
  EXPECT_NEAR(PeakBetween(x, 0.095, 0.105), 1.0f, 0.05f) << "full at the attack's end";
  EXPECT_NEAR(PeakBetween(x, 0.25, 0.39), 0.5f, 0.03f) << "the sustain level while held";
  EXPECT_LT(PeakBetween(x, 0.45, 0.5), 0.5f * 0.3f) << "on its way down after the gate";
  EXPECT_EQ(PeakBetween(x, 0.51, 0.6), 0.0f) << "silent once released";
}

TEST(SynthTest, SlidesJumpsAndVibratoMoveThePitch) {
  Voice up = Steady(Wave::Sine);
  up.slide = 12;  // an octave a second
  auto x = Render(OneVoice(up, 220, 1.0), kRate);
  EXPECT_NEAR(PitchBetween(x, 0.0, 0.1), 220 * std::exp2(0.05), 12);
  EXPECT_NEAR(PitchBetween(x, 0.9, 1.0), 220 * std::exp2(0.95), 20);

  Voice jump = Steady(Wave::Sine);
  jump.jump = 7;
  jump.jumpAt = 0.5f;
  x = Render(OneVoice(jump, 400, 1.0), kRate);
  EXPECT_NEAR(PitchBetween(x, 0.05, 0.45), 400, 5);
  EXPECT_NEAR(PitchBetween(x, 0.55, 0.95), 400 * std::exp2(7 / 12.0), 5);

  Voice floor = Steady(Wave::Sine);
  floor.slide = -100;
  floor.minFreq = 200;
  x = Render(OneVoice(floor, 1600, 1.0), kRate);
  EXPECT_NEAR(PitchBetween(x, 0.5, 1.0), 200, 5) << "the slide stops at its floor";

  Voice wobble = Steady(Wave::Sine);
  wobble.vibrato = 2;
  wobble.vibratoRate = 5;
  x = Render(OneVoice(wobble, 440, 1.0), kRate);
  // A fifth of a second is one wobble: its mean pitch is the note, its halves are above and below it.
  EXPECT_NEAR(PitchBetween(x, 0.2, 0.4), 440, 8);
  EXPECT_GT(PitchBetween(x, 0.2, 0.3), 460);
  EXPECT_LT(PitchBetween(x, 0.3, 0.4), 420);
}

TEST(SynthTest, TheFiltersTakeWhatTheyShould) {
  struct Case {
    const char* name;
    Wave wave;
    double freq;
    float lowpass, highpass;
    double lowest, highest;  // the filtered level over the unfiltered one
  };
  const Case cases[] = {
      {"a low-pass takes the highs", Wave::Square, 4000, 400, 0, 0.0, 0.15},
      {"a low-pass leaves the lows", Wave::Sine, 200, 4000, 0, 0.95, 1.05},
      {"a high-pass takes the lows", Wave::Sine, 100, 0, 2000, 0.0, 0.1},
      {"a high-pass leaves the highs", Wave::Sine, 6000, 0, 300, 0.95, 1.05},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Voice plain = Steady(c.wave);
    Voice filtered = plain;
    filtered.lowpass = c.lowpass;
    filtered.highpass = c.highpass;
    const double ratio = Rms(Render(OneVoice(filtered, c.freq, 0.5), kRate)) / Rms(Render(OneVoice(plain, c.freq, 0.5), kRate));
    EXPECT_GE(ratio, c.lowest);
    EXPECT_LE(ratio, c.highest);
  }
  // A sweep opens the filter over time: the end is brighter than the start.
  Voice sweep = Steady(Wave::Saw);
  sweep.lowpass = 200;
  sweep.lowpassSweep = 4;
  const auto x = Render(OneVoice(sweep, 110, 1.0), kRate);
  auto brightness = [&x](double from, double to) {  // the energy of the steps between samples
    double sum = 0;
    for (std::size_t i = At(from) + 1; i < At(to); ++i) sum += (x[i] - x[i - 1]) * (x[i] - x[i - 1]);
    return sum;
  };
  EXPECT_GT(brightness(0.8, 0.9), 4 * brightness(0.1, 0.2));
}

TEST(SynthTest, AnEchoRepeatsAtItsDelayFadingByItsFeedback) {
  Voice click = Steady(Wave::Sine);
  click.attack = 0.001f;
  click.decay = 0.004f;
  click.sustain = 0;
  click.release = 0;
  Sound s = OneVoice(click, 1000, 0.5, 0.005);
  s.echo = Echo{0.1, 0.5f, 1.0f};
  const auto x = Render(s, kRate);
  const float first = PeakBetween(x, 0, 0.01);
  ASSERT_GT(first, 0.3f);
  EXPECT_EQ(PeakBetween(x, 0.02, 0.095), 0.0f);
  EXPECT_NEAR(PeakBetween(x, 0.1, 0.11), first, 0.02f);
  EXPECT_NEAR(PeakBetween(x, 0.2, 0.21), first * 0.5f, 0.02f);
  EXPECT_NEAR(PeakBetween(x, 0.3, 0.31), first * 0.25f, 0.02f);
}

TEST(SynthTest, ALoopRingsOnAcrossItsSeamAndAOneShotEndsAtItsLength) {
  Voice v = Steady(Wave::Triangle);
  v.release = 0.2f;
  Sound s = OneVoice(v, 300, 1.0, 0.3);
  s.events[0].start = 0.8;  // held past the end: 0.1 s of its gate and all of its release come round
  s.echo = Echo{0.25, 0.4f, 0.5f};

  s.loops = true;
  const auto loop = Render(s, kRate);
  ASSERT_EQ(loop.size(), At(1.0));
  EXPECT_GT(PeakBetween(loop, 0.0, 0.1), 0.9f) << "the held part at the start";
  EXPECT_GT(PeakBetween(loop, 0.1, 0.25), 0.05f) << "the release at the start";
  EXPECT_GT(PeakBetween(loop, 0.5, 0.55), 0.05f) << "the echo of the end, come round";
  // Played over and over, the last sample runs on into the first like any two neighbours.
  float largestStep = 0;
  for (std::size_t i = 1; i < loop.size(); ++i) largestStep = std::max(largestStep, std::abs(loop[i] - loop[i - 1]));
  EXPECT_LE(std::abs(loop.front() - loop.back()), largestStep);

  s.loops = false;
  const auto once = Render(s, kRate);
  ASSERT_EQ(once.size(), At(1.0));
  EXPECT_EQ(PeakBetween(once, 0.0, 0.75), 0.0f) << "nothing comes round";
  EXPECT_EQ(once.back(), 0.0f) << "cut with a fade";
  EXPECT_GT(PeakBetween(once, 0.85, 0.99), 0.9f);
}

TEST(SynthTest, TheSameDataRendersTheSameSamplesNeverAboveFullScale) {
  Sound s;
  s.length = 0.5;
  s.gain = 3;  // far too loud on purpose
  for (int i = 0; i < 6; ++i) {
    Event e;
    e.voice = std::make_shared<Voice>(Steady(i % 2 == 0 ? Wave::Noise : Wave::Square));
    e.freq = 200 + 150 * i;
    e.gate = 0.4;
    e.seed = 7 + static_cast<std::uint32_t>(i);
    s.events.push_back(e);
  }
  const auto a = Render(s, kRate);
  EXPECT_EQ(a, Render(s, kRate));
  EXPECT_LE(PeakBetween(a, 0, 0.5), 1.0f);
  EXPECT_GT(PeakBetween(a, 0, 0.5), 0.9f);
  // Another seed is other noise.
  s.events[0].seed = 99;
  EXPECT_NE(a, Render(s, kRate));
  EXPECT_EQ(Render(s, 22050).size(), 11025u);
}

TEST(SynthTest, NoteNamesGiveTheirFrequencies) {
  struct Case {
    const char* name;
    double hz;  // 0: not a note
  };
  const Case cases[] = {{"A4", 440},     {"A5", 880},      {"C4", 261.63}, {"C#4", 277.18}, {"Db4", 277.18},
                        {"Bb3", 233.08}, {"G8", 6271.93}, {"H4", 0},      {"A", 0},        {"A9", 0},
                        {"A#", 0},       {"a4", 0},        {"A44", 0},     {"", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double hz = 0;
    EXPECT_EQ(engine::synth::NoteFrequency(c.name, hz), c.hz > 0);
    if (c.hz > 0) EXPECT_NEAR(hz, c.hz, 0.01);
  }
}

}  // namespace
