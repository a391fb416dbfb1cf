#pragma once
// A typed signal: an object announces what happened, and whoever cares
// listens, without the two knowing each other's classes (a button's onClick,
// a table's finished meal, a stove's served dish).
//
//   EventToken t = table->onMealFinished.AddListener(this, [this](const MealFinished& m) { ... });
//   table->onMealFinished.RemoveListener(t);
//
// - Listeners run synchronously in the order they were added.
// - Invoke calls the listeners present when it began that are still present
//   when their turn comes: one removed meanwhile is skipped, one added
//   meanwhile waits for the next Invoke.
// - A listener added with an owner is skipped (and dropped) once the owner
//   has been destroyed, so a listener that dies never hears the signal again.
// - An exception from a listener ends the Invoke and reaches the caller; the
//   event system catches and logs what its handlers throw.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Object.h"

namespace engine {

// Names one added listener.
class EventToken {
 public:
  EventToken() = default;
  bool valid() const { return value_ != 0; }
  explicit operator bool() const { return valid(); }
  friend bool operator==(const EventToken&, const EventToken&) = default;

 private:
  template <class...>
  friend class Signal;
  explicit EventToken(std::uint64_t v) : value_(v) {}
  std::uint64_t value_ = 0;
};

namespace detail {
std::uint64_t NextEventToken();
}

template <class... A>
class Signal {
 public:
  using Callback = std::function<void(A...)>;

  Signal() = default;
  // Copying an object copies no listeners: they belong to the instance.
  Signal(const Signal&) {}
  Signal& operator=(const Signal&) { return *this; }

  EventToken AddListener(Callback fn) { return Add(std::move(fn), nullptr); }
  EventToken AddListener(const Object* owner, Callback fn) { return Add(std::move(fn), owner); }

  // False when the token is not (or no longer) on this list.
  bool RemoveListener(EventToken token) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if ((*it)->id == token.value_) {
        (*it)->removed = true;
        entries_.erase(it);
        return true;
      }
    }
    return false;
  }

  void RemoveAllListeners() {
    for (auto& e : entries_) e->removed = true;
    entries_.clear();
  }

  int listenerCount() const {
    int n = 0;
    for (auto& e : entries_) n += e->OwnerGone() ? 0 : 1;
    return n;
  }

  void Invoke(A... args) {
    const auto snapshot = entries_;
    for (const auto& e : snapshot) {
      if (e->removed) continue;
      if (e->OwnerGone()) {
        RemoveListener(EventToken(e->id));
        continue;
      }
      e->fn(args...);
    }
  }

 private:
  struct Entry {
    std::uint64_t id = 0;
    Callback fn;
    bool hasOwner = false;
    std::weak_ptr<detail::Anchor> owner;
    bool removed = false;
    bool OwnerGone() const {
      if (!hasOwner) return false;
      auto a = owner.lock();
      return !a || a->ptr == nullptr;
    }
  };

  EventToken Add(Callback fn, const Object* owner) {
    auto e = std::make_shared<Entry>();
    e->id = detail::NextEventToken();
    e->fn = std::move(fn);
    if (owner != nullptr) {
      e->hasOwner = true;
      e->owner = owner->anchor();
    }
    entries_.push_back(e);
    return EventToken(e->id);
  }

  std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace engine
