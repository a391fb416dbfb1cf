// The staff bears in a real window: a returning player who has hired the
// server sees it walk the dining room while it works and stand while it
// rests, drawn where the model has it in the look of what it does.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>


#include "engine/Scene.h"
#include "engine/nav/Navigation.h"
#include "engine/desktop/Palette.h"
#include "engine/desktop/Picture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Screen.h"
#include "local_server/Database.h"
#include "restaurant/Customer.h"
#include "restaurant/CustomerController.h"
#include "restaurant/RestaurantSceneMaster.h"
#include "staff/StaffController.h"
#include "staff/StaffRoles.h"
#include "server/Saver.h"
#include "tests/desktop/DesktopTestSupport.h"
#include "tests/desktop/GameWindowFixture.h"

using desktoptest::Describe;
using desktoptest::Near;
using engine::Vector2;
using engine::Vector3;
using engine::desktop::Picture;
using engine::desktop::StableColor;
using GameController::StaffController::StaffState;

namespace {

class StaffWindowTest : public desktoptest::GameWindowTest {
 protected:
  void BeforeLaunch() override {
    // A player who signed in before, with the shells for the first table and
    // stove, and the server hired at two stars (40 s of work, 5 s of rest).
    GameData::Saver::SaveToken(SignInDirect("staff-window@example.org"));
    ASSERT_NO_FATAL_FAILURE(OnServer([](localserver::Database& db) {
      db.Prepare("UPDATE players SET shell = ?").Bind(2 * 15000 + 5000).Run();
      db.Prepare(
            "INSERT INTO player_staff (player_id, staff_id, star, unlocked_at) "
            "SELECT id, 3, 2, '2026-01-01T00:00:00Z' FROM players")
          .Run();
    }));
  }

  static GameController::StaffController::Staff_Server_Controller* Server() {
    auto* roster = engine::Object::FindObjectOfType<Manager::StaffController>();
    return roster != nullptr ? roster->serverController.get() : nullptr;
  }
  static std::string State() {
    auto* s = Server();
    const Vector3 p = s->transform->position();
    const Vector3 d = s->agent->destination();
    return "state " + std::to_string(static_cast<int>(s->staffState)) + " at " + std::to_string(p.x) + "," +
           std::to_string(p.y) + " to " + std::to_string(d.x) + "," + std::to_string(d.y) +
           " on the mesh: " + std::to_string(s->agent->isOnNavMesh()) + " stopped: " +
           std::to_string(s->agent->isStopped()) + " path: " + std::to_string(s->agent->hasPath()) +
           " remaining " + std::to_string(s->agent->remainingDistance()) + " speed " +
           std::to_string(s->agent->velocity().Magnitude());
  }
  static engine::SpriteRenderer* Look() { return Server()->autoAnimation->spriteRenderer.get(); }

  // Where the bear's shape is sampled: near its corners, clear of the name
  // drawn in its middle.
  static std::vector<Vector3> Samples() {
    engine::SpriteRenderer* look = Look();
    const Vector3 c = look->transform->position();
    const Vector2 half = look->size * 0.5f;
    std::vector<Vector3> out;
    for (Vector2 f : {Vector2{-0.8f, 0.8f}, Vector2{0.8f, 0.8f}, Vector2{-0.8f, -0.6f}, Vector2{0.8f, -0.6f}}) {
      out.push_back({c.x + f.x * half.x, c.y + f.y * half.y, 0});
    }
    return out;
  }
  // No other sprite on those points (customers walk by), none of them
  // under the HUD's bars, and the frame of the bear's state showing.
  static bool InTheOpen() {
    engine::SpriteRenderer* look = Look();
    const auto& frames = Server()->autoAnimation->CurrentList();
    const std::size_t frame = static_cast<std::size_t>(Server()->autoAnimation->_currentFrame);
    if (frames.empty() || look->sprite != frames[frame % frames.size()]) return false;
    const std::vector<Vector3> samples = Samples();
    for (engine::SpriteRenderer* other : engine::Object::FindObjectsOfType<engine::SpriteRenderer>()) {
      if (other == look || !other->isActiveAndEnabled() || other->sortingLayerName == "Default") continue;
      const Vector3 o = other->transform->position();
      const Vector2 oh = other->size * 0.5f;
      for (const Vector3& p : samples) {
        if (std::abs(o.x - p.x) <= oh.x + 0.05f && std::abs(o.y - p.y) <= oh.y + 0.05f) return false;
      }
    }
    const engine::Camera* camera = engine::Camera::main();
    const float h = static_cast<float>(engine::Screen::height());
    for (const Vector3& p : samples) {
      const float y = camera->WorldToScreenPoint(p).y;
      if (y < 0.12f * h || y > 0.85f * h) return false;
    }
    return true;
  }
  // A picture taken once `when` holds with the bear in the open.
  Picture OpenShot(const std::string& name, const std::function<bool()>& when, int maxFrames) {
    for (int attempt = 0; attempt < 10; ++attempt) {
      if (!FramesUntil([&] { return when() && InTheOpen(); }, maxFrames)) break;
      Picture shot = Shot(name);
      if (when() && InTheOpen()) return shot;
    }
    ADD_FAILURE() << name << ": never in the open; " << State();
    return Shot(name);
  }

  void ExpectDrawnAtItsPlace(const Picture& shot, const std::string& what) {
    const engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    const engine::Color colour = StableColor(Look()->sprite);
    for (const Vector3& p : Samples()) {
      const Vector3 screen = camera->WorldToScreenPoint(p);
      SCOPED_TRACE(what + ": " + Look()->sprite + " at " + std::to_string(p.x) + "," + std::to_string(p.y));
      EXPECT_TRUE(Near(shot.AtScreen(screen.x, screen.y), colour, 12)) << Describe(shot.AtScreen(screen.x, screen.y));
    }
  }
};

TEST_F(StaffWindowTest, TheServerWalksWhileItWorksAndStandsWhileItRests) {
  ASSERT_TRUE(FramesUntil([] { return engine::SceneManager::GetActiveScene().name == "Restaurant"; }, 1200));
  ASSERT_TRUE(FramesUntil([] { return Server() != nullptr && Server()->staffWasStarted; }, 600))
      << "the hired server is shown and reads its attributes";
  // The loading view gone, the HUD up.
  ASSERT_TRUE(FramesUntil([] { return Active(ViewId::ShipMenuView); }));
  // The bear alone in the room: how customers crowd its way depends on when
  // the server's answers arrive, and a crowd can hold it for a whole shift.
  auto* master = engine::Object::FindObjectOfType<RestaurantSceneMaster>();
  ASSERT_TRUE(master != nullptr && master->customerController);
  EmptyTheRoomOf<Customer>(*master->customerController);
  Frames(60);
  ASSERT_TRUE(engine::Object::FindObjectsOfType<Customer>().empty()) << "no customer in the room";
  ASSERT_EQ(Server()->staffState, StaffState::Working);

  const auto working = [] { return Server()->staffState == StaffState::Working; };
  const auto resting = [] { return Server()->staffState == StaffState::Idle_Stand; };
  const Picture walking = OpenShot("staff-server-working", working, 300);
  const Vector3 first = Server()->transform->position();
  EXPECT_NE(Look()->sprite.find("serve"), std::string::npos) << Look()->sprite;
  ExpectDrawnAtItsPlace(walking, "working");
  const auto walkedOn = [&] { return working() && Vector3::Distance(first, Server()->transform->position()) > 1.0f; };
  const Picture later = OpenShot("staff-server-walked", walkedOn, 600);
  ExpectDrawnAtItsPlace(later, "walked on");

  // A rest of 5 s after 40 s of work; a customer may stand in front of the
  // bear for a whole rest, so up to three rests are watched.
  const Picture rest = OpenShot("staff-server-resting", resting, 60 * 150);
  const Vector3 standing = Server()->transform->position();
  EXPECT_NE(Look()->sprite.find("idle"), std::string::npos) << Look()->sprite;
  ExpectDrawnAtItsPlace(rest, "resting");
  for (int i = 0; i < 60 && resting(); ++i) {
    Frames(1);
    ASSERT_LT(Vector3::Distance(standing, Server()->transform->position()), 0.05f) << "it stands while it rests";
  }
  ASSERT_TRUE(FramesUntil([] { return Server()->staffState == StaffState::Working; }, 60 * 6)) << "back to work";
}

}  // namespace
