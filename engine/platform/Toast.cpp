#include "engine/platform/Toast.h"

#include <utility>

#include "engine/Log.h"

namespace engine {

namespace {
std::shared_ptr<IToastPresenter>& Slot() {
  static std::shared_ptr<IToastPresenter> slot = std::make_shared<MemoryToastPresenter>();
  return slot;
}
}  // namespace

void Toast::Show(const std::string& message, ToastLength length) {
  Log::Info("Toast: " + message);
  // Held by a copy, so a presenter may replace itself while it shows.
  std::shared_ptr<IToastPresenter> presenter = Slot();
  presenter->Show(message, length);
}

IToastPresenter& Toast::Presenter() { return *Slot(); }

std::shared_ptr<IToastPresenter> Toast::CurrentPresenter() { return Slot(); }

void Toast::SetPresenter(std::shared_ptr<IToastPresenter> presenter) {
  Slot() = presenter ? std::move(presenter) : std::make_shared<MemoryToastPresenter>();
}

}  // namespace engine
