#pragma once
// The small components every island scene carries: the re-check of the
// harvest spot when the app comes back from the background, a burst of
// particles where the island is touched, a holder of scene references, and
// two sprite-frame animators for the decoration.
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Camera.h"

class HarvestItem;
class TapToDirectBear;
namespace GameNode {
class UnitNode;
}
namespace Island {
class IslandStoreItem;
}

class AppLifeCycle : public engine::Component {
 public:
  engine::Ref<HarvestItem> harvestItem;  // empty on store islands

  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
};

class ClickEffect : public engine::Component {
 public:
  engine::Ref<engine::ParticleSystem> particle, particle2;
  engine::Ref<engine::Camera> mainCamera;
  // How many particles one touch makes (reset when the component starts).
  int _emitSettings = 1;

  void Start() override { _emitSettings = 1; }
  void Update() override;
};

class IslandInputHandler : public engine::Component {
 public:
  engine::Ref<engine::Camera> mainCamera;
  engine::Ref<HarvestItem> harvestItem;
  engine::Ref<Island::IslandStoreItem> islandStoreItem;
  engine::Ref<TapToDirectBear> bearDirector;
  engine::Ref<GameNode::UnitNode> bearUnitNode;
};

// A frame loop on a sprite renderer that runs exactly while the component
// is enabled; one frame may stay longer. Other parts add it at run time too.
class AutoAnimation : public engine::Component {
 public:
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  std::vector<std::string> spriteArray;
  // The frame with index frameLastLonger - 1 stays three frame times; 0 or
  // beyond the frames: none does.
  int frameLastLonger = 0;
  float timeForAFrame = 0.1f;
  int _currentSprite = 0;

  void OnEnable() override;
  void OnDisable() override;

  void Init(int frameLastLonger_, float timeForAFrame_);
  void ApplySprites(const std::vector<std::string>& sprites);
  void SetImage(engine::SpriteRenderer* renderer) { spriteRenderer = renderer; }
  void PlayAnimation();
  void Idle();
  void Work();

 private:
  engine::Routine FrameLoop();
  engine::RoutineHandle _animCo;
};

// The waves' frame loop, from the start for the object's life; the longer
// frame stays two frame times.
class Waves : public engine::Component {
 public:
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  std::vector<std::string> spriteArray;
  int frameLastLonger = 0;
  float timeForAFrame = 0.1f;
  int _currentSprite = 0;

  void Start() override { PlayWaveAnimation(); }
  void PlayWaveAnimation();

 private:
  engine::Routine FrameLoop();
};
