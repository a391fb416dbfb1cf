/*
 * Checks which of four alert markers are lit as messages arrive and the camera changes rooms.
 * BuildRestaurant loads a scene and wires a controller to four plain objects, and Markers turns
 * their active states into a string of four digits. The tests set the player's room in the data,
 * broadcast a message and compare that string. The scene's name matters as well, since alerts are
 * ignored outside the restaurant.
 */
#include <gtest/gtest.h>

#include "engine/MessageBus.h"
#include "frame/Events.h"
#include "hud/AlertController.h"
#include "tests/hud/HudFixture.h"

namespace {

class AlertControllerTest : public hudtest::HudTest {
 protected:
  // A restaurant with the four markers, all shown as authored.
  void BuildRestaurant(const std::string& scene = "Restaurant") {
    // The scene is loaded before the controller exists, so the controller starts up in the scene
    // that decides whether it reacts.
    LoadScene(scene);
    engine::BuildBatch batch;
    auto* go = engine::GameObject::Create("Alerts");
    alerts = go->AddComponent<AlertController>();
    alerts->goodAlertAtRestaurant = engine::GameObject::Create("GoodDining", go->transform);
    alerts->badAlertAtRestaurant = engine::GameObject::Create("BadDining", go->transform);
    alerts->goodAlertAtKitchen = engine::GameObject::Create("GoodKitchen", go->transform);
    alerts->badAlertAtKitchen = engine::GameObject::Create("BadKitchen", go->transform);
  }
  // Dining good, dining bad, kitchen good, kitchen bad.
  std::string Markers() const {
    // One digit per marker, in the fixed order above: "0010" means that the good alert in the
    // kitchen is the one lit.
    std::string s;
    for (auto* m : {alerts->goodAlertAtRestaurant.get(), alerts->badAlertAtRestaurant.get(),
                    alerts->goodAlertAtKitchen.get(), alerts->badAlertAtKitchen.get()}) {
      s += m->activeSelf() ? '1' : '0';
    }
    return s;
  }
  AlertController* alerts = nullptr;
};

TEST_F(AlertControllerTest, MarkersStartHiddenAndFollowTheCamera) {
  BuildRestaurant();
  // The markers are created active, so "0000" after one frame shows that the controller hides them
  // when it starts.
  eng().RunFrames(1);
  EXPECT_EQ(Markers(), "0000");

  data->isAtKitchen = true;
  engine::Messenger::Broadcast(RestaurantEvent::GoodAlert, true);
  EXPECT_EQ(Markers(), "0010");
  // The two alerts are independent: the bad one joins the good one, from "0010" to "0011".
  engine::Messenger::Broadcast(RestaurantEvent::BadAlert, true);
  EXPECT_EQ(Markers(), "0011");

  // The camera moves to the dining room; the listener clears the flag.
  data->isAtKitchen = false;
  // The move carries no alert state, so the controller has to remember both alerts and light them
  // in the new room: "0011" becomes "1100".
  engine::Messenger::Broadcast(UIEvent::MoveToRestaurant);
  EXPECT_EQ(Markers(), "1100");

  engine::Messenger::Broadcast(RestaurantEvent::BadAlert, false);
  EXPECT_EQ(Markers(), "1000");
  data->isAtKitchen = true;
  engine::Messenger::Broadcast(UIEvent::MoveToKitchen);
  EXPECT_EQ(Markers(), "0010");

  // Hiding also clears the remembered alerts, not just the four objects.
  alerts->HideAllAlerts();
  EXPECT_EQ(Markers(), "0000");
  EXPECT_FALSE(alerts->_showingAlertGood);
  EXPECT_FALSE(alerts->_showingAlertBad);
}

TEST_F(AlertControllerTest, OutsideTheRestaurantAlertsChangeNothing) {
  BuildRestaurant("KavraFujiSan");
  eng().RunFrames(1);
  engine::Messenger::Broadcast(RestaurantEvent::GoodAlert, true);
  // Calls the method directly, so the scene check is tested both behind a message and without one.
  alerts->Alert_Bad(true);
  EXPECT_EQ(Markers(), "0000");
  EXPECT_FALSE(alerts->_showingAlertGood);
  EXPECT_FALSE(alerts->_showingAlertBad);

  // Shown markers stay shown too: the hide is ignored as well.
  alerts->goodAlertAtRestaurant->SetActive(true);
  alerts->HideAllAlerts();
  EXPECT_EQ(Markers(), "1000");
}

TEST_F(AlertControllerTest, AnInactiveControllerDoesNotHear) {
  BuildRestaurant();
  eng().RunFrames(1);
  alerts->SetEnabled(false);
  engine::Messenger::Broadcast(RestaurantEvent::GoodAlert, true);
  EXPECT_EQ(Markers(), "0000");
  alerts->SetEnabled(true);
  // Enabling makes the controller listen again, and this second broadcast lights the dining
  // marker.
  engine::Messenger::Broadcast(RestaurantEvent::GoodAlert, true);
  EXPECT_EQ(Markers(), "1000");
}

}  // namespace
