#pragma once
// Which intro or tutorial runs now. It follows the intro views' start and
// end messages; the intros themselves are not built yet, so the show
// operations have nothing to show.
#include "engine/Object.h"
#include "frame/ViewId.h"


class IntroController : public engine::Component {
 public:
  struct Intro {
    ViewId viewId = ViewId::None;
  };

  ViewId currentIntroId() const { return _currentIntroId; }

  // The first intro due and not yet shown; an intro with view id -1 when none.
  Intro GetNeededIntro() const;
  void ShowIntroByStartLevel();
  bool IsShowingIntroOrComicOfSpecialCustomer(int customerID) const;
  void ShowIntroCommicByCustomerId(int id, bool shouldCheckHasSeen);
  void ShowIntroDialogByCustomerId(int id);
  void ShowIntroByStaffId(int id, bool shouldCheckHasSeen);

  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnStartIntro(ViewId id);
  void OnEndIntro();
  ViewId _currentIntroId = ViewId::None;
};
