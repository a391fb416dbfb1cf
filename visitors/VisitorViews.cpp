// Canvas units on the 1080 x 1920 portrait reference: each view is one
// centred panel; its parts never overlap and every text fits its box.
#include "visitors/VisitorViews.h"

#include <string>

#include "engine/Assets.h"
#include "engine/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/window/ToggleWindow.h"
#include "frame/Views/ViewAssets.h"
#include "frame/Views/ViewBuilder.h"
#include "frame/Widgets/CommonViews.h"
#include "frame/Widgets/RewardWindow.h"
#include "frame/Widgets/StateView.h"
#include "bars/OfferViewParts.h"
#include "visitors/OwlbertView.h"
#include "visitors/PostBirdView.h"
#include "visitors/SkipperTheMusicianView.h"
#include "shops/ShopViewParts.h"
#include "shops/ShopViews.h"
#include "ads/SkipAdWindowController.h"
#include "tutorial/DialogView.h"

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using namespace ViewBuilder;
using namespace shopparts;

namespace {

constexpr ButtonStyle kButton{.fontSize = 40.0f};
constexpr TextStyle kSpeech{.alignment = engine::TextAnchor::UpperLeft, .color = engine::Color{0.15f, 0.12f, 0.1f, 1}};
constexpr TextStyle kCentred{.color = engine::Color{0.15f, 0.12f, 0.1f, 1}};

// A button without a face of its own: the panel under it is what shows.
engine::Button* TapArea(const char* name, engine::Transform* parent, Vector2 position, Vector2 size) {
  engine::Button* button = MakeButton(name, parent, position, size, "");
  // Only the alpha goes to zero. The image itself stays on the button, as it is the part that
  // takes the taps.
  if (auto* face = button->gameObject->GetComponent<engine::Image>()) face->SetColor({1, 1, 1, 0});
  return button;
}

// A panel whose parts show and hide together through its canvas group.
engine::CanvasGroup* GroupPanel(const char* name, engine::Transform* parent, Vector2 at, Vector2 size,
                                const char* sprite) {
  // The group is returned rather than the object because OwlbertView shows and hides its dialogs
  // by CanvasGroup; the parts inside are then parented to the group's transform.
  GameObject* go = Child(name, parent, at, size);
  AddPicture(go, sprite, false);
  return go->AddComponent<engine::CanvasGroup>();
}

// The writer sits on the label's own object and types into that label. The labels passed in are
// created empty, since the views supply the words at run time.
Intro::TextTypewriter* Typewriter(engine::Text* label) {
  auto* writer = label->gameObject->AddComponent<Intro::TextTypewriter>();
  writer->label = label;
  return writer;
}

// ---------------------------------------------------------------- the musician's offer (41000)

void BuildSkipperView(GameObject& root) {
  StretchRect(RectOf(&root));
  // The view is added before its parts because MainWindow and AdPanels are handed its fields to
  // fill; view->window is already used further down.
  auto* view = AddView<GameView::SkipperTheMusicianView>(root);
  GameObject* panel = offerparts::MainWindow(root, {900, 1000}, view->window);
  Label("Title", panel->transform, {0, 400}, {760, 90}, 50, "Skipper the Musician");
  Picture("Skipper", panel->transform, {0, 200}, {260, 260}, "Skipper the Musician");
  Label("Offer", panel->transform, {0, 10}, {800, 110}, 36, "Let him play, and customers\ncome flocking!");
  offerparts::AdPanels(panel->transform, {0, -100}, 760, "Watch a video for a song", view->canWatchAdPanel,
                       view->canNotWatchAdPanel);
  // Heights are centres measured from the middle of the 1000-high panel. This button covers -305
  // to -175 and the next one -445 to -335, which leaves 30 between them and 55 to the panel's edge
  // at -500. Moving one means checking the other.
  engine::Button* watch = MakeButton("BtnWatchAd", panel->transform, {0, -240}, {560, 130}, "Play a song", kButton);
  view->watchAdBtn = watch;
  // The handler passes on the pressed button's rect, which the view needs to play the press on the
  // right button.
  OnPress(watch, view, [view](RectTransform* rect) { view->Press_WatchAd(rect); });
  engine::Button* no = MakeButton("BtnNoThanks", panel->transform, {0, -390}, {560, 110}, "No thanks", kButton);
  view->noThanksBtn = no;
  OnPress(no, view, [view](RectTransform* rect) { view->CloseSkipperView(rect); });
  // The window starts closed; the view's OnStartShowing turns it on.
  view->window->SetOnInstantly(false);
  view->skipAdWindowController = BuildSkipAdWindow(root.transform);
}

// ---------------------------------------------------------------- Owlbert's quiz (41001)

void BuildOwlbertView(GameObject& root) {
  StretchRect(RectOf(&root));
  AddPicture(&root, "", true)->SetColor({0, 0, 0, 0.45f});
  // Content is 1840 high, so its parts must stay between -920 and 920. The lowest, the ad offer,
  // is centred at -760 and 300 high and so ends at -910.
  GameObject* content = Child("Content", root.transform, {0, 0}, {1000, 1840});
  auto* view = AddView<GameView::OwlbertView>(root);

  // Owlbert in his three looks, with his speech bubble beside him.
  GameObject* looks = Child("Owlbert", content->transform, {-320, 700}, {320, 320});
  auto* states = looks->AddComponent<StateView>();
  const char* looksOf[][2] = {{"Asking", "Owlbert Brainwick"}, {"Right", "Owlbert pleased"}, {"Wrong", "Owlbert puzzled"}};
  for (const auto& look : looksOf) Picture(look[0], looks->transform, {0, 0}, {320, 320}, look[1]);
  // Runs after the loop, because the three looks must already be children when they are collected.
  // The names Asking, Right and Wrong tell them apart.
  states->AutoReferenceChildren();
  view->svOwlbert = states;
  // The looks end at x = -160 and the bubble, 620 wide around 170, starts at -140: a gap of 20.
  GameObject* bubble = Child("OwlbertDialog", content->transform, {170, 700}, {620, 320});
  AddPicture(bubble, "speech_bubble", false);
  view->owlbertDialog = bubble;
  view->typeWriterCharacter = Typewriter(Label("Text", bubble->transform, {0, 0}, {540, 260}, 38, "", kCentred));

  // The intro, tapped away once typed.
  engine::CanvasGroup* intro = GroupPanel("DialogFirstIntro", content->transform, {0, 290}, {960, 400}, "popup_background");
  view->_dialogFirstIntroCg = intro;
  view->typeWriterDialogFirstIntro =
      Typewriter(Label("Text", intro->transform, {0, 40}, {860, 240}, 44, "", kSpeech));
  // Covers the whole 960 x 400 panel, so a tap anywhere on the intro counts and not just one on
  // the hint.
  view->_btnDialogFirstIntro = TapArea("BtnIntro", intro->transform, {0, 0}, {960, 400});
  Label("Hint", intro->transform, {0, -150}, {600, 60}, 32, "Tap to go on", kCentred);

  // The question and its answers.
  engine::CanvasGroup* question =
      GroupPanel("DialogQuestion", content->transform, {0, 290}, {960, 300}, "popup_background");
  // The question panel has the same centre as the intro, (0, 290), so the two are meant to be
  // shown one after the other, through their separate groups.
  view->_dialogQuestionCg = question;
  view->typeWriterDialogQuestion = Typewriter(Label("Text", question->transform, {0, 0}, {880, 240}, 44, "", kSpeech));
  GameObject* answers = Child("Answers", content->transform, {0, -250}, {900, 640});
  for (int i = 0; i < 3; ++i) {
    const std::string name = "Answer" + std::to_string(i + 1);
    // Slots are 220 apart and 180 high, a gap of 40. For i = 0, 1, 2 the centres are 220, 0 and
    // -220; inside the 640-high parent the last one ends at -310, just above the edge at -320.
    GameObject* slot = Child(name.c_str(), answers->transform, {0, 220.0f - 220.0f * static_cast<float>(i)}, {860, 180});
    auto* box = slot->AddComponent<GameView::OwlbertQuiz::AnswerBox>();
    // The id equals the box's index in view->answerBoxes, as the boxes are appended in the same
    // order. Keep the two in step when adding or reordering slots.
    box->id = i;
    engine::Button* button = MakeButton("BtnAnswer", slot->transform, {0, 0}, {860, 180}, "");
    box->_btnClick = button;
    // The button's own image serves both as the face that fills in and as the tap target that
    // locking switches off.
    box->image = button->gameObject->GetComponent<engine::Image>();
    box->image->type = engine::ImageType::Filled;
    box->image->fillMethod = engine::FillMethod::Horizontal;
    // The text is moved 40 to the left to make room for the mark: it ends at x = 300 and the mark,
    // 90 wide around 370, starts at 325.
    box->text = Label("Text", button->transform, {-40, 0}, {680, 150}, 40, "", kCentred);
    box->correct = Picture("Correct", button->transform, {370, 0}, {90, 90}, "mark_right")->gameObject;
    box->wrong = Picture("Wrong", button->transform, {370, 0}, {90, 90}, "mark_wrong")->gameObject;
    // Both marks sit on the same spot, so they start hidden and at most one of them should be
    // shown per box.
    box->correct->SetActive(false);
    box->wrong->SetActive(false);
    view->answerBoxes.emplace_back(box);
  }

  // The ad offer after a wrong answer.
  engine::CanvasGroup* offer = GroupPanel("AdConfirm", content->transform, {0, -760}, {900, 300}, "popup_background");
  // The offer's top edge is at -610, 40 below the answers' area, which ends at -570; the answers
  // stay visible while the player decides.
  view->_adConfirmCg = offer;
  Label("Text", offer->transform, {0, 80}, {840, 100}, 40, "Watch a video for a second prize?", kCentred);
  view->_btnAds = MakeButton("BtnAds", offer->transform, {-210, -60}, {380, 120}, "Watch", kButton);
  view->_btnNoThank = MakeButton("BtnNoThank", offer->transform, {210, -60}, {380, 120}, "No thanks", kButton);

  // The notice when no ad can be shown.
  GameObject* notice = Stretch("NotiAdsNotFound", root.transform);
  // The notice is stretched over the root rather than placed in Content, so its shade covers the
  // whole view.
  AddPicture(notice, "", true)->SetColor({0, 0, 0, 0.45f});
  GameObject* noticeContent = Child("Content", notice->transform, {0, 0}, {800, 500});
  AddPicture(noticeContent, "popup_background", true);
  // The group is on the inner panel, not on the shade, so the panel can be faded apart from the
  // background.
  view->cgContentNotiAdsNotFound = noticeContent->AddComponent<engine::CanvasGroup>();
  view->contentNotiAdsNotFound = noticeContent;
  Label("Text", noticeContent->transform, {0, 100}, {700, 140}, 40, "No video is ready.\nTry again later.", kCentred);
  view->_btnCloseAdsNotFound = MakeButton("BtnCloseAdsNotFound", noticeContent->transform, {0, -130}, {400, 110}, "OK",
                                          kButton);
  view->notiAdsNotFound = notice;
  // Hidden only after its parts are built and handed to the view; ShowAdsNotFound is there to
  // bring it up.
  notice->SetActive(false);

  // Created after the other parts, under the root and not under Content, and kept by the view for
  // showing what was won.
  view->windowReward = BuildRewardWindow(root.transform);
}

// ---------------------------------------------------------------- the post bird's parcel (41002)

void BuildPostBirdView(GameObject& root) {
  StretchRect(RectOf(&root));
  AddPicture(&root, "", true)->SetColor({0, 0, 0, 0.45f});
  auto* view = AddView<GameView::PostBirdView>(root);
  Picture("Gully", root.transform, {0, 300}, {360, 360}, "Gully the Post Bird");
  // The dialog's top edge is at 20 and the bird's picture ends at 120, so 100 units lie between
  // them.
  GameObject* go = Child("Dialog", root.transform, {0, -200}, {1000, 440});
  AddPicture(go, "popup_background", false);
  auto* box = go->AddComponent<Intro::DialogView>();
  // The tap area is as large as the dialog, so a tap anywhere on it asks for the next page.
  box->btnNextDialog = TapArea("BtnNextDialog", go->transform, {0, 0}, {1000, 440});
  Label("Speaker", go->transform, {-250, 175}, {460, 60}, 40, "Gully", kSpeech);
  box->textComponent = Label("Text", go->transform, {0, -20}, {900, 280}, 44, "", kSpeech);
  box->maxLines = 2;
  // textComponent must be set first, since the typewriter is attached to that label's object.
  box->typewriterMessage = Typewriter(box->textComponent.get());
  box->arrowForMessage = Picture("Arrow", go->transform, {440, -170}, {60, 60}, "dialog_arrow")->gameObject;
  box->arrowForMessage->SetActive(false);
  // The dialog starts inactive; PostBirdView::ShowDialog shows it after its short delay, so no
  // empty box appears before the text.
  go->SetActive(false);
  view->dialogView = box;
  view->windowReward = BuildRewardWindow(root.transform);
}

}  // namespace

// Two steps per view: the builder is registered under a prefab name, and the catalogue ties a
// ViewId to the same name. Both take the name from VisitorViewPrefabs, so they cannot drift apart.
// A new view needs both entries.
void RegisterVisitorViews(Utilities::UI_Manager_System::ViewAssets& assets) {
  engine::Assets::RegisterPrefabWith<RectTransform>(VisitorViewPrefabs::Skipper, BuildSkipperView);
  engine::Assets::RegisterPrefabWith<RectTransform>(VisitorViewPrefabs::Owlbert, BuildOwlbertView);
  engine::Assets::RegisterPrefabWith<RectTransform>(VisitorViewPrefabs::PostBird, BuildPostBirdView);
  assets.views.push_back({ViewId::SkipperTheMusicianView, VisitorViewPrefabs::Skipper});
  assets.views.push_back({ViewId::OwlbertView, VisitorViewPrefabs::Owlbert});
  assets.views.push_back({ViewId::PostBirdView, VisitorViewPrefabs::PostBird});
}
