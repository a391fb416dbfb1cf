/*
 * Drives the intro scheduler through direct calls, bus messages and key presses, and checks which
 * intros it asks for, in what order, and which flags it stores. What has already been told comes
 * from two places: the key list in the player's profile and the Saver flags held per id and
 * suffix. Tests set both, trigger the scheduler, then compare the view numbers parsed from its
 * log. Frames have to run between a request and checks on the shown view, because the view manager
 * shows queued views as frames pass and the flags of mini-game, customer and staff intros are
 * stored on showing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/MessageBus.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "frame/DeveloperSettings.h"
#include "frame/Events.h"
#include "frame/ViewManager.h"
#include "frame/Views/BaseView.h"
#include "server/DataManager.h"
#include "server/Saver.h"
#include "tests/support/ServiceObject.h"
#include "tests/support/UiTestSupport.h"
#include "tutorial/IntroController.h"

namespace {

using GameData::Saver;
using API::MiniGame::Id;

// Each id gets a catalogue entry in the fixture. That matters because GetNeededIntro passes over
// an intro whose view the catalogue lacks.
constexpr ViewId kIntroViews[] = {
    ViewId::Tutorial_BuyFurnitureIngredient, ViewId::Tutorial_MiniGame, ViewId::TutorialHarvesting,
    ViewId::IntroStaffView_Sailor, ViewId::TutorialIslandTraveling, ViewId::Tutorial_FishRace, ViewId::Tutorial_Cabin,
    ViewId::Tutorial_Chirashi, ViewId::IntroSCustomer_Skipper_Commic, ViewId::IntroSCustomer_Skipper_Dialog,
    ViewId::IntroStaffView_Cashier, ViewId::IntroSCustomer_Owlbert_Commic};

// The scheduler on a service object with the player data and a view manager
// whose catalogue has a bare view for each intro. Requests are read from the
// scheduler's own log line per intro it asks to show.
class IntroControllerTest : public testsupport::UiTest {
 protected:
  // The player data gets its userID here because Saver puts it at the front of its keys. The
  // service helper is local to the constructor, but the components it adds stay in use through the
  // three pointers kept below.
  IntroControllerTest() {
    engine::SceneManager::RegisterScene("Restaurant", [](engine::Scene&) {});
    // The callback gives each instance a BaseView with a canvas group of its own, so one prefab
    // can serve all the ids in kIntroViews.
    engine::Assets::RegisterPrefabWith<engine::RectTransform>("TestIntro", [](engine::GameObject& root) {
      auto* view = root.AddComponent<Utilities::UI_Manager_System::BaseView>();
      view->canvasGroup = root.AddComponent<engine::CanvasGroup>();
    });
    testsupport::ServiceObject services({.uiRoot = true, .tagged = true});
    data = services.With<&DDOL::DataManager>();
    data->userID = 9;
    vm = services.WithViewLayers();
    for (ViewId id : kIntroViews) vm->viewAssets->views.push_back({id, "TestIntro"});
    intros = services.With<&DDOL::IntroController, IntroController>();
    eng().RunFrames(1);
  }
  // The developer flag is static and outlives the fixture, so it is switched off here; otherwise a
  // test that turns it on would change the key handling in later tests.
  ~IntroControllerTest() override { DeveloperSettings::enabled = false; }

  // Scans the log and reads the number after the prefix, so the result is cumulative: it holds all
  // requests since the log began, oldest first. A test that wants only the newest ones has to note
  // the size beforehand.
  std::vector<int> Requested() const {
    std::vector<int> out;
    const std::string prefix = "Intro Controller, Ask to show intro: ";
    for (const auto& line : Lines()) {
      if (line.text.starts_with(prefix)) out.push_back(std::stoi(line.text.substr(prefix.size())));
    }
    return out;
  }
  // Leaving out the second argument empties the list of told intros. Only the profile is written;
  // currentLevel and nextLevel stay as they were.
  void AtLevel(int level, std::string shown = "") {
    data->profileData.level = level;
    data->profileData.tutorialsShowed = std::move(shown);
  }
  // Loading takes effect over the following frames, so up to ten are run until the scene's name
  // matches. The loop gives up silently after that.
  void Enter(const std::string& scene) {
    engine::SceneManager::LoadScene(scene);
    for (int i = 0; i < 10 && engine::SceneManager::GetActiveScene().name != scene; ++i) eng().RunFrames(1);
  }

  DataManager* data = nullptr;
  ViewManager* vm = nullptr;
  IntroController* intros = nullptr;
};

// Each row is a profile level, the comma-separated keys already told, whether the Sailor flag is
// stored, and the view numbers expected in order. At level 5 with the flag, only 30003 is left;
// without it, 42000 comes first; at level 7 the flag makes no difference.
TEST_F(IntroControllerTest, TheCatchUpRequestsEveryMissedRowInLevelOrder) {
  struct Case {
    int level;
    std::string shown;
    bool sailorSeen;
    std::vector<int> expected;
  };
  const std::string allButMiniGame = "buying-furniture-ingredient,harvest,travel,fish-race-mini-game,cabin,chirashi-mini-game";
  const Case cases[] = {
      {40, "", false, {30000, 30001, 30002, 42000, 30003, 30005, 30006, 30007}},
      {40, allButMiniGame, false, {30001}},  // "mini-game" is a whole key, not part of another
      {40, allButMiniGame + ",prep-rumble-intro", false, {}},  // the level-2 intro was told to its end
      {5, "buying-furniture-ingredient,mini-game,harvest", true, {30003}},
      {5, "buying-furniture-ingredient,mini-game,harvest", false, {42000, 30003}},
      {7, "buying-furniture-ingredient,mini-game,harvest", true, {42000, 30003}},  // the flag counts only at 5
      {1, "buying-furniture-ingredient", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + " shown '" + c.shown + "'");
    // The catch-up stores this flag itself at level 5, so it is removed before each row to keep
    // one row's result out of the next.
    Saver::Delete(42000, "Suffix_staff_comic");
    if (c.sailorSeen) Saver::Save(42000, "Suffix_staff_comic");
    // The log keeps the earlier rows' requests. If 8 were there before the call and 9 after it,
    // only the ninth is compared.
    const std::size_t before = Requested().size();
    AtLevel(c.level, c.shown);
    intros->ShowIntroByStartLevel();
    const std::vector<int> all = Requested();
    EXPECT_EQ(std::vector<int>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()), c.expected);
    // What this row asked for would otherwise still be waiting in the queue when the next row
    // runs.
    vm->queue.clear();
  }
}

// The first catch-up finds no Sailor flag, asks for 42000 and 30003 and stores the flag; the
// second then asks for 30003 alone. Travel comes up both times because its key is still absent
// from the profile's list.
TEST_F(IntroControllerTest, AtLevelFiveTheSailorFlagIsStoredByTheCatchUpAndTheNextShowsOnlyTravel) {
  AtLevel(5, "buying-furniture-ingredient,mini-game,harvest");
  // The removal belongs to the catch-up: the needed intro is still the Sailor.
  Saver::Save(42000, "Suffix_staff_comic");
  EXPECT_EQ(intros->GetNeededIntro().viewId, ViewId::IntroStaffView_Sailor);
  // Taken away again so that the flag checked after the catch-up can only have been stored by the
  // catch-up.
  Saver::Delete(42000, "Suffix_staff_comic");
  intros->ShowIntroByStartLevel();
  EXPECT_TRUE(Saver::Load(42000, "Suffix_staff_comic"));
  EXPECT_FALSE(Saver::Load(2, "Suffix_staff_comic"));  // the staff table's own Sailor key is another
  intros->ShowIntroByStartLevel();
  EXPECT_EQ(Requested(), (std::vector<int>{42000, 30003, 30003}));
  EXPECT_EQ(data->tutorialStepID, 45);
}

// GetNeededIntro only answers a question, so it can be called repeatedly while the catalogue and
// the profile change around it.
TEST_F(IntroControllerTest, TheNeededIntroIsTheFirstMissedOneThisBuildHasAViewFor) {
  AtLevel(3, "");
  EXPECT_EQ(intros->GetNeededIntro().viewId, ViewId::Tutorial_BuyFurnitureIngredient);
  EXPECT_EQ(intros->GetNeededIntro().keyPlayerRef, 1);
  // With the first intro's view gone from the catalogue, the search moves on to the next missed
  // one and does not come back empty.
  std::erase_if(vm->viewAssets->views, [](const auto& v) { return v.viewId == ViewId::Tutorial_BuyFurnitureIngredient; });
  EXPECT_EQ(intros->GetNeededIntro().viewId, ViewId::Tutorial_MiniGame);
  AtLevel(3, "buying-furniture-ingredient,mini-game,harvest");
  // With nothing missed at this level the result is an entry that fails IsValid, which callers
  // have to check before using its viewId.
  EXPECT_FALSE(intros->GetNeededIntro().IsValid());
}

// A second StartIntro replaces the current id without an EndIntro in between, and EndIntro carries
// no id: it resets whatever is current to None. The customer check accepts a dialog (23) as well
// as a comic (28).
TEST_F(IntroControllerTest, CurrentIntroFollowsStartIntroAndEndAnIntro) {
  EXPECT_EQ(intros->currentIntroId(), ViewId::None);
  engine::Messenger::Broadcast(UIEvent::StartIntro, ViewId::Tutorial_Cabin);
  EXPECT_EQ(intros->currentIntroId(), ViewId::Tutorial_Cabin);
  engine::Messenger::Broadcast(UIEvent::StartIntro, ViewId::IntroSCustomer_Skipper_Dialog);
  EXPECT_EQ(intros->currentIntroId(), ViewId::IntroSCustomer_Skipper_Dialog);
  EXPECT_TRUE(intros->IsShowingIntroOrComicOfSpecialCustomer(23));
  EXPECT_FALSE(intros->IsShowingIntroOrComicOfSpecialCustomer(24));
  engine::Messenger::Broadcast(UIEvent::StartIntro, ViewId::IntroSCustomer_Owlbert_Commic);
  EXPECT_TRUE(intros->IsShowingIntroOrComicOfSpecialCustomer(28));
  EXPECT_FALSE(intros->IsShowingIntroOrComicOfSpecialCustomer(23));
  engine::Messenger::Broadcast(UIEvent::EndIntro);
  EXPECT_EQ(intros->currentIntroId(), ViewId::None);
  EXPECT_FALSE(intros->IsShowingIntroOrComicOfSpecialCustomer(23));
}

// The request follows from the game and the round together, and the stored flag, whose suffix ends
// in the round number, stops a repeat.
TEST_F(IntroControllerTest, AMiniGameRoundTutorialShowsOnceWithItsRound) {
  engine::Messenger::Broadcast(TutorialEvent::MiniGame_PlayLevel, MiniGameLevelStart{Id::FISH_RACE, 6});
  ASSERT_EQ(Requested(), (std::vector<int>{30005}));
  eng().RunFrames(2);
  Utilities::UI_Manager_System::BaseView* shown = vm->GetView(ViewId::Tutorial_FishRace);
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(Saver::Load(2, "StartMiniGameLevel-6"));  // stored as the view started showing
  vm->Hide(ViewId::Tutorial_FishRace);
  eng().RunFrames(2);
  // The first pair is the round just shown; the other two differ from it in the game or in the
  // round. None of the three adds a request.
  for (auto [game, round] : {std::pair{Id::FISH_RACE, 6}, {Id::PREP_RUMBLE, 6}, {Id::FISH_RACE, 7}})
    engine::Messenger::Broadcast(TutorialEvent::MiniGame_PlayLevel, MiniGameLevelStart{game, round});
  EXPECT_EQ(Requested(), (std::vector<int>{30005}));
  const auto intro = intros->GetIntroByStartMiniGameLevel(Id::CHIRASHI, 21);
  ASSERT_EQ(intro.size(), 1u);
  // The view learns its round from the parameter under this key, so 21 has to arrive there
  // unchanged.
  EXPECT_EQ(GetViewParam<int>(intro[0]._params, IntroController::KEY_MINI_GAME_LEVEL_START), 21);
  EXPECT_EQ(IntroController::MiniGameKey(Id::CHIRASHI, 21), "CHIRASHI-21");
}

// Both views are requested together, but a flag is written only when its view comes up, so the
// dialog's flag stays unset while the comic is in front.
TEST_F(IntroControllerTest, ASpecialCustomersComicAndDialogEachStoreTheirFlagWhenTheyShow) {
  Enter("Restaurant");
  intros->ShowIntroCommicByCustomerId(23, true);
  intros->ShowIntroDialogByCustomerId(23);
  eng().RunFrames(2);
  EXPECT_TRUE(Saver::Load(23, "Suffix_customer_intro_comic"));
  EXPECT_FALSE(Saver::Load(23, "Suffix_customer_intro_dialog"));  // waiting behind the comic
  vm->Hide(ViewId::IntroSCustomer_Skipper_Commic);
  // The queued dialog gets two seconds, not just a couple of frames, to come up after the comic
  // has gone.
  eng().RunSeconds(2);
  EXPECT_TRUE(Saver::Load(23, "Suffix_customer_intro_dialog"));
  // The key joins the userID set in the fixture (9), the customer's id (23) and the suffix with
  // underscores.
  EXPECT_EQ(Saver::GenerateKey(23, "Suffix_customer_intro_comic"), "9_23_Suffix_customer_intro_comic");
  intros->ShowIntroCommicByCustomerId(23, true);
  intros->ShowIntroDialogByCustomerId(23);
  intros->ShowIntroDialogByCustomerId(28);  // Owlbert has a comic and no dialog
  EXPECT_EQ(Requested(), (std::vector<int>{43000, 44000}));
  // The wiki's replay shows the comic again, at once, and stores nothing new.
  vm->Hide(ViewId::IntroSCustomer_Skipper_Dialog);
  // Cleared first, so the last check shows that the forced replay itself writes no flag.
  Saver::Delete(28, "Suffix_customer_intro_comic");
  intros->ShowIntroComicByCustomerIdForce(28);
  eng().RunFrames(2);
  EXPECT_EQ(vm->currentAutoView.get(), vm->GetView(ViewId::IntroSCustomer_Owlbert_Commic));
  EXPECT_FALSE(Saver::Load(28, "Suffix_customer_intro_comic"));
}

// Showing the view stores the flag and calls showStaffInRestaurant once with the staff id. The
// second request for 5 is dropped because of that flag.
TEST_F(IntroControllerTest, AStaffIntroStoresItsFlagAndLetsTheStaffAppear) {
  std::vector<int> appeared;
  intros->showStaffInRestaurant = [&](int id) { appeared.push_back(id); };
  intros->ShowIntroByStaffId(5, true);
  eng().RunFrames(2);
  EXPECT_TRUE(Saver::Load(5, "Suffix_staff_comic"));
  EXPECT_EQ(appeared, (std::vector<int>{5}));
  vm->Hide(ViewId::IntroStaffView_Cashier);
  eng().RunFrames(2);
  intros->ShowIntroByStaffId(5, true);
  intros->ShowIntroByStaffId(1, false);  // the chef has no introduction
  EXPECT_EQ(Requested(), (std::vector<int>{42003}));
  intros->ShowIntroByStaffIdForce(5);
  // Checked straight after the forced call, with no frame in between: the callback count is still
  // 1 and the cashier view is not the current auto view.
  EXPECT_EQ(appeared.size(), 1u);
  EXPECT_NE(vm->currentAutoView.get(), vm->GetView(ViewId::IntroStaffView_Cashier));
}

// The same key is pressed twice, first with the developer flag off and then on, so the flag alone
// accounts for the jump from level 1 to 25.
TEST_F(IntroControllerTest, TheDigitKeysSetTheLevelOnlyForADeveloperInTheRestaurant) {
  Enter("Restaurant");
  AtLevel(1, "buying-furniture-ingredient");
  data->currentLevel = 1;
  int levelMessages = 0;
  engine::Messenger::AddListener(UIEvent::EventLevelUpdated, [&levelMessages] { ++levelMessages; });
  input.PressKey(engine::KeyCode::Alpha2);
  eng().RunFrames(2);
  EXPECT_EQ(data->profileData.level, 1);
  EXPECT_EQ(levelMessages, 0);
  DeveloperSettings::enabled = true;
  input.PressKey(engine::KeyCode::Alpha2);
  eng().RunFrames(2);
  EXPECT_EQ(data->profileData.level, 25);
  // The HUD's level label follows the player data's level and its message.
  EXPECT_EQ(data->currentLevel, 25);
  EXPECT_EQ(data->nextLevel, 26);
  EXPECT_EQ(levelMessages, 1);
  // The new level also starts the catch-up. The buying intro is missing because its key is in the
  // profile, and 30007, which the level 40 row of the catch-up test includes, is not asked for at
  // 25.
  EXPECT_EQ(Requested(), (std::vector<int>{30001, 30002, 42000, 30003, 30005, 30006}));
}

}  // namespace
