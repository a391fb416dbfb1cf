#pragma once
// Short system messages ("Loading ads failed"): each goes to the log and to
// the installed presenter. Headless the presenter keeps the messages in
// memory; the desktop window installs one that draws them in its overlay
// for the toast's duration.
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class ToastLength { Short, Long };

class IToastPresenter {
 public:
  virtual ~IToastPresenter() = default;
  virtual void Show(const std::string& message, ToastLength length) = 0;
};

// Remembers every message shown, oldest first.
class MemoryToastPresenter final : public IToastPresenter {
 public:
  void Show(const std::string& message, ToastLength /*length*/) override { messages_.push_back(message); }
  const std::vector<std::string>& messages() const { return messages_; }

 private:
  std::vector<std::string> messages_;
};

class Toast {
 public:
  // Seconds a toast stays on screen.
  static constexpr float kShortSeconds = 2.0f;
  static constexpr float kLongSeconds = 3.5f;
  static float Seconds(ToastLength length) { return length == ToastLength::Short ? kShortSeconds : kLongSeconds; }

  // Logs "Toast: <message>" and hands the message to the presenter.
  static void Show(const std::string& message, ToastLength length = ToastLength::Short);

  // The presenter in use; the default is a MemoryToastPresenter.
  static IToastPresenter& Presenter();
  static std::shared_ptr<IToastPresenter> CurrentPresenter();
  // Replaces it; null puts a fresh MemoryToastPresenter back.
  static void SetPresenter(std::shared_ptr<IToastPresenter> presenter);
};

}  // namespace engine
