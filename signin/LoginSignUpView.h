#pragma once
// View 20000: the sign-in choice. Facebook, Apple, Google Play or an
// e-mailed code; the platform decides which of Apple and Google Play shows.
// A provider's sign-in that was cancelled, failed or refused says so on
// the view, and every choice stays usable.
#include "engine/Object.h"
#include "engine/ui/RectTransform.h"
#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frame/Views/BaseView.h"

class LoginManager;

class LoginSignUpView : public Utilities::UI_Manager_System::BaseView {
 public:
  static constexpr const char* LoginMusic = "[Bgm] Login";

  engine::Ref<LoginManager> loginManager;
  engine::Ref<engine::Button> btnLoginBy_Facebook, btnLoginBy_Apple, btnLoginBy_GooglePlay, btnLoginBy_Email;
  engine::Ref<engine::Text> txtProblem;  // why the last sign-in did not go through; empty otherwise

  // The providers' word to the player, on the choice they sit on (none when
  // `provider` is not on one). The choice's buttons are usable again.
  static void TellPlayer(const engine::Component* provider, const std::string& text);
  void ShowProblem(const std::string& text);

  ViewId Id() const override { return ViewId::LoginSignUpView; }
  void Initialize(const ViewParams& params_) override;

  void LockAllLoginButtons();
  void UnlockLockAllLoginButtons();

  void PressBtn_LoginByEmail(engine::RectTransform* rect);
  void PressBtn_LoginByFacebook(engine::RectTransform* rect);
  void PressBtn_LoginByApple(engine::RectTransform* rect);
  void PressBtn_LoginByGooglePlay(engine::RectTransform* rect);
};
