#pragma once
// Scenes built by registered builders, loaded by name in single mode,
// asynchronously with progress and held activation.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

class Scene {
 public:
  std::string name;
  int buildIndex = -1;
  bool isLoaded = false;
  const std::vector<GameObject*>& GetRootGameObjects() const { return roots_; }

 private:
  friend class Engine;
  friend class Object;
  friend class GameObject;
  friend class Transform;
  friend struct SceneManagerAccess;
  std::vector<GameObject*> roots_;
};

// Progress of an asynchronous load. Loading stops at 0.9 while
// allowSceneActivation is false; once allowed, the scene is built and
// activated at the end of a frame, progress reads 1 and isDone is set.
class AsyncOperation {
 public:
  float progress = 0.0f;
  bool isDone = false;
  bool allowSceneActivation = true;
  // Runs once when the operation is done (at once if it already is).
  void OnCompleted(std::function<void()> fn);

 private:
  friend class Engine;
  friend class SceneManager;
  std::vector<std::function<void()>> completed_;
  std::string sceneName_;
};

enum class LoadSceneMode { Single };

class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;
  // Registers a scene; its build index is its place in registration order.
  static void RegisterScene(std::string name, Builder builder);
  // -1 when no scene of that name was registered.
  static int GetBuildIndexByName(std::string_view name);
  static std::string GetSceneNameByBuildIndex(int index);
  static int sceneCountInBuildSettings();

  static Scene& GetActiveScene();
  // Null when the scene is not registered (an error is logged).
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  // Loads at the end of this frame.
  static void LoadScene(std::string_view name);

  // Called after each load with the new active scene.
  static int AddSceneLoaded(std::function<void(Scene&)> fn);
  static void RemoveSceneLoaded(int id);
};

}  // namespace engine
