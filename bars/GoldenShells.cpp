/*
 * Drops tappable bags at random floor points on a timer and turns a tapped bag into shells once
 * the server agrees. The manager reads its timing from the data manager, then loops, and each bag
 * it places gets its own expiry routine. A tap stores the bag in SelectingBag and opens the view,
 * which shows an ad, sends the claim and reports success through SelectingBag_WasUsed. Membership
 * in spawnedBags is the shared sign that a bag is still live: expiry and payment both remove it
 * first, and later taps and timers check for it.
 */
#include "bars/GoldenShells.h"

#include <algorithm>
#include <string>

#include "engine/MessageBus.h"
#include "engine/Random.h"
#include "engine/platform/Toast.h"
#include "engine/tween/Tween.h"
#include "frame/Utilities/AssetUtil.h"
#include "frame/Buttons/Button_.h"
#include "frame/ChangeActions.h"
#include "frame/DebugUtil.h"
#include "frame/Events.h"
#include "frame/Services.h"
#include "frame/Sound/SoundManager.h"
#include "frame/ViewManager.h"
#include "frame/Widgets/RewardWindow.h"
#include "server/APICaller.h"
#include "server/DataManager.h"
#include "server/Saver.h"
#include "ads/AdsManager.h"

namespace {

// Missing data counts as not claimed, so callers need no null check of their own.
bool ClaimedToday() {
  const DataManager* data = Data();
  return data != nullptr && data->profileData.isGoldenShellBagWasClaimedToday;
}

}  // namespace

// ---------------------------------------------------------------- the manager

void GoldenShellsManager::Start() { StartCoroutine(StartCo()); }

void GoldenShellsManager::OnEnable() {
  // The flag keeps enable and disable paired: a repeated enable cannot register the handler twice
  // and have it run twice per event.
  if (listening_) return;
  engine::Messenger::AddListener(RestaurantEvent::NewDay, this, &GoldenShellsManager::ResetGoldenBagClaimStatus);
  listening_ = true;
}

void GoldenShellsManager::OnDisable() {
  if (!listening_) return;
  engine::Messenger::RemoveListener(RestaurantEvent::NewDay, this, &GoldenShellsManager::ResetGoldenBagClaimStatus);
  listening_ = false;
}

engine::Routine GoldenShellsManager::StartCo() {
  co_await engine::WaitForSeconds{kStartDelay};
  // Without data the three settings keep their zero defaults, and the interval test below then
  // ends the routine.
  if (const DataManager* data = Data()) {
    spawnIntervalMinutes = static_cast<float>(data->GoldBagSpawnIntervalMinute);
    maxBags = static_cast<float>(data->MaxGoldBag);
    bagExpirationMinutes = static_cast<float>(data->GoldBagExpiredMinute);
  }
  // Written as a negated comparison so that a NaN interval is refused along with zero and negative
  // ones.
  if (!(spawnIntervalMinutes > 0)) {
    // Without an interval the loop would spawn every frame.
    Utilities::DebugUtil::LogWarning("Golden shells: no GOLDEN_SHELLS interval in the configuration; no bags come.");
    co_return;
  }
  const float elapsed = GameData::Saver::GoldenShell_LoadLastSpawnTime();
  // With a 10 minute interval and 240 s since the last spawn, the wait is 600 - 240 = 360 s. With
  // 700 s passed it is -100, and a bag comes at once.
  float initialDelay = InitialDelay(spawnIntervalMinutes, elapsed);
  if (initialDelay <= 0) {
    SpawnGoldenBag();
    // The loop spawns as soon as its first wait ends, so after an immediate bag it must be given a
    // whole interval. Passing on the zero or negative delay would bring a second bag straight
    // away.
    initialDelay = spawnIntervalMinutes * 60.0f;
  }
  _spawnCoroutine = StartCoroutine(SpawnGoldenBagsCo_(initialDelay));
}

engine::Routine GoldenShellsManager::SpawnGoldenBagsCo_(float initialDelay) {
  co_await engine::WaitForSeconds{initialDelay};
  for (;;) {
    // An attempt that is refused (claimed today, floor full, no point) is not repeated early; the
    // next one comes a full interval later.
    SpawnGoldenBag();
    co_await engine::WaitForSeconds{spawnIntervalMinutes * 60.0f};
  }
}

void GoldenShellsManager::SpawnGoldenBag() {
  // Bags destroyed by other means leave the list as they go.
  std::erase_if(spawnedBags, [](const engine::Ref<GoldenShellBag>& bag) { return !bag; });
  // These tests come before a point is drawn, so a refused attempt does not use one up. A maximum
  // of 0 refuses every bag, since an empty list already reaches it.
  if (ClaimedToday() || static_cast<float>(spawnedBags.size()) >= maxBags || !goldenBagPrefab) return;
  engine::Transform* point = RandomAPoint();
  if (point == nullptr) return;
  if (Sound::SoundManager* sounds = Sounds()) sounds->PlaySfx_GoldenBagAppears();
  engine::Vector3 at = point->position();
  // Shifts the bag by up to one unit along x and z, so bags at the same point do not land on
  // exactly the same spot; the height stays that of the point.
  at.x += engine::Random::Range(-1.0f, 1.0f);
  at.z += engine::Random::Range(-1.0f, 1.0f);
  engine::GameObject* go = goldenBagPrefab(transform);
  if (go == nullptr) return;
  go->transform->SetPosition(at);
  auto* bag = go->GetComponent<GoldenShellBag>();
  if (bag == nullptr) bag = go->AddComponent<GoldenShellBag>();
  // Set before the bag becomes active: TapToCollectBag skips its test for a live bag when it has
  // no manager.
  bag->SetManager(this);
  go->SetActive(true);
  spawnedBags.emplace_back(bag);
  // Reached only when a bag was really placed, so refused attempts do not push back the first bag
  // of the next visit.
  GameData::Saver::GoldenShell_SaveLastSpawnTime();
  // The setting is in minutes and the wait in seconds: 2 minutes become 120 s. The routine holds a
  // Ref because the bag may be gone by then.
  StartCoroutine(DestroyBagAfterTime(engine::Ref<GoldenShellBag>(bag), bagExpirationMinutes * 60.0f));
}

// Draws without replacement: the chosen point is erased from the cache, which is refilled from
// spawnPoints only once empty. If the cache holds nothing but destroyed points, this call returns
// null and the next one refills it.
engine::Transform* GoldenShellsManager::RandomAPoint() {
  CheckCopyPointsToCache();
  std::erase_if(_spawnPositionCache, [](const engine::Ref<engine::Transform>& t) { return !t; });
  if (_spawnPositionCache.empty()) return nullptr;
  // The result is used directly as an index, so this relies on the integer Range leaving out its
  // upper bound: with 4 points left, i is 0 to 3.
  const int i = engine::Random::Range(0, static_cast<int>(_spawnPositionCache.size()));
  engine::Transform* point = _spawnPositionCache[static_cast<std::size_t>(i)].get();
  _spawnPositionCache.erase(_spawnPositionCache.begin() + i);
  return point;
}

void GoldenShellsManager::CheckCopyPointsToCache() {
  if (_spawnPositionCache.empty()) _spawnPositionCache = spawnPoints;
}

engine::Routine GoldenShellsManager::DestroyBagAfterTime(engine::Ref<GoldenShellBag> bag, float delay) {
  co_await engine::WaitForSeconds{delay};
  if (!bag) co_return;
  // A bag already paid has left the list and goes by its own routine.
  auto it = std::find(spawnedBags.begin(), spawnedBags.end(), bag);
  if (it == spawnedBags.end()) co_return;
  spawnedBags.erase(it);
  // The view may still be open for this bag. Clearing the selection makes a later
  // SelectingBag_WasUsed return without doing anything.
  if (SelectingBag == bag) SelectingBag = nullptr;
  bag->PlayDestroyFx();
  // The object outlives its removal from the list by kDestroyDelay, so that the effect started
  // above can be seen.
  engine::Object::Destroy(bag->gameObject, kDestroyDelay);
}

namespace {

// Waits 0.3 s, plays the effect, then destroys the bag 0.22 s later. The Ref is tested after each
// wait because the bag can disappear during either.
engine::Routine DestroyClaimedBag(engine::Ref<GoldenShellBag> bag) {
  co_await engine::WaitForSeconds{GoldenShellsManager::kClaimedDelay};
  if (!bag) co_return;
  bag->PlayDestroyFx();
  co_await engine::WaitForSeconds{GoldenShellsManager::kDestroyDelay};
  if (bag) engine::Object::Destroy(bag->gameObject);
}

}  // namespace

void GoldenShellsManager::SelectingBag_WasUsed() {
  if (!SelectingBag) return;
  engine::Ref<GoldenShellBag> bag = SelectingBag;
  SelectingBag = nullptr;
  // Leaving the list now, before the effect, makes the bag ignore taps and makes its pending
  // expiry routine return early, so the bag is not destroyed by two routines.
  std::erase(spawnedBags, bag);
  engine::Routines::Run(DestroyClaimedBag(bag), bag.get());
}

void GoldenShellsManager::ResetGoldenBagClaimStatus() {
  if (DataManager* data = Data()) data->profileData.isGoldenShellBagWasClaimedToday = false;
}

// ---------------------------------------------------------------- a bag

void GoldenShellBag::OnEnable() {
  if (destroyFXGo) destroyFXGo->SetActive(false);
}

void GoldenShellBag::OnPointerClick(engine::PointerEventData& /*e*/) { TapToCollectBag(); }

void GoldenShellBag::TapToCollectBag() {
  // A bag on its way out (paid or expired) takes no more taps.
  if (_gsm && std::find(_gsm->spawnedBags.begin(), _gsm->spawnedBags.end(), engine::Ref<GoldenShellBag>(this)) ==
                  _gsm->spawnedBags.end()) {
    return;
  }
  if (const DataManager* data = Data(); data != nullptr && data->isShowingUI) return;
  if (Sound::SoundManager* sounds = Sounds()) sounds->PlaySfx_HitBadCustomer();
  // The action runs only after the press animation, 0.12 s up and 0.12 s down, so it holds a Ref
  // and checks that the bag still exists.
  engine::Ref<GoldenShellBag> self(this);
  Press_(gameObject, [self] {
    if (!self) return;
    if (self->_gsm) self->_gsm->SelectingBag = self;
    if (ViewManager* views = Views()) views->Show(ViewId::GoldenShellsView);
  });
}

void GoldenShellBag::Press_(engine::GameObject* go, std::function<void()> action) {
  if (go == nullptr) return;
  engine::Transform* t = go->transform;
  const engine::Vector3 size = t->localScale();
  engine::Tweens::Kill(t);
  engine::Sequence s = engine::Tweens::CreateSequence();
  s.Append(engine::Tweens::Scale(t, size * 1.2f, ButtonAnimTime));
  s.Append(engine::Tweens::Scale(t, size, ButtonAnimTime));
  s.SetTarget(t).SetLink(go);
  s.OnComplete([action = std::move(action)] {
    if (action) action();
  });
}

void GoldenShellBag::PlayDestroyFx() {
  if (Sound::SoundManager* sounds = Sounds()) sounds->PlaySfx_DestroyGoldenBag();
  if (destroyFXGo) destroyFXGo->SetActive(true);
}

// ---------------------------------------------------------------- the view

namespace GameView {

void GoldenShellsView::Awake() {
  BaseView::Awake();
  if (rewardWindow) {
    engine::Ref<GoldenShellsView> self(this);
    // Closing the reward window is what ends the visit: the view stays up behind it until then.
    rewardWindow->OnTurnOffAfterClaimReward = [self] {
      if (!self) return;
      if (ViewManager* views = Views()) views->Hide(self.get());
    };
  }
}

void GoldenShellsView::Initialize(const ViewParams& params_) {
  BaseView::Initialize(params_);
  SetInteractable(true);
  // Only claiming is reset. adWatchedUnclaimed is kept, so an ad watched in an earlier opening
  // whose claim failed still counts in this one.
  claiming = false;
  if (watchAdButton) watchAdButton->gameObject->SetActive(true);
  ShowPanels(true);
  if (shellsText) {
    const DataManager* data = Data();
    shellsText->SetText("+" + std::to_string(data != nullptr ? data->ShellsFromGoldBag : 0) +
                        "<sprite name=\"shell\">");
  }
  if (mainWindow) mainWindow->TurnOn();
  if (rewardWindow) rewardWindow->SetOnInstantly(false);
}

void GoldenShellsView::SetInteractable(bool on) {
  if (canvasGroup) canvasGroup->interactable = on;
}

void GoldenShellsView::ShowPanels(bool canWatch) {
  if (canWatchAdPanel) canWatchAdPanel->SetActive(canWatch);
  if (canNotWatchAdPanel) canNotWatchAdPanel->SetActive(!canWatch);
}

void GoldenShellsView::Press_ClaimByUnSkippableAd(engine::RectTransform* buttonRect) {
  if (claiming) return;
  if (adWatchedUnclaimed) {
    // The ad of an earlier try was watched; only the claim is left.
    Button_::Press_(buttonRect, [self = engine::Ref<GoldenShellsView>(this)] {
      if (self) self->Reward_();
    });
    return;
  }
  AdsManager* ads = Ads();
  if (ads == nullptr || !ads->UnSkippableAd_WasLoaded()) {
    Utilities::DebugUtil::Log("GoldenShell AdsManager.Instance.IsUnskippableAd was not Loaded()... (-1)");
    return;
  }
  Utilities::DebugUtil::Log("GoldenShell IsUnskippableAd is READY to show... (0)");
  // Blocks further presses while the button animates; ShowAd turns input on again when the
  // animation is over.
  SetInteractable(false);
  Button_::Press_(buttonRect, [self = engine::Ref<GoldenShellsView>(this)] {
    if (self) self->ShowAd();
  });
}

void GoldenShellsView::ShowAd() {
  ShowPanels(false);
  SetInteractable(true);
  AdsManager* ads = Ads();
  if (ads == nullptr) {
    FailedToShowAd();
    return;
  }
  engine::Ref<GoldenShellsView> self(this);
  ads->Show_UnSkippableAd_WithCallBack([self](bool watched) {
    if (!self) return;
    if (watched) self->GrantReward();
    else self->FailedToShowAd();
  });
}

void GoldenShellsView::GrantReward() {
  // Set before the claim is sent, so a failed claim leaves it true and the next press skips the
  // ad.
  adWatchedUnclaimed = true;
  ShowPanels(true);
  Reward_();
}

void GoldenShellsView::FailedToShowAd() {
  DataManager::Reset_ShowingUI();
  ShowPanels(false);
  SetInteractable(true);
}

void GoldenShellsView::Reward_() {
  SetInteractable(true);
  APICaller* api = Api();
  // Returns before claiming is raised, so the button stays usable and a later press can claim for
  // the ad already watched.
  if (api == nullptr) return;
  claiming = true;
  engine::Ref<GoldenShellsView> self(this);
  api->ClaimGoldenShells(
      [self] {
        DataManager::Reset_ShowingUI();
        DataManager* data = Data();
        const int shells = data != nullptr ? data->ShellsFromGoldBag : 0;
        if (data != nullptr) data->UpdateShell(data->shell + shells, -1, Listener::ShellChangeAction::Earning);
        // The balance is updated above this test, so the credit does not depend on the view still
        // existing when the reply comes; only the steps below need it.
        if (!self) return;
        self->claiming = false;
        self->adWatchedUnclaimed = false;
        if (auto* manager = engine::Object::FindObjectOfType<GoldenShellsManager>()) manager->SelectingBag_WasUsed();
        if (self->mainWindow) self->mainWindow->TurnOff();
        if (self->rewardWindow) {
          self->rewardWindow->ShowRewards({RewardItemData(Utilities::AssetUtil::SHELL_ID, "Shells", shells)});
        }
      },
      [self](int, const std::string& message) {
        // Nothing is credited; the offer stays, and the next press claims
        // again without another ad.
        DataManager::Reset_ShowingUI();
        engine::Toast::Show(message.empty() ? std::string("The golden shells could not be claimed. Try again.")
                                            : message);
        if (self) self->claiming = false;
      });
}

void GoldenShellsView::PressButton_LeaveIt(engine::RectTransform* buttonRect) {
  Button_::Press_(buttonRect, [self = engine::Ref<GoldenShellsView>(this)] {
    if (!self) return;
    if (ViewManager* views = Views()) views->Hide(self.get());
  });
}

}  // namespace GameView
