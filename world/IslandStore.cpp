/*
 * Opens an island's store, sells its slots for shells, and restocks it by countdown, by payment or
 * by ad. A tap on the spot, or the bear's arrival, blocks island input and fetches a stock record.
 * The record travels as a view parameter into Initialize, and SetUp spreads it over the slot
 * buttons, the background and the countdown. Paid and ad restocks both end in HandleRefreshDone,
 * which reads the new stock and runs SetUp again. Server replies arrive through callbacks that
 * hold engine::Ref handles and test them before use. The flags canInteractWithHarvest and
 * isShowingUI on the DataManager are shared with the rest of the island, so an opening that fails
 * has to give them back.
 */
#include "world/IslandStore.h"

#include <chrono>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/MessageBus.h"
#include "engine/Timers.h"
#include "engine/platform/Toast.h"
#include "engine/tween/Tween.h"
#include "frame/Buttons/Button_.h"
#include "frame/DebugUtil.h"
#include "frame/Events.h"
#include "frame/Services.h"
#include "frame/Sound/AudioConstant.h"
#include "frame/Sound/SoundManager.h"
#include "frame/Utilities/Formatter.h"
#include "frame/Utilities/ListUtils.h"
#include "frame/Utilities/StringUtils.h"
#include "frame/Utilities/TimeUtils.h"
#include "frame/ViewManager.h"
#include "server/APICaller.h"
#include "server/DataManager.h"
#include "ads/AdsManager.h"
#include "shops/FurnitureView.h"
#include "ads/SkipAdWindowController.h"
#include "world/AdPayment.h"
#include "world/HarvestRefreshView.h"
#include "world/IslandBear.h"
#include "world/PawGuidance.h"

namespace Island {

namespace {

// Inline icon tags for text components, written directly before an amount: the pearl tag in the
// pearl restock question, the shell tag in shell prices and questions.
constexpr const char* kPearlSprite = "<sprite name=\"pearl\">";
constexpr const char* kShellSprite = "<sprite name=\"shell\">";

// Joins the failed action and the server's reason into one toast. With an empty reason, "The store
// could not open." becomes "The store could not open. Please try again."
void ToastFailure(const std::string& what, const std::string& message) {
  engine::Toast::Show(message.empty() ? what + " Please try again." : what + " " + message);
}

void PlayClick() {
  if (Sound::SoundManager* sounds = Sounds()) sounds->Play(Sound::AudioConstant::Sfx_click_button);
}

// Clamps below zero and rounds down to whole milliseconds before formatting, so a countdown that
// overshoots to -0.006 is written as zero and 59.9996 seconds counts as 59999 ms.
std::string Hms(double seconds) {
  const Utilities::TimeSpan span{static_cast<std::int64_t>(std::floor(std::max(0.0, seconds) * 1000.0))};
  return Utilities::TimeUtils::FormatTimeToHourMinuteSecond(span);
}

}  // namespace

// ---------------------------------------------------------------- the spot

void IslandStoreItem::Awake() {
  if (DDOL* ddol = DDOL::Instance()) _dataManager = ddol->DataManager;
}

// The listening_ flag pairs each registration with one removal, so a repeated enable cannot make
// ResetClicked run twice for one broadcast.
void IslandStoreItem::OnEnable() {
  if (listening_) return;
  engine::Messenger::AddListener(MapEvent::Island_ResetClickOnHarvestItem_OrStoreItem, this,
                                 &IslandStoreItem::ResetClicked);
  listening_ = true;
}

void IslandStoreItem::OnDisable() {
  if (!listening_) return;
  engine::Messenger::RemoveListener(MapEvent::Island_ResetClickOnHarvestItem_OrStoreItem, this,
                                    &IslandStoreItem::ResetClicked);
  listening_ = false;
}

// Grows the target to 1.03 and shrinks it back, each step taking ButtonAnimTime, and runs the
// action only after both: about 0.24 seconds after the tap. Without a target the action runs at
// once, so a missing transform does not swallow the tap.
void IslandStoreItem::Press_(engine::Transform* target, std::function<void()> action) {
  if (target == nullptr) {
    if (action) action();
    return;
  }
  engine::Tweens::Scale(target, 1.03f, ButtonAnimTime).OnComplete([target, action = std::move(action)] {
    engine::Tweens::Scale(target, 1.0f, ButtonAnimTime).OnComplete([action] {
      if (action) action();
    });
  });
}

// Turns a tap into an opening if the island accepts input and no other UI is up. The checks come
// before the press animation, and the shared flags are taken after it.
void IslandStoreItem::IslandStoreItem_HandleClicking() {
  DataManager* data = Data();
  if (data == nullptr || !data->canInteractWithHarvest || data->isShowingUI || clicked) return;
  if (Sound::SoundManager* sounds = Sounds()) sounds->Play(Sound::AudioConstant::Sfx_click_button_light);
  // Set before the animation starts, so a second tap during those 0.24 seconds is ignored. It
  // stays set until ResetClicked runs on the map event or the opening fails.
  clicked = true;
  engine::Ref<IslandStoreItem> self(this);
  Press_(transform, [self] {
    if (!self) return;
    // During the instruction the tap sends the bear on its way instead of opening the store. The
    // shared flags stay untouched on this path; BearNavigation_ReachedHarvestSpot takes them when
    // it opens the store.
    if (self->storeManager && self->storeManager->isPlayingInstruction) {
      if (self->storeManager->bearDirector)
        self->storeManager->bearDirector->AgentMoving_ChangeStateTo_OnTheWayToSpot();
      return;
    }
    if (DataManager* d = Data()) {
      d->canInteractWithHarvest = false;
      d->isShowingUI = true;
    }
    self->OpenStore();
  });
}

// Opens the store without looking at clicked or the shared flags, because an instruction tap has
// already left clicked set and would otherwise block the arrival.
void IslandStoreItem::BearNavigation_ReachedHarvestSpot() {
  if (DataManager* data = Data()) {
    data->canInteractWithHarvest = false;
    data->isShowingUI = true;
  }
  OpenStore();
}

// Expects the caller to have taken canInteractWithHarvest and isShowingUI. On success they stay
// taken while the view is open, and CloseStoreView returns them; on failure the reopen step below
// returns them together with clicked.
void IslandStoreItem::OpenStore() {
  const Map::IslandId island = storeManager ? storeManager->islandId : Map::IslandId{};
  engine::Ref<IslandStoreItem> self(this);
  const auto reopen = [self](const std::string& message) {
    // No store to show: the island takes taps again.
    if (self) self->clicked = false;
    if (DataManager* data = Data()) {
      data->canInteractWithHarvest = true;
      data->isShowingUI = false;
    }
    ToastFailure("The store could not open.", message);
  };
  APICaller* api = Api();
  if (api == nullptr) {
    reopen("");
    return;
  }
  // The island id is captured by value, so the view opens for the island whose stock was requested
  // even if this spot is gone when the reply comes.
  api->GetIslandStoreData(
      island,
      [island](IslandStoreData record) {
        IslandStoreView::ShowWithParamIslandID({island, std::move(record)});
      },
      [reopen](int, const std::string& message) { reopen(message); });
}

// ---------------------------------------------------------------- a slot

void IslandStoreBtn::SetInfo_v2(const ItemAtIslandStore& item) {
  currentItemAtIslandStore = item;
  if (item.quantity != 0) {
    if (soldOutImg) soldOutImg->SetActive(false);
    if (topObj) topObj->SetActive(true);
    if (bottomObj) bottomObj->SetActive(true);
    if (itemImage) itemImage->gameObject->SetActive(true);
    if (nameText) nameText->SetText(Utilities::StringUtils::RemoveNewLine(item.name));
    // Widened to 64 bits before multiplying, so a large unit price times quantity does not
    // overflow an int. The float is for display; OnClick computes the exact price again for the
    // charge.
    const std::int64_t price = static_cast<std::int64_t>(item.itemPrice) * item.quantity;
    if (priceText) priceText->SetText(kShellSprite + Utilities::Formatter::ShortenNumber(static_cast<float>(price)));
    if (quantityText) quantityText->SetText(fmt::format("x {0}", item.quantity));
    DataManager* data = Data();
    if (itemImage && data != nullptr && data->allIngredientAsset) {
      itemImage->sprite = data->allIngredientAsset->GetImage(item.id, true);
    }
    return;
  }
  if (topObj) topObj->SetActive(false);
  if (bottomObj) bottomObj->SetActive(false);
  if (itemImage) itemImage->gameObject->SetActive(false);
  if (soldOutImg) soldOutImg->SetActive(true);
}

// Writes the price of a single unit, unlike SetInfo_v2, which writes the price of the lot. With a
// quantity of zero it stores the item and activates the button object, but leaves texts and panels
// as they were.
void IslandStoreBtn::SetInfos_v1(const ItemAtIslandStore& item) {
  currentItemAtIslandStore = item;
  gameObject->SetActive(true);
  if (item.quantity == 0) return;
  if (topObj) topObj->SetActive(true);
  if (bottomObj) bottomObj->SetActive(true);
  if (priceText) {
    priceText->SetText(kShellSprite + Utilities::Formatter::ShortenNumber(static_cast<float>(item.itemPrice)));
  }
  if (quantityText) quantityText->SetText(fmt::format("x {0}", item.quantity));
  if (button) button->SetInteractable(true);
}

// Checks stock, then balance, then asks for confirmation. A missing DataManager is handled as too
// few shells, and a balance equal to the price is enough.
void IslandStoreBtn::OnClick() {
  IslandStoreView* view = islandStoreView.get();
  if (view == nullptr) return;
  // Copied so that the question, the buyID sent and the price charged all describe the slot as it
  // was when tapped, even if the button is refilled while the question is open.
  const ItemAtIslandStore item = currentItemAtIslandStore;
  if (item.quantity <= 0) {
    view->ShowSoldOutWindow();
    return;
  }
  const std::int64_t price = static_cast<std::int64_t>(item.quantity) * item.itemPrice;
  DataManager* data = Data();
  if (data == nullptr || data->shell < price) {
    view->Show_NotEnoughShellWindow();
    return;
  }
  engine::Ref<IslandStoreBtn> self(this);
  view->ShowConfirm_Purchase(
      fmt::format("Buy x{0} {1}\nfor {2}?", item.quantity, Utilities::StringUtils::RemoveNewLine(item.name),
                  kShellSprite + Utilities::Formatter::ShortenNumber(static_cast<float>(price))),
      [self, item, price] {
        if (!self || !self->islandStoreView) return;
        PlayClick();
        // Disabled while the request is running, so the same slot cannot be bought twice; success,
        // failure and a missing API each enable it again.
        if (self->button) self->button->SetInteractable(false);
        APICaller* api = Api();
        if (api == nullptr) {
          if (self->button) self->button->SetInteractable(true);
          return;
        }
        api->BuyItemAtIslandStore(
            self->islandStoreView->islandID, item.buyID,
            [self, price] {
              if (!self) return;
              // Zeroing the quantity sends SetInfo_v2 down its sold-out branch without another
              // fetch.
              self->currentItemAtIslandStore.quantity = 0;
              self->SetInfo_v2(self->currentItemAtIslandStore);
              if (self->islandStoreView) {
                // The view holds its own copy of the stock, so the bought lot is zeroed there too.
                // Both lists are searched because the button does not know whether it is a special
                // or a normal slot.
                NormalAndSpecialSlots& slots = self->islandStoreView->islandStoreData.normalAndSpecialSlots;
                for (auto* list : {&slots.specials, &slots.normals}) {
                  for (ItemAtIslandStore& slot : *list) {
                    if (slot.buyID == self->currentItemAtIslandStore.buyID) slot.quantity = 0;
                  }
                }
              }
              // UpdateShell is given the new balance, not the difference. The balance is read when
              // the reply comes, so shells earned meanwhile are kept: a price of 120 against a
              // balance that has risen from 500 to 530 gives 410.
              if (DataManager* d = Data()) d->UpdateShell(d->shell - price, -1, Listener::ShellChangeAction::Spending);
              if (self->button) self->button->SetInteractable(true);
            },
            [self](int, const std::string& message) {
              if (self && self->button) self->button->SetInteractable(true);
              ToastFailure("The purchase did not go through.", message);
            });
      },
      nullptr);
}

// ---------------------------------------------------------------- the view

void IslandStoreView::ShowWithParamIslandID(const IslandStoreViewData& data) {
  if (ViewManager* views = Views())
    views->HideAllAndShow(ViewId::IslandStoreView, std::nullopt, {{kDataKey, data}}, 0, false);
}

// Returns a pointer to one of the view's own vectors, so it is valid only as long as the view. An
// island without a store gives null, which callers must test.
std::vector<engine::Ref<IslandStoreBtn>>* IslandStoreView::ButtonsOf(Map::IslandId id, bool special) {
  using Map::IslandId;
  switch (id) {
    case IslandId::InconvenientStore:
      return special ? &inconvenient_SpecialButtons : &inconvenient_NormalButtons;
    case IslandId::WinterWonderland:
      return special ? &winter_SpecialButtons : &winter_NormalButtons;
    case IslandId::HanamiIsland:
      return special ? &hanami_SpecialButtons : &hanami_NormalButtons;
    case IslandId::ToyFare:
      return special ? &toyFare_SpecialButtons : &toyFare_NormalButtons;
    case IslandId::ZeusCreek:
      return special ? &zeus_SpecialButtons : &zeus_NormalButtons;
    default:
      return nullptr;
  }
}

engine::GameObject* IslandStoreView::BackgroundOf(Map::IslandId id) const {
  using Map::IslandId;
  switch (id) {
    case IslandId::InconvenientStore:
      return inconvenientStoreBg.get();
    case IslandId::WinterWonderland:
      return winterBg.get();
    case IslandId::HanamiIsland:
      return hanamiBg.get();
    case IslandId::ToyFare:
      return toyFareBg.get();
    case IslandId::ZeusCreek:
      return zeusBg.get();
    default:
      return nullptr;
  }
}

// The island id and stock must be stored before SetUp, since the buttons, the background and the
// ad caption are all chosen from islandID.
void IslandStoreView::Initialize(const ViewParams& params_) {
  BaseView::Initialize(params_);
  if (params_.empty()) return;  // shown again as it was
  if (auto data = GetViewParam<IslandStoreViewData>(params_, kDataKey)) {
    islandID = data->IslandId;
    islandStoreData = data->StoreData;
    SetUp(true);
  }
}

// Returns the view to a known state and then fills it: windows closed, countdown stopped, ad
// panels reset, stock shown, countdown started. Restock costs are written only when opening from
// parameters; after a restock, which passes false, the texts already there remain.
void IslandStoreView::SetUp(bool fromParameters) {
  DataManager* data = Data();
  if (fromParameters) {
    if (shellCostRefreshHarvestItem) {
      shellCostRefreshHarvestItem->SetText(Utilities::Formatter::ShortenNumber(
          static_cast<float>(data != nullptr ? data->ShellCostRefreshIslandStore : 0)));
    }
    if (pearlCostRefreshHarvestItem) {
      pearlCostRefreshHarvestItem->SetText(fmt::format("{0}", data != nullptr ? data->PearlCostRefreshIslandStore : 0));
    }
  }
  if (skipAdWindowController) skipAdWindowController->HideSkipAdWindow();
  if (data != nullptr) data->isShowingUI = true;
  // The view serves several islands, so all backgrounds go off first and ShowStock turns on the
  // one for islandID; otherwise the previous island's background could stay visible.
  for (engine::GameObject* bg :
       {hanamiBg.get(), inconvenientStoreBg.get(), toyFareBg.get(), zeusBg.get(), winterBg.get()}) {
    if (bg != nullptr) bg->SetActive(false);
  }
  timerIsRunning = false;
  if (notEnoughShellWindow) notEnoughShellWindow->TurnOff();
  if (soldOutWindow) soldOutWindow->TurnOff();
  if (refreshConfirmWindow) refreshConfirmWindow->HideThisWindow();
  if (confirmWindow) confirmWindow->TurnOff();
  RestorePanels();
  ShowStock();
  StartCountdown();
}

// Matches slots to buttons by position. If the server sends 5 slots for 4 buttons, the slot with
// index 4 is logged and skipped while the others are still shown.
void IslandStoreView::ShowStock() {
  const auto fill = [this](const std::vector<ItemAtIslandStore>& slots, bool special) {
    std::vector<engine::Ref<IslandStoreBtn>>* buttons = ButtonsOf(islandID, special);
    if (buttons == nullptr) return;
    for (std::size_t i = 0; i < slots.size(); ++i) {
      if (i >= buttons->size() || !(*buttons)[i]) {
        engine::Log::Warning(fmt::format("The store of island {0} has no button for {1} slot {2}",
                                         static_cast<int>(islandID), special ? "special" : "normal", i));
        continue;
      }
      (*buttons)[i]->SetInfo_v2(slots[i]);
    }
  };
  fill(islandStoreData.normalAndSpecialSlots.normals, false);
  fill(islandStoreData.normalAndSpecialSlots.specials, true);
  if (engine::GameObject* bg = BackgroundOf(islandID)) bg->SetActive(true);
  // Ends the touch block that ConfirmPaidRestock sets, which makes this the point where a
  // successful paid restock accepts taps again.
  FurnitureView::OpenTouching();
}

// Takes the remaining time from the clock in UTC: a restock 90 seconds ahead gives 90.0, one
// already past gives a negative number. The timer is started even then, so callers that do not
// want Update to fetch must check the remaining time themselves.
void IslandStoreView::StartCountdown() {
  using Utilities::TimeUtils;
  try {
    const auto left = TimeUtils::ReceiveTimer(islandStoreData.refreshAt) - TimeUtils::GetNowTimeInUtc();
    timeRemainingInSecond = std::chrono::duration<double>(left).count();
  } catch (const std::invalid_argument&) {
    engine::Log::Warning(fmt::format("The store's restock time \"{}\" cannot be read", islandStoreData.refreshAt));
    timeRemainingInSecond = 0;
    timerIsRunning = false;
    // Dashes take the place of a time that cannot be read, and the stopped timer keeps Update from
    // treating the zero as a restock that is due.
    if (refreshTimeText) refreshTimeText->SetText(fmt::format("{0} --:--:--", ShopRefresh));
    return;
  }
  timerIsRunning = true;
}

void IslandStoreView::OnStartShowing() {
  BaseView::OnStartShowing();
  // An open store covers the island, however the restocked stock and the
  // re-showing after a restock come in.
  if (DataManager* data = Data()) data->isShowingUI = true;
  if (window) window->TurnOn();
}

void IslandStoreView::WriteCountdown() {
  if (refreshTimeText) refreshTimeText->SetText(fmt::format("{0} {1}", ShopRefresh, Hms(timeRemainingInSecond)));
}

// Counts down by frame time and fetches on the first frame that begins at or below zero. With
// 0.010 seconds left and a frame of 0.016, this frame writes zero and the next one fetches.
void IslandStoreView::Update() {
  if (!timerIsRunning) return;
  if (timeRemainingInSecond > 0) {
    timeRemainingInSecond -= engine::Time::deltaTime();
    WriteCountdown();
    return;
  }
  FetchAgain();
  timeRemainingInSecond = 0;
  // Stopping the timer limits this to one request; a reply for the same island starts it again
  // through StartCountdown. After a failed fetch it stays stopped until the app resumes or the
  // store is set up again.
  timerIsRunning = false;
  WriteCountdown();
}

void IslandStoreView::FetchAgain() {
  APICaller* api = Api();
  if (api == nullptr) return;
  const Map::IslandId island = islandID;
  engine::Ref<IslandStoreView> self(this);
  api->GetIslandStoreData(
      island,
      [self, island](IslandStoreData record) {
        // The view is shared between stores, so a reply for an island it no longer shows is
        // dropped rather than put on the wrong shelves.
        if (!self || self->islandID != island) return;
        self->islandStoreData = std::move(record);
        self->ShowStock();
        self->StartCountdown();
        // A stock that has run out already waits here rather than asking every frame.
        if (self->timeRemainingInSecond <= 0) self->timerIsRunning = false;
      },
      [](int, const std::string& message) { ToastFailure("The store's new stock could not be read.", message); });
}

// On resume the countdown is taken from the clock again, since frame time does not account for the
// time spent in the background.
void IslandStoreView::OnApplicationPause(bool paused) {
  if (paused) {
    Utilities::DebugUtil::LogW("App has been minimized");
    return;
  }
  if (!gameObject->activeInHierarchy()) return;
  Utilities::DebugUtil::LogW(
      fmt::format("App has resumed at Island Store View, at island: {0}", static_cast<int>(islandID)));
  timerIsRunning = false;
  StartCountdown();
  // A restock that fell due in the background is fetched here, with the timer turned off first so
  // that Update does not send a second request.
  if (timerIsRunning && timeRemainingInSecond <= 0) {
    timerIsRunning = false;
    FetchAgain();
  }
}

// Runs after the press animation. The broadcast clears clicked on the store spot, and the shared
// flags are released last, after the ship menu has been requested, so the island can be tapped
// again.
void IslandStoreView::CloseStoreView(engine::RectTransform* rect) {
  Button_::Press_(rect, [] {
    engine::Messenger::Broadcast(MapEvent::Island_ResetClickOnHarvestItem_OrStoreItem);
    if (ViewManager* views = Views()) views->HideAllAndShow(ViewId::ShipMenuView);
    if (DataManager* data = Data()) {
      data->canInteractWithHarvest = true;
      data->isShowingUI = false;
    }
  });
}

// The cost is read once and passed on, so the amount checked, shown and charged is the same. With
// a cost of 5, 5 pearls are enough and 4 bring up the message instead of the question.
void IslandStoreView::Press_RefreshByPearls() {
  DataManager* data = Data();
  if (data == nullptr || !refreshConfirmWindow) return;
  const int cost = data->PearlCostRefreshIslandStore;
  if (data->pearl < cost) {
    refreshConfirmWindow->ShowNotEnoughPearlMessage();
    return;
  }
  ConfirmPaidRestock(fmt::format("Refresh shop items\nfor {0}{1} ?", kPearlSprite, cost), false, cost);
}

void IslandStoreView::Press_RefreshByShells() {
  DataManager* data = Data();
  if (data == nullptr || !refreshConfirmWindow) return;
  const int cost = data->ShellCostRefreshIslandStore;
  if (data->shell < cost) {
    refreshConfirmWindow->ShowNotEnoughShellsMessage();
    return;
  }
  ConfirmPaidRestock("Refresh shop items\nfor " + std::string(kShellSprite) +
                         Utilities::Formatter::ShortenNumber(static_cast<float>(cost)) + " ?",
                     true, cost);
}

// Shared by both currencies, with useShell choosing the balance to charge. The island is fixed
// when the question is asked, and the cost is taken off only after the server accepts, so a
// refusal needs no refund.
void IslandStoreView::ConfirmPaidRestock(const std::string& question, bool useShell, int cost) {
  const Map::IslandId island = islandID;
  engine::Ref<IslandStoreView> self(this);
  engine::Ref<RefreshConfirmWindow> confirm = refreshConfirmWindow;
  refreshConfirmWindow->ShowWindow_ConfirmBuyingRefresh(question, [self, confirm, island, cost, useShell] {
    // Blocks shop touches while the restock is under way. A refusal or a missing API lifts the
    // block here; success leaves that to FetchRestockedStock and ShowStock.
    FurnitureView::StopTouching();
    APICaller* api = Api();
    if (api != nullptr) {
      // The second argument marks a restock earned by an ad or ticket, so it is false here and
      // true in RewardStep; the third selects shells over pearls.
      api->RefreshIslandStore(
          island, false, useShell,
          [self, island, cost, useShell] {
            if (DataManager* d = Data()) {
              if (useShell)
                d->UpdateShell(d->shell - cost, -1, Listener::ShellChangeAction::Spending);
              else
                d->UpdatePearl(d->pearl - cost, -1, Listener::PearlChangeAction::Spending);
            }
            if (self) self->HandleRefreshDone(island);
          },
          [](int, const std::string& message) {
            FurnitureView::OpenTouching();
            ToastFailure("The restock did not go through.", message);
          });
    } else {
      FurnitureView::OpenTouching();
    }
    if (!confirm || !confirm->yesButton) return;
    // Disabled right after the request goes out, so a quick double tap does not pay for two
    // restocks.
    confirm->yesButton->SetInteractable(false);
    engine::Ref<engine::Button> yes = confirm->yesButton;
    Button_::Press_(confirm->yesButtonRect.get(), [yes, confirm, useShell] {
      if (DataManager* d = Data()) d->isShowingUI = true;
      // After a pearl restock the yes button comes back by itself; after a
      // shell one, the next opening of the confirmation enables it.
      if (useShell) return;
      engine::Timers::Register(
          YesLockSeconds,
          [yes] {
            if (yes) yes->SetInteractable(true);
          },
          confirm.get());
    });
  });
}

// Membership in watchedAdIslands decides the route: an island with unused credit goes straight to
// the server, any other is offered an ad or a ticket.
void IslandStoreView::Press_WatchAd() {
  if (watchedAdIslands.count(static_cast<int>(islandID)) != 0) {
    // Already paid for: ask the server again, no second ad.
    RewardStep();
    return;
  }
  engine::Ref<IslandStoreView> self(this);
  AdPayment::Offer(
      skipAdWindowController.get(),
      [self] {
        if (self) self->WatchAd();
      },
      [self] {
        if (self) self->UseTicket();
      });
}

// Swaps the ad panels before the ad is requested, so the button is out of reach while it loads or
// plays. Both outcomes restore them, success by way of RewardStep.
void IslandStoreView::WatchAd() {
  if (soldOutWindow) soldOutWindow->TurnOff();
  if (canNotWatchAdPanel) canNotWatchAdPanel->SetActive(true);
  if (canWatchAdPanel) canWatchAdPanel->SetActive(false);
  engine::Ref<IslandStoreView> self(this);
  const auto failed = [self] {
    if (!self) return;
    self->RestorePanels();
    engine::Toast::Show("Loading ads failed");
  };
  AdPayment::Watch(
      Ads(),
      [self] {
        if (!self) return;
        self->RewardStep();
        self->CloseThisViewCore();
      },
      failed);
}

// Redeems a ticket in place of an ad and joins the same RewardStep, so a ticket whose restock is
// refused also keeps its credit.
void IslandStoreView::UseTicket() {
  if (!skipAdWindowController) return;
  engine::Ref<IslandStoreView> self(this);
  skipAdWindowController->RedeemTicket(
      [self] {
        if (self) self->RewardStep();
      },
      [self] {
        if (self) self->RestorePanels();
      });
}

void IslandStoreView::RewardStep() {
  const Map::IslandId island = islandID;
  // Recorded before the request, so the credit outlives a refusal or a missing API. After a
  // refusal the caption reads "Restock (ad watched)" and the next tap comes straight back here,
  // where inserting the same id again changes nothing.
  watchedAdIslands.insert(static_cast<int>(island));
  RestorePanels();
  APICaller* api = Api();
  if (api == nullptr) return;
  engine::Ref<IslandStoreView> self(this);
  api->RefreshIslandStore(
      island, true, false,
      [self, island] {
        if (!self) return;
        // The credit is used up only once the server accepts. The captured id is erased, not
        // islandID, because the view may have moved to another island by then.
        self->watchedAdIslands.erase(static_cast<int>(island));
        self->RestorePanels();
        self->HandleRefreshDone(island);
      },
      [](int, const std::string& message) {
        ToastFailure("The restock did not go through.",
                     message + (message.empty() ? "" : " ") +
                         "The ad you watched still counts: tap Watch ad again to restock without another ad.");
      });
}

// Puts the island in the notification list at most once, then reads the new stock with one retry
// allowed.
void IslandStoreView::HandleRefreshDone(Map::IslandId island) {
  if (DataManager* data = Data())
    Utilities::ListUtils::AddIfMissing(data->islandNotificationData, static_cast<int>(island));
  FetchRestockedStock(island, true);
}

// Makes at most two attempts: the first call passes true, and the timed second one passes false,
// so its failure ends in the toast. A reply for another island only lifts the touch block.
void IslandStoreView::FetchRestockedStock(Map::IslandId island, bool mayRetry) {
  APICaller* api = Api();
  if (api == nullptr) {
    FurnitureView::OpenTouching();
    return;
  }
  engine::Ref<IslandStoreView> self(this);
  api->GetIslandStoreData(
      island,
      [self, island](IslandStoreData record) {
        if (!self || self->islandID != island) {
          FurnitureView::OpenTouching();
          return;
        }
        self->islandStoreData = std::move(record);
        // Runs the whole set-up again, which also hides the restock question and starts the
        // countdown for the new restock time.
        self->SetUp(false);
      },
      [self, island, mayRetry](int, const std::string& message) {
        // The restock went through; only its new stock could not be read.
        // The shops take taps again, the stock is read once more, and if
        // that fails too the player is told the shelves shown are old.
        FurnitureView::OpenTouching();
        if (self && mayRetry) {
          engine::Timers::Register(
              RestockRereadSeconds,
              [self, island] {
                if (self) self->FetchRestockedStock(island, false);
              },
              self.get());
          return;
        }
        ToastFailure(kStaleStock, message);
      });
}

// Hides the restock question and, after CloseDelay, asks for this same store view again with no
// parameters. Initialize returns early on empty parameters, so the island and stock it holds are
// kept.
void IslandStoreView::CloseThisViewCore() {
  if (refreshConfirmWindow) refreshConfirmWindow->HideThisWindow();
  engine::Timers::Register(
      CloseDelay,
      [] {
        if (ViewManager* views = Views()) views->HideAllAndShow(ViewId::IslandStoreView, std::nullopt, {}, 0, false);
        if (DataManager* data = Data()) data->isShowingUI = false;
      },
      this);
}

// One window serves every slot, so its buttons are wired anew on each opening. Either action may
// be null, in which case the button only closes the window.
void IslandStoreView::ShowConfirm_Purchase(const std::string& message, std::function<void()> yesAction,
                                           std::function<void()> noAction) {
  if (confirmPurchaseMsgTxt) confirmPurchaseMsgTxt->SetText(message);
  engine::Ref<engine::ToggleWindow> w = confirmWindow;
  if (yesButton) {
    // Without this, the actions of earlier questions would still be attached: declining one slot
    // and then accepting another would buy both.
    yesButton->onClick.RemoveAllListeners();
    yesButton->onClick.AddListener(this, [w, yesAction = std::move(yesAction)] {
      if (yesAction) yesAction();
      if (w) w->TurnOff();
    });
  }
  if (noButton) {
    noButton->onClick.RemoveAllListeners();
    noButton->onClick.AddListener(this, [w, noAction = std::move(noAction)] {
      if (noAction) noAction();
      if (w) w->TurnOff();
    });
  }
  if (confirmWindow) confirmWindow->TurnOn();
}

void IslandStoreView::ShowSoldOutWindow() {
  if (soldOutWindow) soldOutWindow->TurnOn();
}

void IslandStoreView::Show_NotEnoughShellWindow() {
  if (notEnoughShellWindow) notEnoughShellWindow->TurnOn();
}

// Closes the purchase question, whereas Hide_ConfirmWindow closes the separate restock question.
void IslandStoreView::Press_CloseConfirmWindow() {
  if (confirmWindow) confirmWindow->TurnOff();
}

void IslandStoreView::Hide_NotEnoughShellWindow() {
  if (notEnoughShellWindow) notEnoughShellWindow->TurnOff();
}

void IslandStoreView::Hide_SoldOutWindow() {
  if (soldOutWindow) soldOutWindow->TurnOff();
}

void IslandStoreView::Hide_ConfirmWindow() {
  if (refreshConfirmWindow) refreshConfirmWindow->HideThisWindow();
}

// Makes the ad panel available and picks its caption from the credit of the current island. It has
// to run after a change to islandID or watchedAdIslands, or the caption would describe the earlier
// state.
void IslandStoreView::RestorePanels() {
  if (canWatchAdPanel) canWatchAdPanel->SetActive(true);
  if (canNotWatchAdPanel) canNotWatchAdPanel->SetActive(false);
  if (watchAdCaption) {
    const bool paid = watchedAdIslands.count(static_cast<int>(islandID)) != 0;
    watchAdCaption->SetText(paid ? "Restock (ad watched)" : "Watch ad");
  }
}

}  // namespace Island
