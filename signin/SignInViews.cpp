/*
 * Builds the sign-in screens in code and registers them for the rest of the game. Each builder
 * gets a bare root object, stretches it, adds the view component and then creates the widgets,
 * writing those the view works with into the view's fields. Presses and typing come back through
 * listeners that call the view's methods, so the builders hold layout and wiring but no sign-in
 * logic. Registration ties each builder to a prefab name, and the catalogue ties a view id to that
 * same name, so the two lists must agree.
 */
#include "signin/SignInViews.h"

#include <functional>
#include <string>
#include <utility>

#include "engine/Assets.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/signin/Identity.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frame/Scenes/LoadSceneUtil.h"
#include "frame/Views/ViewBuilder.h"
#include "server/ConstAPI.h"
#include "signin/ByApple.h"
#include "signin/ByGooglePlay.h"
#include "signin/EnterEmailView.h"
#include "signin/LoginByFacebook.h"
#include "signin/LoginManager.h"
#include "signin/LoginSignUpView.h"
#include "signin/OTPView.h"
#include "signin/UnauthenticatedView.h"

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using namespace ViewBuilder;

namespace {

// Canvas units on a portrait 1080 x 1920 reference. Each screen is a panel
// in the middle; siblings never overlap and every text fits its box.

constexpr engine::Color kInk{0.12f, 0.14f, 0.2f, 1.0f};
constexpr engine::Color kError{0.8f, 0.1f, 0.1f, 1.0f};
constexpr engine::Color kClear{1.0f, 1.0f, 1.0f, 0.0f};
constexpr TextStyle kInkText{.color = kInk};
constexpr TextStyle kErrorText{.color = kError};
// A one-line text field: a white box, the typed text inset from its edges
// and a grey hint while it is empty.
constexpr InputStyle kInput{.text = {.alignment = engine::TextAnchor::MiddleLeft, .color = kInk}};

// A full-screen shade that also keeps taps from reaching what lies below.
void Cover(GameObject& root, float alpha) {
  // Callers add the cover before their panel. Later siblings draw over earlier ones, so a cover
  // added last would lie on top of the panel and take its taps.
  GameObject* cover = Stretch("Cover", root.transform);
  cover->AddComponent<engine::Image>()->SetColor({0, 0, 0, alpha});
}

// The sign-in buttons carry dark captions; each press hands the button's
// rectangle on, for the press effects.
engine::Button* SignInButton(const char* name, engine::Transform* parent, Vector2 position, Vector2 size,
                             std::string caption, float fontSize, std::function<void(RectTransform*)> onPress,
                             const engine::Object* owner) {
  engine::Button* button = MakeButton(name, parent, position, size, std::move(caption),
                                      {.fontSize = fontSize, .inset = {24.0f, 20.0f}, .caption = kInkText});
  // The callers' lambdas hold a bare view pointer, so a listener must not run once the view is
  // gone. The owner handed over here is that same view.
  OnPress(button, owner, std::move(onPress));
  return button;
}

// ---------------------------------------------------------------- 20000

void BuildLoginSignUp(GameObject& root) {
  StretchRect(RectOf(&root));
  auto* view = AddView<LoginSignUpView>(root);
  // The manager sits on the same root as the view, which reaches it through loginManager. Its
  // Apple and Google Play fields are filled at the end of this builder, because those providers
  // are put on buttons that do not exist yet.
  auto* manager = root.AddComponent<LoginManager>();
  view->loginManager = manager;
  // The Facebook provider is found as the one in the scene.
  GameObject::Create("Facebook", root.transform)->AddComponent<LoginByFacebook>();

  // First of the visible children, so that the title, the problem text and the buttons draw over
  // it.
  AddPicture(Stretch("Background", root.transform), "login_background");
  Label("Title", root.transform, {0, 560}, {900, 140}, 80, "Sign in", kInkText);
  view->txtProblem = Label("TxtProblem", root.transform, {0, 405}, {900, 120}, 34, "", kErrorText);
  view->txtProblem->SetWordWrap(true);

  // The four buttons are centred 170 apart (255, 85, -85, -255) and are 130 high, which leaves
  // gaps of 40. The top one ends at 320 and the problem text above it begins at 345, so a taller
  // button or a further row means moving the others.
  constexpr Vector2 kButton{720, 130};
  view->btnLoginBy_Facebook = SignInButton(
      "BtnLoginBy_Facebook", root.transform, {0, 255}, kButton, "Continue with Facebook", 40,
      [view](RectTransform* r) { view->PressBtn_LoginByFacebook(r); }, view);
  view->btnLoginBy_Apple = SignInButton(
      "BtnLoginBy_Apple", root.transform, {0, 85}, kButton, "Sign in with Apple", 40,
      [view](RectTransform* r) { view->PressBtn_LoginByApple(r); }, view);
  view->btnLoginBy_GooglePlay = SignInButton(
      "BtnLoginBy_GooglePlay", root.transform, {0, -85}, kButton, "Sign in with Google Play", 40,
      [view](RectTransform* r) { view->PressBtn_LoginByGooglePlay(r); }, view);
  view->btnLoginBy_Email = SignInButton(
      "BtnLoginBy_Email", root.transform, {0, -255}, kButton, "Sign in with e-mail", 40,
      [view](RectTransform* r) { view->PressBtn_LoginByEmail(r); }, view);

  // The Apple provider locks its own button's group while it works.
  GameObject* apple = view->btnLoginBy_Apple->gameObject;
  // The provider and its canvas group share the button's own object, so locking the group affects
  // this button and leaves the other three usable.
  auto* byApple = apple->AddComponent<ByApple>();
  byApple->canvasGroup = apple->AddComponent<engine::CanvasGroup>();
  manager->loginByApple = byApple;
  manager->loginByGooglePlay = view->btnLoginBy_GooglePlay->gameObject->AddComponent<ByGooglePlay>();
}

// ---------------------------------------------------------------- 20001

void BuildEnterEmail(GameObject& root) {
  StretchRect(RectOf(&root));
  auto* view = AddView<EnterEmailView>(root);
  Cover(root, 0.5f);

  GameObject* panel = Child("Panel", root.transform, {0, 0}, {900, 760});
  AddPicture(panel, "panel");
  // The view gets the panel's rectangle, not the root's: moving it carries the fields and buttons
  // along while the cover, a sibling, stays over the whole screen.
  view->_upGo = RectOf(panel);

  // The button spans x -420 to -240 and the title -220 to 340, which is why the title is centred
  // at 60 rather than 0.
  view->btnBack = SignInButton(
      "BtnBack", panel->transform, {-330, 310}, {180, 90}, "Back", 34,
      [view](RectTransform* r) { view->OnPressBackBtn(r); }, view);
  Label("Title", panel->transform, {60, 310}, {560, 90}, 46, "Sign in with e-mail", kInkText);

  engine::InputField* input =
      MakeInput("InputEmail", panel->transform, {0, 130}, {760, 120}, 40, "you@example.org", kInput);
  view->_registerEmailInputField = input;
  // The listener's string is dropped, as the view needs to know only that the field was entered or
  // left.
  input->onSelect.AddListener(view, [view](std::string) { view->OnInputFieldSelected(); });
  input->onDeselect.AddListener(view, [view](std::string) { view->OnInputFieldDeselected(); });

  // Two lines: a failed connection says what to do.
  view->_registerErrorText = Label("ErrorText", panel->transform, {0, -22}, {760, 140}, 30, "", kErrorText);
  // The text box runs from y 48 down to -92, between the input's lower edge at 70 and the button's
  // upper edge at -115. A message that wraps to more lines than fit there would run into them.
  view->_registerErrorText->SetWordWrap(true);
  SignInButton(
      "BtnGetOtp", panel->transform, {0, -180}, {460, 130}, "Get code", 42,
      [view](RectTransform* r) { view->PressBtn_GetOTP(r); }, view);
}

// ---------------------------------------------------------------- 20002

void BuildOtp(GameObject& root) {
  StretchRect(RectOf(&root));
  auto* view = AddView<OTPView>(root);
  Cover(root, 0.5f);

  GameObject* panel = Child("Panel", root.transform, {0, 0}, {900, 1000});
  AddPicture(panel, "panel");
  view->_upGo = RectOf(panel);

  view->backBtn = SignInButton(
      "BtnBack", panel->transform, {-330, 420}, {180, 90}, "Back", 34,
      [view](RectTransform* r) { view->PressBtn_Back(r); }, view);
  Label("Title", panel->transform, {60, 420}, {560, 90}, 46, "Enter the code", kInkText);
  Label("Hint", panel->transform, {0, 320}, {820, 60}, 30, "We sent a 4-digit code to your e-mail.", kInkText);

  // Pointers to the view's own fields, in reading order, so that the loop below can fill them by
  // index. The order must match the boxes from left to right.
  engine::Ref<engine::Text>* boxes[] = {&view->_otpCodeInputText1, &view->_optCodeInputText2,
                                        &view->_otpCodeInputText3, &view->_otpCodeInputText4};
  const char* names[] = {"Box1", "Box2", "Box3", "Box4"};
  for (int i = 0; i < 4; ++i) {
    // Gives -270, -90, 90 and 270. Boxes 160 wide then stand 20 apart and span -350 to 350, just
    // inside the 720-wide input field laid over them.
    const float x = -270.0f + 180.0f * static_cast<float>(i);
    // The box comes before its digit, or the picture would cover the number.
    Picture(names[i], panel->transform, {x, 150}, {160, 180}, "otp_box");
    *boxes[i] = Label("Digit", panel->transform, {x, 150}, {140, 160}, 80, "", kInkText);
  }
  // The field that takes the typed code lies over the boxes, unseen: a tap
  // on the boxes opens the keyboard, and the boxes show what was typed.
  engine::InputField* input = MakeInput("InputOtp", panel->transform, {0, 150}, {720, 180}, 40, "", kInput);
  // Only the colours are cleared. The field's object stays active, since an inactive one would
  // take neither taps nor typing.
  input->GetComponent<engine::Image>()->SetColor(kClear);
  input->textComponent->SetColor(kClear);
  view->_otpInputField = input;
  // Unlike the two listeners after it, this one passes the text on: EnterOtpCode is how the typed
  // code reaches the view.
  input->onValueChanged.AddListener(view, [view](std::string value) { view->EnterOtpCode(value); });
  input->onSelect.AddListener(view, [view](std::string) { view->OnInputFieldSelected(); });
  input->onDeselect.AddListener(view, [view](std::string) { view->OnInputFieldDeselected(); });

  view->_otpTimerText = Label("TimerText", panel->transform, {0, -10}, {300, 80}, 44, "", kInkText);
  view->_otpErrorText = Label("ErrorText", panel->transform, {0, -112}, {820, 120}, 30, "", kErrorText);
  view->_otpErrorText->SetWordWrap(true);
  // The icon spans x -375 to -225 and the resend group begins at -210, so widening either by much
  // makes them overlap.
  view->iconBear = Picture("IconBear", panel->transform, {-300, -250}, {150, 150}, "icon_bear")->gameObject;

  // The view holds this group rather than the button. The button is its child and fills it
  // exactly, so switching the group off takes the button with it.
  GameObject* resend = Child("ResendGroup", panel->transform, {0, -250}, {420, 120});
  view->_resendGroup = resend;
  SignInButton(
      "BtnResend", resend->transform, {0, 0}, {420, 120}, "Resend code", 40,
      [view](RectTransform* r) { view->OnPressResendButton(r); }, view);
  SignInButton(
      "BtnConfirm", panel->transform, {0, -400}, {460, 130}, "Confirm", 42,
      [view](RectTransform* r) { view->PressBtn_Confirm(r); }, view);
}

// ---------------------------------------------------------------- 60000

void BuildUnauthenticated(GameObject& root) {
  StretchRect(RectOf(&root));
  // The view pointer is not kept because this screen has no buttons or fields to wire. It ends
  // through the delayed action that the view starts when it shows.
  AddView<UnauthenticatedView>(root);
  Cover(root, 0.6f);
  GameObject* panel = Child("Panel", root.transform, {0, 0}, {860, 420});
  AddPicture(panel, "panel");
  engine::Text* message =
      Label("Message", panel->transform, {0, 0}, {780, 300}, 42, UnauthenticatedView::Message, kInkText);
  message->SetWordWrap(true);
}

}  // namespace

void RegisterSignInViews(Utilities::UI_Manager_System::ViewAssets& assets) {
  engine::Assets::RegisterPrefabWith<RectTransform>(SignInViewPrefabs::LoginSignUp, BuildLoginSignUp);
  engine::Assets::RegisterPrefabWith<RectTransform>(SignInViewPrefabs::EnterEmail, BuildEnterEmail);
  engine::Assets::RegisterPrefabWith<RectTransform>(SignInViewPrefabs::Otp, BuildOtp);
  engine::Assets::RegisterPrefabWith<RectTransform>(SignInViewPrefabs::Unauthenticated, BuildUnauthenticated);
  // Each name here must be one registered above, otherwise the view id would lead to no prefab.
  assets.views.push_back({ViewId::LoginSignUpView, SignInViewPrefabs::LoginSignUp});
  assets.views.push_back({ViewId::EnterEmailView, SignInViewPrefabs::EnterEmail});
  assets.views.push_back({ViewId::OtpView, SignInViewPrefabs::Otp});
  assets.views.push_back({ViewId::UnauthenticatedView, SignInViewPrefabs::Unauthenticated});

  // The stand-in providers' identity service lives with the local game server.
  engine::signin::IdentityService::SetUrlSource([] {
    // Read whenever the source is called, not once at registration, so a base address that is set
    // or changed later is picked up.
    const std::string& base = ConstAPI::URL();
    // An empty base stays empty instead of turning into a bare "identity/". No slash is put
    // between the parts, so the base must end in one: "host/" gives "host/identity/".
    return base.empty() ? std::string() : base + "identity/";
  });
}

void RegisterSignInScene() {
  engine::SceneManager::RegisterScene(SceneName::LoginRegister, [](engine::Scene&) {});
}
