// The restaurant in a real window on a (virtual) display: a signed-in
// player's game starts, customers come in, and the pixels show a customer
// at its table, drawn where the model has it, in the look of a seated or
// eating customer.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "app/Program.h"
#include "engine/Scene.h"
#include "engine/desktop/Palette.h"
#include "engine/desktop/Picture.h"
#include "engine/desktop/Window.h"
#include "engine/net/Http.h"
#include "engine/net/Reachability.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Camera.h"
#include "entry/FlowController.h"
#include "frame/DDOL.h"
#include "frame/Singleton.h"
#include "frame/ViewManager.h"
#include "frame/Views/BaseView.h"
#include "local_server/Outbox.h"
#include "local_server/Server.h"
#include "restaurant/NormalCustomer.h"
#include "restaurant/TableController.h"
#include "server/ConstAPI.h"
#include "server/DataManager.h"
#include "server/Saver.h"
#include "tests/desktop/DesktopTestSupport.h"
#include "tests/desktop/GameWindowFixture.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

using desktoptest::Describe;
using desktoptest::Near;
using engine::Vector2;
using engine::Vector3;
using engine::desktop::Picture;
using engine::desktop::Window;

namespace {

class RestaurantWindowTest : public desktoptest::GameWindowTest {
 protected:
  // Signs a player in over plain HTTP and hands the game its token, as the
  // end of a sign-in does.
  bool SignIn(const std::string& email) {
    httplib::Client client("127.0.0.1", server_.port());
    client.set_read_timeout(30, 0);  // a loaded machine may take long to answer
    auto sent = client.Post("/api/auth/send-email-otp", httplib::Params{{"email", email}});
    const auto code = localserver::LatestOutboxCode(server_.dataDir(), email);
    if (!sent || !code) return false;
    auto verified = client.Post("/api/auth/verify-email-otp", httplib::Params{{"email", email}, {"otp_token", *code}});
    if (!verified || verified->status != 200) return false;
    const auto answer = nlohmann::json::parse(verified->body);
    const std::string token = answer["data"].value("accessToken", std::string());
    DDOL* ddol = engine::Object::FindObjectOfType<DDOL>();
    if (token.empty() || ddol == nullptr || !ddol->DataManager) return false;
    GameData::Saver::SaveToken(token);
    ddol->DataManager->bearerTokenSaved = token;
    return true;
  }

  // A customer sitting at its table (arrived, ordering, waiting or eating).
  static NormalCustomer* Seated() {
    for (NormalCustomer* c : engine::Object::FindObjectsOfType<NormalCustomer>()) {
      const auto s = c->currentState;
      if (s >= Restaurant::State::OrderWasMade && s <= Restaurant::State::Eating && c->selectedTable) return c;
    }
    return nullptr;
  }

};

TEST_F(RestaurantWindowTest, ACustomerReachesATableAndIsDrawnThereSeated) {
  ASSERT_TRUE(FramesUntil([] { return Active(ViewId::LoginSignUpView); }));
  ASSERT_TRUE(SignIn("window-cook@example.org"));
  FlowController::StartGame();
  // The entry loading, the first table and stove, the first crowd.
  ASSERT_TRUE(FramesUntil([] { return engine::SceneManager::GetActiveScene().name == "Restaurant"; }, 1200));
  ASSERT_TRUE(FramesUntil([] { return Seated() != nullptr; }, 60 * 40)) << "nobody sat down";
  NormalCustomer* customer = Seated();
  engine::SpriteRenderer* look = customer->anims.front().spriteRenderer.get();
  ASSERT_NE(look, nullptr);
  // Past the loading view's fade, with the customer still at its table.
  ASSERT_TRUE(FramesUntil([&] { return engine::Time::time() > 3.0f; }, 600));
  ASSERT_EQ(Seated(), customer);
  const std::string sprite = look->sprite;
  EXPECT_TRUE(sprite.find("seated") != std::string::npos || sprite.find("eating") != std::string::npos) << sprite;

  std::string why;
  const Picture shot = desktoptest::SaveShot(*window_, "restaurant", why);
  ASSERT_FALSE(shot.empty()) << why;

  // The customer's shape, at its seat, in the colour of its look: sampled
  // near its corners, clear of its label.
  const engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  const Vector3 seat = customer->selectedTable->_customerSeatTransform->position();
  EXPECT_LT(Vector3::Distance(customer->transform->position(), seat), 0.3f) << "at the table";
  const engine::Color colour = engine::desktop::StableColor(sprite);
  const Vector3 centre = look->transform->position();
  const Vector2 half = look->size * 0.5f;
  for (Vector2 f : {Vector2{-0.8f, 0.8f}, Vector2{0.8f, 0.8f}, Vector2{-0.8f, -0.3f}, Vector2{0.8f, -0.3f}}) {
    const Vector3 world{centre.x + f.x * half.x, centre.y + f.y * half.y, 0};
    const Vector3 screen = camera->WorldToScreenPoint(world);
    SCOPED_TRACE(sprite + " at " + std::to_string(f.x) + "," + std::to_string(f.y));
    EXPECT_TRUE(Near(shot.AtScreen(screen.x, screen.y), colour, 12)) << Describe(shot.AtScreen(screen.x, screen.y));
  }
  // Beside the customer the floor shows, not the customer.
  const Vector3 beside = camera->WorldToScreenPoint({centre.x + half.x * 2.5f, centre.y, 0});
  EXPECT_FALSE(Near(shot.AtScreen(beside.x, beside.y), colour, 12));
}

}  // namespace
