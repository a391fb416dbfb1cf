#pragma once
// The "VedovereZizozi" scene's root and its game manager: the level select,
// paying for a round (a mini-game ticket, else a rewarded ad or a skip-ad
// ticket through the ticket pop-up), the start of the round, the win and
// pause pop-ups, and the two entry points of the Chirashi tutorial.
//
// Every round starts with the server's consent: a round played while the
// Chirashi tutorial runs is still asked for (as a tutorial round, without a
// ticket), so the server holds a started round for every result submitted.
#include <functional>
#include <string>

#include "frame/Singleton.h"
#include "minigames/Chirashi/IngredientItem.h"
#include "minigames/UIGameManager.h"

namespace Chirashi {

// The mini-game server calls of Vedovere Zizozi (game 3).
class Chirashi_ApiMapping {
 public:
  static constexpr int kGameId = 3;
  // PATCH mini-game/3/play with the type; OnComplete on success. A refusal
  // shows the server's message in the notice pop-up, then runs onError.
  // Without a server client OnComplete runs at once.
  // levelId (when not 0): the level the round is for, as its result names it.
  static void PlayMiniGame(const std::string& type, std::function<void()> OnComplete,
                           std::function<void()> onError = nullptr, int levelId = 0);
  static void ShowPopupMessage(const std::string& message);
};

class GameManager : public Singleton<GameManager> {
 public:
  void ShowViewLevelSelect();
  // The level select's choice: (level record id, level number).
  void OnLevelChosen(int levelId, int levelIdx);
  void PlayGame(int levelId, int levelIdx);
  void ShowPopupWinGame(int star, int levelId);
  void ShowPopupPause();
  void TakeAllIngredient(IngredientItem ingredient);
  void AskAThiefToShowUp();

  // A play request is out; a second choice meanwhile sends nothing.
  bool startingRound() const { return startingRound_; }

  // The scene's manager when there is one (never made on demand).
  static GameManager* Current();

 private:
  // Sends the play request; false when nothing could be sent.
  // Starts a round of the level (its record id) on the server, paid by `type`.
  void RequestRound(const std::string& type, int levelId, std::function<void()> onStarted);
  bool startingRound_ = false;
};

// The scene root: the frame's registry, then the level select and the
// music. Releasing L opens the spring-onion refill pop-up, with the
// developer setting on only.
class UIGameManager : public MiniGame::UIGameManager {
 public:
  void Start() override;
  void Update() override;
};

}  // namespace Chirashi
