#pragma once
// The cabin tutorial (view 30006), the start-of-level intro of level 25: 27
// steps on the step tutorial that lead from the ship's left menu and travel
// pop-up into the cabin, buy the first bed in the cabin shop, place it from
// the storage in edit mode, explain the edit-mode buttons and end by sending
// the cabin's bear on its way. The cabin reports the scene start, the
// purchase and the first placement as forced nexts.
#include <string>
#include <vector>

#include "engine/Object.h"
#include "tutorial/TutorialView.h"

namespace Utilities {
class AutoAnimationUIOnceWithAction;
}
namespace Cabin {
class UIShopItemView;
}
class ShipMenuView;

namespace Intro {

class TutorialCabin : public TutorialView {
 public:
  static constexpr float DELAY_OPEN_SIMPLE_POPUP = 0.5f;
  static constexpr float DELAY_OPEN_VERY_SIMPLE_POPUP = 0.15f;
  static constexpr float DELAY_OPEN_LEFT_MENU = 0.3f;
  // The steps that select and buy the bed. A player who cannot pay for it
  // gets it from the server as the tutorial's gift ("Don't worry about the
  // funds for now"); only when that fails does the skip show there.
  static constexpr int kSelectBedStep = 9;
  static constexpr int kBuyBedStep = 10;
  static constexpr const char* kGiftFailedMessage = "The bed could not be fetched. Try again, or skip the tour.";

  std::vector<engine::Ref<Utilities::AutoAnimationUIOnceWithAction>> listAnimBearTalking;
  engine::Ref<engine::GameObject> _goUp;
  engine::Ref<engine::GameObject> _black;

  void Initialize(const ViewParams& params) override;
  void OnStartShowing() override;
  void OnEndTutorial() override;
  void OnMessageStartShowing() override;
  void OnMessageShowedCompletely() override;

  // The 27 steps, as Initialize builds them.
  std::vector<StepTutorial> BuildSteps();

 private:
  // The open shop's tile of the bed (content/tutorial/windows.json), else null.
  static Cabin::UIShopItemView* BedTile();
  // Registers the bed's tile as the target of the select step and lets the
  // shop hand the bed out as the tutorial's gift to a player short of shells.
  void PointAtTheBed();
  // The shop sells the bed again as it sells everything.
  static void EndTheGift();
  // The gift was refused or failed: the reason above the shade, and the skip.
  void GiftFailed(const std::string& reason);
  // Registers the HUD's menu button and travel entry as targets.
  static void PointAtTheHud(ShipMenuView& hud);
};

}  // namespace Intro

namespace Utilities::UI_Manager_System {
class ViewAssets;
}
// The cabin tutorial's prefab and catalogue entry (view 30006).
void RegisterCabinTutorialView(Utilities::UI_Manager_System::ViewAssets& assets);
