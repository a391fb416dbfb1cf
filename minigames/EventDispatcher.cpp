/*
 * Keeps one map for the whole process, from event name to listeners in subscription order:
 * Subscribe appends, Unsubscribe removes and Dispatch runs a copy of the list. A name has an entry
 * only while its list holds something, because whichever call empties the list also erases the
 * entry. The map has no lock, so calls must come from one thread. Two small helpers choose the
 * end-of-round sound and match the running intro against a list of levels.
 */
#include "minigames/EventDispatcher.h"

#include <algorithm>
#include <map>

#include "frame/DDOL.h"
#include "frame/IntroState.h"
#include "frame/Services.h"
#include "frame/Sound/AudioConstant.h"
#include "frame/Sound/SoundManager.h"

namespace MiniGame {

namespace {

// The static is built on first use, so even a subscription made during static initialisation finds
// a ready map.
std::map<std::string, std::vector<EventListener>>& Dictionary() {
  static std::map<std::string, std::vector<EventListener>> eventDictionary;
  return eventDictionary;
}

}  // namespace

void EventDispatcher::Subscribe(const std::string& eventName, EventListener listener) {
  Dictionary()[eventName].push_back(std::move(listener));
}

void EventDispatcher::Unsubscribe(const std::string& eventName, const EventListener& listener) {
  auto& dictionary = Dictionary();
  auto it = dictionary.find(eventName);
  if (it == dictionary.end()) return;
  auto& listeners = it->second;
  auto last = std::find(listeners.rbegin(), listeners.rend(), listener);
  if (last == listeners.rend()) return;
  // For listeners A, B, A the search from the back stops at index 2. next(last).base() is the
  // forward iterator to that same element, while last.base() would point one past it.
  listeners.erase(std::next(last).base());
  if (listeners.empty()) dictionary.erase(it);
}

void EventDispatcher::Dispatch(const std::string& eventName, const Payload& parameter) {
  auto& dictionary = Dictionary();
  auto it = dictionary.find(eventName);
  if (it == dictionary.end()) return;
  // A destroyed object's listener can never be removed by it: it is forgotten here.
  std::erase_if(it->second, [](const EventListener& l) { return !l.alive(); });
  if (it->second.empty()) {
    dictionary.erase(it);
    return;
  }
  // The listeners as they were when the dispatch began.
  const std::vector<EventListener> snapshot = it->second;
  // A listener may subscribe or unsubscribe here, which can reallocate the vector or erase the map
  // entry, so the iterator is not used after the copy. A listener added now waits for the next
  // dispatch.
  for (const EventListener& listener : snapshot) {
    // Tested again because an earlier listener in this run may have destroyed a later one's
    // object.
    if (listener.alive()) listener(parameter);
  }
}

bool EventDispatcher::HasEvent(const std::string& eventName) { return Dictionary().count(eventName) != 0; }

// Listeners of destroyed objects still count until the next dispatch of that name drops them.
int EventDispatcher::ListenerCount(const std::string& eventName) {
  auto it = Dictionary().find(eventName);
  return it == Dictionary().end() ? 0 : static_cast<int>(it->second.size());
}

const char* SoundMinigameUtils::EndGameSoundName(int star) {
  switch (star) {
    case 0: return Sound::AudioConstant::Common_Star_0;
    case 1:
    case 2: return Sound::AudioConstant::Common_Star_1_2;
    case 3: return Sound::AudioConstant::Common_Star_3;
    default: return "";
  }
}

void SoundMinigameUtils::PlayEndGameSound(int star) {
  const std::string name = EndGameSoundName(star);
  if (name.empty()) return;
  if (Sound::SoundManager* sounds = Sounds()) sounds->Play(name);
}

bool TutorialMinigameUtils::IsTutorialAtLevel(int tutorialViewId, const std::vector<int>& levels) {
  DDOL* ddol = DDOL::Instance();
  if (ddol == nullptr || !ddol->IntroController) return false;
  const IntroState::Intro intro = ddol->IntroController->currentIntro();
  if (static_cast<int>(intro.viewId) != tutorialViewId || intro.viewId == ViewId::None) return false;
  // An intro without the parameter counts as level 1, so it matches {1, 2} but not {6, 11}.
  const int level = GetViewParam<int>(intro._params, KEY_LEVEL_START).value_or(1);
  return std::find(levels.begin(), levels.end(), level) != levels.end();
}

}  // namespace MiniGame
