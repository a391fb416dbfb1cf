#pragma once
// The Fish Race scene under test: the service object against the local game
// server (a signed-in player), the scene's objects built as the game builds
// them, a clock the test moves (client and server together), a recorder of
// mini-game events, and a stand-in for the mini-game-to-restaurant loading
// view.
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

class FishRaceTest : public servertest::ServerTest {
 protected:
  // Signs in and reads the currencies; the scene is built by BuildScene.
  FishRaceTest();
  ~FishRaceTest() override;

  void BuildScene();
  // Steps whole frames of 1/60 s (waiting for the network in between).
  void Frames(int n);
  void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
  // Until the requests under way and those they lead to (a stable's second
  // request follows its first a frame later) have been answered.
  void Settle();
  // Moves both clocks.
  void AdvanceClock(std::chrono::seconds by);
  std::string ServerTime() const;  // "yyyy-MM-dd HH:mm:ss" of the server's now

  // Gives the player fish of these kinds (server side), returning their ids.
  std::vector<int> GiveFish(const std::vector<int>& kinds);
  void SetServerTickets(int tickets);

  MiniGame::UIGameManager* frame() const { return frame_; }
  FishRace::GameManager* game() const { return game_; }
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
  FishRace::GameManager* game_ = nullptr;
};

}  // namespace minigametest
