/*
 * Routes clipboard calls to one shared, replaceable implementation held in a function static,
 * which exists from the first use on. Install swaps it, and a reference taken earlier from Current
 * does not keep the old one alive.
 */
#include "engine/platform/Clipboard.h"

#include <SDL.h>

#include <utility>

#include "engine/Log.h"

namespace engine {

namespace {
std::shared_ptr<IClipboard>& Slot() {
  static std::shared_ptr<IClipboard> slot = std::make_shared<MemoryClipboard>();
  return slot;
}
}  // namespace

void SdlClipboard::SetText(const std::string& text) {
  if (SDL_SetClipboardText(text.c_str()) != 0) {
    Log::Warning(std::string("Clipboard: the text was not copied: ") + SDL_GetError());
  }
}

std::string SdlClipboard::GetText() const {
  char* raw = SDL_GetClipboardText();
  // Building a std::string from a null pointer is undefined, so null becomes empty text.
  if (raw == nullptr) return {};
  std::string text(raw);
  // SDL allocated this buffer, so SDL_free must release it, after the copy is made.
  SDL_free(raw);
  return text;
}

void Clipboard::SetText(const std::string& text) { Current().SetText(text); }
std::string Clipboard::GetText() { return Current().GetText(); }
IClipboard& Clipboard::Current() { return *Slot(); }

void Clipboard::Install(std::shared_ptr<IClipboard> clipboard) {
  Slot() = clipboard ? std::move(clipboard) : std::make_shared<MemoryClipboard>();
}

}  // namespace engine
