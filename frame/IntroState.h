#pragma once
// The intros and tutorials as the layers below them see them: which one runs
// now, following the intro views' start and end messages (UIEvent::StartIntro
// with the intro's view id, UIEvent::EndIntro), and the start of a new staff
// member's intro. The tutorials' IntroController is the real one; the service
// object holds it as DDOL::IntroController.
#include "engine/Object.h"
#include "frame/ViewId.h"

class IntroState : public engine::Component {
 public:
  // None while no intro runs.
  ViewId currentIntroId() const { return _currentIntroId; }

  // Shows the intro of a staff member who just joined (nothing here: the
  // tutorials show it).
  virtual void ShowIntroByStaffId(int /*id*/, bool /*shouldCheckHasSeen*/) {}

  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnStartIntro(ViewId id);
  void OnEndIntro();
  ViewId _currentIntroId = ViewId::None;
};
