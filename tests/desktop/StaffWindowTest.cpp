// The staff bears in a real window: a returning player who has hired the
// server sees it walk the dining room while it works and stand while it
// rests, drawn where the model has it in the look of what it does.
#include <SDL.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Scene.h"
#include "engine/desktop/Palette.h"
#include "engine/desktop/Picture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Camera.h"
#include "local_server/Database.h"
#include "local_server/Outbox.h"
#include "restaurant/staff/StaffController.h"
#include "restaurant/staff/StaffRoles.h"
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
    httplib::Client client("127.0.0.1", server_.port());
    const std::string email = "staff-window@example.org";
    ASSERT_TRUE(client.Post("/api/auth/send-email-otp", httplib::Params{{"email", email}}));
    const auto code = localserver::LatestOutboxCode(server_.dataDir(), email);
    auto verified =
        client.Post("/api/auth/verify-email-otp", httplib::Params{{"email", email}, {"otp_token", code.value_or("")}});
    ASSERT_TRUE(verified && verified->status == 200);
    const auto answer = nlohmann::json::parse(verified->body, nullptr, false);
    GameData::Saver::SaveToken(answer["data"].value("accessToken", std::string()));
    const int port = server_.port();
    const std::filesystem::path dir = server_.dataDir();
    server_.Stop();
    {
      localserver::Database db;
      db.Open((dir / "kavra.db").string());
      db.Prepare("UPDATE players SET shell = ?").Bind(2 * 15000 + 5000).Run();
      db.Prepare(
            "INSERT INTO player_staff (player_id, staff_id, star, unlocked_at) "
            "SELECT id, 3, 2, '2026-01-01T00:00:00Z' FROM players")
          .Run();
    }
    ASSERT_EQ(server_.Start(port, dir), port) << server_.lastError();
  }

  static GameController::StaffController::Staff_Server_Controller* Server() {
    auto* roster = engine::Object::FindObjectOfType<Manager::StaffController>();
    return roster != nullptr ? roster->serverController.get() : nullptr;
  }
  static engine::SpriteRenderer* Look() { return Server()->autoAnimation->spriteRenderer.get(); }

  // The bear's shape drawn at its place in the colour of the frame it shows,
  // sampled near its corners, clear of the name in its middle.
  void ExpectDrawnAtItsPlace(const Picture& shot, const std::string& what) {
    engine::SpriteRenderer* look = Look();
    const engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    const engine::Color colour = StableColor(look->sprite);
    const Vector3 centre = look->transform->position();
    const Vector2 half = look->size * 0.5f;
    for (Vector2 f : {Vector2{-0.8f, 0.8f}, Vector2{0.8f, 0.8f}, Vector2{-0.8f, -0.6f}, Vector2{0.8f, -0.6f}}) {
      const Vector3 screen = camera->WorldToScreenPoint({centre.x + f.x * half.x, centre.y + f.y * half.y, 0});
      SCOPED_TRACE(what + ": " + look->sprite + " at " + std::to_string(f.x) + "," + std::to_string(f.y));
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
  Frames(90);
  ASSERT_EQ(Server()->staffState, StaffState::Working);

  const Picture walking = Shot("staff-server-working");
  const Vector3 first = Server()->transform->position();
  EXPECT_NE(Look()->sprite.find("serve"), std::string::npos) << Look()->sprite;
  ExpectDrawnAtItsPlace(walking, "working");
  ASSERT_TRUE(FramesUntil([&] { return Vector3::Distance(first, Server()->transform->position()) > 1.0f; }, 300))
      << "it walks while it works";
  const Picture later = Shot("staff-server-walked");
  ExpectDrawnAtItsPlace(later, "walked on");

  ASSERT_TRUE(FramesUntil([] { return Server()->staffState == StaffState::Idle_Stand; }, 60 * 45)) << "no rest";
  Frames(30);
  const Vector3 resting = Server()->transform->position();
  const Picture rest = Shot("staff-server-resting");
  EXPECT_NE(Look()->sprite.find("idle"), std::string::npos) << Look()->sprite;
  ExpectDrawnAtItsPlace(rest, "resting");
  Frames(90);
  EXPECT_LT(Vector3::Distance(resting, Server()->transform->position()), 0.05f) << "it stands while it rests";
  ASSERT_TRUE(FramesUntil([] { return Server()->staffState == StaffState::Working; }, 60 * 6)) << "back to work";
}

}  // namespace
