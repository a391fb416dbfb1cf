/*
 * Runs one fish race from the choice of level to the result. A config event resets the state,
 * finds the level's config and sets up the background, lanes and fish; the start event then lets
 * the fish go, and Update keeps the gauges and the player's rank current. Completion callbacks
 * from the fish end the race by dispatching a result event. gameConfig and raceOver_ gate the
 * steps: without a config nothing is set up, started or finished, and after the end only another
 * config load opens a new race.
 */
#include "minigames/FishRace/GameManager.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/MessageBus.h"
#include "frame/DeveloperSettings.h"
#include "frame/Events.h"
#include "frame/MiniGameId.h"
#include "frame/Services.h"
#include "frame/Sound/AudioConstant.h"
#include "frame/Sound/SoundManager.h"
#include "minigames/FishRace/GamePlayView.h"
#include "minigames/LevelSelect.h"
#include "minigames/ResultPopups.h"

namespace FishRace {

using MiniGame::EventDispatcher;
using MiniGame::EventId;
using MiniGame::EventListener;
using MiniGame::Payload;
using MiniGame::PopupType;
using MiniGame::ViewType;

GameManager* GameManager::Current() { return engine::Object::FindObjectOfType<GameManager>(); }

// The player, when present, comes first, then the bots in their own order; empty slots are left
// out, so an index here need not match one in botControllers.
std::vector<FishController*> GameManager::AllFish() const {
  std::vector<FishController*> fish;
  if (playerController) fish.push_back(playerController.get());
  for (const auto& bot : botControllers) {
    if (bot) fish.push_back(bot.get());
  }
  return fish;
}

void GameManager::Start() {
  // The callbacks hold a checked reference instead of a bare this, so a fish that finishes after
  // the manager is gone calls nothing.
  engine::Ref<GameManager> self(this);
  if (playerController) {
    playerController->SetOnCompleteRaceListener([self] {
      if (self) self->OnUserCompleteRace();
    });
  }
  for (const auto& bot : botControllers) {
    if (!bot) continue;
    bot->SetOnCompleteRaceListener([self] {
      if (self) self->OnBotCompleteRace();
    });
  }
}

// Must stay paired with OnDisable: an event added here needs the same object and method
// unsubscribed there.
void GameManager::OnEnable() {
  EventDispatcher::Subscribe(EventId::LOAD_GAME_CONFIG, EventListener::Of(this, &GameManager::OnLoadGameConfig));
  EventDispatcher::Subscribe(EventId::GAME_START, EventListener::Of(this, &GameManager::OnStartGame));
  EventDispatcher::Subscribe(EventId::GAME_PAUSE, EventListener::Of(this, &GameManager::OnPauseGame));
  EventDispatcher::Subscribe(EventId::GAME_UNPAUSE, EventListener::Of(this, &GameManager::OnUnPauseGame));
  EventDispatcher::Subscribe(EventId::GAME_REPLAY, EventListener::Of(this, &GameManager::OnReplayGame));
}

void GameManager::OnDisable() {
  EventDispatcher::Unsubscribe(EventId::LOAD_GAME_CONFIG, EventListener::Of(this, &GameManager::OnLoadGameConfig));
  EventDispatcher::Unsubscribe(EventId::GAME_START, EventListener::Of(this, &GameManager::OnStartGame));
  EventDispatcher::Unsubscribe(EventId::GAME_PAUSE, EventListener::Of(this, &GameManager::OnPauseGame));
  EventDispatcher::Unsubscribe(EventId::GAME_UNPAUSE, EventListener::Of(this, &GameManager::OnUnPauseGame));
  EventDispatcher::Unsubscribe(EventId::GAME_REPLAY, EventListener::Of(this, &GameManager::OnReplayGame));
}

// ---------------------------------------------------------------- level select and loading

void GameManager::ShowViewLevelSelect() {
  MiniGame::UIGameManager* frame = MiniGame::CurrentFrame();
  if (frame == nullptr) return;
  engine::Ref<GameManager> self(this);
  // The action runs later, when a level is picked, so it checks that the manager still exists and
  // asks for the frame again. The id and the level are stored before the fish inventory opens;
  // with no player data asset the choice is not stored, but the inventory still opens.
  MiniGame::SelectLevelAction choose = [self](int levelId, int level) {
    if (!self) return;
    if (self->_playerDataAsset) {
      self->_playerDataAsset->levelIdCurrent = levelId;
      self->_playerDataAsset->levelCurrent = level;
    }
    if (MiniGame::UIGameManager* f = MiniGame::CurrentFrame()) f->ShowView(ViewType::FishInventory);
  };
  frame->ShowView(ViewType::LevelSelect, {choose});
}

void GameManager::OnLoadGameConfig(const Payload& payload) {
  gameState = GameState::Idle;
  isGamePause = true;
  raceOver_ = false;
  // SetupEnv appends to this list, so without the clear a replay would hold every fish twice and
  // the ranks would be off. While it is empty, Update skips the gauges and the rank.
  listFishTransforms.clear();
  const int level = MiniGame::PayloadAt<int>(payload, 0);
  const GameConfig* config = _gameLevelConfig != nullptr ? _gameLevelConfig->GetGameConfigByLevel(level) : nullptr;
  if (config == nullptr) {
    // Only the levels of the table can be raced; anything else goes back to the choice of level.
    engine::Log::Error(fmt::format("Fish Race: there is no race {}", level));
    // Dropping the previous race's config keeps StartGame and the completion handlers from acting
    // on it. levelIdx is left alone, so a replay still asks for the last level that loaded.
    gameConfig = nullptr;
    ShowViewLevelSelect();
    if (MiniGame::UIGameManager* frame = MiniGame::CurrentFrame()) frame->ShowNoti("This race is not available.");
    return;
  }
  levelIdx = level;
  gameConfig = config;
  engine::Messenger::Broadcast(TutorialEvent::MiniGame_PlayLevel,
                               MiniGameLevelStart{API::MiniGame::Id::FISH_RACE, levelIdx});
  Setup();
}

void GameManager::Setup() {
  SetupEnv();
  SetupFish();
}

void GameManager::SetupEnv() {
  if (gameConfig == nullptr || backgroundDatas.empty()) return;
  const BackgroundData* background = &backgroundDatas.front();
  // Searches from the back for the first background the level has reached, so the list must be in
  // rising order of levelRequest. With requests 1, 4 and 7, level 5 rejects 7 and takes 4. A level
  // below all of them keeps the front entry.
  for (auto it = backgroundDatas.rbegin(); it != backgroundDatas.rend(); ++it) {
    if (it->levelRequest <= levelIdx) {
      background = &*it;
      break;
    }
  }
  const float travel = static_cast<float>(gameConfig->timeOfTravel);
  if (mainPathView) {
    mainPathView->SetEnv(background->start.get(), background->end.get(), gameConfig->mainPathData, travel);
  }
  for (const auto& lane : subPathViews) {
    if (lane) lane->SetEnv(background->start.get(), background->end.get(), gameConfig->mainPathData, travel);
  }
  // All backgrounds go off before the chosen one goes on, which leaves just that one showing
  // whatever the previous level used.
  for (const BackgroundData& data : backgroundDatas) {
    if (data.background) data.background->SetActive(false);
  }
  if (background->background) background->background->SetActive(true);
  for (FishController* fish : AllFish()) fish->SetEnv(background->start.get(), background->end.get());
  // The player's transform goes in first. The later sort is stable, so while all fish stand level
  // at the start the player stays at index 0 and ranks last.
  if (mainPathView) listFishTransforms.emplace_back(mainPathView->GetFishTransform());
  for (const auto& lane : subPathViews) {
    if (lane) listFishTransforms.emplace_back(lane->GetFishTransform());
  }
}

namespace {

// The kind's speed at the star; the kind's nearest speed (logged) when the
// star lies beyond the kind's list, 2 when the kind is unknown.
float BaseSpeed(const FishInfoAsset* info, int kind, int star) {
  if (info != nullptr) {
    if (auto speed = info->SpeedAt(kind, star)) return *speed;
    // front and back need an element, so a kind with an empty speed list drops through to the
    // fallback of 2.
    if (const FishInfoData* data = info->GetInfoById(kind); data != nullptr && !data->attributeSpeed.empty()) {
      engine::Log::Error(fmt::format("Fish Race: fish kind {} has no speed at star {}", kind, star));
      // SpeedAt has already failed here: a negative star takes the first speed, any other star
      // counts as past the end and takes the last.
      return star < 0 ? data->attributeSpeed.front() : data->attributeSpeed.back();
    }
  }
  engine::Log::Error(fmt::format("Fish Race: fish kind {} is not in the catalogue", kind));
  return 2.0f;
}

}  // namespace

void GameManager::SetupFish() {
  if (gameConfig == nullptr) return;
  if (playerController) {
    const int kind = _playerDataAsset ? _playerDataAsset->fishSelectInfoId : 0;
    const int star = _playerDataAsset ? _playerDataAsset->GetLevelById() : 0;
    playerController->SetSpeedConfig(gameConfig->speedConfig);
    playerController->SetBaseSpeed(BaseSpeed(_fishInfoAsset.get(), kind, star));
    playerController->SetSkin(kind);
    playerController->Reset();
  }
  for (std::size_t i = 0; i < botControllers.size(); ++i) {
    FishControllerBot* bot = botControllers[i].get();
    // A bot needs an entry in both lists at its own index; one without is skipped and keeps its
    // earlier speed and skin.
    if (bot == nullptr || i >= gameConfig->subSkin.size() || i >= gameConfig->subStar.size()) continue;
    const int kind = gameConfig->subSkin[i];
    const int star = gameConfig->subStar[i];
    engine::Log::Info(fmt::format("gameConfig.subSkin[i]: {0}", kind));
    bot->SetSpeedConfig(gameConfig->speedConfig);
    const float speed = BaseSpeed(_fishInfoAsset.get(), kind, star);
    bot->SetBaseSpeed(speed);
    engine::Log::Info(fmt::format("speedByFishLevelBot: {}", speed));
    bot->SetSkin(kind);
    bot->Reset();
    bot->SetSensitivity(gameConfig->sensitivity);
  }
}

// ---------------------------------------------------------------- start, pause, end

void GameManager::CountdownToStartGame() {
  if (UIGamePlayView* view = MiniGame::FrameView<UIGamePlayView>(ViewType::GamePlay)) view->RunCountdown();
}

void GameManager::OnStartGame(const Payload&) { StartGame(); }

void GameManager::StartGame() {
  if (gameConfig == nullptr || raceOver_) return;
  gameState = GameState::Running;
  // This event also reaches OnUnPauseGame, which clears isGamePause; that works because raceOver_
  // was checked above.
  EventDispatcher::Dispatch(EventId::GAME_UNPAUSE, {});
  countBotCompleteRace = 0;
  for (FishController* fish : AllFish()) fish->UnPause({});
}

// Has no raceOver_ check, unlike the unpause handler: EndRace sets that flag first and then relies
// on this event to stop the fish.
void GameManager::OnPauseGame(const Payload&) {
  isGamePause = true;
  for (FishController* fish : AllFish()) fish->Pause({});
}

void GameManager::OnUnPauseGame(const Payload&) {
  // A race that has ended stays as it finished.
  if (raceOver_) return;
  isGamePause = false;
  for (FishController* fish : AllFish()) fish->UnPause({});
}

void GameManager::OnReplayGame(const Payload&) { OnLoadGameConfig({levelIdx}); }

void GameManager::EndRace(const char* eventId) {
  // Set before any dispatch, so a fish finishing or an unpause arriving during the events below
  // cannot end the race twice or restart it. Callers must have updated currentRank, since the
  // stars are worked out from it.
  raceOver_ = true;
  EventDispatcher::Dispatch(EventId::GAME_PAUSE, {});
  const int levelId = _playerDataAsset ? _playerDataAsset->levelIdCurrent : 0;
  EventDispatcher::Dispatch(eventId, {GetStarFromRank(currentRank), levelId});
  gameState = GameState::Idle;
}

void GameManager::OnUserCompleteRace() {
  if (raceOver_ || gameConfig == nullptr) return;
  currentRank = GetPlayerOrderOnRaceTrack();
  // It is a win only if no bot has finished before. A player who comes in after one bot gets
  // BEFORE_GAME_END, still with the stars of the rank just measured.
  EndRace(countBotCompleteRace == 0 ? EventId::BEFORE_GAME_WIN : EventId::BEFORE_GAME_END);
}

void GameManager::OnBotCompleteRace() {
  if (raceOver_ || gameConfig == nullptr) return;
  countBotCompleteRace += 1;
  // The race goes on until all fish but one are in. With a total of 4, the first two bots return
  // here and the third ends the race without waiting for the player.
  if (countBotCompleteRace < TOTAL_FISH_IN_RACE - 1) return;
  currentRank = GetPlayerOrderOnRaceTrack();
  EndRace(EventId::BEFORE_GAME_END);
}

// ---------------------------------------------------------------- every frame

void GameManager::Update() {
  if (DeveloperSettings::enabled) {
    if (engine::Input::GetKeyUp(_keyIncreaseSpeed)) PlayerIncreaseSpeed();
    if (engine::Input::GetKeyUp(_keyUp)) PlayerUp();
    if (engine::Input::GetKeyUp(_keyDown)) PlayerDown();
    if (engine::Input::GetKeyUp(engine::KeyCode::L)) StartGame();
  }
  // The developer keys above work even with no race loaded; StartGame does its own check.
  if (listFishTransforms.empty()) return;
  if (uiGamePlay) {
    if (playerController) uiGamePlay->UpdateProcessMain(static_cast<int>(playerController->GetProcess()));
    for (std::size_t i = 0; i < botControllers.size(); ++i) {
      if (botControllers[i]) uiGamePlay->UpdateProcessBot(static_cast<int>(i), static_cast<int>(botControllers[i]->GetProcess()));
    }
  }
  currentRank = GetPlayerOrderOnRaceTrack();
  if (uiGamePlay) uiGamePlay->UpdateRank(currentRank);
}

// Sorts the fish by x in place, rearmost first, and turns the player's index into a rank. With
// four fish and a total of 4, index 3 gives rank 1 and index 0 gives rank 4. Fish level with each
// other keep the order of the previous call. A player not found in the list ranks last.
int GameManager::GetPlayerOrderOnRaceTrack() {
  std::stable_sort(listFishTransforms.begin(), listFishTransforms.end(),
                   [](const engine::Ref<engine::Transform>& a, const engine::Ref<engine::Transform>& b) {
                     // A transform that no longer exists counts as standing at x 0.
                     const float ax = a ? a->position().x : 0.0f;
                     const float bx = b ? b->position().x : 0.0f;
                     return ax < bx;
                   });
  const engine::Transform* player = mainPathView ? mainPathView->GetFishTransform() : nullptr;
  for (std::size_t i = 0; i < listFishTransforms.size(); ++i) {
    if (listFishTransforms[i].get() == player) return TOTAL_FISH_IN_RACE - static_cast<int>(i);
  }
  return TOTAL_FISH_IN_RACE;
}

float GameManager::GetProgressOfGreenSpeedBar() const {
  if (gameConfig == nullptr) return 0.0f;
  for (const SpeedState& state : gameConfig->speedConfig.speedStates) {
    // An exact comparison: only a state whose speed equals the constant matches, and the first
    // such state wins. With none, the result is 0.
    if (state.speed == SpeedConfig::RATIO_SPEED_MAX) return state.process;
  }
  return 0.0f;
}

float GameManager::GetProgressOfOrangeSpeedBar() const {
  if (gameConfig == nullptr) return 0.0f;
  int seen = 0;
  for (const SpeedState& state : gameConfig->speedConfig.speedStates) {
    // Takes the second state with speed 1.2, since the count rises only on a match. For speeds 1,
    // 1.2, 1.5, 1.2 it returns the process of the fourth; with a single 1.2 it returns 0.
    if (state.speed == 1.2f && ++seen == 2) return state.process;
  }
  return 0.0f;
}

void GameManager::ShowPopupWinGame(int star, int levelId) {
  MiniGame::UIGameManager* frame = MiniGame::CurrentFrame();
  if (frame == nullptr) return;
  // Captures nothing and looks up the frame and manager when pressed. Going through the manager
  // gives the level select its choose action; without a manager the view opens with no action.
  MiniGame::PopupCallback onContinue = [] {
    if (MiniGame::UIGameManager* f = MiniGame::CurrentFrame()) {
      if (GameManager* manager = Current()) {
        manager->ShowViewLevelSelect();
      } else {
        f->ShowView(ViewType::LevelSelect);
      }
    }
  };
  frame->ShowPopup(PopupType::POPUP_WINGAME, {star, levelId, onContinue});
}

void GameManager::ShowPopupPause() {
  MiniGame::UIGameManager* frame = MiniGame::CurrentFrame();
  if (frame == nullptr) return;
  MiniGame::PopupCallback onQuit = [] {
    if (MiniGame::UIGameManager* f = MiniGame::CurrentFrame()) f->ShowView(ViewType::FishInventory);
  };
  frame->ShowPopup(PopupType::POPUP_PAUSE, {onQuit});
}

void GameManager::PlayerIncreaseSpeed() { EventDispatcher::Dispatch(EventId::PLAYER_ACTION_TAP, {}); }
void GameManager::PlayerUp() { EventDispatcher::Dispatch(EventId::PLAYER_ACTION_UP, {}); }
void GameManager::PlayerDown() { EventDispatcher::Dispatch(EventId::PLAYER_ACTION_DOWN, {}); }

// ---------------------------------------------------------------- the scene root

void UIGameManager::Start() {
  // The base start comes first, because ShowViewLevelSelect does nothing while there is no current
  // frame.
  MiniGame::UIGameManager::Start();
  if (GameManager* manager = GameManager::Current()) manager->ShowViewLevelSelect();
  if (Sound::SoundManager* sounds = Sounds()) sounds->Play(Sound::AudioConstant::MiniGame_FishRace);
}

}  // namespace FishRace
