#pragma once
// A mini-game scene under test: the service object against the local game
// server (a signed-in player), the scene's objects built as the game builds
// them, a clock the test moves (client and server together), a recorder of
// mini-game events, and a stand-in for the mini-game-to-restaurant loading
// view. FishRaceTest builds the Fish Race scene.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/Random.h"
#include "engine/ui/Screen.h"
#include "frame/Utilities/TimeUtils.h"
#include "frame/Views/BaseView.h"
#include "minigames/EventDispatcher.h"
#include "minigames/FishRace/FishRaceScene.h"
#include "minigames/FishRace/GameManager.h"
#include "minigames/FishRace/GamePlayView.h"
#include "minigames/FishRace/InventoryView.h"
#include "minigames/LevelSelect.h"
#include "minigames/ResultPopups.h"
#include "minigames/UIGameManager.h"
#include "server/DataManager.h"
#include "tests/support/server/ServerFixture.h"

namespace minigametest {

// Every dispatch of the named events, in order.
class EventRecorder {
 public:
  explicit EventRecorder(std::vector<std::string> names);
  ~EventRecorder();
  std::vector<std::string> events;
  // The payloads, in the same order.
  std::vector<MiniGame::Payload> payloads;
  int Count(const std::string& name) const;

 private:
  void Record(const std::string& name, const MiniGame::Payload& payload);
  std::vector<std::string> names_;
  int key_ = 0;
};

class LoadingStandIn : public Utilities::UI_Manager_System::BaseView {};

// A mini-game scene under test, whichever it is: a signed-in player against
// the local game server, the clock of both sides in the test's hands, the
// scene's frame once it is built.
class MiniGameSceneTest : public servertest::ServerTest {
 protected:
  // Signs in as the player of that address and reads the currencies.
  explicit MiniGameSceneTest(const char* email);
  ~MiniGameSceneTest() override;

  // Builds a scene's objects with its builder (registered before) and finds its frame.
  void Build(void (*builder)());
  // Steps whole frames of 1/60 s (waiting for the network in between).
  void Frames(int n);
  void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
  // Until the requests under way and those they lead to (a stable's second
  // request follows its first a frame later) have been answered.
  void Settle();
  // Moves both clocks.
  void AdvanceClock(std::chrono::seconds by);
  std::string ServerTime() const;  // "yyyy-MM-dd HH:mm:ss" of the server's now

  // Sets a column of the player's row on the server (the server restarts around it).
  void SetServerColumn(const char* column, std::int64_t value);
  void SetServerTickets(int tickets) { SetServerColumn("ticket", tickets); }
  // Runs SQL against the server's database with the player's id as ?1.
  void ExecOnServer(const std::string& sql);

  MiniGame::UIGameManager* frame() const { return frame_; }
  template <class P>
  P* Popup(MiniGame::PopupType type) const {
    return frame_ ? dynamic_cast<P*>(frame_->GetPopupBase(type)) : nullptr;
  }
  template <class V>
  V* View(MiniGame::ViewType type) const {
    return frame_ ? dynamic_cast<V*>(frame_->GetViewBase(type)) : nullptr;
  }
  bool PopupOpen(MiniGame::PopupType type) const;
  std::string NoticeText() const;

  // The player's HTTP answers from the local server, bypassing the client.
  std::string token_;
  // The server's thread reads it too.
  std::atomic<std::int64_t> now_{1'700'049'600};  // 2023-11-15 12:00:00 UTC

 private:
  MiniGame::UIGameManager* frame_ = nullptr;
};

class FishRaceTest : public MiniGameSceneTest {
 protected:
  FishRaceTest() : MiniGameSceneTest("racer@example.org") {}

  void BuildScene();
  // Gives the player fish of these kinds (server side), returning their ids.
  std::vector<int> GiveFish(const std::vector<int>& kinds);

  FishRace::GameManager* game() const { return game_; }

 private:
  FishRace::GameManager* game_ = nullptr;
};

}  // namespace minigametest
