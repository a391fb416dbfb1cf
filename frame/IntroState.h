#pragma once
// The intros and tutorials as the layers below them see them: which one runs
// now, following the intro views' start and end messages (UIEvent::StartIntro
// with the intro's view id, UIEvent::EndIntro), and the start of a new staff
// member's intro. The tutorials' IntroController is the real one; the service
// object holds it as DDOL::IntroController.
#include "engine/Object.h"
#include "frame/ViewId.h"
#include "frame/ViewParams.h"

#include <utility>

class IntroState : public engine::Component {
 public:
  // The running intro: its view id and the parameters its view was shown
  // with. Never absent: view id None and no parameters while none runs.
  struct Intro {
    ViewId viewId = ViewId::None;
    ViewParams _params;
  };

  // None while no intro runs.
  ViewId currentIntroId() const { return _currentIntroId; }
  Intro currentIntro() const { return {_currentIntroId, _currentIntroParams}; }
  // The intro view that starts showing hands over its parameters (a
  // mini-game level tutorial carries "mini_game_level_start"); they are
  // forgotten when the intro ends.
  void SetCurrentIntroParams(ViewParams params) { _currentIntroParams = std::move(params); }

  // Shows the intro of a staff member who just joined (nothing here: the
  // tutorials show it).
  virtual void ShowIntroByStaffId(int /*id*/, bool /*shouldCheckHasSeen*/) {}

  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnStartIntro(ViewId id);
  void OnEndIntro();
  ViewId _currentIntroId = ViewId::None;
  ViewParams _currentIntroParams;
};
