#pragma once
// Scene changes. Every completed change is announced with "ChangeScene".
#include <functional>
#include <string>
#include <string_view>

#include "engine/Task.h"

struct SceneName {
  static constexpr const char* LoginRegister = "Login_Register";
  static constexpr const char* Restaurant = "Restaurant";
  static constexpr const char* WorldMap = "WorldMap";
  static constexpr const char* PrepRumble = "PrepRumble";
  static constexpr const char* FishRace = "FishRace";
  static constexpr const char* Cabin = "Cabin";
  static constexpr const char* VedovereZizozi = "VedovereZizozi";
  static constexpr const char* Gachapon = "Gachapon";
  static constexpr const char* CaveIsland = "CaveIsland";
};

class SceneChecker {
 public:
  // Whether the scene is in the build list.
  static bool Exist(std::string_view sceneName);
};

namespace Utilities {

class AutoAnimationUIOnceWithAction;

class LoadSceneUtil {
 public:
  // The standard load, on the service object's routine host so it outlives
  // the calling scene: activation is held until the load reaches 0.9; when
  // the scene is active, onComplete runs and then "ChangeScene" is sent.
  static void LoadSceneV2(std::string sceneName, std::function<void()> onComplete = nullptr);
  // False at once for a scene outside the build list; otherwise true when
  // the load's completion runs.
  static engine::Task<bool> LoadSceneAsync(std::string sceneName);
  // Fire and forget, with no activation hold; a scene outside the build
  // list is ignored.
  static void LoadScene(std::string newSceneName, std::function<void()> sceneLoadedAct = nullptr);
  // Fire and forget: resets the animation, then runs LoadSceneAsync and one
  // play of the animation (not looping) together; onDone runs once both
  // have finished. An animation that is missing, or destroyed before it
  // finishes, counts as finished.
  static void LoadSceneWithAnimation(std::string sceneName, AutoAnimationUIOnceWithAction* animation,
                                     std::function<void()> onDone = nullptr);
};

}  // namespace Utilities
