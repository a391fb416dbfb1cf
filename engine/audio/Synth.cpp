#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::synth {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// A small deterministic noise source (xorshift), in [-1, 1].
struct Noise {
  std::uint32_t state;
  explicit Noise(std::uint32_t seed) : state(seed != 0 ? seed : 0x9e3779b9u) {}
  float Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
  }
};

// The step a naive square or saw takes at a wrap, smoothed over one sample
// on each side (less harsh aliasing).
double PolyBlep(double t, double dt) {
  if (dt <= 0) return 0;
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0;
}

// The envelope's level `t` seconds in, the gate open for `gate` seconds.
float Envelope(const Voice& v, double t, double gate) {
  auto open = [&v](double at) -> double {
    if (at < v.attack) return v.attack > 0 ? at / v.attack : 1.0;
    at -= v.attack;
    if (at < v.decay) {
      const double u = 1.0 - at / v.decay;
      return v.sustain + (1.0 - v.sustain) * u * u;
    }
    return v.sustain;
  };
  if (t < gate) return static_cast<float>(open(t));
  if (v.release <= 0) return 0;
  const double u = 1.0 - (t - gate) / v.release;
  if (u <= 0) return 0;
  return static_cast<float>(open(gate) * u * u);
}

// A resonant low-pass (a state-variable filter in its trapezoid form, which
// stays stable at any cutoff below half the rate).
struct LowPass {
  double ic1 = 0, ic2 = 0, a1 = 0, a2 = 0, a3 = 0;
  void Tune(double cutoff, double resonance, int rate) {
    cutoff = std::clamp(cutoff, 20.0, 0.45 * rate);
    const double g = std::tan(std::numbers::pi * cutoff / rate);
    const double k = 2.0 - 2.0 * std::clamp(resonance, 0.0, 0.95);
    a1 = 1.0 / (1.0 + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
  }
  double Run(double x) {
    const double v3 = x - ic2;
    const double v1 = a1 * ic1 + a2 * v3;
    const double v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2 * v1 - ic1;
    ic2 = 2 * v2 - ic2;
    return v2;
  }
};

struct HighPass {
  double a = 0, y = 0, last = 0;
  void Tune(double cutoff, int rate) {
    const double rc = 1.0 / (kTwoPi * cutoff);
    const double dt = 1.0 / rate;
    a = rc / (rc + dt);
  }
  double Run(double x) {
    y = a * (y + x - last);
    last = x;
    return y;
  }
};

// Adds one event into `out` (and its echo share into `send`), from sample
// `first` on; a ring wraps past the end, a one-shot is cut there.
void AddEvent(const Event& e, int rate, bool ring, std::vector<float>& out, std::vector<float>& send) {
  if (!e.voice || out.empty()) return;
  const Voice& v = *e.voice;
  const auto size = static_cast<long long>(out.size());
  const long long first = std::llround(e.start * rate);
  const double gate = std::max(0.0, e.gate);
  auto count = static_cast<long long>(std::ceil((gate + std::max(0.0f, v.release)) * rate));
  if (ring) count = std::min(count, size);  // a tail longer than the ring would cover itself
  const double maxFreq = 0.45 * rate;
  const float level = v.volume * e.velocity;
  const float sendLevel = e.echoSend;

  Noise noise(e.seed);
  float held = noise.Next();
  double phase = 0;
  LowPass lp;
  HighPass hp;
  if (v.highpass > 0) hp.Tune(v.highpass, rate);
  constexpr int kRetune = 16;  // samples between filter retunes while the cutoff sweeps
  for (long long i = 0; i < count; ++i) {
    long long at = first + i;
    if (ring) {
      at %= size;
      if (at < 0) at += size;
    } else if (at >= size) {
      break;
    }
    const double t = static_cast<double>(i) / rate;
    double semis = v.slide * t + 0.5 * v.slideAccel * t * t;
    if (v.jump != 0 && v.jumpAt > 0 && t >= v.jumpAt) semis += v.jump;
    if (v.vibrato != 0 && t >= v.vibratoDelay) semis += v.vibrato * std::sin(kTwoPi * v.vibratoRate * (t - v.vibratoDelay));
    const double freq = std::clamp(e.freq * std::exp2(semis / 12.0), static_cast<double>(v.minFreq), maxFreq);
    const double dt = freq / rate;

    double x = 0;
    switch (v.wave) {
      case Wave::Sine: x = std::sin(kTwoPi * phase); break;
      case Wave::Triangle: {
        double p = phase + 0.25;
        if (p >= 1) p -= 1;
        x = 1.0 - 4.0 * std::abs(p - 0.5);
        break;
      }
      case Wave::Saw: x = 2.0 * phase - 1.0 - PolyBlep(phase, dt); break;
      case Wave::Square: {
        const double duty = std::clamp(static_cast<double>(v.duty + v.dutySweep * t), 0.05, 0.95);
        double down = phase + 1.0 - duty;
        if (down >= 1) down -= 1;
        x = (phase < duty ? 1.0 : -1.0) + PolyBlep(phase, dt) - PolyBlep(down, dt);
        break;
      }
      case Wave::Noise: x = held; break;
    }
    // Noise takes a new value twice a period, so its pitch colours it.
    const double before = phase;
    phase += dt;
    if (v.wave == Wave::Noise && (phase >= 1.0 || (before < 0.5 && phase >= 0.5))) held = noise.Next();
    if (phase >= 1.0) phase -= std::floor(phase);

    if (v.lowpass > 0) {
      if (i % kRetune == 0 && (i == 0 || v.lowpassSweep != 0)) {
        lp.Tune(v.lowpass * std::exp2(v.lowpassSweep * t), v.resonance, rate);
      }
      x = lp.Run(x);
    }
    if (v.highpass > 0) x = hp.Run(x);
    const float y = static_cast<float>(x) * Envelope(v, t, gate) * level;
    out[static_cast<std::size_t>(at)] += y;
    if (sendLevel != 0) send[static_cast<std::size_t>(at)] += y * sendLevel;
  }
}

// Feedback echo of `send`, added into `out` at the echo's mix.
void AddEcho(const Echo& echo, int rate, bool ring, const std::vector<float>& send, std::vector<float>& out) {
  const auto size = static_cast<long long>(out.size());
  const long long d = std::llround(echo.delay * rate);
  if (d <= 0 || echo.mix == 0 || size == 0) return;
  const float feedback = std::clamp(echo.feedback, 0.0f, 0.95f);
  std::vector<float> wet(out.size(), 0.0f);
  // On a ring the echo of the end rings on at the start: passes over the ring
  // until what would still come round is below hearing.
  int passes = 1;
  if (ring) {
    const double generationsPerPass = static_cast<double>(size) / static_cast<double>(d);
    const double generations = feedback > 0 ? std::log(1e-4) / std::log(feedback) : 1.0;
    passes = 1 + static_cast<int>(std::ceil(std::max(1.0, generations) / generationsPerPass));
  }
  for (int pass = 0; pass < passes; ++pass) {
    for (long long i = 0; i < size; ++i) {
      long long j = i - d;
      if (j < 0) {
        if (!ring) continue;
        j = ((j % size) + size) % size;
      }
      wet[static_cast<std::size_t>(i)] =
          send[static_cast<std::size_t>(j)] + feedback * wet[static_cast<std::size_t>(j)];
    }
  }
  for (std::size_t i = 0; i < out.size(); ++i) out[i] += echo.mix * wet[i];
}

// Unchanged below the knee, then bending smoothly towards full scale.
float SoftLimit(float x) {
  constexpr float kKnee = 0.8f;
  const float a = std::abs(x);
  if (a <= kKnee) return x;
  const float bent = kKnee + (1.0f - kKnee) * std::tanh((a - kKnee) / (1.0f - kKnee));
  return x < 0 ? -bent : bent;
}

}  // namespace

std::size_t SampleCount(const Sound& sound, int sampleRate) {
  if (sampleRate <= 0 || !(sound.length > 0)) return 0;
  return static_cast<std::size_t>(std::llround(sound.length * sampleRate));
}

std::vector<float> Render(const Sound& sound, int sampleRate) {
  std::vector<float> out(SampleCount(sound, sampleRate), 0.0f);
  if (out.empty()) return out;
  std::vector<float> send(out.size(), 0.0f);
  for (const Event& e : sound.events) AddEvent(e, sampleRate, sound.loops, out, send);
  AddEcho(sound.echo, sampleRate, sound.loops, send, out);
  for (float& x : out) x = SoftLimit(x * sound.gain);
  if (!sound.loops) {
    // The cut at the end fades over a few milliseconds.
    const std::size_t fade = std::min(out.size(), static_cast<std::size_t>(sampleRate / 200));
    for (std::size_t i = 0; i < fade; ++i) {
      out[out.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    }
  }
  return out;
}

bool NoteFrequency(const std::string& name, double& hz) {
  static constexpr int kSteps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return false;
  int semis = kSteps[name[0] - 'A'];
  std::size_t i = 1;
  if (name[i] == '#') {
    ++semis;
    ++i;
  } else if (name[i] == 'b') {
    --semis;
    ++i;
  }
  if (i + 1 != name.size() || name[i] < '0' || name[i] > '8') return false;
  const int octave = name[i] - '0';
  const int midi = 12 * (octave + 1) + semis;
  hz = 440.0 * std::exp2((midi - 69) / 12.0);
  return true;
}

}  // namespace engine::synth
