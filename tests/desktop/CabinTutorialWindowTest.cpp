// The cabin tutorial in a real window, walked with the mouse from the ship's
// menu: into the cabin, the bed bought in the shop and dragged out of the
// storage onto the floor, the edit buttons explained, edit mode left and the
// tutorial ended; its dialog box is checked on the window's pixels.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "cabin/CabinGameManager.h"
#include "cabin/CabinViews.h"
#include "engine/ui/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "frame/DDOL.h"
#include "local_server/Database.h"
#include "minigames/UIGameManager.h"
#include "server/DataManager.h"
#include "server/Saver.h"
#include "tests/desktop/DesktopTestSupport.h"
#include "tests/desktop/GameWindowFixture.h"
#include "tutorial/IntroController.h"
#include "tutorial/scenes/CabinTutorial.h"

using desktoptest::ScreenPointIn;
using engine::Vector2;
using engine::Vector3;

namespace {

class CabinTutorialWindowTest : public desktoptest::GameWindowTest {
 protected:
  void BeforeLaunch() override {
    GameData::Saver::SaveToken(SignInDirect("cabin-tutorial@example.org"));
    ASSERT_NO_FATAL_FAILURE(OnServer([](localserver::Database& db) {
      // The bed, and the first table and stove the entry loading buys for a first-level player.
      db.Prepare("UPDATE players SET shell = ?").Bind(3000 + 2 * 15000 + 500).Run();
    }));
  }
  static Intro::TutorialCabin* Tutorial() {
    return dynamic_cast<Intro::TutorialCabin*>(View(ViewId::Tutorial_Cabin));
  }
  static int Step() { return Tutorial() != nullptr ? Tutorial()->currentStepIndex : -1; }
  static MiniGame::UIGameManager* Frame() { return MiniGame::CurrentFrame(); }
  static Cabin::UIGameView* Game() {
    return Frame() != nullptr ? dynamic_cast<Cabin::UIGameView*>(Frame()->GetViewBase(MiniGame::ViewType::GamePlay))
                              : nullptr;
  }
  static Cabin::UIShopView* Shop() {
    return Frame() != nullptr
               ? dynamic_cast<Cabin::UIShopView*>(Frame()->GetPopupBase(MiniGame::PopupType::POPUP_SHOP_CABIN))
               : nullptr;
  }
  void Click(const engine::Component* part) {
    ASSERT_NE(part, nullptr);
    ClickOn(part->gameObject, 20);
  }
  // A click on the target of a tap step, once its highlight is in place; then the next step.
  void TapTarget(const engine::Component* target, int next) {
    Frames(50);
    Click(target);
    ASSERT_TRUE(FramesUntil([next] { return Step() == next; }, 600)) << "to step " << next << ", at " << Step();
  }
  // Clicks on the step's next button until the step after it shows.
  void NextDialog() {
    const int at = Step();
    const Intro::StepTutorial* step = Tutorial()->currentStep();
    ASSERT_NE(step, nullptr);
    Intro::DialogView* box = Tutorial()->dialogViews.at(static_cast<std::size_t>(step->DialogStateNumber)).get();
    ASSERT_TRUE(FramesUntil([box] { return box->btnNextDialog->gameObject->activeInHierarchy(); }, 300));
    for (int i = 0; i < 12 && Step() == at; ++i) Click(box->btnNextDialog.get());
    ASSERT_NE(Step(), at) << "the next button did not move on from step " << at;
    Frames(40);
  }
};

TEST_F(CabinTutorialWindowTest, TheCabinTutorialIsWalkedWithTheMouseFromTheMenuToTheBear) {
  ASSERT_TRUE(FramesUntil([] { return Active(ViewId::ShipMenuView); }));
  Frames(90);
  DataManager* data = Ddol()->DataManager.get();
  data->profileData.level = 25;
  for (const char* seen : {"buying-furniture-ingredient", "mini-game", "harvest", "travel", "fish-race-mini-game"})
    data->profileData.UpdateIntroShowedLocally(seen);
  GameData::Saver::Save(static_cast<int>(ViewId::IntroStaffView_Sailor),
                        GameData::Saver::MAP_SUFFIX.at(GameData::Saver::Suffix::StaffComic));
  dynamic_cast<IntroController*>(Ddol()->IntroController.get())->ShowIntroByStartLevel();
  ASSERT_TRUE(FramesUntil([] { return Step() == 0; }));
  Frames(60);
  const engine::RectTransform* box = static_cast<const engine::RectTransform*>(Tutorial()->dialogViews[0]->transform);
  ExpectPictureDrawn(Shot("cabin-tutorial-0"), box, "dialog_panel");
  NextDialog();
  ASSERT_EQ(Step(), 1);
  TapTarget(Named("BtnLeftMenu")->GetComponent<engine::Button>(), 2);
  TapTarget(Named("BtnTravel")->GetComponent<engine::Button>(), 3);
  ASSERT_TRUE(FramesUntil([] { return Named("BtnCabin") != nullptr; }, 300));
  TapTarget(Named("BtnCabin")->GetComponent<engine::Button>(), 4);
  ASSERT_TRUE(FramesUntil([] { return Game() != nullptr && Tutorial()->dialogViews[1]->gameObject->activeInHierarchy(); },
                          2400));
  NextDialog();  // 4
  NextDialog();  // 5
  TapTarget(Game()->_btnFurnitureShop.get(), 7);
  NextDialog();  // 7
  NextDialog();  // 8
  ASSERT_EQ(Step(), 9);
  engine::Button* bed = nullptr;
  for (const auto& tile : Shop()->_itemViews) {
    if (tile->hasData && tile->_data.id == 321) bed = tile->_btnItem.get();
  }
  TapTarget(bed, 10);
  TapTarget(Shop()->_btnBuy.get(), 11);
  ASSERT_TRUE(FramesUntil([] { return Tutorial()->dialogViews[1]->gameObject->activeInHierarchy(); }, 600));
  Frames(60);
  NextDialog();  // 11
  TapTarget(Shop()->_btnClose.get(), 13);
  TapTarget(Game()->_btnStorage.get(), 14);
  NextDialog();  // 14
  NextDialog();  // 15
  NextDialog();  // 16
  ASSERT_EQ(Step(), 17);
  Frames(60);
  auto* bar = dynamic_cast<Cabin::UIPopupStorage*>(Frame()->GetPopupBase(MiniGame::PopupType::POPUP_STORAGE));
  ASSERT_NE(bar, nullptr);
  Cabin::DragDropButton* stored = nullptr;
  for (Cabin::DragDropButton* b : bar->ActiveButtons()) {
    if (b->boundId == 321) stored = b;
  }
  ASSERT_NE(stored, nullptr);
  const Vector3 floor = Cabin::CabinGameManager::Current()->_rooms.rooms[0].groupFloorLv->transform->position();
  MouseDrag(ScreenPointIn(static_cast<engine::RectTransform*>(stored->transform), 0.5f, 0.5f),
            OnScreen({floor.x + 3.5f, floor.y + 3.5f, 0}), 12);
  ASSERT_TRUE(FramesUntil([] { return Step() == 18; }, 300)) << "the bed was placed";
  Frames(40);
  for (int i = 0; i < 5; ++i) NextDialog();  // 18 to 22
  TapTarget(Game()->_btnExitEditorMode.get(), 24);
  NextDialog();  // 24
  NextDialog();  // 25
  ASSERT_EQ(Step(), 26);
  // The last step's next button ends the tutorial.
  Intro::DialogView* last = Tutorial()->dialogViews.at(1).get();
  for (int i = 0; i < 12 && Active(ViewId::Tutorial_Cabin); ++i) Click(last->btnNextDialog.get());
  ASSERT_TRUE(FramesUntil([] { return !Active(ViewId::Tutorial_Cabin); }, 300));
  EXPECT_TRUE(data->profileData.IsShowedTutorial("cabin"));
}

}  // namespace
