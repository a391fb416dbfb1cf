#pragma once
// A refresh the player pays for with a rewarded ad or a skip-ad ticket, as
// the harvest spot's and the island store's refresh views take it.
#include <functional>

class AdsManager;
class SkipAdWindowController;

namespace AdPayment {

// The skip-ad window's choice between the two (without that window, the
// ad at once): watchAd or useTicket runs.
void Offer(SkipAdWindowController* window, const std::function<void()>& watchAd,
           const std::function<void()>& useTicket);
// Plays an ad: watched once it ran to its end; failed when there is no ad
// service, no ad could play or the player skipped it.
void Watch(AdsManager* ads, const std::function<void()>& watched, const std::function<void()>& failed);

}  // namespace AdPayment
