#pragma once
// The mini-games' own event dispatcher, apart from the app-wide bus: a
// sender dispatches an event name with an array of arguments and every
// listener of that name runs at once, in the order it subscribed. The
// listeners live for the whole run, across scene loads; components
// subscribe when they become active and unsubscribe the same handler when
// they become inactive.
//
// A listener names a method of an object (or a callback with a key of the
// caller's choosing); two listeners are equal when they name the same
// method of the same object, so a component removes its subscription with a
// freshly made listener for the same handler. A listener on an engine
// object that has been destroyed is skipped.
//
// Arguments are boxed values (std::any): an int, a callback, a record.
#include <any>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/Object.h"

namespace MiniGame {

using Payload = std::vector<std::any>;

class EventListener {
 public:
  using Fn = std::function<void(const Payload&)>;

  // A method of an object.
  template <class T>
  static EventListener Of(T* object, void (T::*method)(const Payload&)) {
    EventListener l;
    l.object_ = object;
    l.method_.assign(typeid(method).name());
    char bytes[sizeof(method)];
    std::memcpy(bytes, &method, sizeof(method));
    l.method_.append(bytes, sizeof(method));
    if constexpr (std::is_base_of_v<engine::Object, T>) {
      engine::Ref<T> ref(object);
      l.fn_ = [ref, method](const Payload& p) {
        if (T* self = ref.get()) (self->*method)(p);
      };
      l.alive_ = [ref] { return ref.alive(); };
    } else {
      l.fn_ = [object, method](const Payload& p) { (object->*method)(p); };
    }
    return l;
  }
  // A callback known by a key (equal listeners have the same key and name).
  static EventListener Keyed(const void* key, std::string name, Fn fn) {
    EventListener l;
    l.object_ = key;
    l.method_ = "keyed:" + std::move(name);
    l.fn_ = std::move(fn);
    return l;
  }

  void operator()(const Payload& payload) const {
    if (fn_) fn_(payload);
  }
  // False once the listener's engine object has been destroyed.
  bool alive() const { return !alive_ || alive_(); }
  friend bool operator==(const EventListener& a, const EventListener& b) {
    return a.object_ == b.object_ && a.method_ == b.method_;
  }

 private:
  const void* object_ = nullptr;
  std::string method_;
  Fn fn_;
  std::function<bool()> alive_;
};

class EventDispatcher {
 public:
  // Appends the listener to the name's listeners (subscribing twice runs it twice).
  static void Subscribe(const std::string& eventName, EventListener listener);
  // Removes the last subscription equal to the listener; the name goes when
  // none is left. Nothing for a name or listener that is not there.
  static void Unsubscribe(const std::string& eventName, const EventListener& listener);
  // Runs every listener of the name, in subscription order, with the same
  // array. The listeners are those subscribed when the dispatch began: one
  // that unsubscribes itself (or another) meanwhile does not stop the rest.
  // Listeners whose object has been destroyed are skipped and forgotten.
  static void Dispatch(const std::string& eventName, const Payload& parameter = {});

  static bool HasEvent(const std::string& eventName);
  static int ListenerCount(const std::string& eventName);
};

// The event names of the mini-games; the text is what travels.
struct EventId {
  static constexpr const char* LOAD_GAME_CONFIG = "LOAD_GAME_CONFIG";
  static constexpr const char* GAME_PAUSE = "GAME_PAUSE";
  static constexpr const char* GAME_UNPAUSE = "GAME_UNPAUSE";
  static constexpr const char* BACK = "BACK";
  static constexpr const char* SHOW_NOTI_STAR_REWARD = "SHOW_STAR_REWARD";
  static constexpr const char* HIDE_NOTI_STAR_REWARD = "HIDE_STAR_REWARD";
  static constexpr const char* RELEASE = "RELEASE";
  static constexpr const char* RESET_COOLDOWN = "RESET_COOLDOWN";
  static constexpr const char* UPGRADE = "UPGRADE";
  static constexpr const char* RELOAD = "RELOAD";
  static constexpr const char* FORCE_SELECT = "FORCE_SELECT";
  static constexpr const char* BEFORE_GAME_START = "BEFORE_GAME_START";
  static constexpr const char* BEFORE_GAME_END = "BEFORE_GAME_LOSE";
  static constexpr const char* BEFORE_GAME_WIN = "BEFORE_GAME_WIN";
  static constexpr const char* GAME_START = "GAME_START";
  static constexpr const char* GAME_END = "GAME_END";
  static constexpr const char* GAME_REPLAY = "GAME_REPLAY";
  static constexpr const char* PLAYER_START_RACE = "START_RACE";
  static constexpr const char* PLAYER_HIT_OBSTACLE = "PLAY_HIT";
  static constexpr const char* PLAYER_ACTION_TAP = "PLAYER_ACTION_TAP";
  static constexpr const char* PLAYER_ACTION_DOWN = "PLAYER_ACTION_DOWN";
  static constexpr const char* PLAYER_ACTION_UP = "PLAYER_ACTION_UP";
  static constexpr const char* PLAYER_ACTION_UPDATE_SPEED = "PLAYER_ACTION_INCREASESPEED";
  static constexpr const char* SHOW_EFFECT_SPEED_UP = "SHOW_EFFECT_SPEED";
  static constexpr const char* HIDE_EFFECT_SPEED_UP = "HIDE_EFFECT_SPEED";
  static constexpr const char* SHOW_EFFECT_SLOW_SPEED = "SHOW_EFFECT_SLOW_SPEED";
  static constexpr const char* HIDE_EFFECT_SLOW_SPEED = "HIDE_EFFECT_SLOW_SPEED";
  static constexpr const char* ITEM_REFILL = "ITEM_REFILL";
  static constexpr const char* DRAW_ONE_AD = "DRAW_ONE_AD";
  static constexpr const char* CLOSE_DRAW = "CLOSE_DRAW";
  static constexpr const char* EDITOR_MODE_OPEN = "EDITOR_MODE_OPEN";
  static constexpr const char* EDITOR_MODE_CLOSE = "EDITOR_MODE_CLOSE";
  static constexpr const char* CAMERA_LOCK = "CAMERA_LOCK";
  static constexpr const char* CAMERA_UNLOCK = "CAMERA_UNLOCK";
  static constexpr const char* SHOW_ROTATE_AND_STORE_BUTTON = "SHOW_ROTATE_AND_STORE_BUTTON";
  static constexpr const char* HIDE_ROTATE_AND_STORE_BUTTON = "HIDE_ROTATE_AND_STORE_BUTTON";
  static constexpr const char* POPUP_STORAGE_PLAY_ANIM_DOWN = "POPUP_STORAGE_PLAY_ANIM_DOWN";
  static constexpr const char* POPUP_STORAGE_PLAY_ANIM_UP = "POPUP_STORAGE_PLAY_ANIM_UP";
  static constexpr const char* POPUP_STORAGE_REFRESH = "ToolBarRefresh";
  static constexpr const char* UNLOCK_ROOM_SERVER = "UNLOCK_ROOM_2";
  static constexpr const char* DECORATION_SPECIAL_REFRESH = "DECORATION_SPECIAL_REFRESH";
};

// Reads payload[index] as T; the fallback when the payload is shorter or
// holds another type there.
template <class T>
T PayloadAt(const Payload& payload, std::size_t index, T fallback = T{}) {
  if (index >= payload.size()) return fallback;
  if (const T* value = std::any_cast<T>(&payload[index])) return *value;
  return fallback;
}

// The end-of-round jingle by stars: 0 "[Common]Star0", 1 and 2
// "[Common]Star1_2", 3 "[Common]Star3", anything else nothing.
class SoundMinigameUtils {
 public:
  static void PlayEndGameSound(int star);
  // The sound name for a star count; empty for a count outside 0 to 3.
  static const char* EndGameSoundName(int star);
};

// Whether the running intro is a mini-game tutorial at one of the levels.
class TutorialMinigameUtils {
 public:
  // True when the running intro has the view id and its start level (its
  // parameter "mini_game_level_start", else 1) is among the levels.
  static bool IsTutorialAtLevel(int tutorialViewId, const std::vector<int>& levels);
  static constexpr const char* KEY_LEVEL_START = "mini_game_level_start";
};

}  // namespace MiniGame
