// The developer console in a real window: F12 opens it only with the
// developer setting on; a command typed on the keyboard runs with Return.
// A typed spawn brings a special customer into the restaurant (and a second
// one is refused), and the image download scene draws the downloaded
// picture; from the pixels.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "devtools/DeveloperConsole.h"
#include "devtools/TestScenes.h"
#include "engine/Scene.h"
#include "engine/desktop/Palette.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Camera.h"
#include "restaurant/CustomerControllerSpecial.h"
#include "restaurant/SpecialCustomer.h"
#include "tests/frame/Pictures/PictureServer.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "frame/DDOL.h"
#include "frame/DeveloperSettings.h"
#include "server/DataManager.h"
#include "tests/desktop/DesktopTestSupport.h"
#include "tests/desktop/GameWindowFixture.h"

using desktoptest::Describe;
using desktoptest::ScreenPointIn;

namespace {

class DeveloperConsoleWindowTest : public desktoptest::GameWindowTest {
 protected:
  void TearDown() override {
    DeveloperSettings::enabled = false;
    GameWindowTest::TearDown();
  }
  static DevTools::DeveloperConsole* Console() { return engine::Object::FindObjectOfType<DevTools::DeveloperConsole>(); }
  // The pixel in the upper part of the console's panel.
  engine::desktop::Rgba PanelPixel(const std::string& shot) {
    auto* console = Console();
    const auto* rect = static_cast<const engine::RectTransform*>(console->panel->transform);
    const engine::Vector2 at = ScreenPointIn(rect, 0.9f, 0.6f);
    return Shot(shot).AtScreen(at.x, at.y);
  }
  void Type(const std::string& text) {
    std::string why;
    ASSERT_TRUE(desktoptest::TypeText(*window_, text, why)) << why;
    Frames(2);
  }
  // Opens the console with F12 (the setting on), types the command, runs it
  // with Return and closes the console again; what the console answered.
  std::string RunTyped(const std::string& command) {
    if (!Console()->isOpen()) {
      Key(SDLK_F12);
      Frames(5);
    }
    EXPECT_TRUE(Console()->isOpen());
    ClickOn(Console()->input->gameObject, 5);
    Type(command);
    Key(SDLK_RETURN);
    Frames(5);
    const std::string answer = Console()->output->text();
    Key(SDLK_F12);
    Frames(5);
    EXPECT_FALSE(Console()->isOpen());
    return answer;
  }
  static engine::Vector3 ScreenOf(engine::Vector3 world) { return engine::Camera::main()->WorldToScreenPoint(world); }
};

bool Same(engine::desktop::Rgba a, engine::desktop::Rgba b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

TEST_F(DeveloperConsoleWindowTest, F12OpensTheConsoleOnlyWithTheSettingAndATypedCommandRuns) {
  ASSERT_NO_FATAL_FAILURE(SignInToTheRestaurant());
  ASSERT_NE(Console(), nullptr);
  const auto before = PanelPixel("console-closed");
  Key(SDLK_F12);
  Frames(5);
  EXPECT_FALSE(Console()->isOpen()) << "off by default";
  EXPECT_TRUE(Same(PanelPixel("console-still-closed"), before));

  DeveloperSettings::enabled = true;
  Key(SDLK_F12);
  Frames(5);
  ASSERT_TRUE(Console()->isOpen());
  const auto open = PanelPixel("console-open");
  EXPECT_FALSE(Same(open, before)) << Describe(open);
  EXPECT_NE(Console()->output->text().find("Toggle Can Claim Gold Bag"), std::string::npos);

  auto* data = Ddol()->DataManager.get();
  data->profileData.isGoldenShellBagWasClaimedToday = true;
  ClickOn(Console()->input->gameObject, 5);
  Type("Toggle Can Claim Gold Bag");
  Key(SDLK_RETURN);
  Frames(5);
  EXPECT_FALSE(data->profileData.isGoldenShellBagWasClaimedToday);
  EXPECT_EQ(Console()->output->text(), "Ran Toggle Can Claim Gold Bag.");

  Key(SDLK_F12);
  Frames(5);
  EXPECT_FALSE(Console()->isOpen());
  EXPECT_TRUE(Same(PanelPixel("console-closed-again"), before));
}

CustomerControllerSpecial* Specials() { return engine::Object::FindObjectOfType<CustomerControllerSpecial>(); }

// Whether the sprite's colour shows near one of its corners or edges (its
// middle carries its name; a diner walking by may hide a part of it).
bool DrawnAt(const engine::desktop::Picture& shot, const engine::SpriteRenderer* sprite) {
  const engine::Vector3 c = sprite->transform->position();
  const engine::Vector2 half = sprite->size * 0.5f;
  for (engine::Vector2 f : {engine::Vector2{-0.8f, 0.8f}, engine::Vector2{0.8f, 0.8f}, engine::Vector2{-0.8f, -0.8f},
                            engine::Vector2{0.8f, -0.8f}, engine::Vector2{0, -0.8f}, engine::Vector2{0.8f, 0}}) {
    const engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint({c.x + f.x * half.x, c.y + f.y * half.y, 0});
    if (desktoptest::Near(shot.AtScreen(s.x, s.y), engine::desktop::StableColor(sprite->sprite), 12)) return true;
  }
  return false;
}

const engine::SpriteRenderer* IdleLook(const SpecialCustomer* c) {
  for (const auto& a : c->anims) {
    if (a.type == CustomerAnimType::IDLE) return a.spriteRenderer.get();
  }
  return nullptr;
}

TEST_F(DeveloperConsoleWindowTest, ATypedSpawnBringsTheSpecialCustomerInAndASecondOneIsRefused) {
  ASSERT_NO_FATAL_FAILURE(SignInToTheRestaurant());
  ASSERT_TRUE(FramesUntil([] { return engine::SceneManager::GetActiveScene().name == "Restaurant"; }, 1200));
  // Only the console brings special customers: the clock brings none, and one already in leaves.
  Ddol()->DataManager->profileData.rareCustomerSpawnRate = -1;
  for (const auto& present : Specials()->customers) {
    if (present) present->LeaveRestaurant(false);
  }
  ASSERT_TRUE(FramesUntil([] { return Specials()->customers.empty(); }, 1800));
  DeveloperSettings::enabled = true;

  EXPECT_EQ(RunTyped("Brutus"), "Spawned BrutusTheBully (27): it comes in at a door.");
  ASSERT_EQ(Specials()->customers.size(), 1u);
  SpecialCustomer* brutus = Specials()->customers.front().get();
  ASSERT_TRUE(FramesUntil([brutus] { return brutus->currentState != Restaurant::State::MoveToWaitingPoint; }, 1800));
  const engine::SpriteRenderer* look = IdleLook(brutus);
  ASSERT_NE(look, nullptr);
  bool drawn = false;
  for (int attempt = 0; attempt < 30 && !drawn; ++attempt) {
    drawn = DrawnAt(Shot("console-brutus-in"), look);
    if (!drawn) Frames(10);
  }
  EXPECT_TRUE(drawn) << "Brutus is drawn in the room";

  EXPECT_EQ(RunTyped("Cranky"),
            "Nothing spawned: BrutusTheBully is in the restaurant; one special customer comes at a time.");
  Frames(30);
  ASSERT_EQ(Specials()->customers.size(), 1u);
  EXPECT_EQ(Specials()->customers.front().get(), brutus);
}

TEST_F(DeveloperConsoleWindowTest, TheImageDownloadSceneDrawsThePictureAndBackLeavesItAfterAFailureToo) {
  // A loopback server on the game server's own host stands for an image server.
  picturetest::PictureServer pictures;
  pictures.Route("/item.bmp", {200, picturetest::Bmp(120, 80, 230, 120, 20), "image/bmp"});
  ASSERT_NO_FATAL_FAILURE(SignInToTheRestaurant());
  DeveloperSettings::enabled = true;
  auto open = [this] {
    RunTyped("Test scene: LoadSpriteFromUrl");
    ASSERT_TRUE(FramesUntil([] { return engine::SceneManager::GetActiveScene().name == "Test_LoadSpriteFromUrl"; }));
    ASSERT_TRUE(FramesUntil([] { return Named("Status") != nullptr; }));
  };
  auto said = [] { return Named("Status")->GetComponent<engine::Text>()->text(); };
  auto back = [this] {
    ClickOn(Named("BtnBack"));
    EXPECT_TRUE(FramesUntil([] { return engine::SceneManager::GetActiveScene().name != "Test_LoadSpriteFromUrl"; }));
  };

  DevTools::TestSceneSettings::Current().imageUrl = pictures.Url("/item.bmp");
  ASSERT_NO_FATAL_FAILURE(open());
  ASSERT_TRUE(FramesUntil([&] { return said() == "Loaded a 120 x 80 image."; }, 600)) << said();
  Frames(5);
  const auto* picture = Named("Picture")->GetComponent<engine::SpriteRenderer>();
  const auto shot = Shot("image-download");
  // The picture's own orange across it, not a placeholder's colour and name.
  for (engine::Vector2 f : {engine::Vector2{0, 0}, engine::Vector2{-0.45f, 0.45f}, engine::Vector2{0.45f, -0.45f}}) {
    const engine::Vector3 at = ScreenOf({f.x * picture->size.x, f.y * picture->size.y, 0});
    EXPECT_TRUE(desktoptest::Near(shot.AtScreen(at.x, at.y), {230 / 255.0f, 120 / 255.0f, 20 / 255.0f, 1}))
        << Describe(shot.AtScreen(at.x, at.y)) << " at " << at.x << "," << at.y;
  }
  // Drawn large enough to see: at least a fifth of the window's height.
  const float top = ScreenOf({0, picture->size.y * 0.5f, 0}).y, bottom = ScreenOf({0, -picture->size.y * 0.5f, 0}).y;
  EXPECT_GT(top - bottom, 0.2f * static_cast<float>(engine::Screen::height()));
  back();
  ASSERT_TRUE(FramesUntil([] { return Active(ViewId::ShipMenuView); }, 1800));
  Frames(60);

  // A picture that is not there: the scene says so, and Back still leads out.
  DevTools::TestSceneSettings::Current().imageUrl = pictures.Url("/gone.png");
  ASSERT_NO_FATAL_FAILURE(open());
  ASSERT_TRUE(FramesUntil([&] { return said().rfind("Error loading image", 0) == 0; }, 600)) << said();
  EXPECT_EQ(said(), "Error loading image: the server answered 404.");
  back();
  DevTools::TestSceneSettings::Current() = {};
}

}  // namespace
