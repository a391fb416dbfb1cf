#pragma once
// The launch component of the first scene, and the small components that
// live beside it: frame rate, routine host and empty markers.
#include <string>

#include "engine/Object.h"

// Launches the app: finds the service object by its tag or creates it from
// its prefab, then shows the splash view.
class DDOLManager : public engine::Component {
 public:
  std::string ddolPrefab;                      // prefab key of the service object
  engine::Ref<engine::Transform> parentTransform;
  bool enableLogs = true;

  engine::GameObject* ddolObject() const { return _ddolGo.get(); }
  bool shouldRelease() const { return _shouldRelease; }

  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::GameObject> _ddolGo;
  bool _shouldRelease = false;
};

class FrameRateManager : public engine::Component {
 public:
  static constexpr int TargetFrameRate = 60;
  void Awake() override;
};

// Host of routines started by static code; it has no behaviour of its own.
class CoroutineRunner : public engine::Component {};

template <class T>
class AutoReferencer : public engine::Component {};

namespace Manager {
class GameManager : public engine::Component {};
}  // namespace Manager

namespace GameTag {
inline constexpr const char* DDOL = "DDOL";
}  // namespace GameTag
