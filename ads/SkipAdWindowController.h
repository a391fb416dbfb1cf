#pragma once
// The small window every reward-for-ad offer passes through before an ad
// plays: a player holding skip-ad tickets may spend one instead of
// watching, a player without goes straight to the ad. The window never
// plays ads itself; it decides which of the two actions its caller hands
// over runs.
//
// With no ticket the watch action runs at once. With tickets the window
// opens once a fresh reading of the currencies has arrived (a failed
// reading ends the offer silently; the player taps again). The use-ticket
// button lowers the local count by one before the caller's action tells
// the server; RedeemTicket is that action's server call, and a refusal puts
// the ticket back and says why.
#include <functional>

#include "engine/Object.h"
#include "engine/ui/Text.h"
#include "engine/window/ToggleWindow.h"

namespace engine {
class RectTransform;
}

class SkipAdWindowController : public engine::Component {
 public:
  engine::Ref<engine::ToggleWindow> window;
  engine::Ref<engine::ToggleWindow> notEnoughTicketWindow;
  engine::Ref<engine::Text> skipAdRemainTxt;

  void OnEnable() override;

  void ShowWindowAndSetActions(std::function<void()> watchAd, std::function<void()> useSkipAdTicket);
  void HideSkipAdWindow();

  void Press_UseSkipAdTicket(engine::RectTransform* rect);
  void Press_WatchAd(engine::RectTransform* rect);
  void Press_GoToShop(engine::RectTransform* rect);

  // Spends one ticket locally and runs the stored use-ticket action.
  void UseTicket();
  // "Tickets remaining: {0}" with the local count.
  void SetTicketRemaining();

  // Tells the server a ticket was spent: granted runs on its answer (which
  // sets the count to the server's). A refusal puts the locally spent
  // ticket back, shows the server's message, asks for the currencies again
  // and runs refused.
  void RedeemTicket(std::function<void()> granted, std::function<void()> refused = nullptr);

  // Tickets spent locally and not yet answered by the server.
  int ticketsHeldBack() const { return heldBack_; }

 private:
  std::function<void()> _watchAdAction;
  std::function<void()> _useSkipAdTicketAction;
  int heldBack_ = 0;
};
