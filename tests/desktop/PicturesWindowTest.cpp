// The game in a real window shows pictures, not labelled boxes: the sign-in
// view's sea and buttons, the restaurant's room, its customers in the
// colours of their creatures and the HUD's counters; and no asset name can
// be read on either screen.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/Scene.h"
#include "engine/art/InstalledArt.h"
#include "engine/desktop/PictureSources.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Camera.h"
#include "engine/ui/RectTransform.h"
#include "restaurant/NormalCustomer.h"
#include "tests/desktop/DesktopTestSupport.h"
#include "tests/desktop/GameWindowFixture.h"
#include "tests/desktop/ScreenChecks.h"

using desktoptest::Describe;
using engine::Vector2;
using engine::Vector3;
using engine::desktop::Picture;
using engine::desktop::Rgba;

namespace {

class PicturesWindowTest : public desktoptest::GameWindowTest {
 protected:
  PicturesWindowTest() { pictures_ = true; }

  // The screen rectangle of a rect transform on a screen-space canvas.
  static engine::Rect OnScreenRect(const engine::GameObject* part) {
    const auto* rt = static_cast<const engine::RectTransform*>(part->transform);
    const Vector2 a = desktoptest::ScreenPointIn(rt, 0, 0), b = desktoptest::ScreenPointIn(rt, 1, 1);
    return {a.x, a.y, b.x - a.x, b.y - a.y};
  }

  // The first glyph a picture of the catalogue shows (through the pictures it is made of).
  static std::string GlyphOf(const std::string& name, int depth = 0) {
    const auto art = engine::art::InstalledArt::Current();
    const auto picture = art ? art->Find(name) : std::nullopt;
    if (!picture || depth > 8) return {};
    for (const engine::art::Layer& layer : picture->layers) {
      if (layer.source == engine::art::Layer::Source::Glyph) return layer.value;
      if (layer.source == engine::art::Layer::Source::Picture) {
        if (std::string g = GlyphOf(layer.value, depth + 1); !g.empty()) return g;
      }
    }
    return {};
  }

  // A customer sitting at its table, on the screen.
  static NormalCustomer* SeatedInView() {
    for (NormalCustomer* c : engine::Object::FindObjectsOfType<NormalCustomer>()) {
      const auto s = c->currentState;
      if (s >= Restaurant::State::OrderWasMade && s <= Restaurant::State::Eating && c->selectedTable &&
          !c->anims.empty() && c->anims.front().spriteRenderer) {
        const Vector3 at = engine::Camera::main()->WorldToScreenPoint(c->transform->position());
        if (at.x > 0 && at.x < static_cast<float>(desktoptest::kScreenW)) return c;
      }
    }
    return nullptr;
  }
};

TEST_F(PicturesWindowTest, TheSignInViewShowsItsSeaAndButtonsAndNoAssetName) {
  ASSERT_TRUE(FramesUntil([] { return Active(ViewId::LoginSignUpView) && !Active(ViewId::Loading_Splash); }));
  Frames(60);
  const Picture shot = Shot("signin-pictures");
  ASSERT_FALSE(shot.empty());
  ExpectNoAssetNamesOn("signin-pictures");
  // The sea with its waves, its ship and its whale below the buttons.
  ExpectPictureIn(shot, {0, 0, static_cast<float>(desktoptest::kScreenW), desktoptest::kScreenH * 0.25f}, 40, "the sea");
  for (const char* name : {"BtnLoginBy_Facebook", "BtnLoginBy_Apple", "BtnLoginBy_GooglePlay", "BtnLoginBy_Email"}) {
    SCOPED_TRACE(name);
    engine::GameObject* button = Named(name);
    ASSERT_NE(button, nullptr);
    const engine::Rect r = OnScreenRect(button);
    // The button's left end, clear of its caption: its rim, its light band and its orange face.
    ExpectPictureIn(shot, {r.x, r.y, r.width * 0.07f, r.height}, 20, name);
    const Rgba face = shot.AtScreen(r.x + r.width * 0.12f, r.y + r.height * 0.4f);
    EXPECT_TRUE(face.r > 200 && face.g > 90 && face.g < 200 && face.b < 110) << "orange, not " << Describe(face);
  }
}

TEST_F(PicturesWindowTest, TheRestaurantShowsItsRoomItsCustomersAsTheirCreaturesAndItsHud) {
  SignInToTheRestaurant();
  WaitForTheRestaurant();
  ASSERT_TRUE(FramesUntil([] { return SeatedInView() != nullptr; }, 60 * 40)) << "nobody sat down";
  Frames(30);
  NormalCustomer* customer = SeatedInView();
  ASSERT_NE(customer, nullptr);
  const engine::SpriteRenderer* look = customer->anims.front().spriteRenderer.get();
  ASSERT_NE(look, nullptr);
  const std::string glyph = GlyphOf(look->sprite);
  ASSERT_FALSE(glyph.empty()) << look->sprite << " has no creature";
  const Picture shot = Shot("restaurant-pictures");
  ASSERT_FALSE(shot.empty());
  ExpectNoAssetNamesOn("restaurant-pictures");

  // The customer's box on the screen.
  const engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  const Vector3 centre = look->transform->position();
  const Vector3 low = camera->WorldToScreenPoint({centre.x - look->size.x / 2, centre.y - look->size.y / 2, 0});
  const Vector3 high = camera->WorldToScreenPoint({centre.x + look->size.x / 2, centre.y + look->size.y / 2, 0});
  const engine::Rect box{low.x, low.y, high.x - low.x, high.y - low.y};
  ExpectPictureIn(shot, box, 40, look->sprite.c_str());
  // Its pixels have the colours of its creature's glyph that the floor does not have.
  engine::desktop::PictureSources sources;
  const engine::art::Pixmap* creature = sources.Glyph(glyph);
  ASSERT_NE(creature, nullptr);
  const engine::Rect floor{box.x - box.width, box.y - box.height * 4.5f, box.width * 3, box.height};
  const int own = desktoptest::PixelsInColoursOf(shot, box, *creature, floor);
  EXPECT_GT(own, 200) << look->sprite << " shows " << glyph << "'s colours";

  // The room: planks on the floor, portholes on the wall.
  ExpectPictureIn(shot, floor, 5, "the floor");
  const Vector3 wall = camera->WorldToScreenPoint({4.0f, -2.55f, 0});
  ExpectPictureIn(shot, {wall.x - 20, wall.y - 8, 40, 16}, 15, "the wall");
  // The HUD: the shell counter's pill with its shell.
  engine::GameObject* shells = Named("Shell");
  ASSERT_NE(shells, nullptr);
  ExpectPictureIn(shot, OnScreenRect(Part(shells, "Icon")), 20, "the shell counter's icon");
  ExpectPictureIn(shot, OnScreenRect(Named("BtnSetting")), 30, "the settings button's gear");
}

}  // namespace
