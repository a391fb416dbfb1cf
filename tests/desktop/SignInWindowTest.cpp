// The game in a real window on a (virtual) display: a first start reaches
// the sign-in choice, the screenshot shows its buttons where the UI model
// puts them, and a mouse click on the e-mail button opens the e-mail entry,
// where the address typed and one click send for the code.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/Program.h"
#include "engine/Scene.h"
#include "engine/desktop/Palette.h"
#include "engine/desktop/Picture.h"
#include "engine/desktop/Window.h"
#include "engine/net/Http.h"
#include "engine/net/Reachability.h"
#include "frame/DDOL.h"
#include "frame/Singleton.h"
#include "frame/ViewManager.h"
#include "frame/Views/BaseView.h"
#include "local_server/Outbox.h"
#include "local_server/Server.h"
#include "server/ConstAPI.h"
#include "signin/EnterEmailView.h"
#include "signin/LoginSignUpView.h"
#include "signin/OTPView.h"
#include "tests/desktop/DesktopTestSupport.h"
#include "tests/desktop/GameWindowFixture.h"

using desktoptest::Describe;
using desktoptest::Near;
using desktoptest::ScreenPointIn;
using engine::Vector2;
using engine::desktop::Picture;
using engine::desktop::Window;

namespace {

class SignInWindowTest : public desktoptest::GameWindowTest {
 protected:
  static LoginSignUpView* SignInChoice() {
    return dynamic_cast<LoginSignUpView*>(View(ViewId::LoginSignUpView));
  }

  template <class V>
  static V* ViewOf(ViewId id) {
    return dynamic_cast<V*>(View(id));
  }
  static engine::Button* ButtonIn(engine::GameObject* root, const std::string& name) {
    for (engine::Button* b : root->GetComponentsInChildren<engine::Button>(true)) {
      if (b->gameObject->name == name) return b;
    }
    return nullptr;
  }
  static Vector2 MiddleOf(const engine::Selectable* control) {
    return ScreenPointIn(control->targetGraphic->rectTransform(), 0.5f, 0.5f);
  }
  // The corners of the control show the colour a control of its sprite is
  // drawn with (all but the top-left one, where a placeholder's name may
  // stand small when its caption leaves room).
  static void ExpectDrawn(const Picture& shot, const engine::Selectable* control, const char* sprite) {
    const engine::Color colour = engine::desktop::Multiply(
        engine::desktop::StableColor(sprite), engine::desktop::StateTint(control->currentSelectionState()));
    for (Vector2 f : {Vector2{0.03f, 0.08f}, Vector2{0.97f, 0.08f}, Vector2{0.97f, 0.92f}}) {
      const Vector2 at = ScreenPointIn(control->targetGraphic->rectTransform(), f.x, f.y);
      EXPECT_TRUE(Near(shot.AtScreen(at.x, at.y), colour, 10)) << Describe(shot.AtScreen(at.x, at.y));
    }
  }
};

TEST_F(SignInWindowTest, TheSignInButtonsAreDrawnWhereTheModelPutsThemAndTheEmailButtonOpensTheEmailEntry) {
  ASSERT_TRUE(FramesUntil([] { return Active(ViewId::LoginSignUpView) && !Active(ViewId::Loading_Splash); }));
  Frames(60);  // past the show transition
  LoginSignUpView* choice = SignInChoice();
  ASSERT_NE(choice, nullptr);

  std::string why;
  const Picture shot = desktoptest::SaveShot(*window_, "sign-in", why);
  ASSERT_FALSE(shot.empty()) << why;

  // Every sign-in button shows at its rectangle's corners (clear of the
  // caption) the colour a button is drawn with, and the space between two
  // buttons does not.
  const engine::Color buttonColour =
      engine::desktop::Multiply(engine::desktop::StableColor("button"),
                                engine::desktop::StateTint(engine::SelectionState::Normal));
  int drawn = 0;
  for (const auto& button : {choice->btnLoginBy_Facebook, choice->btnLoginBy_Apple, choice->btnLoginBy_GooglePlay,
                             choice->btnLoginBy_Email}) {
    ASSERT_TRUE(button);
    if (!button->gameObject->activeInHierarchy()) continue;
    ++drawn;
    const auto* rect = button->targetGraphic->rectTransform();
    SCOPED_TRACE(button->gameObject->name);
    for (Vector2 f : {Vector2{0.03f, 0.08f}, Vector2{0.97f, 0.08f}, Vector2{0.03f, 0.92f}, Vector2{0.97f, 0.92f}}) {
      const Vector2 at = ScreenPointIn(rect, f.x, f.y);
      EXPECT_TRUE(Near(shot.AtScreen(at.x, at.y), buttonColour, 10)) << Describe(shot.AtScreen(at.x, at.y));
    }
    const Vector2 below = ScreenPointIn(rect, 0.5f, -0.12f);
    EXPECT_FALSE(Near(shot.AtScreen(below.x, below.y), buttonColour, 10));
  }
  EXPECT_GE(drawn, 2);
  ASSERT_TRUE(choice->btnLoginBy_Email->gameObject->activeInHierarchy());

  // A real mouse click in the middle of the e-mail button.
  const Vector2 middle = ScreenPointIn(choice->btnLoginBy_Email->targetGraphic->rectTransform(), 0.5f, 0.5f);
  ASSERT_TRUE(desktoptest::ClickAt(*window_, middle, why)) << why;
  EXPECT_TRUE(FramesUntil([] { return Active(ViewId::EnterEmailView); }, 120));
}

TEST_F(SignInWindowTest, TypingTheAddressAndOneClickOnGetCodeSendsForTheCode) {
  ASSERT_TRUE(FramesUntil([] { return Active(ViewId::LoginSignUpView) && !Active(ViewId::Loading_Splash); }));
  Frames(60);
  std::string why;
  ASSERT_TRUE(desktoptest::ClickAt(*window_, MiddleOf(SignInChoice()->btnLoginBy_Email.get()), why)) << why;
  ASSERT_TRUE(FramesUntil([] { return Active(ViewId::EnterEmailView); }, 120));
  Frames(40);  // past the panel's move in
  auto* entry = ViewOf<EnterEmailView>(ViewId::EnterEmailView);
  ASSERT_NE(entry, nullptr);

  // Into the field, and the address typed on the keyboard.
  ASSERT_TRUE(desktoptest::ClickAt(*window_, MiddleOf(entry->_registerEmailInputField.get()), why)) << why;
  Frames(30);  // the panel rises as for an on-screen keyboard
  ASSERT_TRUE(entry->_registerEmailInputField->isFocused());
  const std::string email = "window.player@example.org";
  ASSERT_TRUE(desktoptest::TypeText(*window_, email, why)) << why;
  Frames(2);
  ASSERT_EQ(entry->_registerEmailInputField->text(), email);

  // One click on "Get code", held as a hand holds it: the editing ends (the
  // panel slides back under the pointer) and the code is asked for.
  engine::Button* getCode = ButtonIn(entry->gameObject, "BtnGetOtp");
  ASSERT_NE(getCode, nullptr);
  const Vector2 at = MiddleOf(getCode);
  ASSERT_TRUE(desktoptest::MoveMouseTo(*window_, at, why)) << why;
  ASSERT_TRUE(desktoptest::LeftButtonAt(*window_, at, true, why)) << why;
  Frames(8);
  ASSERT_TRUE(desktoptest::LeftButtonAt(*window_, at, false, why)) << why;
  const auto dataDir = std::filesystem::path(this->dataDir()) / "server";
  ASSERT_TRUE(
      FramesUntil([&] { return Active(ViewId::OtpView) && localserver::LatestOutboxCode(dataDir, email); }, 240));
  EXPECT_FALSE(entry->_registerEmailInputField->isFocused());

  // The code entry is on the screen.
  Frames(60);
  auto* otp = ViewOf<OTPView>(ViewId::OtpView);
  ASSERT_NE(otp, nullptr);
  const Picture shot = desktoptest::SaveShot(*window_, "code-entry", why);
  ASSERT_FALSE(shot.empty()) << why;
  engine::Button* confirm = ButtonIn(otp->gameObject, "BtnConfirm");
  ASSERT_NE(confirm, nullptr);
  ExpectDrawn(shot, confirm, "button");
}

}  // namespace
