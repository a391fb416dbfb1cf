/*
 * Decides which tutorials, comics and dialogs the player still has to see and asks the view
 * manager to show them. The constructor fills tables from levels, customers, staff and mini-game
 * rounds to views; the getters look up a table and drop what is recorded as seen, and the Show
 * methods pass the rest to ShowIntroByViewId with a callback that saves the mark. A getter and its
 * Show method must use the same id and suffix, or an intro would repeat. Level tutorials are
 * different: they are mostly checked against keys in the player's profile.
 */
#include "tutorial/IntroController.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/MessageBus.h"
#include "engine/Scene.h"
#include "engine/ui/Input.h"
#include "frame/DeveloperSettings.h"
#include "frame/Events.h"
#include "frame/Services.h"
#include "frame/StaffID.h"
#include "frame/ViewManager.h"
#include "server/APICaller.h"
#include "server/DataManager.h"
#include "server/Records/CustomerID.h"
#include "server/Saver.h"
#include "tutorial/FirstDayTutorial.h"

using GameData::Saver;

namespace {

using Intro = IntroController::Intro;
using Intros = IntroController::Intros;

const std::string& SuffixText(Saver::Suffix suffix) { return Saver::MAP_SUFFIX.at(suffix); }

// The map's own list for id unless it is seen; otherwise an empty list.
template <class K>
Intros GetIntro(const K& id, const std::map<K, Intros>& map, const std::function<bool()>& hasSeenIntro) {
  auto it = map.find(id);
  // The table is searched first, so the saved mark is read just for ids that have an intro. An
  // empty function counts as not seen.
  if (it == map.end() || (hasSeenIntro && hasSeenIntro())) return {};
  return it->second;
}

// The name becomes part of the round table's key. A game without a case here would share the
// UNKNOWN keys with others.
std::string MiniGameName(API::MiniGame::Id id) {
  switch (id) {
    case API::MiniGame::Id::PREP_RUMBLE: return "PREP_RUMBLE";
    case API::MiniGame::Id::FISH_RACE: return "FISH_RACE";
    case API::MiniGame::Id::CHIRASHI: return "CHIRASHI";
    case API::MiniGame::Id::UNKNOWN: break;
  }
  return "UNKNOWN";
}

int Level() {
  // Without player data the level is 0, which matches no row of the level table.
  const DataManager* data = Data();
  return data != nullptr ? data->profileData.level : 0;
}

}  // namespace

IntroController::IntroController() {
  auto one = [](ViewId id) { return Intros{Intro(id, {})}; };
  // GetIntroByStartLevel stops at the first row above the player's level, so the rows must be
  // visited in ascending order. Views within a row are asked for in the order listed: at level 5
  // the sailor comes before the travel tutorial.
  _mapLevelStart = {
      {1, one(ViewId::Tutorial_BuyFurnitureIngredient)},
      {2, one(ViewId::Tutorial_MiniGame)},
      {3, one(ViewId::TutorialHarvesting)},
      {5, Intros{Intro(ViewId::IntroStaffView_Sailor, {}), Intro(ViewId::TutorialIslandTraveling, {})}},
      {15, one(ViewId::Tutorial_FishRace)},
      {25, one(ViewId::Tutorial_Cabin)},
      {37, one(ViewId::Tutorial_Chirashi)},
  };
  // A level listed here is judged by the profile's tutorial record; one missing from here falls
  // back to a local StartLevel mark. At present all the rows of _mapLevelStart have a key, so a
  // new row needs one too unless the local mark is wanted.
  _mapLevelKeyTutorial = {
      {1, ProfileData::KEY_TUTORIAL_BUY_FURNITURE_INGREDIENT}, {2, ProfileData::KEY_TUTORIAL_MINI_GAME},
      {3, ProfileData::KEY_TUTORIAL_HARVEST},  {5, ProfileData::KEY_TUTORIAL_TRAVEL},
      {15, ProfileData::KEY_TUTORIAL_FISH_RACE}, {25, ProfileData::KEY_TUTORIAL_CABIN},
      {37, ProfileData::KEY_TUTORIAL_CHIRASHI},
  };
  // A second key that also counts as having seen the level's tutorial: either one is enough for
  // level 2.
  _mapLevelIntroToldKey = {{2, ProfileData::KEY_TUTORIAL_PREP_RUMBLE_INTRO}};
  using C = Restaurant::CustomerID;
  auto c = [](C id) { return static_cast<int>(id); };
  _mapCustomerCommic = {
      {c(C::SkipperTheMusician), one(ViewId::IntroSCustomer_Skipper_Commic)},
      {c(C::CrankyInky), one(ViewId::IntroSCustomer_Cranky_Commic)},
      {c(C::GreedyCrowley), one(ViewId::IntroSCustomer_Greedy_Commic)},
      {c(C::TomDravsy), one(ViewId::IntroSCustomer_Dravsy_Commic)},
      {c(C::BrutusTheBully), one(ViewId::IntroSCustomer_Bully_Commic)},
      {c(C::OwlbertBrainwick), one(ViewId::IntroSCustomer_Owlbert_Commic)},
      {c(C::xXDivaDaisyXx), one(ViewId::IntroSCustomer_DivaDaisy_Commic)},
      {c(C::GullyThePostBird), one(ViewId::IntroSCustomer_GullyThePostBird_Commic)},
  };
  // Owlbert and Gully have a comic but no dialog, so a dialog lookup for them yields an empty
  // list.
  _mapCustomer = {
      {c(C::SkipperTheMusician), one(ViewId::IntroSCustomer_Skipper_Dialog)},
      {c(C::CrankyInky), one(ViewId::IntroSCustomer_Cranky_Dialog)},
      {c(C::GreedyCrowley), one(ViewId::IntroSCustomer_Greedy_Dialog)},
      {c(C::TomDravsy), one(ViewId::IntroSCustomer_Dravsy_Dialog)},
      {c(C::BrutusTheBully), one(ViewId::IntroSCustomer_Bully_Dialog)},
      {c(C::xXDivaDaisyXx), one(ViewId::IntroSCustomer_DivaDaisy_Dialog)},
  };
  using S = GameController::StaffController::StaffID;
  auto s = [](S id) { return static_cast<int>(id); };
  _mapStaff = {
      {s(S::Sailor), one(ViewId::IntroStaffView_Sailor)},   {s(S::Server), one(ViewId::IntroStaffView_GusTheServer)},
      {s(S::Sweeper), one(ViewId::IntroStaffView_Sweeper)}, {s(S::Cashier), one(ViewId::IntroStaffView_Cashier)},
      {s(S::Influencer), one(ViewId::IntroStaffView_Influencer)},
  };
  // The round travels to the view as a parameter, since one tutorial view serves several rounds of
  // a game.
  auto round = [](ViewId view, int r) { return Intros{Intro(view, {{KEY_MINI_GAME_LEVEL_START, r}})}; };
  // Builds keys such as CHIRASHI-21. A round that is not listed here has no intro.
  for (int r : {21, 41, 61, 81, 101})
    _mapPlayMiniGameStart[MiniGameKey(API::MiniGame::Id::CHIRASHI, r)] = round(ViewId::Tutorial_Chirashi, r);
  for (int r : {6, 11})
    _mapPlayMiniGameStart[MiniGameKey(API::MiniGame::Id::FISH_RACE, r)] = round(ViewId::Tutorial_FishRace, r);
}

std::string IntroController::MiniGameKey(API::MiniGame::Id id, int round) {
  return fmt::format("{0}-{1}", MiniGameName(id), round);
}

void IntroController::OnEnable() {
  IntroState::OnEnable();
  // Must mirror the removal in OnDisable, with the same event and method, so that a disabled
  // controller stops reacting to rounds.
  engine::Messenger::AddListener(TutorialEvent::MiniGame_PlayLevel, this, &IntroController::OnStartMiniGameLevel);
}

void IntroController::OnDisable() {
  IntroState::OnDisable();
  engine::Messenger::RemoveListener(TutorialEvent::MiniGame_PlayLevel, this, &IntroController::OnStartMiniGameLevel);
}

void IntroController::OnStartMiniGameLevel(const MiniGameLevelStart& start) {
  const auto [id, round] = start;
  engine::Log::Info(fmt::format("Intro controller, OnStartMiniGameLevel: {0}, {1}", static_cast<int>(id), round));
  ShowIntroByStartMiniGameLevel(id, round);
}

// ---------------------------------------------------------------- start of level

IntroController::Intros IntroController::GetIntroByStartLevel() const {
  // Collects the unseen intros of all rows up to the player's level, not just the current one, so
  // missed tutorials are caught up. A level 3 player who has seen only the first row's tutorial
  // gets those of levels 2 and 3, in that order.
  Intros result;
  const DataManager* data = Data();
  if (data == nullptr) return result;
  const int level = data->profileData.level;
  for (const auto& [rowLevel, intros] : _mapLevelStart) {
    if (rowLevel > level) break;
    auto key = _mapLevelKeyTutorial.find(rowLevel);
    auto told = _mapLevelIntroToldKey.find(rowLevel);
    // The profile decides when the row has a key, with the extra key as an alternative. Otherwise
    // the mark saved under the row's level decides.
    bool seen = key != _mapLevelKeyTutorial.end()
                    ? data->profileData.IsShowedTutorial(key->second) ||
                          (told != _mapLevelIntroToldKey.end() && data->profileData.IsShowedTutorial(told->second))
                    : Saver::Load(rowLevel, SuffixText(Saver::Suffix::StartLevel));
    // The first day recorded as seen but left midway on this device goes on.
    if (rowLevel == 1 && level == 1 && ::Intro::TutorialBuyIngredientFurniture::WasLeftMidway()) seen = false;
    if (seen) continue;
    engine::Log::Info(fmt::format("Found missing intro mapper level: {0}", rowLevel));
    // Taken by value, so that stamping the row's level does not alter the table.
    // ShowIntroByStartLevel reads the stamp to know which level to mark.
    for (Intro intro : intros) {
      intro.keyPlayerRef = rowLevel;
      result.push_back(std::move(intro));
    }
  }
  return result;
}

IntroController::Intro IntroController::GetNeededIntro() const {
  // A tutorial this build has no view for is not waited for: the
  // restaurant starts rather than waiting on a view that never comes.
  const ViewManager* views = Views();
  for (const Intro& intro : GetIntroByStartLevel()) {
    // If the view manager or its asset list is absent, availability can't be checked and the first
    // unseen intro is returned.
    if (views == nullptr || !views->viewAssets || views->viewAssets->GetAssetById(intro.viewId)) return intro;
  }
  // A default Intro tells the caller that nothing has to be waited for.
  return Intro{};
}

void IntroController::ShowIntroByStartLevel() {
  Intros intros = GetIntroByStartLevel();
  if (intros.empty()) return;
  const std::string& staffComic = SuffixText(Saver::Suffix::StaffComic);
  const int sailor = static_cast<int>(ViewId::IntroStaffView_Sailor);
  // The sailor's comic is asked for once at this level: the first call saves the mark and keeps
  // the comic in the list, later calls find the mark and remove it, leaving the travel tutorial.
  // The mark uses the view's number, not the staff id that ShowIntroByStaffId saves under.
  if (Level() == 5) {
    if (Saver::Load(sailor, staffComic)) {
      auto it = std::find_if(intros.begin(), intros.end(),
                             [](const Intro& i) { return i.viewId == ViewId::IntroStaffView_Sailor; });
      if (it != intros.end()) intros.erase(it);
    } else {
      Saver::Save(sailor, staffComic);
    }
  }
  // Checked again because the sailor may have been the sole entry, and front() needs a non-empty
  // list.
  if (intros.empty()) return;
  const int firstLevel = intros.front().keyPlayerRef;
  const bool hasKey = _mapLevelKeyTutorial.contains(firstLevel);
  // The level and flag are captured by value, so the callback does not depend on the local list.
  // It covers the first intro's level alone, even when the list spans several.
  ShowIntroByViewId(intros, [firstLevel, hasKey] {
    // A tutorial with a server key records it itself.
    if (!hasKey) Saver::Save(firstLevel, SuffixText(Saver::Suffix::StartLevel));
  });
}

// Asks for all valid intros in list order without waiting for one to finish. The callback goes
// just to ordinary views; the harvest and travel tutorials are shown without it and so leave no
// mark through it. Without a view manager nothing is shown and the callback is not passed on.
void IntroController::ShowIntroByViewId(const Intros& intros, std::function<void()> onStartShowing) {
  for (const Intro& intro : intros) {
    if (!intro.IsValid()) continue;
    engine::Log::Info(fmt::format("Intro Controller, Ask to show intro: {0}", static_cast<int>(intro.viewId)));
    ViewManager* views = Views();
    DataManager* data = Data();
    if (intro.viewId == ViewId::TutorialHarvesting) {
      // The harvest tutorial resumes at its last step when it was left midway.
      const bool resume = data != nullptr && data->isPlayingTutorialHarvest;
      // The resume flag is read before this reset, so the reset cannot influence the choice of
      // step.
      DataManager::Reset_ShowingUI();
      if (views != nullptr)
        views->HideAllAndShow(ViewId::TutorialHarvesting, UI_Manager_System::ViewType::Unknown,
                              {{"StepID", resume ? 43 : 31}}, 0, resume);
    } else if (intro.viewId == ViewId::TutorialIslandTraveling) {
      const bool resume = data != nullptr && data->playingTutorialIslandTraveling;
      // This tutorial gets its starting step through the shared player data, not a view parameter,
      // so the step must be set before Show.
      if (data != nullptr) data->tutorialStepID = resume ? 55 : 45;
      if (views != nullptr) views->Show(ViewId::TutorialIslandTraveling, {}, 0, resume);
    } else if (views != nullptr) {
      views->Show(intro.viewId, intro._params, 0, false, onStartShowing, true, false);
    }
  }
}

// ---------------------------------------------------------------- special customers, staff, rounds

IntroController::Intros IntroController::GetIntroComicByCustomerId(int id, bool shouldCheckHasSeen) const {
  const std::string suffix = SuffixText(Saver::Suffix::CustomerIntroComic);
  // The mark is looked up under the customer's id with the comic suffix. The dialog getter uses
  // its own suffix, so seeing one does not hide the other.
  return GetIntro<int>(id, _mapCustomerCommic,
                       shouldCheckHasSeen ? std::function<bool()>([id, suffix] { return Saver::Load(id, suffix); })
                                          : std::function<bool()>([] { return false; }));
}

IntroController::Intros IntroController::GetIntroByCustomerId(int id, bool shouldCheckHasSeen) const {
  const std::string suffix = SuffixText(Saver::Suffix::CustomerIntroDialog);
  return GetIntro<int>(id, _mapCustomer,
                       shouldCheckHasSeen ? std::function<bool()>([id, suffix] { return Saver::Load(id, suffix); })
                                          : std::function<bool()>([] { return false; }));
}

IntroController::Intros IntroController::GetIntroByStaffId(int id, bool shouldCheckHasSeen) const {
  const std::string suffix = SuffixText(Saver::Suffix::StaffComic);
  return GetIntro<int>(id, _mapStaff,
                       shouldCheckHasSeen ? std::function<bool()>([id, suffix] { return Saver::Load(id, suffix); })
                                          : std::function<bool()>([] { return false; }));
}

IntroController::Intros IntroController::GetIntroByStartMiniGameLevel(API::MiniGame::Id id, int round) const {
  const int game = static_cast<int>(id);
  // The round is part of the suffix and the game's number is the id, so rounds 21 and 41 of one
  // game have separate marks.
  const std::string suffix = fmt::format("{0}-{1}", SuffixText(Saver::Suffix::StartMiniGameLevel), round);
  return GetIntro<std::string>(MiniGameKey(id, round), _mapPlayMiniGameStart,
                               [game, suffix] { return Saver::Load(game, suffix); });
}

void IntroController::ShowIntroCommicByCustomerId(int id, bool shouldCheckHasSeen) {
  const std::string suffix = SuffixText(Saver::Suffix::CustomerIntroComic);
  // The mark is saved from the callback, not here, so asking for a comic doesn't by itself record
  // it as seen. Skipping the seen check shows it again but still passes the saving callback.
  ShowIntroByViewId(GetIntroComicByCustomerId(id, shouldCheckHasSeen), [id, suffix] { Saver::Save(id, suffix); });
}

void IntroController::ShowIntroDialogByCustomerId(int id) {
  const std::string suffix = SuffixText(Saver::Suffix::CustomerIntroDialog);
  ShowIntroByViewId(GetIntroByCustomerId(id, true), [id, suffix] { Saver::Save(id, suffix); });
}

// Replays the comic whatever the marks say and leaves them as they are, since no callback is
// passed. A customer without a comic is ignored.
void IntroController::ShowIntroComicByCustomerIdForce(int id) {
  const Intros intros = GetIntroComicByCustomerId(id, false);
  if (intros.empty()) return;
  if (ViewManager* views = Views()) views->Show(intros.front().viewId, {}, 0, true, nullptr, true, false);
}

void IntroController::ShowIntroByStaffId(int id, bool shouldCheckHasSeen) {
  const std::string suffix = SuffixText(Saver::Suffix::StaffComic);
  // The callback captures this, so the controller must still exist when the view starts showing.
  // The mark is saved before the optional hook is told about the staff member.
  ShowIntroByViewId(GetIntroByStaffId(id, shouldCheckHasSeen), [this, id, suffix] {
    Saver::Save(id, suffix);
    if (showStaffInRestaurant) showStaffInRestaurant(id);
  });
}

// Like the forced customer comic, this neither reads nor saves a mark, and it does not call
// showStaffInRestaurant.
void IntroController::ShowIntroByStaffIdForce(int id) {
  const Intros intros = GetIntroByStaffId(id, false);
  if (intros.empty()) return;
  if (ViewManager* views = Views()) views->Show(intros.front().viewId, {}, 0, true, nullptr, false, false);
}

void IntroController::ShowIntroByStartMiniGameLevel(API::MiniGame::Id id, int round) {
  const int game = static_cast<int>(id);
  // Must be built exactly as in GetIntroByStartMiniGameLevel, which loads the mark by this text.
  const std::string suffix = fmt::format("{0}-{1}", SuffixText(Saver::Suffix::StartMiniGameLevel), round);
  ShowIntroByViewId(GetIntroByStartMiniGameLevel(id, round), [game, suffix] { Saver::Save(game, suffix); });
}

// Compares the running view with the customer's dialog and comic entries. A customer missing from
// one table is still looked up in the other.
bool IntroController::IsShowingIntroOrComicOfSpecialCustomer(int customerID) const {
  const ViewId running = currentIntroId();
  if (running == ViewId::None) return false;
  for (const auto* map : {&_mapCustomer, &_mapCustomerCommic}) {
    auto it = map->find(customerID);
    if (it == map->end()) continue;
    for (const Intro& intro : it->second) {
      if (intro.viewId == running) return true;
    }
  }
  return false;
}

// ---------------------------------------------------------------- developer keys

void IntroController::Update() {
  if (!DeveloperSettings::enabled) return;
  if (engine::SceneManager::GetActiveScene().name != "Restaurant") return;
  struct Key {
    engine::KeyCode key;
    int level;
  };
  // Pairs number keys with levels that have a row in _mapLevelStart, so the jump has a tutorial to
  // bring up if it is unseen.
  static constexpr Key kKeys[] = {{engine::KeyCode::Alpha1, 15}, {engine::KeyCode::Alpha2, 25},
                                  {engine::KeyCode::Alpha3, 37}, {engine::KeyCode::Alpha4, 2}};
  for (const Key& k : kKeys) {
    if (!engine::Input::GetKeyUp(k.key)) continue;
    if (DataManager* data = Data()) {
      // The level must change before ShowIntroByStartLevel, which reads it from the profile.
      // Jumping to 15 also brings up unseen tutorials of levels 1, 2, 3 and 5.
      data->profileData.level = k.level;
      // The HUD's level follows, and so does the server (the embedded one
      // takes developer commands), so what the level opens is open there too.
      data->currentLevel = k.level;
      data->nextLevel = k.level + 1;
      // Sent after the level fields are set, so that listeners reading them find the new values.
      engine::Messenger::Broadcast(UIEvent::EventLevelUpdated);
      if (APICaller* api = Api()) api->SetDeveloperLevel(k.level, nullptr, nullptr);
    }
    // Without player data this finds an empty list and shows nothing.
    ShowIntroByStartLevel();
  }
}
