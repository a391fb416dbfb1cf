#pragma once
// The sign-in screens against the local game server: the service object as
// the game assembles it, the sign-in views and scene registered, the
// stand-in providers on a fresh device, and the two views a sign-in ends in
// (opening story 20003, entry loading 10000) as bare views.
#include <memory>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/platform/AppFacts.h"
#include "engine/platform/Toast.h"
#include "engine/signin/Identity.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "local_server/Outbox.h"
#include "signin/OTPView.h"
#include "signin/SignInViews.h"
#include "tests/support/server/ServerFixture.h"

namespace signintest {

using engine::signin::Choice;
using engine::signin::Provider;
using engine::signin::SignInChooser;

class SignInTest : public servertest::ServerTest {
 protected:
  SignInTest() {
    engine::signin::ResetStandIns();
    RegisterSignInViews(*views_->viewAssets);
    RegisterSignInScene();
    engine::Assets::RegisterPrefabWith<engine::RectTransform>("signin.test.bare", [](engine::GameObject& root) {
      auto* view = root.AddComponent<Utilities::UI_Manager_System::BaseView>();
      view->canvasGroup = root.AddComponent<engine::CanvasGroup>();
    });
    for (ViewId id : {ViewId::EnterGameVideo, ViewId::StoryLineViewBeginning}) {
      views_->viewAssets->views.push_back({id, "signin.test.bare"});
    }
    toasts_ = std::make_shared<engine::MemoryToastPresenter>();
    engine::Toast::SetPresenter(toasts_);
  }

  ~SignInTest() override {
    engine::signin::ResetStandIns();
    engine::AppFacts::ResetPlatform();
    engine::Toast::SetPresenter(nullptr);
  }

  // The view, shown and settled (its show move ended).
  template <class V>
  V* Open(ViewId id) {
    views_->Show(id);
    eng().RunSeconds(0.5f);
    return dynamic_cast<V*>(views_->GetView(id));
  }

  ViewId Current() const { return views_->currentView ? views_->currentView->Id() : ViewId::None; }

  // A button of the view by its object's name; taps it through its click
  // event, then lets the press feedback play out.
  static engine::Button* ButtonIn(engine::GameObject* root, const std::string& name) {
    for (engine::Button* b : root->GetComponentsInChildren<engine::Button>(true)) {
      if (b->gameObject->name == name) return b;
    }
    return nullptr;
  }
  void Tap(engine::GameObject* root, const std::string& name) {
    engine::Button* button = ButtonIn(root, name);
    ASSERT_NE(button, nullptr) << name;
    button->onClick.Invoke();
    eng().RunSeconds(0.2f);
  }

  static void Script(Provider provider, Choice choice, const std::string& userId = {}) {
    SignInChooser::Script(provider, {choice, userId, {}});
  }

  // The social logins the server received, oldest first.
  std::vector<localserver::ReceivedRequest> SocialLogins() const {
    std::vector<localserver::ReceivedRequest> out;
    for (const auto& r : server_.received()) {
      if (r.path == "/api/auth/login/social") out.push_back(r);
    }
    return out;
  }

  static std::string Field(const localserver::ReceivedRequest& r, const std::string& name) {
    for (const auto& [key, value] : r.fields) {
      if (key == name) return value;
    }
    return {};
  }

  bool SignedInAs(ViewId shown) {
    return PumpUntil([this, shown] { return Current() == shown; });
  }

  std::shared_ptr<engine::MemoryToastPresenter> toasts_;
};

}  // namespace signintest
