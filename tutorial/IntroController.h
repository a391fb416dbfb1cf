#pragma once
// The intros and tutorials: which one runs now (IntroState, from the intro
// views' start and end messages) and the operations that show them; the
// intros themselves are not built yet, so the show operations have nothing
// to show.
#include "frame/IntroState.h"
#include "frame/ViewId.h"

class IntroController : public IntroState {
 public:
  struct Intro {
    ViewId viewId = ViewId::None;
  };

  // The first intro due and not yet shown; an intro with view id -1 when none.
  virtual Intro GetNeededIntro() const;
  virtual void ShowIntroByStartLevel();
  bool IsShowingIntroOrComicOfSpecialCustomer(int customerID) const;
  void ShowIntroCommicByCustomerId(int id, bool shouldCheckHasSeen);
  void ShowIntroDialogByCustomerId(int id);
  void ShowIntroByStaffId(int id, bool shouldCheckHasSeen) override;
};
