#pragma once
// The intro scheduler: which intro, tutorial, special-customer comic or
// dialog, staff introduction or mini-game round tutorial is shown and when.
// It holds fixed tables from a trigger (the player's level, a special
// customer, a staff member, a mini-game round) to the intros due, tests each
// against the server's record of shown tutorials or a local seen flag, and
// shows them only through the view manager, which queues them one behind the
// other. Which intro runs now (currentIntroId) follows the intro views'
// "StartIntro" and "EndAnIntro" (IntroState).
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "frame/IntroState.h"
#include "frame/MiniGameId.h"
#include "frame/ViewId.h"
#include "frame/ViewParams.h"

struct MiniGameLevelStart;

class IntroController : public IntroState {
 public:
  static constexpr const char* KEY_MINI_GAME_LEVEL_START = "mini_game_level_start";

  struct Intro {
    int keyPlayerRef = 0;  // the start-of-level row the catch-up took it from
    ViewId viewId = ViewId::None;
    ViewParams _params;

    Intro() = default;
    explicit Intro(ViewId id, ViewParams params = {}) : viewId(id), _params(std::move(params)) {}
    bool IsValid() const { return viewId != ViewId::None; }
  };
  using Intros = std::vector<Intro>;

  IntroController();

  // The first intro the catch-up would show (of those this build has a view
  // for), or one with view id None.
  virtual Intro GetNeededIntro() const;
  // The missed start-of-level intros, in level order.
  Intros GetIntroByStartLevel() const;
  // The catch-up: shows every missed start-of-level intro.
  virtual void ShowIntroByStartLevel();

  Intros GetIntroComicByCustomerId(int id, bool shouldCheckHasSeen) const;
  Intros GetIntroByCustomerId(int id, bool shouldCheckHasSeen) const;
  Intros GetIntroByStaffId(int id, bool shouldCheckHasSeen) const;
  Intros GetIntroByStartMiniGameLevel(API::MiniGame::Id id, int round) const;

  void ShowIntroCommicByCustomerId(int id, bool shouldCheckHasSeen);
  void ShowIntroDialogByCustomerId(int id);
  // Replay from the customer wiki: no seen test, no flag, shown at once.
  void ShowIntroComicByCustomerIdForce(int id);
  void ShowIntroByStaffId(int id, bool shouldCheckHasSeen) override;
  // Replay from the staff panels: no seen test, no flag, not the current view.
  void ShowIntroByStaffIdForce(int id);
  void ShowIntroByStartMiniGameLevel(API::MiniGame::Id id, int round);
  bool IsShowingIntroOrComicOfSpecialCustomer(int customerID) const;

  // Shows each valid intro in order; onStartShowing runs when each view starts showing.
  void ShowIntroByViewId(const Intros& intros, std::function<void()> onStartShowing);

  // Makes a staff member who was just introduced appear in the restaurant;
  // the restaurant sets it while its scene is loaded.
  std::function<void(int staffId)> showStaffInRestaurant;

  static std::string MiniGameKey(API::MiniGame::Id id, int round);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void OnStartMiniGameLevel(const MiniGameLevelStart& start);

  std::map<int, Intros> _mapCustomerCommic;
  std::map<int, Intros> _mapCustomer;
  std::map<int, Intros> _mapStaff;
  std::map<int, Intros> _mapLevelStart;
  std::map<std::string, Intros> _mapPlayMiniGameStart;
  std::map<int, std::string> _mapLevelKeyTutorial;
  // A second server key that also counts a row as seen: the key its paged
  // intro records when it is told to the end (level 2).
  std::map<int, std::string> _mapLevelIntroToldKey;
};
