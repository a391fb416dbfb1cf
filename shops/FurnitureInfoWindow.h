#pragma once
#include <functional>
#include <string>

#include "engine/Object.h"
#include "engine/window/ToggleWindow.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

// The message and confirm window of a shop.
class FurnitureInfoWindow : public engine::Component {
 public:
  engine::Ref<engine::ToggleWindow> window;
  engine::Ref<engine::Text> messageTxt;
  engine::Ref<engine::Button> yesButton;

  void ShowMessage(const std::string& text);
  void ShowConfirm_BuyOrUpgrade(const std::string& text, std::function<void()> yesAction);
  void TurnOff();
  bool isOpen() const;
  bool confirmShown() const;
  std::string text() const;

 private:
  std::function<void()> yes_;
  bool listening_ = false;
};

// A message-and-confirm window under parent, its window named name (built in
// shops/FurnitureShopViews.cpp; the shops and the wiki share it).
FurnitureInfoWindow* BuildFurnitureInfoWindow(const char* name, engine::Transform* parent);
