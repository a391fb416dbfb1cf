/*
 * Simulates an emitter's particles on the CPU. Each Update first ages and moves the living ones,
 * then walks the cycle clock through the frame's time and spawns what bursts and rate call for.
 * Play, Stop and Pause only set flags that Update reads, while Emit spawns directly. Random draws
 * share one generator state, so their order in Spawn decides what a seeded run looks like.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr float kGravity = 9.81f;
}  // namespace

float ParticleSystem::Next01() {
  if (!seeded_) {
    // Seeding waits for the first draw, so a randomSeed set before then is heeded and a later
    // change has no effect.
    const std::uint32_t seed = randomSeed != 0 ? randomSeed : static_cast<std::uint32_t>(Random::Range(1, 0x7fffffff));
    rng_ = 0x9E3779B97F4A7C15ull ^ seed;
    seeded_ = true;
  }
  // splitmix64: small, fast and good enough for effects.
  std::uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // Keeps the top 24 bits, which a float holds exactly, so the result reaches 0 but stays below 1.
  return static_cast<float>(z >> 40) / static_cast<float>(1u << 24);
}

// At the first frame rather than when made, so a builder that sets
// playOnAwake right after adding the emitter is heeded.
void ParticleSystem::Start() {
  if (playOnAwake && !told_) Play();
}

void ParticleSystem::OnEnable() { detail::RegisterRenderer(this, detail::RendererKind::Particles); }
void ParticleSystem::OnDisable() { detail::UnregisterRenderer(this); }

void ParticleSystem::Play() {
  told_ = true;
  // Playing again while paused or running keeps the cycle position; only a stopped emitter starts
  // from 0.
  if (!playing_) {
    cycle_ = 0;
    rateCarry_ = 0;
  }
  playing_ = true;
  paused_ = false;
}

void ParticleSystem::Stop(bool clear) {
  told_ = true;
  playing_ = false;
  paused_ = false;
  if (clear) particles_.clear();
}

void ParticleSystem::Pause() {
  told_ = true;
  paused_ = true;
}
void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) Spawn();
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
  if (simulateInWorldSpace) return {p.position.x, p.position.y, transform->position().z};
  return transform->TransformPoint({p.position.x, p.position.y, 0});
}

void ParticleSystem::Spawn() {
  // At the limit new particles are dropped; living ones are not replaced.
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  Particle p;
  // The square root spreads starts evenly over the disc's area: a draw of 0.25 gives half the
  // radius, which encloses a quarter of it.
  const float r = shapeRadius > 0 ? shapeRadius * std::sqrt(Next01()) : 0.0f;
  const float at = Next01() * 2.0f * 3.14159265358979f;
  Vector2 local{r * std::cos(at), r * std::sin(at)};
  const float angle = (directionAngle + (Next01() - 0.5f) * spreadAngle) * kDegToRad;
  const float speed = Pick(startSpeed);
  Vector2 velocity{std::cos(angle) * speed, std::sin(angle) * speed};
  if (simulateInWorldSpace) {
    const Transform::Affine m = transform->localToWorldMatrix();
    local = m.Apply({local.x, local.y, 0}).xy();
    // Uses the matrix without its translation, since a velocity turns and scales but has no place.
    velocity = {m.a * velocity.x + m.c * velocity.y, m.b * velocity.x + m.d * velocity.y};
  }
  p.position = local;
  p.velocity = velocity;
  // The floor keeps the division by lifetime in Advance away from zero.
  p.lifetime = std::max(1e-3f, Pick(startLifetime));
  p.startSize = Pick(startSize);
  p.size = p.startSize;
  p.startColor = startColor;
  p.color = startColor;
  particles_.push_back(p);
}

void ParticleSystem::Advance(float dt) {
  const float g = gravityModifier * kGravity * dt;
  std::size_t kept = 0;
  // Compacts in place: survivors move down over expired particles and keep their order.
  for (std::size_t i = 0; i < particles_.size(); ++i) {
    Particle p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    p.velocity.y -= g;
    p.position = p.position + p.velocity * dt;
    const float t = p.age / p.lifetime;
    p.size = p.startSize * math::Lerp(1.0f, endSize, t);
    if (colorOverLifetime) {
      p.color = {math::Lerp(p.startColor.r, endColor.r, t), math::Lerp(p.startColor.g, endColor.g, t),
                 math::Lerp(p.startColor.b, endColor.b, t), math::Lerp(p.startColor.a, endColor.a, t)};
    }
    particles_[kept++] = p;
  }
  particles_.resize(kept);
}

void ParticleSystem::Update() {
  if (paused_) return;
  const float dt = useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  if (dt <= 0) return;
  // Runs before emission, so new particles are first moved next frame, and before the playing
  // test, so those of a stopped emitter live out.
  Advance(dt);
  if (!playing_) return;
  // The floor ensures the loop below makes progress even with a duration of 0.
  const float cycleLength = std::max(1e-3f, duration);
  float left = dt;
  // A long frame may cross the end of a cycle: bursts and rate of each part in turn.
  while (left > 0 && playing_) {
    const float step = std::min(left, cycleLength - cycle_);
    const float before = cycle_;
    cycle_ += step;
    left -= step;
    for (const ParticleBurst& b : bursts) {
      // The start is included and the end is not, so consecutive steps do not fire a burst twice,
      // and one at time 0 fires in the first step.
      if (b.time >= before && b.time < cycle_) Emit(b.count);
    }
    // Carries fractions over: at 10 a second and 0.016 s frames, 0.16 is added each time, the
    // seventh reaches 1.12, one particle is emitted and 0.12 remains.
    rateCarry_ += rateOverTime * step;
    const int n = static_cast<int>(rateCarry_);
    rateCarry_ -= static_cast<float>(n);
    Emit(n);
    if (cycle_ >= cycleLength) {
      if (loop) {
        cycle_ = 0;
      } else {
        playing_ = false;
      }
    }
  }
}

}  // namespace engine
