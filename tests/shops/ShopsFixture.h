#pragma once
// The daily features against the local game server: the service object as
// the game assembles it (player data, view manager, request pipeline,
// sound, rewarded ads), the shop views on a 1080 x 1920 canvas, the ad
// network and store stand-ins on a fresh device, toasts kept in memory,
// and the server's clock on Wednesday 2023-11-15 12:00 UTC.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/MessageBus.h"
#include "engine/ads/AdService.h"
#include "engine/input/InputDriver.h"
#include "engine/platform/Toast.h"
#include "engine/store/StoreService.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frame/Sound/SoundManager.h"
#include "frame/StartUp.h"
#include "ads/AdsManager.h"
#include "shops/FurnitureView.h"
#include "missions/MissionEventHandler.h"
#include "shops/ShopViews.h"
#include "tests/support/server/ServerFixture.h"

namespace shopstest {

// Wednesday 2023-11-15 12:00:00 UTC: Monday and Tuesday of the week have passed.
inline constexpr std::int64_t kWednesdayNoon = 1'700'049'600;

class ShopsTest : public servertest::ServerTest {
 protected:
  ShopsTest() {
    server_.SetClock([this] { return now_.load(); });
    engine::ads::AdService::Reset();
    engine::store::StoreService::Reset();
    MissionEventHandler::Reset();
    FurnitureView::IsInProcessing = false;
    toasts_ = std::make_shared<engine::MemoryToastPresenter>();
    engine::Toast::SetPresenter(toasts_);

    engine::Screen::SetSize(1080, 1920);
    engine::BuildBatch batch;
    // The views' canvas lives with the service object, so it stays across
    // scene loads; every layer of the game is on it, in the game's order.
    canvas_ = engine::GameObject::CreateWith<engine::RectTransform>("ViewCanvas", serviceObject_->transform);
    canvas_->AddComponent<engine::Canvas>();
    canvas_->AddComponent<engine::GraphicRaycaster>();
    views_->MakeLayerParents([this](const char* name) -> engine::Transform* {
      auto* layer = engine::GameObject::CreateWith<engine::RectTransform>(name, canvas_->transform);
      auto* rt = static_cast<engine::RectTransform*>(layer->transform);
      rt->SetAnchors({0, 0}, {1, 1});
      rt->SetSizeDelta({0, 0});
      return layer->transform;
    });
    RegisterShopViews(*views_->viewAssets);
    sounds_ = serviceObject_->AddComponent<Sound::SoundManager>();
    ddol_->SoundManager = sounds_;
    ddol_->coroutineRunner = serviceObject_->AddComponent<CoroutineRunner>();
    ads_ = serviceObject_->AddComponent<AdsManager>();
    ads_->androidGameId = "test-game";
    ddol_->AdsManager = ads_;
  }

  // The server counts the trash its claims pay: the pieces lie about once
  // their spawn time has passed, and one tap's claim collects them.
  void CleanUpTrash(int pieces) {
    now_ += 30 * pieces;
    api_->ClaimShells(pieces, {}, {}, {}, "tidy-" + std::to_string(now_));
    ASSERT_TRUE(PumpUntilIdle());
    ASSERT_TRUE(ReadCurrencies()) << "the claim paid the pieces";
  }
  // Promote presses reach the achievement in the client's batches, no more
  // of them than the button takes in the time (ten seconds per hundred).
  void Promote(int presses) {
    while (presses > 0) {
      const int batch = std::min(presses, 100);
      now_ += 10;
      bool done = false;
      api_->UpdateAchievementProgress(MissionId::PROMOTE_RESTAURANT, batch, [&] { done = true; });
      ASSERT_TRUE(PumpUntil([&] { return done; }));
      presses -= batch;
    }
  }

  ~ShopsTest() override {
    // The server outlives this part of the fixture: its clock must not read now_ after it.
    server_.SetClock(nullptr);
    engine::ads::AdService::Reset();
    engine::store::StoreService::Reset();
    MissionEventHandler::Reset();
    engine::Toast::SetPresenter(nullptr);
  }

  // Signed in, with the server's currencies read and the configuration in.
  void SignInAndRead(const std::string& email = "player@example.org") {
    SignIn(email);
    data_->MobilePlatform = "android";
    ASSERT_TRUE(ReadCurrencies());
    bool configured = false;
    api_->GetConfigs([&] { configured = true; }, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return configured; }));
  }

  // The ad network ready: initialised and both units loaded.
  void AdsReady() {
    ASSERT_TRUE(PumpUntil([this] { return ads_->Ad_WasLoaded() && ads_->UnSkippableAd_WasLoaded(); }));
  }

  // The view shown and settled.
  template <class V>
  V* Open(ViewId id, const ViewParams& params = {}) {
    views_->Show(id, params);
    eng().RunSeconds(0.4f);
    PumpUntilIdle();
    eng().RunSeconds(0.1f);
    return dynamic_cast<V*>(views_->GetView(id));
  }

  static engine::GameObject* Part(engine::GameObject* root, const std::string& name) {
    engine::Transform* t =
        root->transform->FindDeep([&name](engine::Transform* c) { return c->gameObject->name == name; });
    return t != nullptr ? t->gameObject : nullptr;
  }
  static engine::Button* ButtonIn(engine::GameObject* root, const std::string& name) {
    engine::GameObject* go = Part(root, name);
    return go != nullptr ? go->GetComponent<engine::Button>() : nullptr;
  }
  static std::string TextOf(engine::GameObject* root, const std::string& name) {
    engine::GameObject* go = Part(root, name);
    auto* text = go != nullptr ? go->GetComponent<engine::Text>() : nullptr;
    return text != nullptr ? text->text() : std::string("<no label " + name + ">");
  }
  // Taps the button as a player does, where it shows on the screen, and lets
  // its press feedback play out. Only a shown button that takes taps can be
  // clicked: the tap lands on whatever is drawn over that spot.
  void Click(engine::Button* button) {
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->gameObject->activeInHierarchy()) << button->gameObject->name << " is not shown";
    ASSERT_TRUE(button->IsInteractable()) << button->gameObject->name << " takes no taps";
    engine::InputDriver(eng()).Tap(button->gameObject);
    eng().RunSeconds(0.15f);
  }
  void Click(engine::GameObject* root, const std::string& name) {
    engine::Button* button = ButtonIn(root, name);
    ASSERT_NE(button, nullptr) << name;
    Click(button);
  }

  // Requests the server received whose path ends with suffix (after "/api/").
  std::vector<localserver::ReceivedRequest> Received(const std::string& suffix) const {
    std::vector<localserver::ReceivedRequest> out;
    for (const auto& r : server_.received()) {
      if (r.path == "/api/" + suffix) out.push_back(r);
    }
    return out;
  }
  bool Toasted(const std::string& fragment) const {
    for (const auto& m : toasts_->messages()) {
      if (m.find(fragment) != std::string::npos) return true;
    }
    return false;
  }

  // Read by the server's threads while a test moves it.
  std::atomic<std::int64_t> now_ = kWednesdayNoon;
  engine::GameObject* canvas_ = nullptr;
  Sound::SoundManager* sounds_ = nullptr;
  AdsManager* ads_ = nullptr;
  std::shared_ptr<engine::MemoryToastPresenter> toasts_;
};

}  // namespace shopstest
