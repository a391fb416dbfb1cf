#pragma once
// The sign-in screens' prefabs and catalogue entries (views 20000, 20001,
// 20002 and 60000), and the sign-in scene.
#include "frame/Views/ViewAssets.h"

struct SignInViewPrefabs {
  static constexpr const char* LoginSignUp = "LoginSignUpView";
  static constexpr const char* EnterEmail = "EnterEmailView";
  static constexpr const char* Otp = "OTPView";
  static constexpr const char* Unauthenticated = "UnauthenticatedView";
};

// Registers the four prefabs, adds their views to the catalogue and points
// the sign-in providers' identity service at the game server's.
void RegisterSignInViews(Utilities::UI_Manager_System::ViewAssets& assets);

// Registers the scene "Login_Register" (its screens live on the service
// object, so the scene itself is empty).
void RegisterSignInScene();
