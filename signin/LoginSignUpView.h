#pragma once
// View 20000: the sign-in choice. Facebook, Apple, Google Play or an
// e-mailed code; the platform decides which of Apple and Google Play shows.
#include "engine/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "frame/Views/BaseView.h"

class LoginManager;

class LoginSignUpView : public Utilities::UI_Manager_System::BaseView {
 public:
  static constexpr const char* LoginMusic = "[Bgm] Login";

  engine::Ref<LoginManager> loginManager;
  engine::Ref<engine::Button> btnLoginBy_Facebook, btnLoginBy_Apple, btnLoginBy_GooglePlay, btnLoginBy_Email;

  ViewId Id() const override { return ViewId::LoginSignUpView; }
  void Initialize(const ViewParams& params_) override;

  void LockAllLoginButtons();
  void UnlockLockAllLoginButtons();

  void PressBtn_LoginByEmail(engine::RectTransform* rect);
  void PressBtn_LoginByFacebook(engine::RectTransform* rect);
  void PressBtn_LoginByApple(engine::RectTransform* rect);
  void PressBtn_LoginByGooglePlay(engine::RectTransform* rect);
};
