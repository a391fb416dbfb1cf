#pragma once
// Stand-in for the rewarded-video ad network: initialise with a game id,
// load an ad unit, show an ad unit, and hear back on initialisation,
// loading, showing, failure and completion. No ad network is contacted.
//
// What the network would decide comes from a script in tests (Script*),
// otherwise: initialisation succeeds, a load fills on the next frame, and a
// show opens a small panel that "plays" the ad for kPlaySeconds of real
// time, with "Watch to the end", "Skip" (skippable units only) and "Fail";
// an ad left alone plays to its end. Every callback arrives on a later
// frame, on the main thread, as the network's callbacks do.
//
// A unit holds at most one loaded ad. Showing a unit without one fails with
// NotReady; an ad shown to its end or skipped is used up; a failed show
// keeps the ad, so the same ad can be shown again.
#include <cstddef>
#include <functional>
#include <string>

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace engine::ads {

enum class CompletionState { Completed, Skipped, Unknown };
enum class LoadError { NoFill, NotInitialized, Internal };
enum class ShowError { NotReady, NotInitialized, VideoPlayerError };
const char* ToString(CompletionState state);
const char* ToString(LoadError error);
const char* ToString(ShowError error);

struct InitializationListener {
  std::function<void()> onComplete;
  std::function<void(const std::string& message)> onFailed;
};
struct LoadListener {
  std::function<void(const std::string& unitId)> onLoaded;
  std::function<void(const std::string& unitId, LoadError, const std::string& message)> onFailed;
};
struct ShowListener {
  std::function<void(const std::string& unitId, ShowError, const std::string& message)> onFailure;
  std::function<void(const std::string& unitId)> onStart;
  std::function<void(const std::string& unitId)> onClick;
  std::function<void(const std::string& unitId, CompletionState)> onComplete;
};

// What a scripted show does.
enum class ShowOutcome { WatchToTheEnd, Skip, Fail, Undetermined };

class AdService {
 public:
  static constexpr float kPlaySeconds = 3.0f;
  static constexpr const char* kWatchText = "Watch to the end";
  static constexpr const char* kSkipText = "Skip";
  static constexpr const char* kFailText = "Fail";

  // Whether this device can play ads (the stand-in's switch, on by default).
  static bool isSupported();
  static void SetSupported(bool supported);
  static bool isInitialized();
  // The game id and test mode of the last initialisation.
  static const std::string& gameId();
  static bool testMode();

  static void Initialize(const std::string& gameId, bool testMode, InitializationListener listener);
  static void Load(const std::string& unitId, LoadListener listener);
  static void Show(const std::string& unitId, ShowListener listener, bool skippable = true);

  // ---- the script: each queue answers the next requests in order.
  static void ScriptInitialization(bool succeeds);
  static void ScriptLoad(bool fills);
  static void ScriptShow(ShowOutcome outcome);
  static std::size_t ScriptedShows();

  // ---- what was asked for
  static int loadRequests(const std::string& unitId);
  static int showRequests(const std::string& unitId);
  static bool hasLoadedAd(const std::string& unitId);

  // The panel of the ad playing now; null when none is open.
  static GameObject* panel();
  static Button* button(ShowOutcome outcome);
  // Ends the playing ad with this outcome (the panel's buttons do the same).
  static void Answer(ShowOutcome outcome);

  // A device that never saw the network: no initialisation, no ads, no
  // script, no counts, no panel.
  static void Reset();
};

}  // namespace engine::ads
