// The developer test scenes in a real window, each loaded from the console:
// the ship sails along its line and turns onto the red line at the junction;
// the follow camera keeps a walking character in the middle; the backdrop's
// picture scrolls with the camera; the platformer runs and jumps only from
// the ground; the navigation agent walks round the blocks to its target and
// to a click. Back leads to the game again.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "devtools/DeveloperConsole.h"
#include "devtools/TestScenes.h"
#include "devtools/TestScripts.h"
#include "devtools/WorldTestScenes.h"
#include "engine/desktop/Palette.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Text.h"
#include "engine/Scene.h"
#include "engine/anim/SplineFollower.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "frame/DeveloperSettings.h"
#include "tests/desktop/DesktopTestSupport.h"
#include "tests/desktop/GameWindowFixture.h"

using desktoptest::Describe;
using desktoptest::Near;
using desktoptest::ScreenPointIn;
using engine::Vector2;
using engine::Vector3;

namespace {

// Plays the developer test scenes in the game window with key and mouse events and checks both the
// objects' state and the pixels drawn. Each test loads its scene through LoadFromConsole, waits on
// a condition with FramesUntil instead of a fixed time where it can, and ends with LeaveBy. The
// world scenes take expected places and colours from the shipped layouts, and OnScreen turns world
// points into pixels of a shot. LoadFromConsole switches on the static developer setting and
// TearDown switches it off, so it does not leak into the next test.
class DeveloperTestScriptsWindowTest : public desktoptest::GameWindowTest {
 protected:
  void TearDown() override {
    DeveloperSettings::enabled = false;
    GameWindowTest::TearDown();
  }
  static DevTools::DeveloperConsole* Console() { return engine::Object::FindObjectOfType<DevTools::DeveloperConsole>(); }

  // Signed in, with the developer setting on: opens the console with F12 and
  // loads a test scene by typing its command.
  void OpenTestScene(const std::string& scene) {
    // An ASSERT in a helper returns from that helper only. The wrapper makes the caller stop too,
    // so no scene is loaded after a failed sign-in.
    ASSERT_NO_FATAL_FAILURE(SignInToTheRestaurant());
    ASSERT_NO_FATAL_FAILURE(LoadFromConsole(scene));
  }
  // Does not sign in, so it also works from the sign-in view. The console must be closed on entry,
  // because F12 toggles it, and it is still open on return. For "FollowCamera" it types "Test
  // scene: FollowCamera" and waits for the active scene "Test_FollowCamera".
  void LoadFromConsole(const std::string& scene) {
    DeveloperSettings::enabled = true;
    Key(SDLK_F12);
    Frames(5);
    ASSERT_TRUE(Console()->isOpen());
    // The click puts the focus in the input field, where the text event has to land. The frames
    // after the typing let the field take the text before Return runs it.
    ClickOn(Console()->input->gameObject, 5);
    std::string why;
    ASSERT_TRUE(desktoptest::TypeText(*window_, "Test scene: " + scene, why)) << why;
    Frames(2);
    Key(SDLK_RETURN);
    ASSERT_TRUE(FramesUntil([&] { return engine::SceneManager::GetActiveScene().name == "Test_" + scene; }));
  }
  // The same, then F12 again: the console closes and the scene is in view.
  void PlayTestScene(const std::string& scene) {
    ASSERT_NO_FATAL_FAILURE(OpenTestScene(scene));
    Key(SDLK_F12);
    Frames(5);
    ASSERT_FALSE(Console()->isOpen());
  }

  // A key held down for some frames, then let go.
  void Hold(SDL_Keycode key, int frames) {
    // Pushing only queues an event; the frames run afterwards take it in. Press and release are
    // one event with its type changed, so they name the same key. The two frames at the end let
    // the release arrive before the caller reads positions.
    std::string why;
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    // The event starts zeroed, so the scancode has to be filled in beside the key code.
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    ASSERT_TRUE(desktoptest::PushEvent(*window_, e, why)) << why;
    Frames(frames);
    e.type = SDL_KEYUP;
    ASSERT_TRUE(desktoptest::PushEvent(*window_, e, why)) << why;
    Frames(2);
  }

  // Projects through the camera as it stands at the call. The point fits a shot only while the
  // camera has not moved since that shot.
  static Vector2 OnScreen(Vector3 world) { return engine::Camera::main()->WorldToScreenPoint(world).xy(); }
  // The placeholder colour of the sprite's name, multiplied by the tint. It matches the screen
  // only while sprites are drawn as placeholders and not as pictures. Only the sprite and the tint
  // are read, so a spec made for a check may leave its other fields empty.
  static engine::Color ColourOf(const DevTools::SpriteSpec& spec) {
    return engine::desktop::Multiply(engine::desktop::StableColor(spec.sprite), spec.tint.color());
  }
  // A sprite's colour at a world point (away from the name in its middle).
  static bool Shows(const engine::desktop::Picture& shot, Vector3 world, const DevTools::SpriteSpec& spec) {
    const Vector2 at = OnScreen(world);
    return Near(shot.AtScreen(at.x, at.y), ColourOf(spec), 8);
  }
  static std::string StatusText() {
    auto* status = engine::Object::FindObjectOfType<DevTools::TestSceneStatus>();
    // An empty text stands for a missing status or label, so a wait that polls this goes on
    // instead of dereferencing null.
    return status != nullptr && status->label ? status->label->text() : std::string();
  }

  // Back leaves the test scene for the game.
  void LeaveBy(const std::string& scene) {
    // Waits only until another scene is active, whichever that is. A test that cares where Back
    // leads checks it afterwards.
    ClickOn(Named("BtnBack"));
    EXPECT_TRUE(FramesUntil([&] { return engine::SceneManager::GetActiveScene().name != "Test_" + scene; }));
  }
};

// The ship's own light blue, far from the dark backdrop and the lines.
bool IsShip(engine::desktop::Rgba p) { return p.b > 200 && p.g > 160 && p.r < 130; }

TEST_F(DeveloperTestScriptsWindowTest, TheJunctionSceneTurnsTheShipOntoTheRedLineAndBackLeavesIt) {
  ASSERT_NO_FATAL_FAILURE(OpenTestScene("SplineJunction"));
  ASSERT_TRUE(FramesUntil([] { return Named("Ship") != nullptr; }));

  auto* ship = Named("Ship");
  auto* follower = ship->GetComponent<engine::SplineFollower>();
  // Kept only to compare identity: the ship has turned when the follower holds a different spline.
  const engine::SplinePath* main = follower->spline.get();
  ASSERT_TRUE(FramesUntil([&] { return follower->spline.get() != main; }, 60 * 8));
  // A further second of travel takes the ship off the junction and along the red line.
  Frames(60);
  const auto* rect = static_cast<const engine::RectTransform*>(ship->transform);
  const engine::Vector2 at = ScreenPointIn(rect, 0.5f, 0.5f);
  const auto* red = static_cast<const engine::RectTransform*>(Named("Red")->transform);
  // The red line is vertical, so its middle has the junction's x, and comparing x alone tells
  // whether the ship is on it.
  const engine::Vector2 junction = ScreenPointIn(red, 0.5f, 0.5f);
  EXPECT_NEAR(at.x, junction.x, 2.0f) << "on the red line, straight above the junction";
  const auto shot = Shot("junction-red");
  EXPECT_TRUE(IsShip(shot.AtScreen(at.x, at.y))) << Describe(shot.AtScreen(at.x, at.y));

  LeaveBy("SplineJunction");
}

TEST_F(DeveloperTestScriptsWindowTest, TheFollowCameraKeepsTheWalkingCharacterInTheMiddle) {
  ASSERT_NO_FATAL_FAILURE(PlayTestScene("FollowCamera"));
  const DevTools::FollowCameraLayout& layout = DevTools::WorldTestLayouts::Shipped().followCamera;
  engine::Transform* character = Named("Character")->transform;
  engine::Transform* camera = engine::Camera::main()->transform;
  const float depth = camera->position().z;
  // 0.3 of the height above the centre is still inside the sprite, whose edge is at 0.5, but clear
  // of the name in its middle. The other tests use the same fraction.
  const float postY = layout.posts.from.y + layout.posts.size.y * 0.3f;
  const auto before = Shot("follow-start");
  EXPECT_TRUE(Shows(before, {0, postY, 0}, {layout.posts.sprite, {}, {}, layout.posts.tint}))
      << "a post below the character at the start";

  // Three quarters of a second to the right: the camera lags behind, then catches up.
  std::string why;
  // Sent by hand and not with Hold, because the camera has to be looked at while the key is still
  // down.
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_RIGHT;
  e.key.keysym.scancode = SDL_SCANCODE_RIGHT;
  ASSERT_TRUE(desktoptest::PushEvent(*window_, e, why)) << why;
  Frames(20);
  EXPECT_GT(character->position().x - camera->position().x, 0.2f) << "damped, not stuck to the character";
  EXPECT_GT(camera->position().x, 0.1f);
  // 20 and 25 frames make 45, which at 60 frames a second is the 0.75 s used for the expected
  // distance.
  Frames(25);
  e.type = SDL_KEYUP;
  ASSERT_TRUE(desktoptest::PushEvent(*window_, e, why)) << why;
  Frames(2);
  const float walked = character->position().x;
  EXPECT_NEAR(walked, layout.speed * 0.75f, 0.4f);
  ASSERT_TRUE(FramesUntil([&] { return std::fabs(camera->position().x - walked) < 0.01f; }, 300));
  // Compared exactly: following may shift the camera sideways and up, but its depth must stay
  // untouched.
  EXPECT_EQ(camera->position().z, depth);

  const auto after = Shot("follow-moved");
  const float middle = static_cast<float>(desktoptest::kScreenW) * 0.5f;
  const Vector2 drawn = OnScreen(character->position() + Vector3{0, layout.character.size.y * 0.3f, 0});
  EXPECT_NEAR(drawn.x, middle, 2.0f);
  EXPECT_TRUE(Near(after.AtScreen(drawn.x, drawn.y), ColourOf(layout.character), 8)) << Describe(after.AtScreen(drawn.x, drawn.y));
  // The posts went by: the one that was below the character is left behind, the next ones came in.
  const DevTools::SpriteSpec post{layout.posts.sprite, {}, {}, layout.posts.tint};
  // Relies on the shipped speed and post spacing: the walk has to end between two posts, with
  // another at x = 2. Changing either in the layout can break these two checks.
  EXPECT_FALSE(Shows(after, {walked, postY, 0}, post)) << "between two posts now";
  EXPECT_TRUE(Shows(after, {2, postY, 0}, post));
  LeaveBy("FollowCamera");
}

TEST_F(DeveloperTestScriptsWindowTest, TheBackdropScrollsItsPictureAsTheCameraMoves) {
  ASSERT_NO_FATAL_FAILURE(PlayTestScene("ScrollingBackdrop"));
  const DevTools::ScrollingBackdropLayout& layout = DevTools::WorldTestLayouts::Shipped().scrollingBackdrop;
  auto* backdrop = Named("Backdrop");
  auto* drawn = backdrop->GetComponent<DevTools::BackdropRenderer>();
  engine::Camera* camera = engine::Camera::main();

  // Where the squares of the picture fall for a texture offset: points clear
  // of the squares' edges and names, below the character and above Back.
  struct Sample {
    Vector2 screen;
    bool light;
  };
  // Works out the picture from the layout, independently of the renderer. Each screen point is
  // turned into a world point and then counted in squares from the backdrop's lower-left corner.
  // Camera and backdrop are read at the call, so both must stand as they did for the shot.
  auto expected = [&](Vector2 offset) {
    std::vector<Sample> out;
    const float square = layout.tileSize * 0.5f;
    const Vector3 centre = backdrop->transform->position();
    for (float y = 100; y <= 270; y += 5) {
      for (float x = 6; x <= static_cast<float>(desktoptest::kScreenW) - 6; x += 7) {
        const Vector3 world = camera->ScreenToWorldPoint({x, y, 0});
        // A tile is two squares wide and repeats, so only the fraction of the offset counts,
        // doubled: 1.25 shifts by half a square, and -0.25 becomes 0.75, one and a half squares.
        const float qx = (world.x - centre.x + layout.backdropSize.x * 0.5f) / square +
                         (offset.x - std::floor(offset.x)) * 2.0f;
        const float qy = (world.y - centre.y + layout.backdropSize.y * 0.5f) / square +
                         (offset.y - std::floor(offset.y)) * 2.0f;
        const float fx = qx - std::floor(qx), fy = qy - std::floor(qy);
        // Across, the middle 70 percent of a square is used. Upwards, only two narrow bands are,
        // since the name lies between them.
        if (fx < 0.15f || fx > 0.85f || !((fy > 0.1f && fy < 0.22f) || (fy > 0.78f && fy < 0.9f))) continue;
        // Light where column and row add up to an even number: (0, 0) and (1, 1) are light, (1, 0)
        // is dark. A negative odd sum gives -1, which still counts as dark.
        const int parity = (static_cast<int>(std::floor(qx)) + static_cast<int>(std::floor(qy))) % 2;
        out.push_back({{x, y}, parity == 0});
      }
    }
    return out;
  };
  // Hands back the number of points compared through `checked`, so that a result of 0 cannot pass
  // merely because no point was left to compare.
  auto mismatches = [&](const engine::desktop::Picture& shot, Vector2 offset, int& checked) {
    int wrong = 0;
    const auto samples = expected(offset);
    checked = static_cast<int>(samples.size());
    for (const Sample& s : samples) {
      const engine::Color want = ColourOf(s.light ? layout.light : layout.dark);
      if (!Near(shot.AtScreen(s.screen.x, s.screen.y), want, 8)) ++wrong;
    }
    return wrong;
  };

  int checked = 0;
  const auto start = Shot("backdrop-start");
  EXPECT_EQ(mismatches(start, drawn->mainTexOffset, checked), 0);
  EXPECT_GT(checked, 20);

  ASSERT_NO_FATAL_FAILURE(Hold(SDLK_RIGHT, 50));
  ASSERT_NO_FATAL_FAILURE(Hold(SDLK_UP, 15));
  engine::Transform* character = Named("Character")->transform;
  // The camera trails the character, so it must settle 10 units in front before offsets and pixels
  // are compared.
  ASSERT_TRUE(FramesUntil([&] { return Vector3::Distance(camera->transform->position(), character->position() + Vector3{0, 0, -10}) < 0.01f; }, 300));
  const Vector3 at = camera->transform->localPosition();
  EXPECT_GT(at.x, 2.5f);
  EXPECT_NEAR(drawn->mainTexOffset.x, at.x * layout.scrollSpeed, 1e-4f);
  EXPECT_NEAR(drawn->mainTexOffset.y, at.y * layout.scrollSpeed, 1e-4f);
  const auto moved = Shot("backdrop-moved");
  EXPECT_EQ(mismatches(moved, drawn->mainTexOffset, checked), 0) << "drawn at its new offset";
  EXPECT_GT(checked, 20);
  // Holds the same shot against an unscrolled picture. Without this, a shift of whole tiles would
  // look right even if nothing had scrolled.
  EXPECT_GT(mismatches(moved, {}, checked), checked / 4) << "a picture that did not scroll would look otherwise";
  LeaveBy("ScrollingBackdrop");
}

TEST_F(DeveloperTestScriptsWindowTest, ThePlatformerRunsAndJumpsOnlyFromTheGround) {
  ASSERT_NO_FATAL_FAILURE(PlayTestScene("Platformer"));
  const DevTools::PlatformerLayout& layout = DevTools::WorldTestLayouts::Shipped().platformer;
  auto* body = Named("Body");
  auto* rigidbody = body->GetComponent<engine::Rigidbody2D>();
  auto* movement = body->GetComponent<::Test::TestMovement>();
  // Both conditions are needed: the body has to touch the ground and have stopped moving up or
  // down before its resting place is noted.
  ASSERT_TRUE(FramesUntil([&] { return movement->grounded && std::fabs(rigidbody->velocity().y) < 0.01f; }, 300))
      << body->transform->position().y << " " << rigidbody->velocity().y << " " << movement->grounded;
  const Vector3 rest = body->transform->position();
  const Vector3 up{0, layout.body.size.y * 0.3f, 0};
  EXPECT_TRUE(Shows(Shot("platformer-start"), rest + up, layout.body));

  ASSERT_NO_FATAL_FAILURE(Hold(SDLK_LEFT, 6));
  EXPECT_LT(body->transform->position().x, rest.x - 0.3f) << "ran left";
  // The slide has to end first, or the standing place noted next would not be where the jump
  // starts.
  ASSERT_TRUE(FramesUntil([&] { return std::fabs(rigidbody->velocity().x) < 0.01f; }, 300));

  // Space from the floor: up it goes.
  const Vector3 standing = body->transform->position();
  Key(SDLK_SPACE);
  float peak = standing.y;
  // The condition runs again as the frames go by, so it also records the highest point. It ends
  // once the speed turns downward, just past the top.
  ASSERT_TRUE(FramesUntil([&] {
    peak = std::max(peak, body->transform->position().y);
    return rigidbody->velocity().y < 0;
  }, 120));
  EXPECT_GT(peak, standing.y + 1.0f);
  EXPECT_FALSE(movement->grounded);
  const auto high = Shot("platformer-jump");
  EXPECT_TRUE(Shows(high, body->transform->position() + up, layout.body)) << "drawn up in the air";
  EXPECT_FALSE(Shows(high, standing + up, layout.body)) << "no longer where it stood";

  // Space in the air does nothing: it keeps falling and lands.
  Key(SDLK_SPACE);
  // A second jump would have turned the speed upward again.
  EXPECT_LT(rigidbody->velocity().y, 0.0f);
  EXPECT_LE(body->transform->position().y, peak);
  ASSERT_TRUE(FramesUntil([&] { return movement->grounded && std::fabs(rigidbody->velocity().y) < 0.01f; }, 300));
  EXPECT_NEAR(body->transform->position().y, standing.y, 0.05f);
  LeaveBy("Platformer");
}

TEST_F(DeveloperTestScriptsWindowTest, TheNavigationAgentWalksRoundTheBlocksToTheTargetAndToAClick) {
  ASSERT_NO_FATAL_FAILURE(PlayTestScene("Navigation"));
  const DevTools::NavigationLayout& layout = DevTools::WorldTestLayouts::Shipped().navigation;
  engine::Transform* agent = Named("Agent")->transform;
  const Vector3 up{0, layout.agent.size.y * 0.3f, 0};
  // Followed during the walk, because the final position alone cannot tell which way the agent
  // went.
  float rightmost = agent->position().x;
  ASSERT_TRUE(FramesUntil([&] {
    rightmost = std::max(rightmost, agent->position().x);
    return StatusText() == "Reached the target";
  }, 60 * 15));
  const Vector3 target{layout.target.at.x, layout.target.at.y, 0};
  EXPECT_LT(Vector3::Distance({agent->position().x, agent->position().y, 0}, target), 0.2f);
  const auto& block = layout.obstacles.front();
  // The block's centre plus half its width is its right edge: at 1 with width 2, the agent must
  // have passed x = 2.
  EXPECT_GT(rightmost, block.at.x + block.size.x * 0.5f) << "went round the first block";
  const auto there = Shot("navigation-target");
  EXPECT_TRUE(Shows(there, target + up, layout.agent)) << Describe(there.AtScreen(OnScreen(target + up).x, OnScreen(target + up).y));

  const Vector3 click{1.6f, -3.0f, 0};
  std::string why;
  ASSERT_TRUE(desktoptest::ClickAt(*window_, OnScreen(click), why)) << why;
  Frames(3);
  // Also shows that the old "Reached the target" is gone; otherwise the next wait would end at
  // once on the text of the first walk.
  EXPECT_EQ(StatusText(), "Walking to (1.6, -3.0).");
  ASSERT_TRUE(FramesUntil([&] { return StatusText() == "Reached the target"; }, 60 * 15));
  EXPECT_LT(Vector3::Distance({agent->position().x, agent->position().y, 0}, click), 0.2f);
  const auto clicked = Shot("navigation-click");
  EXPECT_TRUE(Shows(clicked, click + up, layout.agent));
  // The floor's colour is back where the agent's was found before, so it has moved and was not
  // drawn twice.
  EXPECT_TRUE(Shows(clicked, target + up, layout.floor)) << "the agent left the first target";
  LeaveBy("Navigation");
}

TEST_F(DeveloperTestScriptsWindowTest, AWorldSceneOpenedBeforeSigningInLeavesForTheSignInViewAgain) {
  ASSERT_TRUE(FramesUntil([] { return Active(ViewId::LoginSignUpView); }));
  // Called directly, since OpenTestScene would sign in first.
  ASSERT_NO_FATAL_FAILURE(LoadFromConsole("FollowCamera"));
  Key(SDLK_F12);
  Frames(30);
  EXPECT_FALSE(Active(ViewId::LoginSignUpView)) << "the sign-in view would cover the world";
  const DevTools::FollowCameraLayout& layout = DevTools::WorldTestLayouts::Shipped().followCamera;
  EXPECT_TRUE(Shows(Shot("follow-signed-out"), Named("Character")->transform->position() + Vector3{0, 0.25f, 0},
                    layout.character));
  LeaveBy("FollowCamera");
  // LeaveBy only saw the test scene go. With nobody signed in, the game has to come back to the
  // sign-in view, within 300 frames.
  EXPECT_TRUE(FramesUntil([] { return Active(ViewId::LoginSignUpView); }, 300));
}

}  // namespace
