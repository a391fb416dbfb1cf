#pragma once
// The first-day and the cabin tutorials walked in a real window with the
// mouse and the keyboard, as a player walks them: each step's highlighted
// target clicked, the next buttons pressed, the promote bar pressed full, the
// bed dragged out of the storage.
#include <functional>
#include <string>
#include <vector>

#include "tests/desktop/GameWindowFixture.h"

namespace Intro {
class TutorialBuyIngredientFurniture;
class TutorialCabin;
}  // namespace Intro
namespace MiniGame {
class UIGameManager;
}
namespace Cabin {
class UIGameView;
class UIShopView;
}  // namespace Cabin

namespace desktoptest {

class TutorialWindowTest : public GameWindowTest {
 protected:
  // --- the first day
  static Intro::TutorialBuyIngredientFurniture* FirstDay();
  static engine::GameObject* Target(const std::string& name);
  // The first day's step on screen, or -1 while it waits for the restaurant.
  static int FirstDayStep();
  // A mouse click where the player sees the part (a world-space tap area included).
  void ClickWhere(engine::GameObject* part, int frames = 15);
  // Plays the step on screen as a player would.
  void PlayFirstDayStep(int step);
  // Plays every step as it shows until the tutorial is over; `before` sees
  // each step before it is played, `after` after. The steps played, in order.
  std::vector<int> PlayTheFirstDay(const std::function<void(int)>& before = nullptr,
                                   const std::function<void(int)>& after = nullptr);

  // --- the cabin
  static Intro::TutorialCabin* Cabin();
  static int CabinStep();
  static MiniGame::UIGameManager* CabinFrame();
  static Cabin::UIGameView* CabinGame();
  static Cabin::UIShopView* CabinShop();
  void Click(const engine::Component* part);
  // A click on the target of a tap step, once its highlight is in place; then the next step.
  void TapTarget(const engine::Component* target, int next);
  // Clicks on the step's next button until the step after it shows.
  void NextDialog();
  // From the cabin tutorial's first step to its end, with the mouse.
  void WalkTheCabinTutorial();
};

}  // namespace desktoptest
