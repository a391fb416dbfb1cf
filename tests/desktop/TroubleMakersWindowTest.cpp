// The trouble-makers in a real window: each one comes in, hangs out, is
// clicked with the mouse until its chase-out bar is full and leaves; Cranky
// Inky's ink shows on the floor and a click on it leaves his shell, whose
// click pays; from the pixels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Scene.h"
#include "engine/desktop/Palette.h"
#include "engine/desktop/Picture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "frame/DDOL.h"
#include "restaurant/CustomerControllerSpecial.h"
#include "restaurant/floor/ShellOnGround.h"
#include "restaurant/special/InkOnGroundItem.h"
#include "restaurant/special/SpecialCustomerChasable.h"
#include "restaurant/special/TroubleMakers.h"
#include "restaurant/staff/InkAndTrashController.h"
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
  static Vector3 ScreenOf(Vector3 world) { return engine::Camera::main()->WorldToScreenPoint(world); }
  // A mouse click in the middle of a world object's tap area, where it is now.
  void ClickWorld(const engine::Button* button) {
    ASSERT_NE(button, nullptr);
    const auto* rect = dynamic_cast<const engine::RectTransform*>(button->transform);
    ASSERT_NE(rect, nullptr);
    const auto c = rect->GetWorldCorners();
    const Vector3 s = ScreenOf({(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2, 0});
    std::string why;
    ASSERT_TRUE(desktoptest::ClickAt(*window_, {s.x, s.y}, why)) << why;
    Frames(20);  // the press feedback
  }
  // Whether the colour is drawn near one of a sprite's corners (its middle
  // carries its name; a customer walking by may hide a corner or two).
  static bool DrawnAt(const Picture& shot, const engine::SpriteRenderer* sprite, engine::Color colour) {
    const Vector3 c = sprite->transform->position();
    const Vector2 half = sprite->size * 0.5f;
    for (Vector2 f : {Vector2{-0.8f, 0.8f}, Vector2{0.8f, 0.8f}, Vector2{-0.8f, -0.8f}, Vector2{0.8f, -0.8f}}) {
      const Vector3 s = ScreenOf({c.x + f.x * half.x, c.y + f.y * half.y, 0});
      if (Near(shot.AtScreen(s.x, s.y), colour, 12)) return true;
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
  // Clicks it with the mouse until it leaves; how many clicks it took.
  int ChaseOut(SpecialCustomerChasable* c, const std::string& name) {
    const engine::Color barColour = c->chaseOutBarFillImg->color();
    int clicks = 0;
    while (c->currentState == State::Hangout && clicks < 12) {
      ClickWorld(c->button.get());
      ++clicks;
      if (clicks == 2) {
        const Picture shot = Shot(name + "-bar");
        const auto* fill = dynamic_cast<const engine::RectTransform*>(c->chaseOutBarFillImg->transform);
        const auto corners = fill->GetWorldCorners();
        // The bar's left part is filled; its right end is not yet.
        const Vector3 left = ScreenOf({corners[0].x + 0.05f, (corners[0].y + corners[2].y) / 2, 0});
        const Vector3 right = ScreenOf({corners[2].x - 0.05f, (corners[0].y + corners[2].y) / 2, 0});
        EXPECT_TRUE(Near(shot.AtScreen(left.x, left.y), barColour, 12)) << Describe(shot.AtScreen(left.x, left.y));
        EXPECT_FALSE(Near(shot.AtScreen(right.x, right.y), barColour, 12)) << Describe(shot.AtScreen(right.x, right.y));
      }
    }
    return clicks;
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
  for (CustomerID id : {CustomerID::BrutusTheBully, CustomerID::GreedyCrowley, CustomerID::CrankyInky}) {
    const std::string name = Restaurant::ToString(id);
    SCOPED_TRACE(name);
    SpecialCustomerChasable* c = Arrive(id);
    ASSERT_NE(c, nullptr);
    const engine::SpriteRenderer* look = Idle(c);
    const engine::Color colour = StableColor(look->sprite);
    EXPECT_TRUE(DrawnAt(Shot(name + "-in"), look, colour)) << name << " is drawn";

    if (id == CustomerID::CrankyInky) {
      // His first blot comes one interval ("interval_spew_trash", 6 s) after his hangout starts.
      auto* dirt = GameController::StaffController::InkAndTrashController::Instance();
      ASSERT_TRUE(FramesUntil([&] { return !dirt->inks.empty(); }, 60 * 8));
      Frames(40);  // it lands
      auto* ink = dirt->inks.front()->GetComponent<InkOnGroundItem>();
      const engine::SpriteRenderer* blot = ink->inkSprites[static_cast<std::size_t>(ink->shownLook())].get();
      EXPECT_TRUE(DrawnAt(Shot("ink"), blot, StableColor(blot->sprite))) << "the blot is drawn";
      auto* floor = ShellOnGroundPoolManager::Instance();
      const std::size_t shells = floor->LiveShells().size();
      ClickWorld(ink->button.get());
      ASSERT_EQ(floor->LiveShells().size(), shells + 1) << "the click left a shell";
      ShellOnGroundItem* shell = floor->LiveShells().back();
      EXPECT_EQ(shell->customerID, 24);
      Frames(60);  // it lands
      const std::int64_t before = Ddol()->DataManager->shell;
      ClickWorld(shell->button.get());
      EXPECT_GE(Ddol()->DataManager->shell, before + ShellOnGroundItem::SpecialCustomerRewardShell);
    }

    const int clicks = ChaseOut(c, name);
    EXPECT_EQ(clicks, c->numberTapToChase > 0 ? c->numberTapToChase : 1);
    EXPECT_EQ(c->currentState, State::LeaveRestaurant);
    ASSERT_TRUE(FramesUntil([&] { return Specials()->customers.empty(); }, 1800)) << name << " walks out";
    EXPECT_FALSE(c->gameObject->activeSelf());
  }
}

}  // namespace
