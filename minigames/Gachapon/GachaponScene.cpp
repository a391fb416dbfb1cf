// The "Gachapon" scene, in canvas units on the 1080 x 1920 portrait
// reference: the machine in the upper half, the three draw buttons below
// it, the back button at the top left; the reward pop-ups are panels over a
// dimmed screen.
#include "minigames/Gachapon/GachaponScene.h"

#include <string>

#include <fmt/format.h>

#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frame/Animation/AutoAnimationUIOnceWithAction.h"
#include "frame/Scenes/LoadSceneUtil.h"
#include "frame/Views/ViewBuilder.h"
#include "frame/Widgets/StateView.h"
#include "minigames/Gachapon/GachaponMainView.h"
#include "minigames/Gachapon/RewardPopup.h"
#include "minigames/MiniGameViews.h"
#include "minigames/ResultPopups.h"
#include "ui/Counters/ChangeListeners.h"

namespace Gachapon {

using engine::GameObject;
using engine::Vector2;
using namespace ViewBuilder;

namespace {

constexpr ButtonStyle kButton{.fontSize = 40.0f};
constexpr engine::Color kGold{1.0f, 0.85f, 0.25f, 1.0f};
constexpr engine::Color kRed{0.9f, 0.25f, 0.2f, 1.0f};
// Capsule adds the pictures in this order and uses each name for both the object and its sprite.
// Both capsules are built from this one list, so a given position means the same colour in the
// dropping capsule and in the prize capsule.
constexpr const char* kCapsules[] = {"gachapon_capsule_red", "gachapon_capsule_blue", "gachapon_capsule_green",
                                     "gachapon_capsule_yellow"};

StateView* States(const char* name, engine::Transform* parent, Vector2 at, Vector2 size) {
  return MiniGame::StateObject(name, parent, at, size);
}

// Hands back two things: the state view as the result and the capsule's object through go, because
// BuildDrawScreen also needs the object's position. go is written without a test, so it must not
// be null.
StateView* Capsule(const char* name, engine::Transform* parent, Vector2 at, GameObject** go) {
  StateView* colours = States(name, parent, at, {120, 120});
  for (const char* sprite : kCapsules) Picture(sprite, colours->transform, {0, 0}, {120, 120}, sprite);
  *go = colours->gameObject;
  return MiniGame::FinishStates(colours);
}

// The slot is 50 units taller than it is wide. Moving the picture up by 25 leaves that strip free
// below it for the label: at size 160 the slot runs from -105 to 105, the picture from -55 to 105
// and the label from -105 to -55.
GachaponItemView* PrizeSlot(engine::Transform* parent, Vector2 at, float size) {
  GameObject* go = Child("Prize", parent, at, {size, size + 50});
  auto* slot = go->AddComponent<GachaponItemView>();
  GameObject* main = Child("Main", go->transform, {0, 25}, {size, size});
  slot->mainContent = main;
  slot->_border = Picture("Border", main->transform, {0, 0}, {size, size}, "gachapon_prize_border")->transform;
  slot->_icon = Picture("Icon", main->transform, {0, 0}, {size * 0.8f, size * 0.8f});
  slot->_effect = Label("New", go->transform, {0, -size / 2}, {size, 50}, 30, "NEW!", {.color = kGold})->gameObject;
  // The duplicate animation is a sibling of Main, not its child, because ShowDuplicateAnim shrinks
  // Main to nothing before this one plays in the same place.
  GameObject* dup = Child("Duplicate", go->transform, {0, 25}, {size, size});
  auto* dupImage = AddPicture(dup, "gachapon_dup_0", false);
  auto* anim = dup->AddComponent<Utilities::AutoAnimationUIOnceWithAction>();
  anim->img = dupImage;
  for (int i = 0; i < 4; ++i) anim->sprites.push_back(fmt::format("gachapon_dup_{}", i));
  anim->interval = 0.12f;
  slot->dupContent = dup;
  slot->animDup = anim;
  slot->dupShell = Picture("ShellStart", go->transform, {0, 25}, {10, 10});
  dup->SetActive(false);
  go->SetActive(false);
  return slot;
}

// One slot makes a large single prize, any other count a grid five wide. The pop-up starts
// inactive, and PlayRewardAnimation is what turns it on.
GachaponDrawRewardPopup* RewardPopup(engine::Transform* canvas, const char* name, int slots) {
  GameObject* root = Stretch(name, canvas);
  AddPicture(root, "", true)->SetColor({0, 0, 0, 0.6f});
  auto* popup = root->AddComponent<GachaponDrawRewardPopup>();
  GameObject* content = Child("Content", root->transform, {0, 60}, {1000, 1300});
  AddPicture(content, "popup_background");
  popup->_content = content->transform;
  popup->_trCongratulation =
      Label("Congratulations", content->transform, {0, 560}, {900, 110}, 72, "Congratulations!", {.color = kGold})
          ->transform;
  popup->_effConfecti = Picture("Confetti", content->transform, {0, 440}, {900, 80}, "gachapon_confetti")->transform;
  popup->_tmpYouHave = Label("YouHave", content->transform, {0, -380}, {920, 90}, 40);
  popup->_tmpYouHave->SetWordWrap(true);
  if (slots == 1) {
    popup->_items.emplace_back(PrizeSlot(content->transform, {0, 40}, 360));
  } else {
    for (int i = 0; i < slots; ++i) {
      // Columns are 190 apart and rows 300 apart, counted from the top left. Slot 7 gives column 7
      // % 5 = 2 and row 7 / 5 = 1, so it lands at x = 0, y = -110. The division by 5 has to stay
      // in integers, or the rows would slope.
      const float x = -380.0f + 190.0f * static_cast<float>(i % 5);
      const float y = 190.0f - 300.0f * static_cast<float>(i / 5);
      popup->_items.emplace_back(PrizeSlot(content->transform, {x, y}, 160));
    }
  }
  popup->_tapToContinue = Label("TapToContinue", content->transform, {0, -520}, {700, 70}, 40, "Tap to continue")
                              ->transform;
  // The whole panel is the continue button, once it shows.
  engine::Button* close = MakeButton("BtnContinue", root->transform, {0, 0}, {1080, 1920}, "", {.sprite = ""});
  if (auto* face = dynamic_cast<engine::Image*>(close->targetGraphic.get())) face->SetColor({0, 0, 0, 0});
  popup->_close = close;
  // A template that is itself kept hidden: ShowDuplicate copies its size and sprite into a fresh
  // object for each flying shell.
  popup->shellClone = Picture("ShellTemplate", root->transform, {0, 0}, {90, 90}, "shell_icon");
  popup->shellClone->gameObject->SetActive(false);
  // Where the flying shells end: 60 units in from the top right corner, at the upper edge of the
  // draw screen's token counter.
  popup->target = Child("ShellTarget", root->transform, {-60, -60}, {10, 10}, kTopRight, kTopRight);
  root->SetActive(false);
  return popup;
}

GachaponMainView* BuildDrawScreen(engine::Transform* canvas) {
  GameObject* root = Stretch("GachaponMain", canvas);
  AddPicture(root, "gachapon_background", false);
  auto* view = root->AddComponent<GachaponMainView>();
  view->_btnBack = MakeButton("BtnBack", root->transform, {40, -60}, {200, 110}, "Back", kButton, kTopLeft, kTopLeft);
  Label("Title", root->transform, {0, -60}, {520, 110}, 64, "Gachapon");
  // The label was placed with the default anchors. Moving its anchors and pivot to the top edge
  // turns the -60 into a distance below that edge, level with the back button and the token
  // counter. Both lookups use the name given above, so a rename must reach them too.
  RectOf(root->transform->Find("Title")->gameObject)->SetAnchors(kTop, kTop);
  RectOf(root->transform->Find("Title")->gameObject)->SetPivot(kTop);
  // The tokens held, counting down on a draw and up when a prize brings some.
  GameObject* tokens = Child("Tokens", root->transform, {-40, -60}, {250, 110}, kTopRight, kTopRight);
  Picture("Background", tokens->transform, {0, 0}, {250, 110}, "counter_background");
  Picture("Icon", tokens->transform, {-80, 0}, {70, 70}, "gachapon_token_icon");
  Label("Amount", tokens->transform, {35, 0}, {150, 80}, 40)
      ->gameObject->AddComponent<Listener::GachaTokenChangeListener>();

  GameObject* machine = Child("Machine", root->transform, {0, 300}, {720, 960});
  AddPicture(machine, "gachapon_machine", false);
  StateView* balls = States("Capsules", machine->transform, {0, 180}, {520, 420});
  Picture("Still", balls->transform, {0, 0}, {520, 420}, "gachapon_capsules_still");
  Picture("Shuffling", balls->transform, {0, 0}, {520, 420}, "gachapon_capsules_shuffling");
  Picture("Dropped", balls->transform, {0, 0}, {520, 420}, "gachapon_capsules_dropped");
  view->_shuffleBall = MiniGame::FinishStates(balls);
  StateView* knob = States("Knob", machine->transform, {220, -170}, {150, 150});
  Picture("Rest", knob->transform, {0, 0}, {150, 150}, "gachapon_knob");
  Picture("Turning", knob->transform, {0, 0}, {150, 150}, "gachapon_knob_turning");
  view->_swivelHeadStateView = MiniGame::FinishStates(knob);
  view->_trSwivelHead = knob->transform;
  // The hand's target is the knob itself. The knob is a child of the machine and the hand a child
  // of the root, so their local positions are measured from different origins: the knob's (220,
  // -170) is (220, 130) in the root's terms.
  view->_trHandTarget = knob->transform;
  GameObject* outlet = Child("Outlet", machine->transform, {0, -360}, {10, 10});
  GameObject* ball1 = nullptr;
  view->_ball1StateView = Capsule("DropCapsule", machine->transform, {0, 60}, &ball1);
  view->_goBall1 = ball1;
  view->_trBall1Target = outlet->transform;
  view->_posBall1Start = ball1->transform->localPosition();
  GameObject* hand = Picture("Hand", root->transform, {460, -40}, {140, 140}, "gachapon_hand")->gameObject;
  view->_trHand = hand->transform;
  view->_posHandStart = hand->transform->localPosition();
  GameObject* ball2 = nullptr;
  // The outlet lies at 300 - 360 = -60 in the root's terms, so the prize capsule starts exactly
  // where the dropping capsule's target is. Moving the machine or the outlet means moving this as
  // well.
  view->_ball2StateView = Capsule("PrizeCapsule", root->transform, {0, -60}, &ball2);
  ball2->AddComponent<engine::CanvasGroup>();
  view->_goBall2 = ball2;
  view->_posHand2Start = ball2->transform->localPosition();
  view->_trBall2Target = Child("PrizeCapsuleTarget", root->transform, {0, 300}, {10, 10})->transform;

  // Three buttons 320 wide with centres 350 apart leave gaps of 30 and reach from -510 to 510,
  // inside the strip's 1040. The strip is anchored to the bottom edge, so it keeps its distance
  // from there.
  GameObject* buttons = Child("Buttons", root->transform, {0, 240}, {1040, 260}, kBottom, kBottom);
  engine::Button* one = MakeButton("BtnDrawOne", buttons->transform, {-350, 0}, {320, 220}, "", kButton);
  Label("Caption", one->transform, {0, 45}, {280, 60}, 40, "Draw 1");
  view->_tmpOneDraw = Label("Cost", one->transform, {-30, -45}, {120, 60}, 40, "1");
  Label("Token", one->transform, {60, -45}, {120, 60}, 30, "token");
  view->_btnDrawOne = one;
  engine::Button* ten = MakeButton("BtnDrawTen", buttons->transform, {0, 0}, {320, 220}, "", kButton);
  Label("Caption", ten->transform, {0, 45}, {280, 60}, 40, "Draw 10");
  Label("Cost", ten->transform, {0, -45}, {280, 60}, 36, "10 tokens");
  view->_btnDrawTen = ten;
  engine::Button* buy = MakeButton("BtnBuyToken", buttons->transform, {350, 0}, {320, 220}, "", kButton);
  Label("Caption", buy->transform, {0, 45}, {280, 60}, 40, "Draw 1");
  Label("Cost", buy->transform, {0, -45}, {280, 60}, 36, "10 pearls");
  view->_btnBuyToken = buy;
  view->_notiFree = Label("FreeBadge", buttons->transform, {-350, 150}, {200, 60}, 38, "FREE!", {.color = kGold})
                        ->gameObject;
  view->_notiBuyToken = Label("NoTokenBadge", buttons->transform, {350, 150}, {260, 60}, 32, "No tokens left",
                              {.color = kRed})
                            ->gameObject;
  // The reward pop-ups hang from the canvas, beside the draw screen, so they cover the full canvas
  // and switching the draw screen off does not switch them off.
  view->_oneDraw = RewardPopup(canvas, "RewardOne", 1);
  view->_tenDraw = RewardPopup(canvas, "RewardTen", 10);
  root->SetActive(false);
  return view;
}

UIPopupFreeGacha* BuildAdPopup(engine::Transform* canvas) {
  GameObject* panel = nullptr;
  auto* popup = MiniGame::BuildPopupRoot<UIPopupFreeGacha>(canvas, "PopupFreeGacha", {860, 700}, &panel);
  Label("Title", panel->transform, {0, 250}, {760, 90}, 52, "Out of tokens");
  engine::Text* text = Label("Text", panel->transform, {0, 100}, {760, 140}, 38, "Watch an ad for a free draw?");
  text->SetWordWrap(true);
  popup->_btnAd = MakeButton("BtnWatchAd", panel->transform, {-200, -200}, {340, 140}, "Watch ad", kButton);
  popup->_btnBack = MakeButton("BtnNotNow", panel->transform, {200, -200}, {340, 140}, "Not now", kButton);
  return popup;
}

void BuildScene(engine::Scene&) { BuildGachaponScene(); }

}  // namespace

void BuildGachaponScene() {
  GameObject* canvas = MiniGame::BuildSceneCanvas("GachaponCanvas");
  auto* frame = canvas->AddComponent<UIGameManager>();
  GachaponMainView* main = BuildDrawScreen(canvas->transform);
  // Only the screen and the two pop-ups opened by type are listed with the frame. The reward
  // pop-ups are reached through the view's _oneDraw and _tenDraw instead.
  frame->_viewMappings = {{MiniGame::ViewType::GamePlay, main}};
  frame->_popupMappings.push_back({MiniGame::PopupType::POPUP_BUY_TOKEN, BuildAdPopup(canvas->transform)});
  frame->_popupMappings.push_back({MiniGame::PopupType::POPUP_NOTI, MiniGame::BuildNoticePopup(canvas->transform)});
}

void RegisterGachaponScene() { engine::SceneManager::RegisterScene(SceneName::Gachapon, BuildScene); }

}  // namespace Gachapon
