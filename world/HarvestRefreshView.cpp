/*
 * Sells an early refresh of a cooling-down harvest spot for pearls, shells, a watched ad or a
 * ticket. Pearls and shells pass through the confirmation window, while the ad and ticket paths
 * meet in RewardStep; every path ends in the same server call. A local balance is reduced, or a
 * watched ad used up, only when the server accepts. The result reaches the rest of the game as a
 * broadcast: one message for a finished refresh, another for a failed one. Callbacks hold
 * weak-style references that are tested before use, because the view may be gone when an answer
 * arrives.
 */
#include "world/HarvestRefreshView.h"

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/MessageBus.h"
#include "engine/Timers.h"
#include "engine/platform/Toast.h"
#include "frame/Buttons/Button_.h"
#include "frame/DebugUtil.h"
#include "frame/Events.h"
#include "frame/Services.h"
#include "frame/Sound/AudioConstant.h"
#include "frame/Sound/SoundManager.h"
#include "frame/Utilities/Formatter.h"
#include "frame/Utilities/ListUtils.h"
#include "frame/Utilities/TimeUtils.h"
#include "frame/ViewManager.h"
#include "server/APICaller.h"
#include "server/DataManager.h"
#include "ads/AdsManager.h"
#include "ads/SkipAdWindowController.h"
#include "world/AdPayment.h"
#include "world/IslandStore.h"

namespace {

constexpr const char* kPearlSprite = "<sprite name=\"pearl\">";
constexpr const char* kShellSprite = "<sprite name=\"shell\">";
constexpr const char* kAdsFailed = "Loading ads failed";

std::string Hms(double seconds) {
  // Clamping to zero matters because the countdown can step below it within a frame: -0.006
  // seconds is formatted as 0. Other values are cut to whole thousandths, so 12.3456 becomes
  // 12345.
  const Utilities::TimeSpan span{static_cast<std::int64_t>(std::floor(std::max(0.0, seconds) * 1000.0))};
  return Utilities::TimeUtils::FormatTimeToHourMinuteSecond(span);
}

void RefreshFailed(const std::string& message) {
  // The broadcast releases the spot that was closed before the call, so each failing path after
  // that message has to send it, here or in WatchAd.
  engine::Messenger::Broadcast(MapEvent::HarvestRefreshFailed);
  engine::Toast::Show(message.empty() ? std::string("The refresh did not go through. Please try again.")
                                      : "The refresh did not go through. " + message);
}

}  // namespace

// ---------------------------------------------------------------- confirmation

void RefreshConfirmWindow::ShowWindow_ConfirmBuyingRefresh(const std::string& message,
                                                           std::function<void()> yesAction) {
  if (questionText) questionText->SetText(message);
  if (window) window->TurnOn();
  // Undoes ShowShortage, which hides the button's parent in this same window.
  if (parentOfYesButton) parentOfYesButton->SetActive(true);
  if (!yesButton) return;
  // The window is reused for both currencies. Without clearing the old listeners, one tap could
  // also run the action of an earlier question, such as a pearl purchase the player had backed out
  // of.
  yesButton->onClick.RemoveAllListeners();
  engine::Ref<RefreshConfirmWindow> self(this);
  yesButton->onClick.AddListener(this, [self, yesAction = std::move(yesAction)] {
    if (self) self->OnYes(yesAction);
  });
  yesButton->SetInteractable(true);
}

void RefreshConfirmWindow::OnYes(const std::function<void()>& yesAction) {
  // Locked before the press animation starts, so a second tap during it cannot run the paid action
  // twice. The next question unlocks the button again.
  if (yesButton) yesButton->SetInteractable(false);
  engine::Ref<RefreshConfirmWindow> self(this);
  Button_::Press_(yesButtonRect.get(), [self, yesAction] {
    if (!self) return;
    if (Sound::SoundManager* sounds = Sounds()) sounds->Play(Sound::AudioConstant::Sfx_click_button);
    if (yesAction) yesAction();
    // The windows close a fixed delay after the action starts, not when the server answers. The
    // action must therefore not count on the view still being open.
    engine::Timers::Register(
        CloseDelay,
        [self] {
          if (!self) return;
          if (self->window) self->window->TurnOff();
          if (self->harvestView) self->harvestView->CloseThisViewCore();
          if (self->islandStoreView) self->islandStoreView->CloseThisViewCore();
        },
        self.get());
  });
}

void RefreshConfirmWindow::ShowShortage(const std::string& message) {
  if (window) window->TurnOn();
  if (questionText) questionText->SetText(message);
  if (parentOfYesButton) parentOfYesButton->SetActive(false);
}

void RefreshConfirmWindow::HideThisWindow() {
  if (window) window->TurnOff();
}

// ---------------------------------------------------------------- the view

HarvestRefreshView::IslandLook HarvestRefreshView::LookOf(Map::IslandId id) {
  switch (static_cast<int>(id)) {
    case 1:
    case 7:
    case 14:
      return {"Crops refresh in", "HARVEST", false};
    case 2:
    case 9:
      return {"Stocks refresh in", "HARVEST", false};
    case 3:
    case 11:
      return {"Fish refresh in", "FISHING", true};
    // Other ids get empty texts. Callers test the label and then leave the icon and label as they
    // were, while the countdown shows an empty first line above the time.
    default:
      return {"", "", false};
  }
}

void HarvestRefreshView::Initialize(const ViewParams& params_) {
  BaseView::Initialize(params_);
  // Without usable parameters the previous island and time stay in place, and Init still runs on
  // them.
  if (!params_.empty()) {
    if (auto data = GetViewParam<HarvestViewData>(params_, kDataKey)) {
      timeRemainingInSecond = data->TimeRemainingInSecond;
      islandId = data->IslandId;
      islandName = data->IslandName;
    }
  }
  Init();
}

void HarvestRefreshView::Init() {
  if (skipAdWindowController) skipAdWindowController->HideSkipAdWindow();
  if (harvestViewConfirmWindow) harvestViewConfirmWindow->HideThisWindow();
  const IslandLook look = LookOf(islandId);
  if (harvestStoreImg && !look.label.empty()) harvestStoreImg->sprite = look.fishing ? fishingIcon : harvestIcon;
  timerIsRunning = true;
  // Marks a view as open for the whole game; CloseThisViewCore and the resume handler clear it
  // again, so any new way of closing must do so too.
  if (DataManager* data = Data()) data->isShowingUI = true;
  DataManager* data = Data();
  if (shellCostRefreshHarvestItem) {
    shellCostRefreshHarvestItem->SetText(Utilities::Formatter::ShortenNumber(
        static_cast<float>(data != nullptr ? data->ShellCostRefreshHarvestItem : 0)));
  }
  if (pearlCostRefreshHarvestItem) {
    pearlCostRefreshHarvestItem->SetText(fmt::format("{0}", data != nullptr ? data->PearlCostRefreshHarvestItem : 0));
  }
  if (btnRefreshByShell) btnRefreshByShell->SetInteractable(true);
  if (btnRefreshByPearl) btnRefreshByPearl->SetInteractable(true);
  RestorePanels();
  ShowAdCaption();
}

void HarvestRefreshView::OnStartShowing() {
  BaseView::OnStartShowing();
  if (mainWindow) mainWindow->TurnOn();
}

void HarvestRefreshView::WriteCountdown() {
  const IslandLook look = LookOf(islandId);
  if (coolDownTimeTxt) coolDownTimeTxt->SetText(look.heading + "\n" + Hms(timeRemainingInSecond));
  if (islandLabelTypeTxt && !look.label.empty()) islandLabelTypeTxt->SetText(look.label);
}

void HarvestRefreshView::Update() {
  if (!timerIsRunning) return;
  // The last step may overshoot: 0.010 seconds left minus a 0.016 second frame gives -0.006, shown
  // as zero. The next frame then resets the value and stops the timer, leaving the view open.
  if (timeRemainingInSecond > 0) {
    timeRemainingInSecond -= engine::Time::deltaTime();
    WriteCountdown();
    return;
  }
  engine::Log::Warning("Time has run out!");
  timeRemainingInSecond = 0;
  timerIsRunning = false;
}

void HarvestRefreshView::Press_CloseHarvest(engine::RectTransform* rect) {
  engine::Ref<HarvestRefreshView> self(this);
  Button_::Press_(rect, [self] {
    if (self) self->CloseThisViewCore();
  });
}

void HarvestRefreshView::Press_Refresh_ByPearl(engine::RectTransform* /*rect*/) {
  DataManager* data = Data();
  if (data == nullptr || !harvestViewConfirmWindow) return;
  // The price is read once and carried through the question, the server call and the deduction, so
  // the player pays what was shown even if the configured cost changes meanwhile. A balance equal
  // to the cost is enough.
  const int cost = data->PearlCostRefreshHarvestItem;
  if (data->pearl < cost) {
    harvestViewConfirmWindow->ShowNotEnoughPearlMessage();
    return;
  }
  const Map::IslandId island = islandId;
  engine::Ref<HarvestRefreshView> self(this);
  harvestViewConfirmWindow->ShowWindow_ConfirmBuyingRefresh(
      fmt::format("Refresh harvest item at {0} island for {1}{2}?", islandName, kPearlSprite, cost),
      [self, island, cost] {
        // Before the call, so a quick refusal cannot leave the spot closed.
        engine::Messenger::Broadcast(MapEvent::SetRefresh_ToPreventClicking);
        APICaller* api = Api();
        if (api == nullptr) {
          RefreshFailed("");
          return;
        }
        // The two flags carry the way of paying: both false for pearls, the second true for
        // shells, the first true for an ad or ticket.
        api->RefreshHarvest(
            island, false, false,
            [self, island, cost] {
              // Subtracts from the balance at the time of the answer, not the one checked earlier.
              // With 120 pearls at the tap, 10 gained during the call and a cost of 50, the result
              // is 80.
              if (DataManager* d = Data()) d->UpdatePearl(d->pearl - cost, -1, Listener::PearlChangeAction::Spending);
              if (self) self->HandleRefreshDone(island);
            },
            [](int, const std::string& message) { RefreshFailed(message); });
      });
}

void HarvestRefreshView::Press_Refresh_ByShells(engine::RectTransform* /*rect*/) {
  DataManager* data = Data();
  if (data == nullptr || !harvestViewConfirmWindow) return;
  const int cost = data->ShellCostRefreshHarvestItem;
  if (data->shell < cost) {
    harvestViewConfirmWindow->ShowNotEnoughShellsMessage();
    return;
  }
  // The island is copied now because the view's own id changes when it is opened for another
  // island, possibly before the answer comes.
  const Map::IslandId island = islandId;
  engine::Ref<HarvestRefreshView> self(this);
  engine::Ref<RefreshConfirmWindow> confirm = harvestViewConfirmWindow;
  harvestViewConfirmWindow->ShowWindow_ConfirmBuyingRefresh(
      "Refresh harvest item for " + std::string(kShellSprite) +
          Utilities::Formatter::ShortenNumber(static_cast<float>(cost)) + "?",
      [self, confirm, island, cost] {
        engine::Messenger::Broadcast(MapEvent::SetRefresh_ToPreventClicking);
        // The shell path keeps the button locked for ShellYesLockSeconds and then unlocks it by
        // timer, whatever the server answers; the pearl path leaves that to the next question.
        if (confirm && confirm->yesButton) {
          confirm->yesButton->SetInteractable(false);
          engine::Ref<engine::Button> yes = confirm->yesButton;
          engine::Timers::Register(
              ShellYesLockSeconds,
              [yes] {
                if (yes) yes->SetInteractable(true);
              },
              confirm.get());
        }
        APICaller* api = Api();
        if (api == nullptr) {
          RefreshFailed("");
          return;
        }
        api->RefreshHarvest(
            island, false, true,
            [self, island, cost] {
              if (DataManager* d = Data()) d->UpdateShell(d->shell - cost, -1, Listener::ShellChangeAction::Spending);
              if (self) self->HandleRefreshDone(island);
            },
            [](int, const std::string& message) { RefreshFailed(message); });
      });
}

void HarvestRefreshView::Press_Refresh_ByWatchingAd(engine::RectTransform* rect) {
  engine::Ref<HarvestRefreshView> self(this);
  Button_::Press_(rect, [self] {
    if (!self) return;
    // An island stays in this set from the spent ad or ticket until an accepted refresh. If island
    // 7 was refused, its next tap goes straight to the server, while island 9 still gets the
    // offer.
    if (self->watchedAdIslands.count(static_cast<int>(self->islandId)) != 0) {
      // Already paid for: ask the server again, no second ad.
      self->RewardStep();
      return;
    }
    AdPayment::Offer(
        self->skipAdWindowController.get(),
        [self] {
          if (self) self->WatchAd();
        },
        [self] {
          if (self) self->UseTicket();
        });
  });
}

void HarvestRefreshView::WatchAd() {
  // The spot is closed to taps before the ad begins, and the panel swap keeps a second ad from
  // being started. The failure handler below reverts both.
  engine::Messenger::Broadcast(MapEvent::SetRefresh_ToPreventClicking);
  if (canNotWatchAdPanel) canNotWatchAdPanel->SetActive(true);
  if (canWatchAdPanel) canWatchAdPanel->SetActive(false);
  engine::Ref<HarvestRefreshView> self(this);
  const auto failed = [self] {
    if (!self) return;
    self->RestorePanels();
    engine::Toast::Show(kAdsFailed);
    engine::Messenger::Broadcast(MapEvent::HarvestRefreshFailed);
  };
  AdPayment::Watch(
      Ads(),
      [self] {
        if (self) self->RewardStep();
      },
      failed);
}

void HarvestRefreshView::UseTicket() {
  if (!skipAdWindowController) return;
  engine::Ref<HarvestRefreshView> self(this);
  skipAdWindowController->RedeemTicket(
      [self] {
        // A redeemed ticket joins the ad path here, so a refused refresh keeps it valid for the
        // island just like a watched ad.
        if (self) self->RewardStep();
      },
      [self] {
        if (self) self->RestorePanels();
      });
}

void HarvestRefreshView::RewardStep() {
  const Map::IslandId island = islandId;
  // The ad (or ticket) is spent: until the server accepts the refresh, it counts for this island.
  watchedAdIslands.insert(static_cast<int>(island));
  CloseThisViewCore();
  RestorePanels();
  APICaller* api = Api();
  if (api == nullptr) {
    RefreshFailed("");
    return;
  }
  engine::Ref<HarvestRefreshView> self(this);
  api->RefreshHarvest(
      island, true, false,
      [self, island] {
        if (!self) return;
        // Uses the captured id, since the view may show another island by now. The caption is
        // rewritten afterwards because it depends on the set.
        self->watchedAdIslands.erase(static_cast<int>(island));
        self->ShowAdCaption();
        self->HandleRefreshDone(island);
      },
      [](int, const std::string& message) {
        // The hint is always appended, so the text passed on is never empty, and the player learns
        // that a retry costs no further ad.
        RefreshFailed(message + (message.empty() ? "" : " ") +
                      "The ad you watched still counts: tap Watch ad again to refresh without another ad.");
      });
}

void HarvestRefreshView::HandleRefreshDone(Map::IslandId island) {
  engine::Log::Info(fmt::format("Refresh done, island id: {0}", static_cast<int>(island)));
  if (DataManager* data = Data())
    Utilities::ListUtils::AddIfMissing(data->islandNotificationData, static_cast<int>(island));
  engine::Messenger::Broadcast(MapEvent::CostPaid_DoRefreshHarvestItem);
}

void HarvestRefreshView::CloseThisViewCore() {
  // The window turns off at once, but the reset message, the hiding and the shared flags wait for
  // CloseDelay. Until then the game still counts this view as showing.
  if (mainWindow) mainWindow->TurnOff();
  engine::Ref<HarvestRefreshView> self(this);
  engine::Timers::Register(
      CloseDelay,
      [self] {
        if (!self) return;
        engine::Messenger::Broadcast(MapEvent::Island_ResetClickOnHarvestItem_OrStoreItem);
        if (ViewManager* views = Views()) views->Hide(self.get());
        if (DataManager* data = Data()) {
          data->canInteractWithHarvest = true;
          data->isShowingUI = false;
        }
      },
      this);
}

void HarvestRefreshView::OnApplicationPause(bool paused) {
  if (paused) {
    Utilities::DebugUtil::LogW("App has been minimized");
    return;
  }
  // Only a resume with this view on screen is handled. It does the work of a normal close without
  // the delay, then replaces all views with the ship menu.
  if (!gameObject->activeInHierarchy()) return;
  if (mainWindow) mainWindow->TurnOff();
  engine::Messenger::Broadcast(MapEvent::Island_ResetClickOnHarvestItem_OrStoreItem);
  if (ViewManager* views = Views()) views->HideAllAndShow(ViewId::ShipMenuView);
  if (DataManager* data = Data()) {
    data->canInteractWithHarvest = true;
    data->isShowingUI = false;
  }
}

void HarvestRefreshView::RestorePanels() {
  if (canWatchAdPanel) canWatchAdPanel->SetActive(true);
  if (canNotWatchAdPanel) canNotWatchAdPanel->SetActive(false);
  ShowAdCaption();
}

void HarvestRefreshView::ShowAdCaption() {
  if (!watchAdCaption) return;
  // Looked up for the island currently shown, so the caption must be refreshed whenever the island
  // or the set changes.
  const bool paid = watchedAdIslands.count(static_cast<int>(islandId)) != 0;
  watchAdCaption->SetText(paid ? "Refresh (ad watched)" : "Watch ad");
}
