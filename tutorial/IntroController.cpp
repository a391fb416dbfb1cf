#include "tutorial/IntroController.h"

#include "engine/MessageBus.h"
#include "frame/Events.h"

IntroController::Intro IntroController::GetNeededIntro() const { return Intro{}; }
void IntroController::ShowIntroByStartLevel() {}
bool IntroController::IsShowingIntroOrComicOfSpecialCustomer(int /*customerID*/) const { return false; }
void IntroController::ShowIntroCommicByCustomerId(int /*id*/, bool /*shouldCheckHasSeen*/) {}
void IntroController::ShowIntroDialogByCustomerId(int /*id*/) {}
void IntroController::ShowIntroByStaffId(int /*id*/, bool /*shouldCheckHasSeen*/) {}

void IntroController::OnEnable() {
  engine::Messenger::AddListener(UIEvent::StartIntro, this, &IntroController::OnStartIntro);
  engine::Messenger::AddListener(UIEvent::EndIntro, this, &IntroController::OnEndIntro);
}

void IntroController::OnDisable() {
  engine::Messenger::RemoveListener(UIEvent::StartIntro, this, &IntroController::OnStartIntro);
  engine::Messenger::RemoveListener(UIEvent::EndIntro, this, &IntroController::OnEndIntro);
}

void IntroController::OnStartIntro(ViewId id) { _currentIntroId = id; }
void IntroController::OnEndIntro() { _currentIntroId = ViewId::None; }
