#pragma once
// The restaurant with its offers: the restaurant fixture plus the rewarded
// ads on a fresh ad network, the bars' views registered as the game does,
// toasts kept in memory and a quick clock for long waits.
#include <memory>
#include <string>

#include "engine/ads/AdService.h"
#include "engine/platform/Toast.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "bars/BarViews.h"
#include "ads/AdsManager.h"
#include "missions/MissionEventHandler.h"
#include "tests/restaurant/RestaurantFixture.h"

namespace restauranttest {

class BarsTest : public RestaurantTest {
 protected:
  BarsTest() {
    engine::ads::AdService::Reset();
    MissionEventHandler::Reset();
    toasts_ = std::make_shared<engine::MemoryToastPresenter>();
    engine::Toast::SetPresenter(toasts_);
    RegisterBarViews(*views_->viewAssets);
    // The settings are in before the ads wake.
    engine::BuildBatch batch;
    ads_ = serviceObject_->AddComponent<AdsManager>();
    ads_->androidGameId = "test-game";
    ddol_->AdsManager = ads_;
  }
  ~BarsTest() override {
    engine::ads::AdService::Reset();
    MissionEventHandler::Reset();
    engine::Toast::SetPresenter(nullptr);
  }

  void AdsReady() {
    ASSERT_TRUE(PumpUntil([this] { return ads_->Ad_WasLoaded() && ads_->UnSkippableAd_WasLoaded(); }));
  }
  // Game time in quarter seconds (nothing here needs the network meanwhile).
  void Skip(float seconds) { eng().RunSeconds(seconds, 0.25f); }

  static engine::GameObject* Part(engine::GameObject* root, const std::string& name) {
    engine::Transform* t =
        root->transform->FindDeep([&name](engine::Transform* c) { return c->gameObject->name == name; });
    return t != nullptr ? t->gameObject : nullptr;
  }
  static engine::Button* ButtonIn(engine::GameObject* root, const std::string& name) {
    engine::GameObject* go = Part(root, name);
    return go != nullptr ? go->GetComponent<engine::Button>() : nullptr;
  }
  // Clicks the button and lets its press feedback play out.
  void Click(engine::GameObject* root, const std::string& name) {
    engine::Button* button = ButtonIn(root, name);
    ASSERT_NE(button, nullptr) << name;
    button->onClick.Invoke();
    Run(0.15f);
  }
  bool Toasted(const std::string& fragment) const {
    for (const auto& m : toasts_->messages()) {
      if (m.find(fragment) != std::string::npos) return true;
    }
    return false;
  }

  AdsManager* ads_ = nullptr;
  std::shared_ptr<engine::MemoryToastPresenter> toasts_;
};

}  // namespace restauranttest
