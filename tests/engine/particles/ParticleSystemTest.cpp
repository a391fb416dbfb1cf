#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "tests/support/EngineFixture.h"

using engine::GameObject;
using engine::ParticleSystem;

namespace {

constexpr float kFrame = 0.125f;  // an eighth of a second: exact in floats

class ParticleSystemTest : public testsupport::EngineTest {
 protected:
  ParticleSystem* Emitter(engine::Vector3 at = {}) {
    auto* go = GameObject::Create("Sparkle");
    go->transform->SetPosition(at);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->rateOverTime = 0;
    ps->startLifetime = 1.0f;
    ps->startSpeed = 2.0f;
    return ps;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) eng().Step(kFrame);
  }
};

TEST_F(ParticleSystemTest, BurstsRateLifetimeAndTheEndOfACycle) {
  ParticleSystem* ps = Emitter();
  ps->loop = false;
  ps->duration = 1.0f;
  ps->bursts = {{0.0f, 5}, {0.45f, 3}};
  ps->rateOverTime = 8;  // one a frame
  Frames(1);  // 0 - 1/8 s: the first burst and one from the rate
  EXPECT_EQ(ps->particleCount(), 6);
  Frames(3);  // to 1/2 s: the second burst and three more
  EXPECT_EQ(ps->particleCount(), 12);
  Frames(4);  // to 1 s: four more, and the one cycle is over
  EXPECT_EQ(ps->particleCount(), 16);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_TRUE(ps->isAlive());
  Frames(1);  // the six of the first frame have lived their second
  EXPECT_EQ(ps->particleCount(), 10);
  Frames(7);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isAlive());

  // A looping emitter bursts again each cycle; maxParticles caps it.
  ps->loop = true;
  ps->rateOverTime = 0;
  ps->maxParticles = 7;
  ps->Play();
  Frames(10);
  EXPECT_EQ(ps->particleCount(), 7);
  ps->Stop(true);
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, ParticlesMoveFadeAndShrinkOverTheirLife) {
  ParticleSystem* ps = Emitter({3, 1, 0});
  ps->playOnAwake = false;
  ps->spreadAngle = 0;  // straight up
  ps->directionAngle = 90;
  ps->startColor = {1, 0.5f, 0, 1};
  ps->colorOverLifetime = true;
  ps->endColor = {1, 0.5f, 0, 0};
  ps->startSize = 0.4f;
  ps->endSize = 0.5f;
  ps->gravityModifier = 0;
  ps->Emit(1);
  ps->transform->SetPosition({10, 10, 0});  // in world space, a particle stays where it was emitted
  Frames(4);
  ASSERT_EQ(ps->particleCount(), 1);
  const auto& p = ps->particles()[0];
  EXPECT_NEAR(p.position.x, 3.0f, 1e-4f);
  EXPECT_NEAR(p.position.y, 2.0f, 1e-4f);  // 2 units a second for half a second
  EXPECT_NEAR(p.color.a, 0.5f, 1e-4f);
  EXPECT_NEAR(p.size, 0.3f, 1e-4f);
  ps->gravityModifier = 1;
  Frames(1);
  EXPECT_LT(ps->particles()[0].velocity.y, 2.0f);
}

TEST_F(ParticleSystemTest, PlaysFromItsFirstFrameUnlessToldNotTo) {
  ParticleSystem* on = Emitter();
  on->rateOverTime = 8;
  ParticleSystem* off = Emitter();
  off->rateOverTime = 8;
  off->playOnAwake = false;  // set after it was added, as builders do
  Frames(2);
  EXPECT_TRUE(on->isPlaying());
  EXPECT_EQ(on->particleCount(), 2);
  EXPECT_FALSE(off->isPlaying());
  EXPECT_EQ(off->particleCount(), 0);
}

TEST_F(ParticleSystemTest, SeededRunsRepeat) {
  auto run = [this] {
    engine::Random::InitState(7);
    ParticleSystem* ps = Emitter();
    ps->startSpeed = {1.0f, 3.0f};
    ps->shapeRadius = 0.5f;
    ps->Emit(20);
    Frames(2);
    std::vector<float> xs;
    for (const auto& p : ps->particles()) xs.push_back(p.position.x);
    GameObject::Destroy(ps->gameObject);
    return xs;
  };
  const auto first = run();
  EXPECT_EQ(first, run());
  EXPECT_NE(first[0], first[1]);
}

}  // namespace
