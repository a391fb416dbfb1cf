#pragma once
// The system clipboard, behind an interface: headless runs (and tests) keep
// the text in memory; the desktop window installs the SDL clipboard once
// its video system is up.
//
//   engine::Clipboard::SetText(displayId);
//   engine::Clipboard::Install(std::make_shared<engine::SdlClipboard>());
#include <memory>
#include <string>

namespace engine {

class IClipboard {
 public:
  virtual ~IClipboard() = default;
  virtual void SetText(const std::string& text) = 0;
  virtual std::string GetText() const = 0;
};

// Keeps the text for the life of the program.
class MemoryClipboard final : public IClipboard {
 public:
  void SetText(const std::string& text) override { text_ = text; }
  std::string GetText() const override { return text_; }

 private:
  std::string text_;
};

// The SDL clipboard; it needs SDL's video subsystem initialised (the window
// does that). Without it SDL refuses the text and a warning says why.
class SdlClipboard final : public IClipboard {
 public:
  void SetText(const std::string& text) override;
  std::string GetText() const override;
};

class Clipboard {
 public:
  static void SetText(const std::string& text);
  static std::string GetText();

  // The clipboard in use; the default is a MemoryClipboard.
  static IClipboard& Current();
  // Replaces it; null puts a fresh MemoryClipboard back.
  static void Install(std::shared_ptr<IClipboard> clipboard);
};

}  // namespace engine
