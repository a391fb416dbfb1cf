// The floor's dirt registry: what it finds for the sweeper and what it
// announces.
#include <gtest/gtest.h>

#include <vector>

#include "engine/MessageBus.h"
#include "engine/Object.h"
#include "frame/Events.h"
#include "staff/InkAndTrashController.h"
#include "tests/support/EngineFixture.h"

namespace {

using GameController::StaffController::InkAndTrashController;

// Exercises the dirt registry through its public calls: each test places objects at chosen
// coordinates, registers them as ink or trash, then checks the nearest pick, the list size or the
// broadcast event. The sweeper is never moved from its starting position, so a piece's distance
// follows from the coordinates passed to At.
class InkAndTrashTest : public testsupport::EngineTest {
 protected:
  InkAndTrashTest() {
    registry_ = InkAndTrashController::Instance();
    sweeper_ = engine::GameObject::Create("Sweeper");
  }
  static engine::GameObject* At(const char* name, float x, float y) {
    auto* go = engine::GameObject::Create(name);
    go->transform->SetPosition(engine::Vector3{x, y, 0});
    return go;
  }
  engine::GameObject* Nearest() const { return registry_->FindNearestTrash(*sweeper_->transform); }

  InkAndTrashController* registry_ = nullptr;
  engine::GameObject* sweeper_ = nullptr;
};

TEST_F(InkAndTrashTest, FindsTheNearestLivePieceInkWinningATie) {
  EXPECT_EQ(Nearest(), nullptr) << "a clean floor has nothing to sweep";

  auto* farTrash = At("far trash", 8, 0);
  auto* nearTrash = At("near trash", 0, 3);
  // Three units left against three units up gives equal distances, so only the ink-first rule can
  // decide.
  auto* ink = At("ink", -3, 0);  // as near as nearTrash
  registry_->AddTrashToList(farTrash);
  registry_->AddTrashToList(nearTrash);
  EXPECT_EQ(Nearest(), nearTrash);
  registry_->AddInkToList(ink);
  EXPECT_EQ(Nearest(), ink) << "on a tie ink goes before trash";

  registry_->RemoveInkFromList(ink);
  EXPECT_EQ(Nearest(), nearTrash);
  registry_->RemoveTrashFromList(nearTrash);
  EXPECT_EQ(Nearest(), farTrash);
}

TEST_F(InkAndTrashTest, PiecesDestroyedBehindItsBackAreSkippedAndDroppedAtTheNextAddition) {
  auto* gone = At("gone", 1, 0);
  auto* kept = At("kept", 5, 0);
  registry_->AddTrashToList(gone);
  registry_->AddTrashToList(kept);
  engine::Object::Destroy(gone);
  // The frame lets the destruction take effect before the registry is queried.
  eng().RunFrames(1);
  EXPECT_EQ(Nearest(), kept);
  // The dead entry still counts here, as lookups skip it without erasing it. The next addition
  // drops it and appends one, so 2 - 1 + 1 is again 2.
  ASSERT_EQ(registry_->trashes.size(), 2u);
  registry_->AddTrashToList(At("new", 9, 0));
  EXPECT_EQ(registry_->trashes.size(), 2u);
}

TEST_F(InkAndTrashTest, EveryRegistrationAnnouncesNewDirt) {
  struct Counter {
    int heard = 0;
    void Hear() { ++heard; }
  } counter;
  engine::Messenger::AddListener(RestaurantEvent::NewTrashSpawned, &counter, &Counter::Hear);
  registry_->AddTrashToList(At("trash", 1, 1));
  registry_->AddInkToList(At("ink", 2, 2));
  // Removed while the listener is still attached, so an announcement would raise the count to 3.
  registry_->RemoveTrashFromList(registry_->trashes.front().get());
  // The messenger was given a pointer to a local, so it must be detached before the test returns.
  engine::Messenger::RemoveListener(RestaurantEvent::NewTrashSpawned, &counter, &Counter::Hear);
  EXPECT_EQ(counter.heard, 2) << "additions announce, removals do not";
}

}  // namespace
