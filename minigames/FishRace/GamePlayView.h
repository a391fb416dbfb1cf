#pragma once
// The screen of a running race: the "READY 3 2 1 Start" countdown (5 s),
// the player's progress with the bots' avatars, the rank, the green and red
// speed effects, the pause button and the end-of-race animations that lead
// to the result pop-ups; and the speed gauge, which sweeps between 0 and
// 100 and turns a tap into a speed change at its current position.
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frame/Animation/AutoAnimationUIOnceWithAction.h"
#include "frame/Animation/SpriteAnim.h"
#include "minigames/FishRace/FishData.h"
#include "minigames/UIGameManager.h"

namespace FishRace {

// 1-5 band 1, 6-20 band 2, 21-40 band 3, 41-60 band 4, 61-80 band 5, else 6.
int LevelBand(int level);

class UIGamePlayView : public MiniGame::UIViewBase {
 public:
  engine::Ref<engine::Button> pauseButton;
  engine::Ref<engine::Text> countdownStartGameText;
  engine::Ref<engine::Transform> _TrEnd;
  engine::Ref<engine::GameObject> countdownArea;
  engine::Ref<engine::Text> orderTopText;
  engine::Ref<engine::Slider> countdownSlider;
  engine::Ref<engine::Transform> posStart, posEnd;
  std::vector<engine::Ref<engine::Image>> avatarMini;
  engine::Ref<engine::GameObject> _goSpeed, _goSlowSpeed;
  engine::Ref<Utilities::AutoAnimationUIOnceWithAction> winAnim;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  void Show(const MiniGame::Payload& param) override;
  // Starts the countdown on the view (it stops when the view hides).
  void RunCountdown();
  engine::Routine CountdownToStartGame();
  engine::Routine ShowCountdown();
  engine::Routine DisplayCountdownNumber(std::string message);

  void UpdateProcessMain(int process);
  void UpdateProcessBot(int idx, int process);
  void UpdateRank(int rank);
  static std::string RankText(int rank);

  void ShowEffectSpeed(const MiniGame::Payload& = {});
  void HideEffectSpeed(const MiniGame::Payload& = {});
  void ShowEffectSlowSpeed(const MiniGame::Payload& = {});
  void HideEffectSlowSpeed(const MiniGame::Payload& = {});
  void OnGameReplay(const MiniGame::Payload& = {});
  void OnBeforeGameWin(const MiniGame::Payload& payload);
  void OnBeforeGameEnd(const MiniGame::Payload& payload);
  void OnPauseButtonClick();

 private:
  engine::RoutineHandle countdown_;
};

// The speed gauge: sweeps 0 -> 100 -> 0 in 2 x duration while the race is
// not paused; a tap during a running race sends its position as a speed
// change (or, while the race is held, tells the tutorial and the bots the
// player tapped to start).
class AutoSlider : public engine::Component {
 public:
  static constexpr float LERP_SPEED = 1.0f;
  static constexpr float OFFSET_GREEN = 0.0f;
  static constexpr float OFFSET_ORANGE = 0.0f;

  engine::Ref<engine::Slider> slider;
  float duration = 10.0f;
  float lastProgress = 0.0f;
  float elapsedTime = 0.0f;
  bool isReversing = false;
  bool isTriggerGreen = false;
  bool passTutorialLv1 = false;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void OnPlayerTap(const MiniGame::Payload& = {});
  bool passTutorial() const;
  void DispatchSpeedUpdate();
  float value() const;

 private:
  void CheckAndUpdateTutorial();
  float value_ = 0.0f;
};

// The gauge's sweep time by level band (six entries).
class SliderSpeed : public engine::Component {
 public:
  std::vector<float> duration;
  engine::Ref<AutoSlider> slider;
  std::shared_ptr<PlayerDataAsset> playerDataAsset;
  void OnEnable() override;
};

// The gauge's picture by level band (six sprites).
class SppedbarSkin : public engine::Component {
 public:
  std::vector<std::string> sprites;
  engine::Ref<engine::Image> imageSpeedbar;
  // The band's picture of coloured zones, one per band, where the scene has them.
  std::vector<engine::Ref<engine::GameObject>> bandPictures;
  std::shared_ptr<PlayerDataAsset> playerDataAsset;
  void OnEnable() override;
};

// The player's character on the race view: before the race, racing, hit.
class UICharacterAnimByState : public engine::Component {
 public:
  engine::Ref<UISpriteAnim> _animBeforeRace, _animStartRace, _animPlayHit;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnBeforeStart(const MiniGame::Payload& = {});
  void OnStartRace(const MiniGame::Payload& = {});
  void OnHit(const MiniGame::Payload& = {});

 private:
  void Only(UISpriteAnim* anim);
};

// A looping swipe hint: the hand moves up (or down) by _posY in 0.5 s, again and again.
class FishRaceAnimMove : public engine::Component {
 public:
  bool _isMoveTop = true;
  engine::Ref<engine::Transform> _go;
  float _posY = 100.0f;
  void OnEnable() override;
};

// A looping tap hint: the hand rocks to 30 degrees and back, a circle pulses.
class FishRaceAnimTap : public engine::Component {
 public:
  engine::Ref<engine::Transform> _go;
  engine::Ref<engine::Image> _circle;
  void OnEnable() override;
};

}  // namespace FishRace
