/*
 * Runs the sign-in choice: Initialize clears the last problem, enables the four buttons and shows
 * the one that fits the platform, and each press is handed to Button_::Press_ with a callback that
 * starts the chosen sign-in. The e-mail callback swaps the view, while the others call a provider.
 * Providers answer through the static TellPlayer, which finds the view above them and ends in
 * ShowProblem.
 */
#include "signin/LoginSignUpView.h"

#include "engine/Log.h"
#include "engine/platform/AppFacts.h"
#include "frame/Buttons/Button_.h"
#include "frame/Services.h"
#include "frame/Sound/SoundManager.h"
#include "frame/ViewManager.h"
#include "server/DataManager.h"
#include "signin/ByApple.h"
#include "signin/ByGooglePlay.h"
#include "signin/LoginByFacebook.h"
#include "signin/LoginManager.h"

namespace {

void SetShown(const engine::Ref<engine::Button>& button, bool shown) {
  if (button) button->gameObject->SetActive(shown);
}

void SetInteractable(const engine::Ref<engine::Button>& button, bool on) {
  if (button) button->SetInteractable(on);
}

}  // namespace

void LoginSignUpView::Initialize(const ViewParams& params_) {
  BaseView::Initialize(params_);
  if (DataManager* data = Data()) data->LockShowingNotifications();
  if (Sound::SoundManager* sounds = Sounds()) sounds->Play(LoginMusic);
  UnlockLockAllLoginButtons();
  // Clears the label only; empty text does not enable the buttons, so the line above does that.
  ShowProblem({});
  switch (engine::AppFacts::platform()) {
    case engine::RuntimePlatform::Android:
      engine::Log::Info("This is running on Android!");
      SetShown(btnLoginBy_Apple, false);
      SetShown(btnLoginBy_GooglePlay, true);
      break;
    case engine::RuntimePlatform::IPhonePlayer:
      engine::Log::Info("This is running on iOS!");
      SetShown(btnLoginBy_GooglePlay, false);
      SetShown(btnLoginBy_Apple, true);
      break;
    default:
      break;  // both stay as the view was built
  }
}

void LoginSignUpView::TellPlayer(const engine::Component* provider, const std::string& text) {
  if (provider == nullptr) return;
  // The lookup goes up the provider's parents, so this call needs no pointer to the view.
  if (auto* choice = provider->GetComponentInParent<LoginSignUpView>()) choice->ShowProblem(text);
}

void LoginSignUpView::ShowProblem(const std::string& text) {
  if (txtProblem) txtProblem->SetText(text);
  // A problem ends the attempt, so the buttons come back here; empty text is used at the start of
  // an attempt and leaves them as they are.
  if (!text.empty()) UnlockLockAllLoginButtons();
}

void LoginSignUpView::LockAllLoginButtons() {
  for (auto* button : {&btnLoginBy_Facebook, &btnLoginBy_Apple, &btnLoginBy_GooglePlay, &btnLoginBy_Email}) {
    SetInteractable(*button, false);
  }
}

void LoginSignUpView::UnlockLockAllLoginButtons() {
  for (auto* button : {&btnLoginBy_Facebook, &btnLoginBy_Apple, &btnLoginBy_GooglePlay, &btnLoginBy_Email}) {
    SetInteractable(*button, true);
  }
}

void LoginSignUpView::PressBtn_LoginByEmail(engine::RectTransform* rect) {
  // Locked against a second press while the view changes; Initialize or a non-empty ShowProblem
  // enables the buttons again.
  LockAllLoginButtons();
  Button_::Press_(rect, [] {
    if (ViewManager* views = Views()) views->HideAllAndShow(ViewId::EnterEmailView);
  });
}

void LoginSignUpView::PressBtn_LoginByFacebook(engine::RectTransform* rect) {
  ShowProblem({});
  Button_::Press_(rect, [] {
    if (LoginByFacebook* facebook = LoginByFacebook::Instance()) facebook->SignIn();
  });
}

void LoginSignUpView::PressBtn_LoginByApple(engine::RectTransform* rect) {
  ShowProblem({});
  // The callback tests the view, manager and provider when it runs, so an unset one makes the
  // press do nothing.
  engine::Ref<LoginSignUpView> self(this);
  Button_::Press_(rect, [self] {
    if (self && self->loginManager && self->loginManager->loginByApple) {
      self->loginManager->loginByApple->DoAppleSignInChecking();
    }
  });
}

void LoginSignUpView::PressBtn_LoginByGooglePlay(engine::RectTransform* rect) {
  ShowProblem({});
  engine::Ref<LoginSignUpView> self(this);
  Button_::Press_(rect, [self] {
    if (self && self->loginManager && self->loginManager->loginByGooglePlay) {
      self->loginManager->loginByGooglePlay->SignIn();
    }
  });
}
