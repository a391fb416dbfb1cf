#pragma once
// The small panel a platform stand-in (a sign-in kit, the ad network, the
// store) shows in place of the platform's own sheet: a title, a note line
// the stand-in may rewrite while it waits, and a column of answer buttons.
// It sits on an overlay canvas of its own above everything the game draws,
// behind a dim cover that takes every tap outside it, and is kept across
// scene loads while it waits for the player.
#include <functional>
#include <string>
#include <vector>

#include "engine/Object.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace engine::standin {

struct PanelButton {
  const char* name;  // the button object's name (tests find it by name)
  std::string caption;
  std::function<void()> onClick;
};

struct Panel {
  Ref<GameObject> root;
  Ref<Text> note;
  std::vector<Ref<Button>> buttons;  // in the order given
};

// rootName names the overlay's root object.
Panel BuildPanel(const char* rootName, const std::string& title, const std::string& note,
                 const std::vector<PanelButton>& buttons);

}  // namespace engine::standin
