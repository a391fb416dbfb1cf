/*
 * Plays the part of an ad network inside one process, with its state in a single static object.
 * Initialisation must have reported success before a load can fill, and a fill must have arrived
 * before a show is accepted. Results come from script queues or defaults and are reported through
 * Later, so a listener never runs inside the call that supplied it. An unscripted show instead
 * opens a panel, whose buttons or countdown end it through Answer, which closes the panel and
 * hands over to Finish.
 */
#include "engine/ads/AdService.h"

#include <deque>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Timers.h"
#include "engine/platform/StandInPanel.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine::ads {

namespace {

// The one ad on show. A set panel is what marks an ad as playing: Show, Answer and button all test
// it, and assigning a fresh Playing returns to idle.
struct Playing {
  Ref<GameObject> panel;
  Ref<Text> note;
  Ref<Button> buttons[3];  // watch, skip, fail
  std::string unitId;
  ShowListener listener;
  TimerHandle tick;
  int secondsLeft = 0;
};

struct State {
  bool supported = true;
  bool initialized = false;
  std::string gameId;
  bool testMode = false;
  std::deque<bool> initScript;
  std::deque<bool> loadScript;
  std::deque<ShowOutcome> showScript;
  std::map<std::string, int> loads;
  std::map<std::string, int> shows;
  std::set<std::string> loaded;
  Playing playing;
};

State& S() {
  static State state;
  return state;
}

// On the next frame, on real time: a paused game still hears its ad.
void Later(std::function<void()> fn) { Timers::Register(0.0f, std::move(fn), nullptr, true); }

std::string PlayingNote(int secondsLeft) { return fmt::format("Stand-in ad playing: {} s", secondsLeft); }

// The ad's end as the network reports it, on a later frame.
void Finish(const std::string& unitId, const ShowListener& listener, ShowOutcome outcome) {
  Later([unitId, listener, outcome] {
    switch (outcome) {
      case ShowOutcome::Fail:
        // A failed show keeps its ad: the unit can try the same one again.
        if (listener.onFailure) listener.onFailure(unitId, ShowError::VideoPlayerError, "The ad could not be played.");
        return;
      case ShowOutcome::WatchToTheEnd:
        // Used up before the listener hears of it, so a hasLoadedAd call or a new Load made from
        // onComplete starts from an empty slot.
        S().loaded.erase(unitId);
        if (listener.onComplete) listener.onComplete(unitId, CompletionState::Completed);
        return;
      case ShowOutcome::Skip:
        S().loaded.erase(unitId);
        if (listener.onComplete) listener.onComplete(unitId, CompletionState::Skipped);
        return;
      case ShowOutcome::Undetermined:
        S().loaded.erase(unitId);
        if (listener.onComplete) listener.onComplete(unitId, CompletionState::Unknown);
        return;
    }
  });
}

// The timer handle holds only a weak reference, so the countdown has to be cancelled explicitly
// before the handle is overwritten.
void ClosePanel() {
  Playing& p = S().playing;
  p.tick.Cancel();
  if (p.panel) Object::Destroy(p.panel.get());
  p = Playing{};
}

void OpenPanel(const std::string& unitId, ShowListener listener, bool skippable) {
  Playing& p = S().playing;
  p.unitId = unitId;
  p.listener = std::move(listener);
  p.secondsLeft = static_cast<int>(AdService::kPlaySeconds);
  std::vector<standin::PanelButton> buttons{
      {"BtnWatchAd", AdService::kWatchText, [] { AdService::Answer(ShowOutcome::WatchToTheEnd); }}};
  if (skippable) buttons.push_back({"BtnSkipAd", AdService::kSkipText, [] { AdService::Answer(ShowOutcome::Skip); }});
  buttons.push_back({"BtnFailAd", AdService::kFailText, [] { AdService::Answer(ShowOutcome::Fail); }});
  standin::Panel panel = standin::BuildPanel("AdPlayer", "Ad: " + unitId, PlayingNote(p.secondsLeft), buttons);
  p.panel = panel.root;
  p.note = panel.note;
  // Relies on the panel returning its buttons in the order they were passed. Without skip there
  // are two, so the fail button is taken from the back and slot 1 stays empty.
  p.buttons[0] = panel.buttons.front();
  if (skippable) p.buttons[1] = panel.buttons[1];
  p.buttons[2] = panel.buttons.back();
  // The ad plays on by itself and ends watched when nobody answers.
  p.tick = Timers::Repeat(1.0f, 1.0f, [] {
    Playing& now = S().playing;
    if (!now.panel) return;
    --now.secondsLeft;
    if (now.secondsLeft <= 0) {
      AdService::Answer(ShowOutcome::WatchToTheEnd);
      return;
    }
    if (now.note) now.note->SetText(PlayingNote(now.secondsLeft));
  }, nullptr, true);
}

}  // namespace

const char* ToString(CompletionState state) {
  switch (state) {
    case CompletionState::Completed: return "COMPLETED";
    case CompletionState::Skipped: return "SKIPPED";
    case CompletionState::Unknown: return "UNKNOWN";
  }
  return "";
}

const char* ToString(LoadError error) {
  switch (error) {
    case LoadError::NoFill: return "NO_FILL";
    case LoadError::NotInitialized: return "NOT_INITIALIZED";
    case LoadError::Internal: return "INTERNAL_ERROR";
  }
  return "";
}

const char* ToString(ShowError error) {
  switch (error) {
    case ShowError::NotReady: return "NOT_READY";
    case ShowError::NotInitialized: return "NOT_INITIALIZED";
    case ShowError::VideoPlayerError: return "VIDEO_PLAYER_ERROR";
  }
  return "";
}

bool AdService::isSupported() { return S().supported; }
void AdService::SetSupported(bool supported) { S().supported = supported; }
bool AdService::isInitialized() { return S().initialized; }
const std::string& AdService::gameId() { return S().gameId; }
bool AdService::testMode() { return S().testMode; }

void AdService::Initialize(const std::string& gameId, bool testMode, InitializationListener listener) {
  State& s = S();
  s.gameId = gameId;
  s.testMode = testMode;
  bool succeeds = s.supported && !gameId.empty();
  if (!s.initScript.empty()) {
    // A scripted answer can only turn success into failure: with an empty game id, a scripted true
    // still fails, and the entry is used up either way.
    succeeds = succeeds && s.initScript.front();
    s.initScript.pop_front();
  }
  Log::Info(fmt::format("Ad stand-in: initialising with game id {} (test mode {})", gameId, testMode ? "on" : "off"));
  Later([succeeds, listener = std::move(listener)] {
    if (succeeds) {
      // Set only here, so a Load or Show made in the same frame as the first Initialize is still
      // refused as not initialised.
      S().initialized = true;
      if (listener.onComplete) listener.onComplete();
    } else if (listener.onFailed) {
      listener.onFailed(S().supported ? "The ad service refused the game id." : "Ads are not supported here.");
    }
  });
}

void AdService::Load(const std::string& unitId, LoadListener listener) {
  State& s = S();
  // Counted before any check, so refused loads are included.
  ++s.loads[unitId];
  if (!s.initialized) {
    Later([unitId, listener = std::move(listener)] {
      if (listener.onFailed) listener.onFailed(unitId, LoadError::NotInitialized, "The ad service is not initialised.");
    });
    return;
  }
  bool fills = true;
  if (!s.loadScript.empty()) {
    fills = s.loadScript.front();
    s.loadScript.pop_front();
  }
  Later([unitId, fills, listener = std::move(listener)] {
    if (fills) {
      S().loaded.insert(unitId);
      if (listener.onLoaded) listener.onLoaded(unitId);
    } else if (listener.onFailed) {
      listener.onFailed(unitId, LoadError::NoFill, "No ad is available now.");
    }
  });
}

void AdService::Show(const std::string& unitId, ShowListener listener, bool skippable) {
  State& s = S();
  ++s.shows[unitId];
  // The first matching check wins, and a refusal uses up no scripted outcome. NotReady covers both
  // a missing ad and a busy player, told apart only by the message. The messages are string
  // literals, so the deferred callback can hold plain pointers to them.
  const char* refusal = nullptr;
  ShowError error = ShowError::NotReady;
  if (!s.initialized) {
    refusal = "The ad service is not initialised.";
    error = ShowError::NotInitialized;
  } else if (!s.loaded.count(unitId)) {
    refusal = "No ad of this unit is loaded.";
  } else if (s.playing.panel) {
    refusal = "Another ad is playing.";
  }
  if (refusal != nullptr) {
    Later([unitId, error, refusal, listener = std::move(listener)] {
      if (listener.onFailure) listener.onFailure(unitId, error, refusal);
    });
    return;
  }
  if (!s.showScript.empty()) {
    const ShowOutcome outcome = s.showScript.front();
    s.showScript.pop_front();
    // Finish registers a second timer from inside the first, so onStart and the final result reach
    // the listener on separate frames.
    Later([unitId, listener, outcome] {
      if (listener.onStart) listener.onStart(unitId);
      Finish(unitId, listener, outcome);
    });
    return;
  }
  // The panel opens now, which blocks another Show in the same frame, while onStart waits. The
  // listener is copied, not moved, since onStart is read from it below.
  OpenPanel(unitId, listener, skippable);
  Later([unitId, onStart = listener.onStart] {
    if (onStart) onStart(unitId);
  });
}

void AdService::ScriptInitialization(bool succeeds) { S().initScript.push_back(succeeds); }
void AdService::ScriptLoad(bool fills) { S().loadScript.push_back(fills); }
void AdService::ScriptShow(ShowOutcome outcome) { S().showScript.push_back(outcome); }
std::size_t AdService::ScriptedShows() { return S().showScript.size(); }

int AdService::loadRequests(const std::string& unitId) {
  auto it = S().loads.find(unitId);
  return it == S().loads.end() ? 0 : it->second;
}

int AdService::showRequests(const std::string& unitId) {
  auto it = S().shows.find(unitId);
  return it == S().shows.end() ? 0 : it->second;
}

bool AdService::hasLoadedAd(const std::string& unitId) { return S().loaded.count(unitId) > 0; }

GameObject* AdService::panel() { return S().playing.panel.get(); }

Button* AdService::button(ShowOutcome outcome) {
  Playing& p = S().playing;
  if (!p.panel) return nullptr;
  switch (outcome) {
    case ShowOutcome::WatchToTheEnd: return p.buttons[0].get();
    case ShowOutcome::Skip: return p.buttons[1].get();
    case ShowOutcome::Fail: return p.buttons[2].get();
    case ShowOutcome::Undetermined: return nullptr;
  }
  return nullptr;
}

void AdService::Answer(ShowOutcome outcome) {
  Playing& p = S().playing;
  if (!p.panel) return;
  // Copies, because ClosePanel clears the record they come from. Once it is cleared, a second
  // Answer returns at the check above.
  const std::string unitId = p.unitId;
  const ShowListener listener = p.listener;
  ClosePanel();
  Finish(unitId, listener, outcome);
}

void AdService::Reset() {
  // Must come before the assignment: replacing the state alone would lose the handles while the
  // timer ran on and the panel stayed open.
  ClosePanel();
  S() = State{};
}

}  // namespace engine::ads
