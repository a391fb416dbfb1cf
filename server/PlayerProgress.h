#pragma once
// What the server client tells of the player's progress, once the server
// has confirmed it: a harvest, a purchase, a serve, a claimed check-in, a
// finished mini-game round, and the end of a session (signed out or the
// account deleted). The client publishes; whoever cares (the staff hints)
// listens, and the client does not know who that is.
//
// Listeners are kept per owner and dropped once their owner is destroyed,
// like a button's; a report reaches the listeners in the order they were
// added.
#include "engine/ui/UIEvent.h"

namespace PlayerProgress {

// The conditions the staff hints count or time. The values are the ones the
// per-day hint flags are stored under.
enum class Condition : int {
  None = 0,
  NoHarvestWithin5Mins = 1,
  AfterMiniGame = 2,
  HarvestOrPurchase = 3,
  AfterClaimingTips = 4,
  AfterLogin = 5,
  TopUpIngredient10Qty = 6,
  Serve20Customers = 7,
  NoCheckInWithin2Mins = 8,
  After10MinsLogin = 9,
};

// A report: the condition and how much (a count, or -1 for "done", which
// disarms a timed condition).
engine::UIEvent<Condition, int>& Reports();
// The player's session ended: signed out, or the account deleted.
engine::UIEvent<>& SessionEnded();

inline void Report(Condition condition, int value) { Reports().Invoke(condition, value); }

}  // namespace PlayerProgress
