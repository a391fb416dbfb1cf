#pragma once
// A particle emitter: bursts at set times and a steady rate, each particle
// with a lifetime, a speed in a direction within a spread, a colour and a
// size that change over its life, pulled by gravity. It steps in Update on
// game time (or real time) and is only numbers headless; the window draws
// each emitter's particles in one batch, as small squares in their colour,
// or as their named sprite.
//
// One cycle lasts `duration`; a looping emitter starts the next at once.
// Bursts fire when the cycle reaches their time. Particles live in the
// world (they stay where they were emitted when the emitter moves) unless
// simulateInWorldSpace is off. Randomness comes from the emitter's own
// generator, seeded from the engine's random source when it wakes (or from
// randomSeed when set), so seeded runs repeat exactly.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

struct FloatRange {
  float min = 0, max = 0;
  constexpr FloatRange() = default;
  constexpr FloatRange(float v) : min(v), max(v) {}  // NOLINT: a single value reads naturally
  constexpr FloatRange(float lo, float hi) : min(lo), max(hi) {}
};

struct ParticleBurst {
  float time = 0;  // seconds into the cycle
  int count = 10;
};

class ParticleSystem : public Component {
 public:
  struct Particle {
    Vector2 position;  // world, or the emitter's local space
    Vector2 velocity;
    float age = 0;
    float lifetime = 1;
    float startSize = 0.1f;
    Color startColor;
    float size = 0.1f;  // now
    Color color;        // now
  };

  float duration = 1.0f;
  bool loop = true;
  bool playOnAwake = true;  // starts with its first frame unless told otherwise before
  bool useUnscaledTime = false;
  bool simulateInWorldSpace = true;
  int maxParticles = 200;

  FloatRange startLifetime{1.0f};
  FloatRange startSpeed{2.0f};
  FloatRange startSize{0.2f};
  Color startColor{1, 1, 1, 1};
  float gravityModifier = 0;  // times 9.81 units/s^2 downwards

  float rateOverTime = 10;  // particles a second
  std::vector<ParticleBurst> bursts;

  // Where they start: within shapeRadius of the emitter, heading within
  // spreadAngle degrees around directionAngle (0 = +x, 90 = up).
  float shapeRadius = 0;
  float directionAngle = 90;
  float spreadAngle = 360;

  // Over the lifetime: the colour goes from the start colour to endColor
  // when colorOverLifetime is on; the size goes from the start size to
  // start size x endSize.
  bool colorOverLifetime = false;
  Color endColor{1, 1, 1, 0};
  float endSize = 1.0f;

  std::string sprite;  // empty: plain squares
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;
  std::uint32_t randomSeed = 0;  // 0: from the engine's random source

  void Play();
  // Stops emitting; the living particles play out unless cleared.
  void Stop(bool clear = false);
  void Pause();
  void Clear();
  // Emits now, however the emitter is set.
  void Emit(int count);

  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return paused_; }
  // Emitting, or particles still alive.
  bool isAlive() const { return isPlaying() || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  // A particle's place in the world.
  Vector3 WorldPosition(const Particle& p) const;
  float cycleTime() const { return cycle_; }

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  float Next01();
  float Pick(FloatRange r) { return r.min + (r.max - r.min) * Next01(); }
  void Spawn();
  void Advance(float dt);

  std::vector<Particle> particles_;
  bool playing_ = false;
  bool paused_ = false;
  bool seeded_ = false;
  bool told_ = false;  // Play, Stop or Pause was called
  float cycle_ = 0;
  float rateCarry_ = 0;
  std::uint64_t rng_ = 0;
};

}  // namespace engine
