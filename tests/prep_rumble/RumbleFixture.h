#pragma once
// The Prep Rumble scene under test: the service object against the local
// game server (a signed-in player with a sound manager that records what
// plays), the scene built as the game builds it, frames of 1/60 s, and
// helpers that lay icons and obstacles on a still board (no gravity) where a
// rule needs them, as real physics bodies the pointer and the triggers reach.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Math.h"
#include "engine/input/InputDriver.h"
#include "engine/pool/ObjectPool.h"
#include "prep_rumble/BoardItems.h"
#include "prep_rumble/Clearance.h"
#include "prep_rumble/FrameItem.h"
#include "prep_rumble/InRoundTutorial.h"
#include "prep_rumble/Jelly.h"
#include "prep_rumble/Obstacles.h"
#include "prep_rumble/Orders.h"
#include "prep_rumble/RoundSelector.h"
#include "prep_rumble/RoundWindows.h"
#include "prep_rumble/RumbleContent.h"
#include "prep_rumble/RumbleGameManager.h"
#include "prep_rumble/RumbleSpawningManager.h"
#include "prep_rumble/RumbleUIManager.h"
#include "tests/support/server/ServerFixture.h"

namespace rumbletest {

using PrepRumble::IngredientType;
using PrepRumble::ObstacleType;
using PrepRumble::OrderType;

class RumbleTest : public servertest::ServerTest {
 protected:
  RumbleTest();
  ~RumbleTest() override;

  // Registers and builds the scene (the managers wake with it).
  void BuildScene();
  // Frames of 1/60 s, waiting for the network in between.
  void Frames(int n);
  void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
  // Frames until done() holds (false when it never did).
  bool FramesUntil(const std::function<bool()>& done, int maxFrames = 600);

  // A round set up by hand on a still board: the round's orders, its frame
  // shown and the board empty, the clock not running unless asked, no
  // starting obstacles. Icons and obstacles then come from Icon / Place.
  void StillRound(std::vector<PrepRumble::RoundData::OrderData> orders = {}, bool clock = false,
                  PrepRumble::FrameType frame = PrepRumble::FrameType::LevelUnder20);
  PrepRumble::IngredientItem* Icon(IngredientType type, engine::Vector2 at);
  // A row of icons one unit apart from `from`.
  std::vector<PrepRumble::IngredientItem*> Row(IngredientType type, engine::Vector2 from, int count, float step = 1.0f);
  PrepRumble::ObstacleItem* Place(ObstacleType type, engine::Vector2 at);
  // Links the icons in order and releases (straight through the game manager).
  void Link(const std::vector<PrepRumble::IngredientItem*>& icons);

  // The first object of that name under root (depth first), or null.
  static engine::GameObject* Find(engine::GameObject* root, const std::string& name);
  // Taps the object of that name under root with the pointer (a button of a window that is on).
  void Tap(engine::GameObject* root, const std::string& name);
  // Seconds of game time since the mark.
  static float Since(float mark) { return engine::Time::time() - mark; }

  // Times a sound was played since the test began.
  int Played(const std::string& sound) const;
  // Requests the server received to a path fragment, with the form field "type" or "star".
  std::vector<localserver::ReceivedRequest> Received(const std::string& fragment) const;
  void SetServerTickets(int tickets);
  // Tells the server a round was started (paid by a ticket), as the selector does before a round.
  void StartOnServer();
  // The stars of every round result the server received, in order ("2" for two stars).
  std::vector<std::string> Submitted() const;
  // The toasts shown since the test began.
  std::vector<std::string> Toasts() const;
  void SetServerStars(int level, int stars);

  PrepRumble::RumbleGameManager* game() const { return game_; }
  PrepRumble::RumbleUIManager* ui() const { return game_->uiManager.get(); }
  PrepRumble::RumbleSpawningManager* spawner() const { return game_->spawningManager.get(); }
  PrepRumble::OrderManager* orders() const { return game_->orderManager.get(); }
  PrepRumble::RumbleRoundSelector* selector() const { return game_->roundSelector.get(); }
  PrepRumble::TutorialUIManager* tutorial() const { return ui()->tutorialUIManager.get(); }
  int Score() const { return game_->score(); }

  std::unique_ptr<engine::InputDriver> input_;

 private:
  PrepRumble::RumbleGameManager* game_ = nullptr;
};

}  // namespace rumbletest
