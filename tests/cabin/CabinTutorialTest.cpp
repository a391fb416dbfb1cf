// The cabin tutorial against the real cabin scene and the local game server:
// its 27 steps from the ship's menu to the bear, the darkening layer, the
// purchase that opens step 11, and the bed a player who cannot pay for it is
// given.
#include <functional>

#include "engine/Assets.h"
#include "engine/ui/Canvas.h"
#include "frame/Widgets/StateView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "frame/ViewManager.h"
#include "frame/Widgets/Banners.h"
#include "frame/Widgets/CommonViews.h"
#include "server/Records/ProfileRecords.h"
#include "tests/cabin/CabinFixture.h"
#include "tests/support/LayoutChecks.h"
#include "tutorial/HoleInImage.h"
#include "tutorial/IntroController.h"
#include "tutorial/ViewTutorialMappingController.h"
#include "tutorial_scenes/CabinTutorial.h"

namespace cabintest {
namespace {

using Intro::TutorialCabin;

class CabinTutorialTest : public CabinTest {
 protected:
  CabinTutorialTest() {
    registry_ = serviceObject_->AddComponent<ViewTutorialMappingController>();
    ddol_->viewTutorialMappingController = registry_;
    intros_ = serviceObject_->AddComponent<IntroController>();
    ddol_->IntroController = intros_;
    RegisterCabinTutorialView(*views_->viewAssets);
    RegisterCommonViews(*views_->viewAssets);
    views_->parentViewIntro = testsupport::PortraitViewLayer();
    Frames(1);  // the registry starts empty, as it does in the game
    // The ship's menu button, its travel entry and the travel pop-up's cabin
    // button, as the restaurant's HUD registers them.
    engine::BuildBatch batch;
    auto* canvas = engine::GameObject::CreateWith<engine::RectTransform>("Hud", serviceObject_->transform);
    canvas->AddComponent<engine::Canvas>();
    // Where the HUD has them on the portrait screen (from the lower left).
    const engine::Vector2 places[] = {{20, 1610}, {360, 500}, {560, 900}};
    int place = 0;
    for (const char* name : {"[tutorial-view] [button] Open Left Menu", "[tutorial-view] [button] Travel",
                             "[tutorial-view] [button] Cabin"}) {
      auto* go = engine::GameObject::CreateWith<engine::RectTransform>(name, canvas->transform);
      auto* rect = static_cast<engine::RectTransform*>(go->transform);
      rect->SetAnchors({0, 0}, {0, 0});
      rect->SetPivot({0, 0});
      rect->SetSizeDelta({140, 140});
      rect->SetAnchoredPosition(places[place++]);
      auto* button = go->AddComponent<engine::Button>();
      button->onClick.AddListener([this, name] { hudTaps_.push_back(name); });
      registry_->AddMapper(go, name);
      hud_.push_back(button);
    }
    bearMoves_ = engine::Messenger::AddListener(TutorialEvent::Cabin_AskBearMove, [this] { ++bearAsked_; });
    ends_ = engine::Messenger::AddListener(UIEvent::EndIntro, [this] { ++ended_; });
    closes_ = engine::Messenger::AddListener(TutorialEvent::Cabin_CloseInfoPopupInShop, [this] { ++closeInfo_; });
  }
  ~CabinTutorialTest() override {
    engine::Messenger::RemoveListener(TutorialEvent::Cabin_AskBearMove, bearMoves_);
    engine::Messenger::RemoveListener(UIEvent::EndIntro, ends_);
    engine::Messenger::RemoveListener(TutorialEvent::Cabin_CloseInfoPopupInShop, closes_);
  }

  TutorialCabin* Tutorial() { return dynamic_cast<TutorialCabin*>(views_->GetView(ViewId::Tutorial_Cabin)); }
  int Step() { return Tutorial()->currentStepIndex; }
  // Frames until the step's routine has run (its highlight found and placed).
  void Wait(float seconds = 0.7f) {
    Seconds(seconds);
    if (checkLayout_) ExpectStepLaidOut();
  }
  // What the player sees of the step on the portrait screen: its dialog box,
  // the skip button and the finger stand apart, on the screen and off the
  // highlighted target.
  void ExpectStepLaidOut() {
    const Intro::StepTutorial* step = Tutorial() != nullptr ? Tutorial()->currentStep() : nullptr;
    if (step == nullptr || !Tutorial()->gameObject->activeInHierarchy()) return;
    SCOPED_TRACE("step " + std::to_string(Step()));
    using testsupport::ScreenBox;
    const auto boxOf = [](engine::GameObject* go, const char* what) {
      const auto c = HoleInImage::GetWorldCorners(go->GetComponent<engine::RectTransform>());
      return ScreenBox{std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x),
                       std::max(c[0].y, c[2].y), what};
    };
    std::vector<ScreenBox> parts;
    Intro::DialogView* box = Tutorial()->dialogViews.at(static_cast<std::size_t>(step->DialogStateNumber)).get();
    if (!step->Text.empty() && box->gameObject->activeInHierarchy()) parts.push_back(boxOf(box->gameObject, "dialog box"));
    for (const auto& skip : Tutorial()->buttonSkips) {
      if (skip->gameObject->activeInHierarchy()) parts.push_back(boxOf(skip->gameObject, "skip button"));
    }
    engine::GameObject* finger = Tutorial()->holeInImage->fingerAnim.get();
    if (finger->activeInHierarchy()) parts.push_back(boxOf(finger, "finger"));
    engine::GameObject* target = Tutorial()->lastHighlightedTarget.get();
    for (const ScreenBox& a : parts) {
      EXPECT_TRUE(a.minX >= -1 && a.maxX <= 1081 && a.minY >= -1 && a.maxY <= 1921) << a.name << " leaves the screen" << Where(a);
    }
    if (target != nullptr && target->GetComponent<engine::RectTransform>() != nullptr) {
      parts.push_back(boxOf(target, "highlighted target"));
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
      const ScreenBox& a = parts[i];
      for (std::size_t j = i + 1; j < parts.size(); ++j) {
        const ScreenBox& b = parts[j];
        const bool apart = a.maxX <= b.minX || b.maxX <= a.minX || a.maxY <= b.minY || b.maxY <= a.minY;
        EXPECT_TRUE(apart) << a.name << " overlaps " << b.name << Where(a) << Where(b);
      }
    }
  }
  static std::string Where(const testsupport::ScreenBox& b) {
    return " [" + b.name + " x " + std::to_string(static_cast<int>(b.minX)) + ".." + std::to_string(static_cast<int>(b.maxX)) +
           ", y " + std::to_string(static_cast<int>(b.minY)) + ".." + std::to_string(static_cast<int>(b.maxY)) + "]";
  }
  // Presses the next button of the step's dialog box until the step changes.
  void Next() {
    const Intro::StepTutorial* step = Tutorial()->currentStep();
    ASSERT_NE(step, nullptr);
    Intro::DialogView* box = Tutorial()->dialogViews.at(static_cast<std::size_t>(step->DialogStateNumber)).get();
    const int before = Step();
    // A long text comes in pages: each press completes a page or turns to the next.
    for (int i = 0; i < 12 && Step() == before; ++i) {
          box->btnNextDialog->onClick.Invoke();
      Frames(2);
    }
    Wait();
  }
  void Tap(engine::Button* button) {
    ASSERT_NE(button, nullptr);
    button->onClick.Invoke();
    Wait();
  }
  engine::Button* BedTile() {
    for (const auto& tile : shop()->_itemViews) {
      if (tile->hasData && tile->_data.id == 321) return tile->_btnItem.get();
    }
    return nullptr;
  }
  bool Black() { return Tutorial()->_black && Tutorial()->_black->activeSelf(); }
  bool SkipShown() { return Tutorial()->svSkip && Tutorial()->svSkip->gameObject->activeSelf(); }

  // From the ship's menu into the cabin: steps 0 to 4.
  void EnterTheCabin() {
    views_->Show(ViewId::Tutorial_Cabin);
    Wait();
    ASSERT_NE(Tutorial(), nullptr);
    EXPECT_EQ(intros_->currentIntroId(), ViewId::Tutorial_Cabin);
    EXPECT_EQ(Step(), 0);
    Next();
    EXPECT_EQ(Step(), 1);
    Tap(hud_[0]);
    EXPECT_EQ(Step(), 2);
    Tap(hud_[1]);
    EXPECT_EQ(Step(), 3);
    Tap(hud_[2]);
    EXPECT_EQ(hudTaps_.size(), 3u) << "each tap did its own action too";
    EXPECT_EQ(Step(), 4) << "step 4 waits for the cabin";
    EXPECT_FALSE(Black());
    BuildScene();
    Wait();
    EXPECT_EQ(Step(), 4);
    EXPECT_TRUE(Black());
  }

  // Into the shop with 10 shells, up to the buy step of the bed.
  void ToTheBedShortOfShells() {
    SetServerShells(10);
    EnterTheCabin();
    Next();
    Next();
    Tap(view()->_btnFurnitureShop.get());
    Next();
    Next();
    ASSERT_EQ(Step(), 9);
    EXPECT_FALSE(SkipShown());
    Tap(BedTile());
    ASSERT_EQ(Step(), 10);
    EXPECT_FALSE(SkipShown());
  }
  // Then Buy: no window opens under the shade. The beds in storage before.
  int BuyTheBedShortOfShells() {
    const int beds = pools().StorageCount(321);
    Tap(shop()->_btnBuy.get());
    Settle();
    Wait(1.0f);
    EXPECT_EQ(NoticeText(), "") << "no window under the shade";
    return beds;
  }

  bool checkLayout_ = false;
  ViewTutorialMappingController* registry_ = nullptr;
  IntroController* intros_ = nullptr;
  std::vector<engine::Button*> hud_;
  std::vector<std::string> hudTaps_;
  engine::ListenerToken bearMoves_{}, ends_{}, closes_{};
  int closeInfo_ = 0;
  int bearAsked_ = 0;
  int ended_ = 0;
};

TEST_F(CabinTutorialTest, TheTwentySevenStepsBuyPlaceAndExplainTheBedAndSendTheBearOff) {
  checkLayout_ = true;
  SetServerShells(50000);
  EnterTheCabin();
  std::vector<int> black;
  auto note = [&] {
    if (Black()) black.push_back(Step());
  };
  note();
  Next();  // 4 -> 5
  EXPECT_EQ(Step(), 5);
  note();
  Next();
  EXPECT_EQ(Step(), 6);
  Tap(view()->_btnFurnitureShop.get());
  EXPECT_TRUE(PopupOpen(MiniGame::PopupType::POPUP_SHOP_CABIN));
  EXPECT_EQ(Step(), 7);
  Next();
  EXPECT_EQ(Step(), 8);
  note();
  Next();
  EXPECT_EQ(Step(), 9);
  note();
  EXPECT_FALSE(SkipShown()) << "the bed is affordable: no skip at the bed";
  Tap(BedTile());
  EXPECT_EQ(Step(), 10);
  EXPECT_FALSE(SkipShown());
  const int beds = pools().StorageCount(321);
  Tap(shop()->_btnBuy.get());
  // Step 11 waits for the purchase; then the info panel shrinks and its text completes.
  Settle();
  Wait(1.0f);
  EXPECT_EQ(Step(), 11);
  EXPECT_EQ(pools().StorageCount(321), beds + 1);
  EXPECT_EQ(closeInfo_, 1) << "step 11 closes the shop's item panel";
  Next();
  EXPECT_EQ(Step(), 12);
  Tap(shop()->_btnClose.get());
  EXPECT_EQ(Step(), 13);
  Tap(view()->_btnStorage.get());
  Seconds(0.7f);
  for (int step : {14, 15, 16}) {
    EXPECT_EQ(Step(), step);
    Next();
  }
  EXPECT_EQ(Step(), 17);
  EXPECT_TRUE(Tutorial()->_goUp->activeSelf());
  // A drop on the wall sends the bed back and the step keeps waiting.
  DragFromStorage(321, CellCentre(WallOf(1), 2, 1));
  Wait();
  EXPECT_EQ(Step(), 17);
  DragFromStorage(321, CellCentre(FloorOf(1), 3, 3));
  Wait();
  ASSERT_EQ(Step(), 18);
  EXPECT_FALSE(Tutorial()->_goUp->activeSelf());
  EXPECT_NE(registry_->GetTutorialViewByName("[tutorial-view] FIRST PLACED ITEM"), nullptr);
  for (int step : {18, 19, 20, 21, 22}) {
    EXPECT_EQ(Step(), step);
    Next();
  }
  EXPECT_EQ(Step(), 23);
  Tap(view()->_btnExitEditorMode.get());
  EXPECT_EQ(Step(), 24);
  Next();
  EXPECT_EQ(Step(), 25);
  ASSERT_TRUE(Tutorial()->lastHighlightedView.has_value());
  EXPECT_EQ(Tutorial()->lastHighlightedView->name, "Bear");
  EXPECT_EQ(Tutorial()->lastHighlightedView->pivot.x, 0.0f);
  EXPECT_EQ(Tutorial()->lastHighlightedView->pivot.y, 0.0f);
  EXPECT_FALSE(SkipShown());
  Next();
  EXPECT_EQ(Step(), 26);
  EXPECT_EQ(bearAsked_, 1) << "step 26 asks the bear to move";
  EXPECT_EQ(ended_, 0);
  Next();
  Settle();
  EXPECT_EQ(ended_, 1);
  EXPECT_EQ(bearAsked_, 2) << "and so does the end";
  EXPECT_EQ(intros_->currentIntroId(), ViewId::None);
  EXPECT_EQ(black, (std::vector<int>{4, 8})) << "the darkening shows at steps 4 and 8 only";
  std::size_t sent = 0;
  for (const auto& r : server_.received())
    sent += r.path == "/api/v2/me/tutorial" && Field(r, "tutorial-type") == "cabin" ? 1 : 0;
  EXPECT_EQ(sent, 1u);
  // The tutorial's notes and its targets registered again are no errors.
  for (const char* note : {"duplicated item", "onDropNewObject", "ReverDecor", "sprite renderer", "[Tutorial] Reset"}) {
    EXPECT_FALSE(Logged(note, engine::LogType::Error)) << note;
  }
}

// "Don't worry about the funds for now": a player who cannot pay for the bed
// gets it from the server as the tutorial's gift, with no notice under the
// shade, and walks on to the end.
TEST_F(CabinTutorialTest, WithoutTheShellsForTheBedTheServerGivesItAndTheTutorialGoesOn) {
  ASSERT_NO_FATAL_FAILURE(ToTheBedShortOfShells());
  const int beds = BuyTheBedShortOfShells();
  EXPECT_EQ(data_->shell, 10) << "nothing paid";
  ASSERT_EQ(Step(), 11);
  EXPECT_EQ(pools().StorageCount(321), beds + 1);
  EXPECT_EQ(closeInfo_, 1);
  Next();
  Tap(shop()->_btnClose.get());
  Tap(view()->_btnStorage.get());
  Seconds(0.7f);
  for (int i = 0; i < 3; ++i) Next();
  ASSERT_EQ(Step(), 17);
  DragFromStorage(321, CellCentre(FloorOf(1), 3, 3));
  Wait();
  ASSERT_EQ(Step(), 18);
  for (int i = 0; i < 5; ++i) Next();
  Tap(view()->_btnExitEditorMode.get());
  for (int i = 0; i < 3; ++i) Next();
  Settle();
  EXPECT_EQ(ended_, 1) << "the tutorial reached its end";
  EXPECT_EQ(shop()->tutorialGiftId, 0) << "the shop sells the bed as it sells everything again";
}

// A gift the server refuses: its reason above the shade, Buy to try again,
// and the skip to leave.
TEST_F(CabinTutorialTest, ARefusedGiftSaysWhyAboveTheShadeAndShowsTheSkip) {
  SetServerShells(10);
  bool claimed = false;
  api_->ClaimTutorialReward("cabin", [&](const ProfileDataCurrency&) { claimed = true; }, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return claimed; }));
  ASSERT_NO_FATAL_FAILURE(ToTheBedShortOfShells());
  const int beds = BuyTheBedShortOfShells();
  EXPECT_EQ(closeInfo_, 0) << "step 11 does not show";
  EXPECT_EQ(pools().StorageCount(321), beds);
  auto* toast = dynamic_cast<ToastView*>(views_->GetView(ViewId::ToastView));
  ASSERT_NE(toast, nullptr);
  EXPECT_TRUE(toast->gameObject->activeInHierarchy());
  EXPECT_EQ(toast->tmpMessage->text(), "This tutorial's reward was claimed already.");
  EXPECT_TRUE(shop()->_btnBuy->interactable()) << "Buy takes another try";
  ASSERT_TRUE(SkipShown()) << "the way out";
  Tap(Tutorial()->buttonSkips.at(static_cast<std::size_t>(Tutorial()->svSkip->currentStateIndex)).get());
  Tap(Tutorial()->popupSkip->buttonYes.get());
  Settle();
  EXPECT_EQ(ended_, 1);
  EXPECT_EQ(intros_->currentIntroId(), ViewId::None);
}

}  // namespace
}  // namespace cabintest
