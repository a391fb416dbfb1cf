// The stand-in providers' own panel, and the layout of the sign-in screens.
#include <gtest/gtest.h>

#include <string>

#include "engine/signin/Apple.h"
#include "engine/signin/Facebook.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/storage/KeyValueStore.h"
#include "server/APICaller.h"
#include "signin/ByApple.h"
#include "signin/ByGooglePlay.h"
#include "signin/LoginManager.h"
#include "signin/LoginSignUpView.h"
#include "signin/LoginView.h"
#include "tests/signin/SignInFixture.h"

namespace signintest {
namespace {

using ChooserTest = SignInTest;

TEST_F(ChooserTest, WithNothingScriptedThePanelAsksThePlayer) {
  auto* choice = Open<LoginSignUpView>(ViewId::LoginSignUpView);
  ASSERT_NE(choice, nullptr);
  ByApple* apple = choice->loginManager->loginByApple.get();

  struct Case {
    Choice press;
    bool signsIn;
  };
  // Signing in comes last because it leaves the choice screen. After cancelling or failing, the
  // player is still there for the next attempt.
  const Case cases[] = {{Choice::Cancel, false}, {Choice::Fail, false}, {Choice::SignIn, true}};
  for (const Case& c : cases) {
    apple->DoAppleSignInChecking();
    eng().RunFrames(2);
    ASSERT_NE(SignInChooser::panel(), nullptr);
    engine::Button* button = SignInChooser::button(c.press);
    ASSERT_NE(button, nullptr);
    button->onClick.Invoke();
    EXPECT_EQ(SignInChooser::panel(), nullptr);
    if (c.signsIn) {
      ASSERT_TRUE(SignedInAs(ViewId::StoryLineViewBeginning));
    } else {
      // The buttons are blocked while an attempt runs, so their return is the sign that the
      // refusal has been handled and the next attempt can begin.
      ASSERT_TRUE(PumpUntil([&] { return apple->canvasGroup->interactable; }));
    }
  }
  // Three attempts leave a single login request: cancelling and failing send nothing to the
  // server.
  ASSERT_EQ(SocialLogins().size(), 1u);
  EXPECT_EQ(Field(SocialLogins()[0], "provider_id"), SignInChooser::TestPlayerId(Provider::Apple));
  EXPECT_EQ(engine::PlayerPrefs::GetString(ByApple::AppleUserIdKey), SignInChooser::TestPlayerId(Provider::Apple));
}

// Both callbacks write to the same list, so the order is checked too. The second Ask answers the
// first with Cancel, and the Fail that follows goes to the second, giving Cancel, Fail.
TEST_F(ChooserTest, ASecondAskCancelsTheFirst) {
  std::vector<Choice> answers;
  SignInChooser::Ask(Provider::Facebook, [&](const engine::signin::Decision& d) { answers.push_back(d.choice); });
  SignInChooser::Ask(Provider::Google, [&](const engine::signin::Decision& d) { answers.push_back(d.choice); });
  SignInChooser::Answer(Choice::Fail);
  eng().RunFrames(2);
  EXPECT_EQ(answers, (std::vector<Choice>{Choice::Cancel, Choice::Fail}));
  EXPECT_EQ(SignInChooser::panel(), nullptr);
}

// Every label of a screen fits its box on one line (or, wrapping, in its height).
void ExpectTextsFit(engine::GameObject* root) {
  // Brings the layout up to date first, since texts may have been changed without a frame having
  // run.
  engine::Canvas::ForceUpdateCanvases();
  // The true takes in inactive objects as well, so labels that are hidden until something goes
  // wrong are measured too.
  for (engine::Text* text : root->GetComponentsInChildren<engine::Text>(true)) {
    const auto* rect = static_cast<engine::RectTransform*>(text->transform);
    const engine::Vector2 size = rect->sizeDelta();
    // A wrapping text is laid out at the box's width and compared by height. Any other is compared
    // by width alone: in a box 300 wide, a text of 300 passes and one of 301 fails. sizeDelta is
    // the box's size only while its anchors do not stretch.
    if (text->wordWrap()) {
      EXPECT_LE(text->GetPreferredHeight(text->text(), size.x), size.y) << text->gameObject->name << ": " << text->text();
    } else {
      EXPECT_LE(text->preferredWidth(), size.x) << text->gameObject->name << ": " << text->text();
    }
  }
}

TEST_F(ChooserTest, EveryScreenKeepsItsTextsInsideTheirBoxes) {
  for (ViewId id : {ViewId::LoginSignUpView, ViewId::EnterEmailView, ViewId::OtpView, ViewId::UnauthenticatedView}) {
    SCOPED_TRACE(ToString(id));
    auto* view = views_->GetView(id);
    ASSERT_NE(view, nullptr);
    ExpectTextsFit(view->gameObject);
  }
  // The longest texts the screens can show, in place: a failed connection
  // and the longest provider's word.
  struct Longest {
    ViewId id;
    const char* label;
    std::string text;
  };
  const Longest longest[] = {
      {ViewId::EnterEmailView, "ErrorText", APICaller::MESSAGE_NO_CONNECTION},
      {ViewId::OtpView, "ErrorText", APICaller::MESSAGE_NO_CONNECTION},
      {ViewId::LoginSignUpView, "TxtProblem", APICaller::MESSAGE_NO_CONNECTION},
      {ViewId::LoginSignUpView, "TxtProblem", ByGooglePlay::MessageFailed},
  };
  for (const Longest& l : longest) {
    SCOPED_TRACE(l.text);
    auto* view = views_->GetView(l.id);
    // Exactly one label must carry the name. If it were renamed, the long text would go nowhere
    // and the fit check would pass on the old one.
    int found = 0;
    for (engine::Text* t : view->gameObject->GetComponentsInChildren<engine::Text>(true)) {
      if (t->gameObject->name != l.label) continue;
      t->SetText(l.text);
      ++found;
    }
    EXPECT_EQ(found, 1);
    ExpectTextsFit(view->gameObject);
  }

  // Only the panel's looks matter here, so no callback is given and the question stays unanswered.
  SignInChooser::Ask(Provider::Google, nullptr);
  ASSERT_NE(SignInChooser::panel(), nullptr);
  ExpectTextsFit(SignInChooser::panel());
}

TEST_F(ChooserTest, TheOlderEmailPanelOpensWhileItsFieldIsSelected) {
  auto* root = engine::GameObject::CreateWith<engine::RectTransform>("LoginPanel");
  auto* panel = static_cast<engine::RectTransform*>(root->transform);
  panel->SetSizeDelta({600, 22.5f});
  auto* error = engine::GameObject::CreateWith<engine::RectTransform>("Error", root->transform);
  auto* field = engine::GameObject::CreateWith<engine::RectTransform>("Field", root->transform);
  auto* login = root->AddComponent<LoginView>();
  login->_upGo = panel;
  login->_loginErrorText = error->AddComponent<engine::Text>();
  login->_loginEmailInputField = field->AddComponent<engine::InputField>();
  // The fields are assigned before the first frame runs, so the component finds them when it
  // starts.
  eng().RunFrames(1);

  login->_loginEmailInputField->onSelect.Invoke("");
  EXPECT_FALSE(error->activeSelf());
  // A tenth of a second in, the height must lie strictly between 22.5 and 250, which shows that
  // the panel grows and does not jump. After 0.3 seconds in all it has arrived, with its width of
  // 600 untouched.
  eng().RunSeconds(0.1f);
  const float midway = panel->sizeDelta().y;
  EXPECT_GT(midway, 22.5f);
  EXPECT_LT(midway, 250.0f);
  eng().RunSeconds(0.2f);
  EXPECT_FLOAT_EQ(panel->sizeDelta().y, 250.0f);
  EXPECT_FLOAT_EQ(panel->sizeDelta().x, 600.0f);

  login->_loginEmailInputField->onDeselect.Invoke("");
  eng().RunSeconds(0.3f);
  EXPECT_FLOAT_EQ(panel->sizeDelta().y, 22.5f);
}

}  // namespace
}  // namespace signintest
