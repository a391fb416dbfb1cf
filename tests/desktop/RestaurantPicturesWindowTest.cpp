// The rest of the restaurant in a real window shows pictures, not labelled
// boxes: the dining room and the kitchen in each of their eight styles, each
// style in colours of its own, every piece a picture; the stove cooking a
// dish over its fire with its steam and the dish's icon above; a special
// customer as its creature with its chase-out bar; the golden shells' view.
// No asset name can be read on any of these screens.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Camera.h"
#include "engine/ui/RectTransform.h"
#include "frame/BroadCastEvent.h"
#include "frame/DDOL.h"
#include "restaurant/CustomerControllerSpecial.h"
#include "restaurant/NormalCustomer.h"
#include "restaurant/RestaurantContent.h"
#include "restaurant/RestaurantNodes.h"
#include "restaurant/RestaurantSceneMaster.h"
#include "restaurant/StoveController.h"
#include "restaurant/KitchenController.h"
#include "bars/GoldenShells.h"
#include "specials/SpecialCustomerChasable.h"
#include "specials/SpecialScene.h"
#include "server/DataManager.h"
#include "server/Saver.h"
#include "tests/desktop/DesktopTestSupport.h"
#include "tests/desktop/GameWindowFixture.h"
#include "tests/desktop/ScreenChecks.h"

using engine::Rect;
using engine::Vector2;
using engine::Vector3;
using engine::desktop::Picture;
using Restaurant::CustomerID;
using Restaurant::State;
using RestaurantContent::Piece;

namespace {

constexpr int kRestaurantWall = 189, kRestaurantFloor = 190, kKitchenWall = 211, kKitchenFloor = 212;

class RestaurantPicturesWindowTest : public desktoptest::GameWindowTest {
 protected:
  RestaurantPicturesWindowTest() { pictures_ = true; }

  static RestaurantSceneMaster* Master() { return engine::Object::FindObjectOfType<RestaurantSceneMaster>(); }

  // The restaurant with no diner in it: the clock brings none, those in go back to their pools.
  void AQuietRestaurant() {
    ASSERT_NO_FATAL_FAILURE(SignInToTheRestaurant());
    WaitForTheRestaurant();
    ASSERT_TRUE(Master() != nullptr && Master()->customerController);
    Ddol()->DataManager->profileData.rareCustomerSpawnRate = -1;
    EmptyTheRoomOf<NormalCustomer>(*Master()->customerController);
  }

  // A world box on the screen.
  static Rect OnScreenBox(Vector2 centre, Vector2 size) {
    const Vector2 low = OnScreen({centre.x - size.x / 2, centre.y - size.y / 2, 0});
    const Vector2 high = OnScreen({centre.x + size.x / 2, centre.y + size.y / 2, 0});
    return {low.x, low.y, high.x - low.x, high.y - low.y};
  }

  // The player owns every piece of a room, shown as the shop shows a piece once bought.
  void OwnEveryPiece(const std::vector<Piece>& pieces) {
    for (const Piece& p : pieces) Utilities::BroadCastEvent::ShowFurnitureAfterBuying(p.id, "Wooden", 0, 0);
    Frames(120);  // the unlock sparkles fade
  }
  // A room and its pieces in one style, as the shop's answer to a style change shows it.
  void Dress(const std::vector<Piece>& pieces, int wall, int floor, bool restaurant, const std::string& style) {
    for (int id : {wall, floor}) Utilities::BroadCastEvent::ChangeFurnitureStyle(id, style, restaurant, 0, 0);
    for (const Piece& p : pieces) Utilities::BroadCastEvent::ChangeFurnitureStyle(p.id, style, restaurant, 0, 0);
    Frames(10);
  }

  // The share of a region's pixels in each colour, the colours counted in eight steps a channel.
  using Colours = std::map<int, float>;
  static Colours ColoursOf(const Picture& shot, const Rect& r) {
    Colours share;
    int n = 0;
    for (float y = r.yMin() + 0.5f; y < r.yMax(); y += 1) {
      for (float x = r.xMin() + 0.5f; x < r.xMax(); x += 1) {
        const auto p = shot.AtScreen(x, y);
        share[(p.r >> 5) << 6 | (p.g >> 5) << 3 | (p.b >> 5)] += 1;
        ++n;
      }
    }
    for (auto& [colour, count] : share) count /= static_cast<float>(std::max(n, 1));
    return share;
  }
  // How much of two regions is drawn in the same colours (0: none, 1: all).
  static float Alike(const Colours& a, const Colours& b) {
    float same = 0;
    for (const auto& [colour, share] : a) {
      if (auto it = b.find(colour); it != b.end()) same += std::min(share, it->second);
    }
    return same;
  }
  // Each style's room, on a shot of its own: its wall, its floor and every piece a picture, no
  // asset name to read, and the room's colours (its wall's and its whole floor's) set apart from
  // every other style's.
  void EachStyleOfTheRoom(const char* place, const RestaurantContent::Room& room, const std::vector<Piece>& pieces,
                          int wall, int floor, bool restaurant) {
    std::map<std::string, Colours> looks;
    for (const char* style : RestaurantContent::kStyles) {
      SCOPED_TRACE(style);
      Dress(pieces, wall, floor, restaurant, style);
      const std::string name = std::string(place) + "-" + style;
      const Picture shot = Shot(name);
      ASSERT_FALSE(shot.empty());
      ExpectNoAssetNamesOn(name);
      const Rect wallBox = OnScreenBox(room.wall.center, room.wall.size);
      const Rect floorBox = OnScreenBox(room.floor.center, room.floor.size);
      ExpectPictureIn(shot, wallBox, 40, "the wall");
      ExpectPictureIn(shot, floorBox, 40, "the floor");
      for (const Piece& p : pieces) ExpectPictureIn(shot, OnScreenBox(p.position, p.size), 12, p.name.c_str());
      looks[style] = ColoursOf(shot, {floorBox.x, floorBox.y, floorBox.width, wallBox.yMax() - floorBox.y});
    }
    for (const auto& [a, lookA] : looks) {
      for (const auto& [b, lookB] : looks) {
        if (a >= b) continue;
        const float alike = Alike(lookA, lookB);
        EXPECT_LT(alike, 0.5f) << place << ": " << a << " and " << b << " look alike";
      }
    }
  }
};

TEST_F(RestaurantPicturesWindowTest, TheDiningRoomInEachStyleIsDressedInPicturesOfItsOwn) {
  ASSERT_NO_FATAL_FAILURE(AQuietRestaurant());
  const RestaurantContent::Layout& layout = RestaurantContent::DefaultLayout();
  OwnEveryPiece(layout.restaurantFurniture);
  EachStyleOfTheRoom("dining", layout.restaurant, layout.restaurantFurniture, kRestaurantWall, kRestaurantFloor, true);
}

TEST_F(RestaurantPicturesWindowTest, TheStoveCooksADishOverItsFireAndTheKitchenInEachStyleIsPictured) {
  ASSERT_NO_FATAL_FAILURE(SignInToTheRestaurant());
  WaitForTheRestaurant();
  // To the kitchen with a swipe of the mouse across the room.
  ASSERT_NO_FATAL_FAILURE(SwipeTo(true, desktoptest::kScreenH * 0.5f));
  Frames(60);

  // The diners' orders are cooked: the first stove that cooks is seen with its dish, fire and steam.
  StoveController* cooking = nullptr;
  ASSERT_TRUE(FramesUntil([&] {
    for (StoveController* s : engine::Object::FindObjectsOfType<StoveController>()) {
      if (s->kitchenFoodCookingEffect && s->kitchenFoodCookingEffect->gameObject->activeInHierarchy()) cooking = s;
    }
    return cooking != nullptr;
  }, 60 * 60)) << "nothing was cooked";
  Frames(20);
  const Picture shot = Shot("kitchen-cooking");
  ASSERT_FALSE(shot.empty());
  ExpectNoAssetNamesOn("kitchen-cooking");
  const Piece* stove = nullptr;
  for (const Piece& p : RestaurantContent::DefaultLayout().kitchenFurniture) {
    if (p.id == static_cast<int>(cooking->kitchenFo->furnitureID)) stove = &p;
  }
  ASSERT_NE(stove, nullptr);
  ExpectPictureIn(shot, OnScreenBox(stove->position, stove->size), 30, "the stove");
  ExpectPictureIn(shot, OnScreenBox(stove->position + stove->dish, {0.9f, 0.45f}), 12, "the pot on it");
  ExpectPictureIn(shot, OnScreenBox(stove->position + stove->fire, {1.0f, 0.45f}), 12, "its fire");
  ExpectPictureIn(shot, OnScreenBox(stove->position + stove->smoke, {1.1f, 0.55f}), 6, "its steam");

  // Every piece of the kitchen in each style.
  ASSERT_TRUE(Master() != nullptr && Master()->customerController);
  Ddol()->DataManager->profileData.rareCustomerSpawnRate = -1;
  EmptyTheRoomOf<NormalCustomer>(*Master()->customerController);
  const RestaurantContent::Layout& layout = RestaurantContent::DefaultLayout();
  OwnEveryPiece(layout.kitchenFurniture);
  EachStyleOfTheRoom("kitchen", layout.kitchen, layout.kitchenFurniture, kKitchenWall, kKitchenFloor, false);
}

TEST_F(RestaurantPicturesWindowTest, ASpecialCustomerShowsAsItsCreatureWithItsBarAndAGoldenBagOpensItsView) {
  ASSERT_NO_FATAL_FAILURE(AQuietRestaurant());
  using GameData::Saver;
  for (auto suffix : {Saver::Suffix::CustomerIntroComic, Saver::Suffix::CustomerIntroDialog}) {
    Saver::Save(static_cast<int>(CustomerID::BrutusTheBully), Saver::MAP_SUFFIX.at(suffix));
  }
  auto* specials = engine::Object::FindObjectOfType<CustomerControllerSpecial>();
  ASSERT_NE(specials, nullptr);
  auto* brutus = dynamic_cast<SpecialCustomerChasable*>(specials->SpawnCustomer(CustomerID::BrutusTheBully));
  ASSERT_NE(brutus, nullptr);
  ASSERT_TRUE(FramesUntil([brutus] { return brutus->currentState == State::Hangout; }, 1800));
  // Two clicks: his chase-out bar shows, part filled.
  for (int clicks = 0; brutus->tapCount < 2 && clicks < 20; ++clicks) ClickWorld(brutus->button.get(), 20);
  ASSERT_EQ(brutus->tapCount, 2);
  const Picture shot = Shot("special-brutus");
  ASSERT_FALSE(shot.empty());
  ExpectNoAssetNamesOn("special-brutus");
  const auto& all = SpecialContent::DefaultSpecials();
  const Vector3 at = brutus->transform->position();
  const Vector2 body{at.x, at.y + all.size.y * 0.5f - 0.3f};
  ExpectPictureIn(shot, OnScreenBox(body, all.size), 60, "Brutus");
  // Not the floor showing through: his colours are not the floor's beside him.
  const Rect box = OnScreenBox(body, all.size * 0.5f);
  const Rect beside = OnScreenBox({body.x + all.size.x * 1.5f, body.y}, all.size * 0.5f);
  EXPECT_LT(Alike(ColoursOf(shot, box), ColoursOf(shot, beside)), 0.5f) << "Brutus is drawn, not the floor";
  ASSERT_TRUE(brutus->chaseOutBarGo->activeInHierarchy());
  const auto* bar = static_cast<const engine::RectTransform*>(brutus->chaseOutBarGo->transform);
  const Vector2 low = OnScreenIn(bar, 0, 0), high = OnScreenIn(bar, 1, 1);
  ExpectPictureIn(shot, {low.x, low.y, high.x - low.x, high.y - low.y}, 6, "the chase-out bar");
  brutus->LeaveRestaurant(false);
  ASSERT_TRUE(FramesUntil([specials] { return specials->customers.empty(); }, 1800));

  // A golden bag on the floor, clicked: its view shows the bag's picture.
  GoldenShellsManager* bags = Master()->goldenShellsManager.get();
  ASSERT_NE(bags, nullptr);
  ASSERT_TRUE(FramesUntil([bags] { return bags->maxBags > 0; }, 600));
  // One clear of the HUD's buttons along the bottom of the screen.
  GoldenShellBag* clear = nullptr;
  for (int i = 0; i < static_cast<int>(bags->maxBags) && clear == nullptr; ++i) {
    bags->SpawnGoldenBag();
    ASSERT_FALSE(bags->spawnedBags.empty());
    GoldenShellBag* bag = bags->spawnedBags.back().get();
    if (OnScreen(bag->transform->position()).y > desktoptest::kScreenH * 0.2f) clear = bag;
  }
  ASSERT_NE(clear, nullptr) << "every bag lay under the HUD";
  Frames(10);
  // The bag lies on a world canvas: its corners are world points, seen through the camera.
  const auto* look = static_cast<const engine::RectTransform*>(Part(clear->gameObject, "Bag")->transform);
  const Picture floor = Shot("golden-bag");
  ExpectPictureIn(floor, {OnScreenIn(look, 0, 0).x, OnScreenIn(look, 0, 0).y, OnScreenIn(look, 1, 1).x - OnScreenIn(look, 0, 0).x,
                          OnScreenIn(look, 1, 1).y - OnScreenIn(look, 0, 0).y}, 30, "the bag on the floor");
  std::string why;
  ASSERT_TRUE(desktoptest::ClickAt(*window_, OnScreenIn(look, 0.5f, 0.5f), why)) << why;
  Frames(15);
  ASSERT_TRUE(FramesUntil([] { return Active(ViewId::GoldenShellsView); }, 300));
  auto* view = dynamic_cast<GameView::GoldenShellsView*>(View(ViewId::GoldenShellsView));
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(FramesUntil([view] { return view->mainWindow->isFullyOn(); }, 300));
  const Picture offer = Shot("golden-shells-view");
  ExpectNoAssetNamesOn("golden-shells-view");
  engine::GameObject* picture = Part(view->gameObject, "Bag");
  ASSERT_NE(picture, nullptr);
  const auto* rect = static_cast<const engine::RectTransform*>(picture->transform);
  const Vector2 a = desktoptest::ScreenPointIn(rect, 0, 0), b = desktoptest::ScreenPointIn(rect, 1, 1);
  ExpectPictureIn(offer, {a.x, a.y, b.x - a.x, b.y - a.y}, 40, "the bag in the view");
}

}  // namespace
