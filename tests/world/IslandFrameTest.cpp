// The island scene's frame: the scene the player is in, the entry with or
// without the island tutorials, the delayed opening of the spots, the
// frame animators and the touch sparkle.
#include <gtest/gtest.h>

#include "engine/particles/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ServiceObject.h"
#include "tests/world/WorldFixture.h"
#include "world/IslandFrame.h"

namespace worldtest {
namespace {

using Manager::CurrentScene;
using Map::IslandId;

class IslandFrameTest : public WorldTest {};

TEST_F(IslandFrameTest, TheSceneNameSaysWhichIslandThePlayerIsOn) {
  SignInAndLoad();
  Load("InconvenientStore");
  EXPECT_EQ(data_->currentScene, CurrentScene::InconvenientStore);
  Load("WorldMap");
  // HanamiIsland is loaded straight from the map, so the check holds both for a value left in
  // place and for a fallback to WorldMap.
  Load("HanamiIsland");
  EXPECT_EQ(data_->currentScene, CurrentScene::WorldMap) << "an island without a value of its own";
  Load("WaterfallBoost");
  EXPECT_EQ(data_->currentScene, CurrentScene::WaterfallBoost);
}

TEST_F(IslandFrameTest, TheEntryRunsATutorialOrOpensTheIslandWithTheHud) {
  SignInAndLoad();
  struct Case {
    const char* name;
    bool harvestTutorial, travelTutorial;
    ViewId shown;
    bool open;
  };
  const Case cases[] = {
      {"both tutorials: the harvest one wins", true, true, ViewId::TutorialHarvesting, false},
      {"the travel tutorial", false, true, ViewId::TutorialIslandTraveling, false},
      {"a normal visit", false, false, ViewId::ShipMenuView, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StandInView::shown.clear();
    StandInView::lastParams.clear();
    data_->isPlayingTutorialHarvest = c.harvestTutorial;
    data_->playingTutorialIslandTraveling = c.travelTutorial;
    data_->isShowingUI = true;
    // Both flags start at the opposite of what an open island needs, so the checks pass only if
    // the entry itself sets them. In the tutorial cases the harvest flag starts true and has to be
    // turned off.
    data_->canInteractWithHarvest = !c.open;
    Load("BenjiRanch");
    Find<IslandUIManager>()->Start_();
    eng().RunSeconds(0.1f);
    EXPECT_EQ(StandInShown(c.shown), 1);
    EXPECT_EQ(data_->canInteractWithHarvest, c.open);
    if (c.shown == ViewId::TutorialHarvesting) {
      // A missing StepID reads as -1 and fails the comparison instead of going unnoticed.
      EXPECT_EQ(GetViewParam<int>(StandInView::lastParams[c.shown], "StepID").value_or(-1), 35);
    }
    if (c.shown == ViewId::TutorialIslandTraveling) EXPECT_EQ(data_->tutorialStepID, 49);
    if (c.open) EXPECT_FALSE(data_->isShowingUI);
  }
  // Which tutorial runs is a note for the log, no error.
  EXPECT_FALSE(Logged("[IslandUIManager]", engine::LogType::Error));
  EXPECT_TRUE(Logged("[IslandUIManager] false - false"));
}

// On one time line: messages at 0 s and 0.5 s, still closed at 0.95 s, open at 1.05 s, closed
// again by hand, open at 1.55 s. The second message neither postpones nor replaces the first; each
// has its own delay.
TEST_F(IslandFrameTest, CanInteractWithHarvestOpensTheSpotsASecondAfterEachMessage) {
  SignInAndLoad();
  Load("KavraFujiSan");
  data_->canInteractWithHarvest = false;
  engine::Messenger::Broadcast(MapEvent::CanInteractWithHarvest);
  eng().RunSeconds(0.5f);
  engine::Messenger::Broadcast(MapEvent::CanInteractWithHarvest);
  eng().RunSeconds(0.45f);
  EXPECT_FALSE(data_->canInteractWithHarvest);
  eng().RunSeconds(0.1f);
  EXPECT_TRUE(data_->canInteractWithHarvest) << "one second after the first";
  data_->canInteractWithHarvest = false;
  eng().RunSeconds(0.5f);
  EXPECT_TRUE(data_->canInteractWithHarvest) << "and again one second after the second";
}

TEST_F(IslandFrameTest, ATouchSparklesUnlessAViewCoversTheIsland) {
  SignInAndLoad();
  EnterIsland(IslandId::KavraFujiSan);
  auto* effect = Find<ClickEffect>();
  ASSERT_NE(effect, nullptr);
  data_->isShowingUI = true;
  TapScreen({300, 500});
  EXPECT_EQ(effect->particle->particleCount(), 0);
  data_->isShowingUI = false;
  TapScreen({300, 500});
  // An assertion rather than an expectation, because front() below needs at least one particle.
  ASSERT_EQ(effect->particle->particleCount(), 1);
  const engine::Vector3 at = effect->particle->WorldPosition(effect->particle->particles().front());
  // The sparkle is compared in world space with the tapped screen point seen through the effect's
  // own camera. Only x and y count, within 0.3 units; depth is left out.
  const engine::Vector3 expected = effect->mainCamera->ScreenToWorldPoint({300, 500, 0});
  EXPECT_NEAR(at.x, expected.x, 0.3f);
  EXPECT_NEAR(at.y, expected.y, 0.3f);
}

// ---------------------------------------------------------------- the frame animators

class FrameAnimatorsTest : public testsupport::EngineTest {
 protected:
  // The frame shown in the middle of each tenth of a second from now.
  template <class Animator>
  std::vector<std::string> Tenths(Animator* animator, int count) {
    // The first 0.05 s moves the samples to 0.05, 0.15, 0.25 s and so on, half a slot away from
    // the frame changes at multiples of 0.1 s, so rounding in the 0.01 s steps can't tip a sample
    // over.
    std::vector<std::string> shown;
    eng().RunSeconds(0.05f, 0.01f);
    for (int i = 0; i < count; ++i) {
      shown.push_back(animator->spriteRenderer->sprite);
      eng().RunSeconds(0.1f, 0.01f);
    }
    return shown;
  }
  engine::SpriteRenderer* Renderer() {
    auto* renderer = engine::GameObject::Create("Decoration")->AddComponent<engine::SpriteRenderer>();
    // A name no animator uses, so a test can tell that no frame has been set yet.
    renderer->sprite = "none";
    return renderer;
  }
};

TEST_F(FrameAnimatorsTest, OneFrameStaysLongerThreeTimesOnAutoAnimationTwiceOnWaves) {
  engine::SpriteRenderer* renderer = Renderer();
  auto* flag = renderer->gameObject->AddComponent<AutoAnimation>();
  flag->SetImage(renderer);
  // The 2 counts frames from one, so it picks f1, which fills the slots from 0.2 to 0.5 s. A 0, as
  // in the next test, picks none.
  flag->Init(2, 0.1f);
  flag->ApplySprites({"f0", "f1", "f2", "f3"});
  EXPECT_EQ(Tenths(flag, 8), (std::vector<std::string>{"none", "f0", "f1", "f1", "f1", "f2", "f3", "f0"}))
      << "nothing new for 0.1 s, then frame 1 stays 0.3 s";

  engine::SpriteRenderer* waveRenderer = Renderer();
  auto* waves = waveRenderer->gameObject->AddComponent<Waves>();
  waves->spriteRenderer = waveRenderer;
  waves->spriteArray = {"w0", "w1", "w2", "w3"};
  waves->frameLastLonger = 2;
  waves->timeForAFrame = 0.1f;
  // One tiny frame lets the component start with the fields set above, at almost no cost to the
  // time Tenths measures.
  eng().RunFrames(1, 0.0001f);
  EXPECT_EQ(Tenths(waves, 7), (std::vector<std::string>{"none", "w0", "w1", "w1", "w2", "w3", "w0"}));
}

TEST_F(FrameAnimatorsTest, NewFramesRestartTheLoopAndIdleHoldsTheFirst) {
  engine::SpriteRenderer* renderer = Renderer();
  auto* animation = renderer->gameObject->AddComponent<AutoAnimation>();
  animation->SetImage(renderer);
  animation->Init(0, 0.1f);
  animation->ApplySprites({"a0", "a1", "a2"});
  // At 0.25 s a1 is showing, which is why the first sample after the change still reads a1.
  eng().RunSeconds(0.25f, 0.01f);
  animation->ApplySprites({"b0", "b1"});
  EXPECT_EQ(Tenths(animation, 4), (std::vector<std::string>{"a1", "b0", "b1", "b0"}))
      << "after one frame time, from b0";
  // Tenths ends 0.45 s after the new frames, when b1 is showing, so reading b0 here proves that
  // Idle puts the first frame back and doesn't merely stop.
  animation->Idle();
  EXPECT_EQ(renderer->sprite, "b0");
  eng().RunSeconds(0.5f, 0.01f);
  EXPECT_EQ(renderer->sprite, "b0") << "the loop stands while disabled";
  animation->Work();
  eng().RunSeconds(0.15f, 0.01f);
  EXPECT_NE(renderer->sprite, "none");

  // Frames taken away under a running loop never read past the list.
  animation->spriteArray.clear();
  eng().RunSeconds(0.5f, 0.01f);
  animation->spriteArray = {"c0"};
  eng().RunSeconds(0.3f, 0.01f);
  EXPECT_EQ(renderer->sprite, "c0");
}

}  // namespace
}  // namespace worldtest
