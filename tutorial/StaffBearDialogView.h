#pragma once
// The staff hint view (40017): one staff bear says one line in its own
// speech box. The staff hints queue it with the line and the speaker; it
// hides itself after the line's last page and is not an intro (it sends
// neither "StartIntro" nor "EndAnIntro").
#include "frame/StaffID.h"
#include "tutorial/IntroViews.h"

namespace Utilities::UI_Manager_System {
class ViewAssets;
}

namespace Intro {

class StaffBearDialogView : public IntroWithDialogsView {
 public:
  // The speaker's state: the Sailor, Server, Sweeper, Cashier and Influencer
  // have states 1 to 5; anyone else speaks from state 0.
  static int GetStateIdxFromStaffId(GameController::StaffController::StaffID id);

  // Needs both "Message" and "StaffId"; without either it sets nothing.
  void Initialize(const ViewParams& params) override;
  void OnStartShowing() override;
};

}  // namespace Intro

// The staff hint view (40017) in the view catalogue.
void RegisterStaffHintView(Utilities::UI_Manager_System::ViewAssets& assets);
