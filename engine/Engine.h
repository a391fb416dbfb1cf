#pragma once
// The engine instance: owns every scene object, runs the frame loop and
// keeps the clocks. One engine is current at a time; the static facades
// (Time, SceneManager, Routines, Timers, Application) speak to it.
//
// Frame order: time advances; pending Start calls; fixed steps
// (FixedUpdate, then the systems of the fixed step: the physics step and
// its contact calls); Update; routines, timers and main-thread posts; registered
// systems of the Update phase (tweens, HTTP...); LateUpdate; systems of the
// late phase; end of frame: deferred destroys and scene activation.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class GameObject;
class Scene;

enum class FramePhase {
  FixedStep,     // after each round of FixedUpdate calls, inside the fixed-step loop (physics)
  BeforeUpdate,  // after fixed steps, before Update (input)
  AfterUpdate,   // after Update and routines (tweens, network)
  AfterLate,     // after LateUpdate (rendering)
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool HasCurrent();

  // One frame whose real duration was realDeltaSeconds.
  void Step(float realDeltaSeconds);
  // Headless driving: exact frames, or frames until `seconds` of real time passed.
  void RunFrames(int frames, float realDeltaSeconds = 1.0f / 60.0f);
  void RunSeconds(float seconds, float realDeltaSeconds = 1.0f / 60.0f);

  // App life: pause or resume, and quit (OnApplicationQuit, then every object is destroyed).
  void SendApplicationPause(bool paused);
  void Quit();
  bool quitRequested() const;
  void RequestQuit();
  // True while the engine itself is being destroyed: objects go without a
  // scene change, so their OnDestroy must not start new work.
  bool isTearingDown() const;

  // Hooks for engine systems that run every frame in a given phase.
  int AddSystem(FramePhase phase, std::function<void()> tick);
  void RemoveSystem(int id);

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

class Time {
 public:
  static float deltaTime();          // scaled, clamped to maximumDeltaTime
  static float unscaledDeltaTime();  // real
  static float time();               // game time since start
  static float unscaledTime();       // real time since start
  static float realtimeSinceStartup();
  static float timeScale();
  static void SetTimeScale(float scale);
  static int frameCount();
  static float fixedDeltaTime();
  static void SetFixedDeltaTime(float seconds);
  static float fixedTime();
  static float maximumDeltaTime();
};

// Facts about the running program and where it keeps its files.
class Application {
 public:
  static const std::string& persistentDataPath();
  static void SetPersistentDataPath(std::string path);
  static bool isDebugBuild();
  static void SetDebugBuild(bool debug);
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
  static int vSyncCount();
  static void SetVSyncCount(int count);
  static bool isQuitting();
  static const std::string& version();
  static void SetVersion(std::string version);
};

}  // namespace engine
