// A scene change behind a loading animation, and the processing pop-up.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/MessageBus.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "frame/Animation/AutoAnimationUIOnceWithAction.h"
#include "frame/Events.h"
#include "frame/Scenes/LoadSceneUtil.h"
#include "frame/Scenes/LoadingPopupView.h"
#include "tests/support/EngineFixture.h"

using engine::GameObject;
using engine::Vector3;
using Utilities::AutoAnimationUIOnceWithAction;
using Utilities::LoadSceneUtil;

namespace {

// Two steps make one animation interval of 0.25 s. Both values are exact in binary, so adding up
// steps gives no rounding error and the tests can name exact frames.
constexpr float kStep = 0.125f;

class LoadWithAnimationTest : public testsupport::EngineTest {
 protected:
  LoadWithAnimationTest() {
    engine::SceneManager::RegisterScene(SceneName::Restaurant, [](engine::Scene&) {});
    token = engine::Messenger::AddListener(UIEvent::ChangeScene, [this] { Note("ChangeScene"); });
  }
  ~LoadWithAnimationTest() override { engine::Messenger::RemoveListener(UIEvent::ChangeScene, token); }

  // A loading animation of `frames` frames, a quarter second each; kept across loads like the loading views.
  AutoAnimationUIOnceWithAction* MakeAnimation(int frames, bool persistent = true) {
    engine::BuildBatch batch;
    auto* go = GameObject::CreateWith<engine::RectTransform>("loading");
    // Without this the animation object is destroyed with the old scene, which one test asks for
    // on purpose.
    if (persistent) engine::Object::DontDestroyOnLoad(go);
    image = go->AddComponent<engine::Image>();
    auto* anim = go->AddComponent<AutoAnimationUIOnceWithAction>();
    for (int i = 0; i < frames; ++i) anim->sprites.push_back("bear" + std::to_string(i));
    anim->interval = 0.25f;
    anim->img = image;
    // A sprite that is not one of the animation's own, so an image the animation never touched can
    // be told from one showing "bear0".
    image->sprite = "left over";
    return anim;
  }
  // Keeps the order of events in the list and the frame of each in the map. A label noted twice
  // appears twice in the list, but the map holds only its latest frame.
  void Note(const std::string& what) {
    events.push_back(what + " @" + std::to_string(engine::Time::frameCount()));
    frameOf[what] = engine::Time::frameCount();
  }
  void Run(int frames) { eng().RunFrames(frames, kStep); }

  engine::Image* image = nullptr;
  std::vector<std::string> events;
  std::map<std::string, int> frameOf;
  engine::ListenerToken token;
};

TEST_F(LoadWithAnimationTest, AnAnimationLongerThanTheLoadHoldsOnDoneBack) {
  AutoAnimationUIOnceWithAction* anim = MakeAnimation(8);
  // Puts the image in the middle of the sequence, so that "bear0" straight after the call proves a
  // reset before any frame has run.
  anim->img->sprite = "bear5";
  LoadSceneUtil::LoadSceneWithAnimation(SceneName::Restaurant, anim, [&] {
    Note("done");
    // Checked inside the callback, because the point is what the image shows at the moment onDone
    // runs.
    EXPECT_EQ(image->sprite, "bear7");
  });
  EXPECT_EQ(image->sprite, "bear0");  // reset first
  Run(30);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Restaurant");
  // The last of 8 frames shows 1 + 7 x 2 frames after the start; the scene was active long before.
  EXPECT_LT(frameOf["ChangeScene"], 10);
  EXPECT_EQ(frameOf["done"], 15);
}

TEST_F(LoadWithAnimationTest, AnAnimationShorterThanTheLoadWaitsForTheLoad) {
  AutoAnimationUIOnceWithAction* anim = MakeAnimation(1);
  int shown = 0;
  LoadSceneUtil::LoadSceneWithAnimation(SceneName::Restaurant, anim, [&] {
    Note("done");
    // Samples the active scene when onDone runs; looking after the run could not tell whether the
    // callback came too early.
    shown = engine::SceneManager::GetActiveScene().name == "Restaurant" ? 1 : 0;
  });
  Run(1);
  EXPECT_EQ(image->sprite, "bear0");  // the animation is over
  Run(20);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].rfind("ChangeScene", 0), 0u);
  // Equality is allowed, since onDone may follow the message within the same frame.
  EXPECT_GE(frameOf["done"], frameOf["ChangeScene"]);
  EXPECT_EQ(shown, 1);
}

TEST_F(LoadWithAnimationTest, AnAnimationThatGoesWithTheOldSceneDoesNotHoldOnDoneForEver) {
  // At two steps per sprite the last of 40 would show at frame 1 + 39 x 2 = 79. Only 20 frames are
  // run, so onDone can come only from noticing that the animation is gone.
  AutoAnimationUIOnceWithAction* anim = MakeAnimation(40, false);
  LoadSceneUtil::LoadSceneWithAnimation(SceneName::Restaurant, anim, [&] { Note("done"); });
  Run(20);
  // count looks the label up without inserting it, whereas the [] on the next line would create a
  // missing entry with frame 0.
  EXPECT_EQ(frameOf.count("done"), 1u);
  EXPECT_GE(frameOf["done"], frameOf["ChangeScene"]);
}

TEST_F(LoadWithAnimationTest, AnUnknownSceneStillPlaysTheAnimationThenCallsOnDone) {
  AutoAnimationUIOnceWithAction* anim = MakeAnimation(3);
  LoadSceneUtil::LoadSceneWithAnimation("Atlantis", anim, [&] { Note("done"); });
  Run(10);
  // Three sprites end at frame 1 + 2 x 2 = 5, and the list holds no ChangeScene because the load
  // was refused.
  EXPECT_EQ(events, (std::vector<std::string>{"done @5"}));
  EXPECT_NE(engine::SceneManager::GetActiveScene().name, "Atlantis");
}

class LoadingPopupViewTest : public testsupport::EngineTest {
 protected:
  LoadingPopupViewTest() {
    engine::BuildBatch batch;
    auto* go = GameObject::Create("LoadingPopup");
    content = GameObject::Create("content", go->transform)->transform;
    popup = go->AddComponent<LoadingPopupView>();
    popup->_content = content;
    // Half a second is four steps of kStep, so two steps land midway and four land exactly on the
    // end.
    popup->_animDuration = 0.5f;
    // The popup starts inactive, so Show has to activate it as well as scale it.
    go->SetActive(false);
  }
  void Run(int frames) { eng().RunFrames(frames, kStep); }
  float Scale() const { return content->localScale().x; }
  bool Active() const { return popup->gameObject->activeSelf(); }

  engine::Transform* content = nullptr;
  LoadingPopupView* popup = nullptr;
};

TEST_F(LoadingPopupViewTest, ShowScalesInAndHideScalesOutThenDeactivates) {
  popup->Show(false);
  EXPECT_TRUE(Active());
  EXPECT_EQ(Scale(), 0.0f);
  Run(2);
  EXPECT_GT(Scale(), 0.0f);
  EXPECT_LT(Scale(), 1.0f);
  Run(2);
  EXPECT_EQ(Scale(), 1.0f);

  popup->Hide(false);
  EXPECT_TRUE(Active());
  // Three of the four steps: the popup must stay active while it shrinks, and only the fourth step
  // may deactivate it.
  Run(3);
  EXPECT_TRUE(Active());
  EXPECT_LT(Scale(), 1.0f);
  Run(1);
  EXPECT_FALSE(Active());
  EXPECT_EQ(Scale(), 0.0f);

  // The previous hide left the scale at 0, so a forced show has to set full size itself, with no
  // frame run.
  popup->Show(true);
  EXPECT_TRUE(Active());
  EXPECT_EQ(Scale(), 1.0f);
}

TEST_F(LoadingPopupViewTest, ForcedHideRightAfterAShowIsImmediateAtFullSize) {
  popup->Show(false);
  Run(1);
  popup->Hide(true);
  EXPECT_FALSE(Active());
  EXPECT_EQ(Scale(), 1.0f);
  // Twice the animation's length, so a scale-out still running would have brought the content down
  // to 0 by now.
  Run(8);
  EXPECT_EQ(Scale(), 1.0f);
}

TEST_F(LoadingPopupViewTest, AShowDuringTheHideKeepsThePopupUp) {
  popup->Show(true);
  popup->Hide(false);
  Run(2);
  // The hide has two steps left here. The eight frames that follow pass its planned end, so a
  // deactivation not cancelled by this Show would be seen.
  popup->Show(false);
  Run(8);
  EXPECT_TRUE(Active());
  EXPECT_EQ(Scale(), 1.0f);
}

}  // namespace
