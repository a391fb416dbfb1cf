// The short message window the shops', the world's and the wiki's views
// share: in a window of its own (with its dim cover) or in a panel a view
// made, it shows its message and its OK turns the window off.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/Object.h"
#include "engine/window/ToggleWindow.h"
#include "frame/Views/ViewBuilder.h"
#include "shops/ShopViewParts.h"
#include "tests/shops/ShopsFixture.h"

namespace shopstest {
namespace {

class MessageWindowTest : public ShopsTest {};

TEST_F(MessageWindowTest, ItShowsItsMessageAndItsOkTurnsItOff) {
  struct Case {
    const char* how;
    std::function<engine::ToggleWindow*(engine::Transform*)> make;
  };
  const Case cases[] = {
      {"in a window of its own",
       [](engine::Transform* parent) { return shopparts::MessageWindow("Own", parent, "Not enough shells!"); }},
      {"in a panel made elsewhere",
       [](engine::Transform* parent) {
         engine::GameObject* panel = ViewBuilder::Child("Made", parent, {0, 0}, shopparts::kMessageWindowSize);
         auto* window = panel->AddComponent<engine::ToggleWindow>();
         return shopparts::MessageWindow(panel, window, "Not enough shells!");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    engine::ToggleWindow* window = c.make(canvas_->transform);
    eng().RunFrames(1);
    EXPECT_FALSE(window->isOn()) << "it waits to be asked";
    window->TurnOn();
    eng().RunSeconds(0.3f);
    ASSERT_TRUE(window->isFullyOn());
    EXPECT_EQ(TextOf(window->gameObject, "Message"), "Not enough shells!");
    Click(window->gameObject, "BtnOk");
    eng().RunSeconds(0.3f);
    EXPECT_FALSE(window->isOn());
  }
}

}  // namespace
}  // namespace shopstest
