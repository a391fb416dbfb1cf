#include "tutorial/IntroController.h"

IntroController::Intro IntroController::GetNeededIntro() const { return Intro{}; }
void IntroController::ShowIntroByStartLevel() {}
bool IntroController::IsShowingIntroOrComicOfSpecialCustomer(int /*customerID*/) const { return false; }
void IntroController::ShowIntroCommicByCustomerId(int /*id*/, bool /*shouldCheckHasSeen*/) {}
void IntroController::ShowIntroDialogByCustomerId(int /*id*/) {}
void IntroController::ShowIntroByStaffId(int /*id*/, bool /*shouldCheckHasSeen*/) {}
