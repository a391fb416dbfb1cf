// The cabin tutorial in a real window, walked with the mouse from the ship's
// menu: into the cabin, the bed bought in the shop and dragged out of the
// storage onto the floor, the edit buttons explained, edit mode left and the
// tutorial ended; its dialog box is checked on the window's pixels.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/RectTransform.h"
#include "frame/DDOL.h"
#include "local_server/Database.h"
#include "server/DataManager.h"
#include "server/Saver.h"
#include "tests/desktop/DesktopTestSupport.h"
#include "tests/desktop/GameWindowFixture.h"
#include "tests/desktop/TutorialWalks.h"
#include "tutorial/IntroController.h"
#include "tutorial_scenes/CabinTutorial.h"

namespace {

class CabinTutorialWindowTest : public desktoptest::TutorialWindowTest {
 protected:
  void BeforeLaunch() override {
    GameData::Saver::SaveToken(SignInDirect("cabin-tutorial@example.org"));
    ASSERT_NO_FATAL_FAILURE(OnServer([](localserver::Database& db) {
      // The bed, and the first table and stove the entry loading buys for a first-level player.
      db.Prepare("UPDATE players SET shell = ?").Bind(3000 + 2 * 15000 + 500).Run();
    }));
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
  ASSERT_TRUE(FramesUntil([] { return CabinStep() == 0; }));
  Frames(60);
  const engine::RectTransform* box = static_cast<const engine::RectTransform*>(Cabin()->dialogViews[0]->transform);
  ExpectPictureDrawn(Shot("cabin-tutorial-0"), box, "dialog_panel");
  ASSERT_NO_FATAL_FAILURE(WalkTheCabinTutorial());
  EXPECT_TRUE(data->profileData.IsShowedTutorial("cabin"));
}

}  // namespace
