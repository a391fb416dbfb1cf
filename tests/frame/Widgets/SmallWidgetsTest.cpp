/*
 * Builds small widgets by hand, one or two at a time, links their fields to objects on a test
 * canvas and checks what they show after frames, taps and holds. Outside values such as the user
 * id come from replaceable reader functions, which the tests set before the widget reads them.
 * Where a widget needs its fields as soon as it comes alive, it is put together inside a
 * BuildBatch scope; elsewhere the fields are set before the first frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/MessageBus.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frame/Events.h"
#include "frame/Utilities/IDObfuscator.h"
#include "frame/Utilities/ServiceLocator.h"
#include "frame/Widgets/Banners.h"
#include "frame/Widgets/ChangeView.h"
#include "frame/Widgets/CooldownView.h"
#include "frame/Widgets/HoldAndShowDetail.h"
#include "frame/Widgets/MiscellaneousView.h"
#include "frame/Widgets/PlayerLabels.h"
#include "frame/Widgets/StateView.h"
#include "tests/frame/Widgets/WidgetsFixture.h"

using engine::GameObject;

namespace {

class SmallWidgetsTest : public widgetstest::WidgetsTest {
 protected:
  SmallWidgetsTest() { canvas = MakeCanvas("Screen", 1); }

  engine::Text* Label(const std::string& name, float y) {
    return MakeRect(name, canvas, 0, y, 400, 60)->gameObject->AddComponent<engine::Text>();
  }
  // Labels are 400 wide at x 0 and buttons 300 wide at x 500, so a label and a button given the
  // same y lie side by side.
  engine::Button* MakeButton(const std::string& name, float y) {
    engine::Image* image = MakeImage(name, canvas, 500, y, 300, 120);
    auto* button = image->gameObject->AddComponent<engine::Button>();
    button->targetGraphic = image;
    return button;
  }

  GameObject* canvas = nullptr;
};

// ---------------------------------------------------------------- StateView

class StateViewTest : public SmallWidgetsTest {
 protected:
  // The children and the index are in place before the batch ends, so the component finds them
  // when it collects its states.
  StateView* Make(int children, int index) {
    engine::BuildBatch batch;
    auto* go = GameObject::Create("State");
    for (int i = 0; i < children; ++i) GameObject::Create("child" + std::to_string(i), go->transform);
    auto* state = go->AddComponent<StateView>();
    state->currentStateIndex = index;
    return state;
  }
  // Reads the children in their order under the parent, which is the order the state index counts
  // in.
  static std::vector<bool> Active(const StateView* state) {
    std::vector<bool> out;
    for (auto* child : state->transform->children()) out.push_back(child->gameObject->activeSelf());
    return out;
  }
};

TEST_F(StateViewTest, ShowsTheChildAtTheIndexAndNoneOutsideTheRange) {
  StateView* state = Make(3, 1);
  eng().Step(kFrame);
  EXPECT_EQ(Active(state), (std::vector<bool>{false, true, false}));
  struct Case {
    int index;
    std::vector<bool> active;
  };
  // With three children, 5 and -1 are both out of range and turn all of them off; the 0 that
  // follows shows that the widget recovers.
  for (const Case& c : {Case{2, {false, false, true}}, Case{5, {false, false, false}}, Case{-1, {false, false, false}},
                        Case{0, {true, false, false}}}) {
    state->SetState(c.index);
    EXPECT_EQ(Active(state), c.active) << c.index;
  }
  // A bool picks between the first two children: true shows child 1, false child 0.
  state->SetState(true);
  EXPECT_EQ(Active(state), (std::vector<bool>{false, true, false}));
  state->SetState(false);
  EXPECT_EQ(Active(state), (std::vector<bool>{true, false, false}));
}

TEST_F(StateViewTest, CollectingClampsTheSceneIndex) {
  StateView* high = Make(3, 7);
  StateView* empty = Make(0, 3);
  eng().Step(kFrame);
  // The index set beforehand is clamped to the last child, 3 - 1 = 2, whereas SetState with an
  // index out of range shows none. With no children the same rule gives 0 - 1 = -1.
  EXPECT_EQ(high->currentStateIndex, 2);
  EXPECT_EQ(Active(high), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(empty->currentStateIndex, -1);
  EXPECT_TRUE(empty->stateChildren.empty());
  EXPECT_NO_THROW(empty->SetState(0));
  EXPECT_THROW(StateView::FromGameObject(*high->gameObject), Utilities::NotImplementedError);
}

// ---------------------------------------------------------------- labels

TEST_F(SmallWidgetsTest, UserIdIsShownAndCopiedWithAToast) {
  Widgets::PlayerReaders::userId = [] { return 12345; };
  // Worked out with the same encoder the widget uses: the player sees and copies the encoded id,
  // not 12345.
  const std::string displayId = Utilities::IDObfuscator::EncodeID(12345);
  UserIdDisplay* display = nullptr;
  {
    engine::BuildBatch batch;
    auto* go = GameObject::Create("UserId");
    display = go->AddComponent<UserIdDisplay>();
    display->userIdText = Label("IdText", 1500);
    display->buttonCopyUserId = MakeButton("Copy", 1500);
  }
  // Read without a frame step: the text is there as soon as the batch scope has closed.
  EXPECT_EQ(display->userIdText->text(), "ID: " + displayId);

  // Shown and hidden several times, it still copies once per tap.
  display->gameObject->SetActive(false);
  display->gameObject->SetActive(true);
  display->gameObject->SetActive(false);
  display->gameObject->SetActive(true);
  // The display has been enabled three times by now. Each disabling must take its listener off
  // again, or one tap would copy three times.
  EXPECT_EQ(display->buttonCopyUserId->onClick.listenerCount(), 1);
  input.Tap(display->buttonCopyUserId->gameObject);
  EXPECT_EQ(engine::Clipboard::GetText(), displayId);
  eng().RunFrames(2);
  ASSERT_TRUE(Shown(ViewId::ToastView));
  EXPECT_EQ(dynamic_cast<ToastView*>(vm->GetView(ViewId::ToastView))->tmpMessage->text(),
            "User ID copied to clipboard.");

  // A new player: the id is worked out again when the display comes back.
  Widgets::PlayerReaders::userId = [] { return 7; };
  display->gameObject->SetActive(false);
  display->gameObject->SetActive(true);
  EXPECT_EQ(display->obfuscatedUserId, Utilities::IDObfuscator::EncodeID(7));
}

TEST_F(SmallWidgetsTest, LabelsWithoutTheirReferencesLogErrors) {
  // Neither field is set, and both messages are expected: the missing text must not stop the check
  // of the button.
  GameObject::Create("UserId")->AddComponent<UserIdDisplay>();
  GameObject::Create("Version")->AddComponent<VersionDisplay>();
  eng().Step(kFrame);
  EXPECT_TRUE(Logged("UserIdDisplay: Text reference is missing.", engine::LogType::Error));
  EXPECT_TRUE(Logged("Button reference is missing.", engine::LogType::Error));
  EXPECT_TRUE(Logged("VersionDisplay: Text reference is missing.", engine::LogType::Error));
}

TEST_F(SmallWidgetsTest, VersionShowsTheVersionAndTheBuildNumber) {
  engine::Application::SetVersion("2.4.1");
  auto* version = GameObject::Create("Version")->AddComponent<VersionDisplay>();
  // Set after the component was added but before the first frame, which is when the text is
  // written.
  version->versionText = Label("VersionText", 100);
  eng().Step(kFrame);
  // The build number follows the version after a dot; the test sets only the "2.4.1" part.
  EXPECT_EQ(version->versionText->text(), "Version: 2.4.1.233");
}

// ---------------------------------------------------------------- cooldown

TEST_F(SmallWidgetsTest, CooldownRingEmptiesOnItsOwnMaterialThenHides) {
  // One material is given to both rings, starting with a full arc of 360.
  auto shared = std::make_shared<engine::Material>();
  shared->SetFloat(CooldownView::kArcProperty, 360);
  auto makeRing = [&](const std::string& name) {
    engine::BuildBatch batch;
    auto* go = GameObject::Create(name);
    auto* ring = GameObject::Create("Ring", go->transform);
    auto* renderer = ring->AddComponent<engine::SpriteRenderer>();
    ring->AddComponent<Widgets::RendererMaterial>()->sharedMaterial = shared;
    auto* view = go->AddComponent<CooldownView>();
    view->_view = ring;
    view->_rdFillAmount = renderer;
    return view;
  };
  CooldownView* a = makeRing("a");
  CooldownView* b = makeRing("b");
  eng().Step(kFrame);
  ASSERT_NE(a->_matFill, nullptr);
  // Each ring must get a material of its own; with a common one, a cooldown on one ring would
  // empty them both.
  ASSERT_NE(a->_matFill, b->_matFill);

  // Turned off first, to show that StartCooldown brings the ring back.
  a->_view->SetActive(false);
  a->StartCooldown(1.0f);
  EXPECT_TRUE(a->_view->activeSelf());
  eng().RunSeconds(0.5f);
  // Halfway through 1 s the arc is half of 360, that is 180.
  EXPECT_NEAR(a->_matFill->GetFloat(CooldownView::kArcProperty), 180.0f, 2.0f);
  // Casting to int and back changes nothing only when the arc is a whole number of degrees.
  EXPECT_EQ(a->_matFill->GetFloat(CooldownView::kArcProperty),
            static_cast<float>(static_cast<int>(a->_matFill->GetFloat(CooldownView::kArcProperty))));
  EXPECT_EQ(shared->GetFloat(CooldownView::kArcProperty), 360.0f);
  EXPECT_EQ(b->_matFill->GetFloat(CooldownView::kArcProperty), 360.0f);
  // 1.05 s in all, just past the end of the cooldown.
  eng().RunSeconds(0.55f);
  EXPECT_FALSE(a->_view->activeSelf());
  EXPECT_LE(a->_matFill->GetFloat(CooldownView::kArcProperty), 0.0f);

  // A length of 0 does nothing; the ring stays as it is.
  b->StartCooldown(0.0f);
  eng().RunSeconds(0.2f);
  EXPECT_TRUE(b->_view->activeSelf());
  EXPECT_EQ(b->_matFill->GetFloat(CooldownView::kArcProperty), 360.0f);
}

// ---------------------------------------------------------------- change view

TEST_F(SmallWidgetsTest, ChangeViewOpensItsViewOnClick) {
  engine::Button* button = MakeButton("Open", 300);
  button->gameObject->AddComponent<ChangeView>()->_viewId = ViewId::PopupTravel;
  eng().Step(kFrame);
  input.Tap(button->gameObject);
  eng().RunFrames(2);
  EXPECT_TRUE(Shown(ViewId::PopupTravel));

  // Without a button on its object the component only logs a warning.
  GameObject::Create("NoButton")->AddComponent<ChangeView>();
  eng().Step(kFrame);
  EXPECT_TRUE(Logged("ChangeView: no button on this object.", engine::LogType::Warning));
}

// ---------------------------------------------------------------- hold and show detail

class HoldDetailTest : public SmallWidgetsTest {
 protected:
  // Builds a picture to hold with its label above it. The fields are set inside the batch, so the
  // widget can hide its label as it comes alive.
  HoldAndShowDetail* Make(const std::string& name, float x) {
    engine::BuildBatch batch;
    engine::Image* image = MakeImage(name, canvas, x, 500, 200, 200);
    auto* label = MakeRect(name + "Label", canvas, x, 750, 200, 60)->gameObject;
    auto* hold = image->gameObject->AddComponent<HoldAndShowDetail>();
    hold->_goLabel = label;
    hold->_labelName = label->AddComponent<engine::Text>();
    return hold;
  }
};

TEST_F(HoldDetailTest, HoldingShowsOneLabelAtATime) {
  HoldAndShowDetail* first = Make("Tuna", 0);
  HoldAndShowDetail* second = Make("Rice", 500);
  first->SetText("Tuna: fresh");
  EXPECT_EQ(first->_labelName->text(), "Tuna: fresh");
  EXPECT_FALSE(first->_goLabel->activeSelf());

  input.Press(second->gameObject);
  input.Hold(0.6f);
  EXPECT_TRUE(second->_goLabel->activeSelf());
  input.Release();
  EXPECT_FALSE(second->_goLabel->activeSelf());

  input.Press(first->gameObject);
  // 0.3 s is too short and 0.3 + 0.25 = 0.55 s is enough, so the time needed lies between the two.
  input.Hold(0.3f);
  EXPECT_FALSE(first->_goLabel->activeSelf());  // not yet
  input.Hold(0.25f);
  EXPECT_TRUE(first->_goLabel->activeSelf());
  // Another label opening closes this one, even while it is held.
  engine::Messenger::Broadcast<std::string>(LiteralEvent::ShowLabel, second->Key());
  EXPECT_FALSE(first->_goLabel->activeSelf());
  EXPECT_TRUE(second->_goLabel->activeSelf());
  input.Release();
  EXPECT_TRUE(Logged("OnShowLavelEven " + first->Key() + "=>" + second->Key()));
}

TEST_F(HoldDetailTest, KeysAreTheNameAndANumberMadeOnce) {
  HoldAndShowDetail* hold = Make("Salmon", 0);
  const std::string key = hold->Key();
  ASSERT_EQ(key.rfind("Salmon", 0), 0u);
  // "Salmon" has six letters, so the rest of the key is the number; stoi throws if nothing follows
  // the name.
  const int number = std::stoi(key.substr(6));
  EXPECT_GE(number, 0);
  EXPECT_LT(number, 100000);
  // The number is drawn once and kept. A key that changed from call to call could not be matched
  // when ShowLabel is broadcast.
  EXPECT_EQ(hold->Key(), key);
  hold->SetKey("fixed");
  EXPECT_EQ(hold->Key(), "fixed");
}

TEST_F(HoldDetailTest, ALockedLabelIgnoresTheHoldUntilReleased) {
  HoldAndShowDetail* hold = Make("Tuna", 0);
  hold->SetLocked(true);
  input.Press(hold->gameObject);
  input.Hold(0.6f);
  EXPECT_FALSE(hold->_goLabel->activeSelf());
  input.Release();
  // Releasing clears the lock, so it covers a single press and the next hold works as usual.
  EXPECT_FALSE(hold->_isLocked);
  input.Press(hold->gameObject);
  input.Hold(0.6f);
  EXPECT_TRUE(hold->_goLabel->activeSelf());
  // Leaving the object hides it too.
  input.MoveTo(engine::Vector2{900, 1900}, 2);
  EXPECT_FALSE(hold->_goLabel->activeSelf());
}

// ---------------------------------------------------------------- miscellaneous

TEST_F(SmallWidgetsTest, MiscellaneousRemembersVolumesOnlyWhileSettingsAreOpen) {
  auto* go = GameObject::Create("Misc");
  auto* misc = go->AddComponent<MiscellaneousView>();
  misc->panelSettings = GameObject::Create("Settings", go->transform);
  misc->sliderMusic = GameObject::Create("Music", go->transform)->AddComponent<engine::Slider>();
  misc->sliderSfx = GameObject::Create("Sfx", go->transform)->AddComponent<engine::Slider>();
  misc->sliderMusic->SetValue(0.4f);
  misc->sliderSfx->SetValue(0.7f);

  // Whether the settings are open is told by the panel's scale, not by its active flag: a scale of
  // zero means closed.
  misc->panelSettings->transform->SetLocalScale(engine::Vector3::zero());
  misc->SaveCurrentMusicVolume();
  misc->SaveCurrentSfxVolume();
  // The sliders already stand at 0.4 and 0.7, so the zeros show that a closed panel keeps the
  // volumes from being saved.
  EXPECT_EQ(misc->currentMusicVolume, 0.0f);
  EXPECT_EQ(misc->currentSfxVolume, 0.0f);

  misc->panelSettings->transform->SetLocalScale(engine::Vector3::one());
  misc->SaveCurrentMusicVolume();
  misc->SaveCurrentSfxVolume();
  EXPECT_EQ(misc->currentMusicVolume, 0.4f);
  EXPECT_EQ(misc->currentSfxVolume, 0.7f);
}

}  // namespace
