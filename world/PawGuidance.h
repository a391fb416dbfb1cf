#pragma once
// The paw trail of an island's first visits: the bear waits at the trail's
// start, the paws pulse one after another, a tap on the spot (or the store)
// sends the bear along the trail, each paw fades as the bear steps on it,
// and once the last paw has faded the visit counts as a guided visit. The
// trail shows while this player's count for the island is below three.
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Ease.h"
#include "frame/Singleton.h"
#include "server/Records/IslandId.h"

class HarvestManager;
class TapToDirectBear;
class PawFadeController;
class IslandStoreManager;
namespace Island {
class IslandStoreItem;
}

class PawInstructionController : public engine::Component {
 public:
  static constexpr float GuidanceWait = 2.8f;
  static constexpr float TutorialWait = 0.2f;
  static constexpr float RiseDelay = 0.03f;
  static constexpr float FallDelay = 0.05f;
  static constexpr int MaxExtraPauses = 3;

  engine::Ref<HarvestManager> harvestManager;
  engine::Ref<IslandStoreManager> islandStoreManager;
  engine::Ref<TapToDirectBear> bearDirector;
  std::vector<engine::Ref<PawFadeController>> paws;
  float minScale = 0.8f;
  float normalScale = 1.0f;
  float maxScale = 1.2f;
  float waitTimeBetweenPaw = 0.12f;
  float toMaxScaleTime = 0.12f;
  float toNormalScaleTime = 0.06f;
  std::vector<engine::Ref<engine::GameObject>> objectsToHide;
  engine::Ease toMaxScaleEase = engine::Ease::OutFlash;
  engine::Ease toNormalScaleEase = engine::Ease::Linear;

  void OnDestroy() override { StopPulsingCo(); }

  void StartThePulsingAnim();
  void Tutorial_StartThePulsingAnim();
  void Tutorial_SetBearToStaringPointAndUnderInstruction();
  void SetBearPosition_ToPathStartingPoint();
  void SetBearUnderHarvestInstruction();
  void ShowPawObjects();
  void Hide();
  void HideTheObjects();
  void StopPulsingCo();

  bool pulsing() const { return _pulsingCo.IsRunning(); }

 private:
  engine::Routine Pulse(float wait);
  void PulseCheck(int pawIndex);
  engine::RoutineHandle _pulsingCo;
};

class PawFadeController : public engine::Component, public engine::ITriggerEnter2DHandler {
 public:
  static constexpr const char* BearTag = "Player";
  static constexpr float FadeDelay = 0.2f;

  bool isLastPaw = false;
  engine::Ref<PawInstructionController> pawInstructionController;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  float fadeDuration = 0.75f;

  void OnTriggerEnter2D(engine::Collider2D* other) override;

 private:
  engine::Routine Fade();
  bool fading_ = false;
};

class IslandStoreManager : public engine::Component {
 public:
  engine::Ref<Island::IslandStoreItem> islandStoreItem;
  Map::IslandId islandId{};
  engine::Ref<PawInstructionController> pawInstructionController;
  engine::Ref<TapToDirectBear> bearDirector;
  bool isPlayingInstruction = false;

  void Start() override;
  void CheckToShowInstruction();
  void FinishInstruction();
  void SaveInstructionPlayCount();
};
