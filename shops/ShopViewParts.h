#pragma once
// Parts the shops' views share (built in shops/ShopViews.cpp): the close
// button in a panel's top-right corner, a window that turns on and off over
// a dim cover, a label that reads inline sprite tags, and a short message
// window with an OK button.
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "frame/Views/ViewBuilder.h"

namespace engine {
class Button;
class GameObject;
class Text;
class ToggleWindow;
class Transform;
}  // namespace engine

namespace shopparts {

engine::Button* CloseButton(engine::Transform* parent, engine::Vector2 parentSize);
// The window's panel (returned) under a dim cover that takes the taps around it.
engine::GameObject* WindowPanel(const char* name, engine::Transform* parent, engine::Vector2 size,
                                engine::ToggleWindow** window);
engine::Text* RichLabel(const char* name, engine::Transform* parent, engine::Vector2 position, engine::Vector2 size,
                        float fontSize, std::string text = {}, const ViewBuilder::TextStyle& style = {});
// A short message with an OK button that turns the window off, in a window
// of its own (WindowPanel, kMessageWindowSize).
engine::ToggleWindow* MessageWindow(const char* name, engine::Transform* parent, const char* message);
// The same message and OK button in a window made elsewhere: panel holds
// them (kMessageWindowSize fits them) and window is what OK turns off.
engine::ToggleWindow* MessageWindow(engine::GameObject* panel, engine::ToggleWindow* window, const char* message);
inline constexpr engine::Vector2 kMessageWindowSize{760, 420};
// A dim cover over the whole of its parent that takes no taps (an unselected tab, a locked cell).
engine::GameObject* Dim(const char* name, engine::Transform* parent);
// Five star pictures in a row from first, step apart.
std::vector<engine::Ref<engine::GameObject>> Stars(engine::Transform* parent, engine::Vector2 first, float size,
                                                   float step);

}  // namespace shopparts
