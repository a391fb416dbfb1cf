#pragma once
// The fish controllers turn race events into fish behaviour: speed changes
// from the gauge (back to ratio 1 three seconds later), jumps and ducks, a
// 2-second stun on an obstacle, pause and resume. The player's fish listens
// to the player's input events; a bot changes speed at random intervals
// and jumps or ducks when an obstacle comes within reach, with a reaction
// chance that grows with the level. The gesture detector turns touches (or
// the mouse) into taps and swipes.
#include <string>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "minigames/EventDispatcher.h"
#include "minigames/FishRace/Fish.h"
#include "minigames/FishRace/LevelConfig.h"
#include "minigames/FishRace/RacePath.h"

namespace FishRace {

// The payload of a speed change: the gauge's position in percent, or -1 for
// a random speed (from the upper half when shouldGetFastSpeed).
struct UpdateSpeedData {
  float progressSlider = -1.0f;
  bool shouldGetFastSpeed = false;
  UpdateSpeedData() = default;
  UpdateSpeedData(float progress, bool fast) : progressSlider(progress), shouldGetFastSpeed(fast) {}
};

// The obstacle layer and the fish's own layer.
inline constexpr int kObstacleLayer = 8;
inline constexpr int kFishLayer = 9;

class FishController : public engine::Component {
 public:
  static constexpr float DURATION_STUNNING = 2.0f;
  static constexpr float DURATION_SPEED_EFFECT = 3.0f;
  static constexpr float THRESHOLD_SPEED = 0.05f;

  SpeedConfig _speedConfig;
  engine::RoutineHandle coResetSpeed;
  engine::RoutineHandle coResetStun;
  engine::Ref<MoveOnXAxis> _moveOnXAxis;
  engine::Ref<CharacterActions> _characterActions;
  engine::Ref<LayerCollisionTrigger> _collisionTrigger;
  engine::Ref<CharacterAnim> _characterAnim;
  engine::Ref<CharacterSkin> _skin;
  bool _isPause = true;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void SetEnv(engine::Transform* start, engine::Transform* end);
  void SetSkin(int id);
  void SetSpeedConfig(const SpeedConfig& config) { _speedConfig = config; }
  void SetBaseSpeed(float speed);
  void SetOnCompleteRaceListener(std::function<void()> callback);
  float GetProcess() const;
  float GetSpeed() const;
  float GetActionSpeed() const;

  // payload[0]: an UpdateSpeedData; anything else is ignored.
  void UpdateSpeed(const MiniGame::Payload& data);
  void Up(const MiniGame::Payload& payload);
  void Down(const MiniGame::Payload& payload);
  virtual void Pause(const MiniGame::Payload& payload);
  virtual void UnPause(const MiniGame::Payload& payload);
  virtual void Reset();

  virtual void OnResetSpeed() {}
  virtual void OnHitObstacle(engine::GameObject* obstacle);
  virtual void OnSpeedUp() {}
  virtual void OnSlowdown() {}
  virtual void OnUpdateSpeed() {}

  bool isPaused() const { return _isPause; }

 protected:
  void ApplySpeedRatio(float ratio);

 private:
  engine::Routine ResetSpeedAfter(float seconds);
  engine::Routine StunFor(float seconds);
};

class FishControllerPlayer : public FishController {
 public:
  const ObjectAssets* _objectAssets = nullptr;
  float raycastDistance = 20.0f;
  int layerMask = 1 << kObstacleLayer;
  bool isTriggerTutorial = false;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void OnResetSpeed() override;
  void OnHitObstacle(engine::GameObject* obstacle) override;
  void OnSpeedUp() override;
  void OnSlowdown() override;
  void OnUpdateSpeed() override;
  void UnPause(const MiniGame::Payload& payload) override;
};

class FishControllerBot : public FishController {
 public:
  const ObjectAssets* _objectAssets = nullptr;
  float minDelay = 1.0f;
  float maxDelay = 3.0f;
  bool _isBotActive = false;
  int _sensitivity = 1;
  float raycastDistance = 5.0f;
  int layerMask = 1 << kObstacleLayer;
  bool passTutorial = true;
  float delayCheck = 0.0f;
  float checkTime = 1.0f;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void Pause(const MiniGame::Payload& payload) override;
  void UnPause(const MiniGame::Payload& payload) override;
  void Reset() override;

  void SetSensitivity(int value) { _sensitivity = value; }
  // p = 0.1 + 0.9 x clamp(sensitivity / 100, 0, 1).
  static float ReactionChance(int sensitivity);
  // A draw that succeeds with the reaction chance.
  static bool DecideActionBasedOnSensitivity(int sensitivity);
  void OnPassTutorial() { passTutorial = true; }

  // The random-speed routines running now (one after any unpause).
  int randomSpeedRoutines() const;

 private:
  engine::Routine RandomSpeed();
  engine::RoutineHandle randomSpeed_;
};

// The first touch (or, with no touch, the mouse's left button): a release
// after a drag longer than 50 pixels is a swipe up or down (the vertical
// part dominating; a horizontal drag counts for nothing), a release without
// one a tap. On the desktop the space bar taps and the up and down arrows
// swipe.
class GestureDetector : public engine::Component {
 public:
  static constexpr float DragThreshold = 50.0f;

  engine::Vector2 touchStartPos{};
  engine::Vector2 touchEndPos{};
  bool isDragging = false;

  void Update() override;

 private:
  void Began(engine::Vector2 at);
  void Moved(engine::Vector2 at);
  void Ended();
  bool mouseDown_ = false;
};

}  // namespace FishRace
