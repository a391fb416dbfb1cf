// The trouble-makers in a real window: each one comes in, hangs out, is
// clicked with the mouse until its chase-out bar is full and leaves; Cranky
// Inky's ink shows on the floor and a click on it leaves his shell, whose
// click pays; from the pixels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Scene.h"
#include "engine/desktop/Palette.h"
#include "engine/nav/Navigation.h"
#include "engine/desktop/Picture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "frame/DDOL.h"
#include "restaurant/CustomerController.h"
#include "restaurant/CustomerControllerSpecial.h"
#include "restaurant/NormalCustomer.h"
#include "restaurant/RestaurantSceneMaster.h"
#include "floor/ShellOnGround.h"
#include "specials/InkOnGroundItem.h"
#include "specials/SpecialCustomerChasable.h"
#include "specials/TroubleMakers.h"
#include "staff/InkAndTrashController.h"
#include "server/DataManager.h"
#include "server/Saver.h"
#include "tests/desktop/DesktopTestSupport.h"
#include "tests/desktop/GameWindowFixture.h"

using desktoptest::Describe;
using desktoptest::Near;
using engine::Vector2;
using engine::Vector3;
using engine::desktop::Picture;
using engine::desktop::StableColor;
using Restaurant::CustomerID;
using Restaurant::State;

namespace {

class TroubleMakersWindowTest : public desktoptest::GameWindowTest {
 protected:
  // Whether the colour is drawn near one of a sprite's corners or edges (its
  // middle carries its name; a customer walking by may hide a part of it).
  static bool DrawnAt(const Picture& shot, const engine::SpriteRenderer* sprite, engine::Color colour) {
    const Vector3 c = sprite->transform->position();
    const Vector2 half = sprite->size * 0.5f;
    for (Vector2 f : {Vector2{-0.8f, 0.8f}, Vector2{0.8f, 0.8f}, Vector2{-0.8f, -0.8f}, Vector2{0.8f, -0.8f},
                      Vector2{0, 0.8f}, Vector2{0, -0.8f}, Vector2{-0.8f, 0}, Vector2{0.8f, 0}}) {
      const Vector2 s = OnScreen({c.x + f.x * half.x, c.y + f.y * half.y, 0});
      if (Near(shot.AtScreen(s.x, s.y), colour, 12)) return true;
    }
    return false;
  }
  // Whether a special customer's tap area lies over a world point (a click there is the customer's).
  static bool Covers(const SpecialCustomer* c, Vector3 at) {
    const auto* rect = dynamic_cast<const engine::RectTransform*>(c->button->transform);
    const auto k = rect->GetWorldCorners();
    const float margin = 0.6f;
    return at.x > k[0].x - margin && at.x < k[2].x + margin && at.y > k[0].y - margin && at.y < k[2].y + margin;
  }
  // A picture showing the sprite, taken once the customers walking about leave a corner of it clear.
  bool DrawnSoon(const std::string& name, const engine::SpriteRenderer* sprite) {
    for (int attempt = 0; attempt < 30; ++attempt) {
      if (DrawnAt(Shot(name), sprite, StableColor(sprite->sprite))) return true;
      Frames(10);
    }
    return false;
  }
  static CustomerControllerSpecial* Specials() {
    return engine::Object::FindObjectOfType<CustomerControllerSpecial>();
  }
  static const engine::SpriteRenderer* Idle(SpecialCustomer* c) {
    for (const auto& a : c->anims) {
      if (a.type == CustomerAnimType::IDLE) return a.spriteRenderer.get();
    }
    return nullptr;
  }
  // The player has seen the trouble-makers' intros: a tap is a chase-out tap.
  void IntrosSeen() {
    for (int id : {24, 25, 27}) {
      GameData::Saver::Save(id, GameData::Saver::MAP_SUFFIX.at(GameData::Saver::Suffix::CustomerIntroComic));
      GameData::Saver::Save(id, GameData::Saver::MAP_SUFFIX.at(GameData::Saver::Suffix::CustomerIntroDialog));
    }
  }
  // Brings one in and waits until it hangs out.
  SpecialCustomerChasable* Arrive(CustomerID id) {
    auto* c = dynamic_cast<SpecialCustomerChasable*>(Specials()->SpawnCustomer(id));
    EXPECT_NE(c, nullptr);
    if (c == nullptr) return nullptr;
    EXPECT_TRUE(FramesUntil([c] { return c->currentState == State::Hangout; }, 1800));
    return c;
  }
  // Clicks it with the mouse until it leaves (a click may miss one walking fast).
  void ChaseOut(SpecialCustomerChasable* c, const std::string& name) {
    // The fill as this window draws it: its picture's named placeholder colour.
    const engine::Color barColour = StableColor(c->chaseOutBarFillImg->sprite);
    bool barSeen = false;
    for (int clicks = 0; c->currentState == State::Hangout && clicks < 30; ++clicks) {
      ClickWorld(c->button.get(), 20);
      if (c->tapCount == 2 && !barSeen) {
        // The bar's left part is filled and its right end is not yet (a customer
        // walking by may hide it for a moment).
        for (int attempt = 0; attempt < 20 && !barSeen; ++attempt) {
          const Picture shot = Shot(name + "-bar");
          const auto* fill = dynamic_cast<const engine::RectTransform*>(c->chaseOutBarFillImg->transform);
          const auto corners = fill->GetWorldCorners();
          const float y = (corners[0].y + corners[2].y) / 2;
          const Vector2 left = OnScreen({corners[0].x + 0.05f, y, 0});
          const Vector2 right = OnScreen({corners[2].x - 0.05f, y, 0});
          barSeen = Near(shot.AtScreen(left.x, left.y), barColour, 12) &&
                    !Near(shot.AtScreen(right.x, right.y), barColour, 12);
          if (!barSeen) Frames(5);
        }
      }
    }
    EXPECT_TRUE(barSeen) << "the chase-out bar shows two of its steps";
  }
};

TEST_F(TroubleMakersWindowTest, EachTroubleMakerComesIsClickedOutAndCrankysInkPaysAShell) {
  ASSERT_NO_FATAL_FAILURE(SignInToTheRestaurant());
  ASSERT_TRUE(FramesUntil([] { return engine::SceneManager::GetActiveScene().name == "Restaurant"; }, 1200));
  IntrosSeen();
  // Only the test brings special customers; Greedy is not to leave with his loot before the clicks.
  DataManager* data = Ddol()->DataManager.get();
  data->profileData.rareCustomerSpawnRate = -1;
  for (CustomerData& customer : data->profileData.customers) {
    for (CustomerAttribute& a : customer.attributes) {
      if (customer.id == 25 && a.attributeName == "number_steal") a.valueStr = "99";
    }
  }
  for (const auto& present : Specials()->customers) {
    if (present) present->LeaveRestaurant(false);
  }
  ASSERT_TRUE(FramesUntil([] { return Specials()->customers.empty(); }, 1800));
  // No diners: where they walk, and the shells they leave, depend on when the
  // server's answers arrive, and they stood in front of the ink and the shell
  // or took the click.
  auto* master = engine::Object::FindObjectOfType<RestaurantSceneMaster>();
  ASSERT_TRUE(master != nullptr && master->customerController);
  EmptyTheRoomOf<NormalCustomer>(*master->customerController);
  ASSERT_TRUE(engine::Object::FindObjectsOfType<NormalCustomer>().empty()) << "no diner in the room";
  for (CustomerID id : {CustomerID::BrutusTheBully, CustomerID::GreedyCrowley, CustomerID::CrankyInky}) {
    const std::string name = Restaurant::ToString(id);
    SCOPED_TRACE(name);
    SpecialCustomerChasable* c = Arrive(id);
    ASSERT_NE(c, nullptr);
    const engine::SpriteRenderer* look = Idle(c);
    EXPECT_TRUE(DrawnSoon(name + "-in", look)) << name << " is drawn";

    if (id == CustomerID::CrankyInky) {
      // His first blot comes one interval ("interval_spew_trash", 6 s) after his hangout starts.
      auto* dirt = GameController::StaffController::InkAndTrashController::Instance();
      ASSERT_TRUE(FramesUntil([&] { return !dirt->inks.empty(); }, 60 * 8));
      auto* ink = dirt->inks.front()->GetComponent<InkOnGroundItem>();
      // Once it has landed and he has walked on (his own tap area takes the clicks over him).
      ASSERT_TRUE(FramesUntil([&] { return !Covers(c, ink->transform->position()); }, 900));
      Frames(30);
      const engine::SpriteRenderer* blot = ink->inkSprites[static_cast<std::size_t>(ink->shownLook())].get();
      EXPECT_TRUE(DrawnSoon("ink", blot)) << "the blot is drawn";
      auto* floor = ShellOnGroundPoolManager::Instance();
      const std::size_t shells = floor->LiveShells().size();
      ASSERT_TRUE(FramesUntil([&] { return !Covers(c, ink->transform->position()); }, 900));
      ClickWorld(ink->button.get(), 20);
      ASSERT_EQ(floor->LiveShells().size(), shells + 1) << "the click left a shell";
      ShellOnGroundItem* shell = floor->LiveShells().back();
      EXPECT_EQ(shell->customerID, 24);
      Frames(60);  // it lands
      ASSERT_TRUE(FramesUntil([&] { return !Covers(c, shell->transform->position()); }, 900));
      const std::int64_t before = Ddol()->DataManager->shell;
      ClickWorld(shell->button.get(), 20);
      EXPECT_EQ(floor->LiveShells().size(), shells) << "the click collected the shell";
      // Credited once the server confirms the claim.
      EXPECT_TRUE(FramesUntil(
          [&] { return Ddol()->DataManager->shell >= before + ShellOnGroundItem::SpecialCustomerRewardShell; }, 600))
          << Ddol()->DataManager->shell << " shells, " << before << " before the click";
    }

    ChaseOut(c, name);
    EXPECT_EQ(c->currentState, State::LeaveRestaurant);
    EXPECT_EQ(c->tapCount, c->numberTapToChase) << "the bar was full";
    ASSERT_TRUE(FramesUntil([&] { return Specials()->customers.empty(); }, 1800))
        << name << " walks out; at " << c->transform->position().x << "," << c->transform->position().y << " to "
        << c->agent->destination().x << "," << c->agent->destination().y << " remaining "
        << c->agent->remainingDistance() << " on path " << c->isOnPath;
    EXPECT_FALSE(c->gameObject->activeSelf());
  }
}

}  // namespace
