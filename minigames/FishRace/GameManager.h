#pragma once
// The Fish Race controller of the "FishRace" scene: it opens the level
// select, loads the chosen level's configuration, lays out the background,
// lanes and obstacles, gives the four fish their base speeds and skins,
// starts, pauses and resumes the race on the mini-game events, ranks the
// player every frame and announces the end of the race: stars = 4 - rank.
//
// A race ends once: the first end (the player's arrival, or the third
// bot's) is the only one announced until the next level loads, so a late
// unpause (the tutorial's) cannot show a second result or submit twice.
#include <memory>
#include <vector>

#include "engine/Object.h"
#include "engine/ui/Input.h"
#include "frame/Singleton.h"
#include "minigames/EventDispatcher.h"
#include "minigames/FishRace/Controllers.h"
#include "minigames/FishRace/FishData.h"
#include "minigames/FishRace/LevelConfig.h"
#include "minigames/FishRace/RacePath.h"
#include "minigames/UIGameManager.h"

namespace FishRace {

class UIGamePlayView;

enum class GameState : int { Idle = 0, Running = 1 };

class GameManager : public Singleton<GameManager> {
 public:
  static constexpr int TOTAL_FISH_IN_RACE = 4;
  static inline bool isGamePause = false;
  static inline GameState gameState = GameState::Idle;

  std::vector<BackgroundData> backgroundDatas;
  const GameLevelConfig* _gameLevelConfig = nullptr;
  std::shared_ptr<PlayerDataAsset> _playerDataAsset;
  std::shared_ptr<FishInfoAsset> _fishInfoAsset;
  engine::Ref<UIGamePlayView> uiGamePlay;
  engine::Ref<RacePathView> mainPathView;
  std::vector<engine::Ref<RacePathView>> subPathViews;
  engine::Ref<FishControllerPlayer> playerController;
  std::vector<engine::Ref<FishControllerBot>> botControllers;
  int levelIdx = 0;
  const GameConfig* gameConfig = nullptr;
  // The development keys; they work only with the developer setting on.
  engine::KeyCode _keyIncreaseSpeed = engine::KeyCode::Z;
  engine::KeyCode _keyUp = engine::KeyCode::X;
  engine::KeyCode _keyDown = engine::KeyCode::C;
  int currentRank = TOTAL_FISH_IN_RACE;
  int countBotCompleteRace = 0;
  std::vector<engine::Ref<engine::Transform>> listFishTransforms;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void ShowViewLevelSelect();
  void OnLoadGameConfig(const MiniGame::Payload& payload);
  void OnStartGame(const MiniGame::Payload& payload);
  void OnPauseGame(const MiniGame::Payload& payload);
  void OnUnPauseGame(const MiniGame::Payload& payload);
  void OnReplayGame(const MiniGame::Payload& payload);

  void Setup();
  void SetupEnv();
  void SetupFish();
  void StartGame();
  void CountdownToStartGame();

  static int GetStarFromRank(int rank) { return TOTAL_FISH_IN_RACE - rank; }
  int GetPlayerOrderOnRaceTrack();
  float GetProgressOfGreenSpeedBar() const;
  float GetProgressOfOrangeSpeedBar() const;
  void ShowPopupWinGame(int star, int levelId);
  void ShowPopupPause();
  void PlayerIncreaseSpeed();
  void PlayerUp();
  void PlayerDown();

  void OnUserCompleteRace();
  void OnBotCompleteRace();

  // A level is set up and its race has not ended yet.
  bool raceLoaded() const { return gameConfig != nullptr; }
  bool raceOver() const { return raceOver_; }

  // The scene's manager when there is one (never made on demand).
  static GameManager* Current();

 private:
  void EndRace(const char* eventId);
  std::vector<FishController*> AllFish() const;
  bool raceOver_ = false;
};

// The scene root of "FishRace": the frame's registry, then the level
// select and the race music.
class UIGameManager : public MiniGame::UIGameManager {
 public:
  void Start() override;
};

}  // namespace FishRace
