/*
 * Plays the first-day tutorial as a list of 38 steps over the restaurant scene and builds the view
 * it is shown in. Initialize makes the list, OnStartShowing picks the step to begin at, and the
 * steps' callbacks then drive the restaurant through the static pointer. The static list
 * importantApis holds the purchases still owed: a step strikes one off once the player has made
 * it, and OnEndTutorial hands the rest to the restaurant, so a skipped tutorial ends with them
 * requested too. Only after that answer is the scene cleaned up, the restaurant started and the
 * view hidden.
 */
#include "tutorial/FirstDayTutorial.h"

#include <algorithm>
#include <memory>

#include <fmt/format.h>

#include "engine/Assets.h"
#include "engine/JsonRecord.h"
#include "engine/ui/Input.h"
#include "engine/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "frame/Pictures/Picture.h"
#include "frame/Services.h"
#include "frame/Sound/AudioConstant.h"
#include "frame/Sound/SoundManager.h"
#include "frame/ViewManager.h"
#include "frame/Views/ViewAssets.h"
#include "frame/Views/ViewBuilder.h"
#include "frame/Widgets/Banners.h"
#include "frame/Widgets/StateView.h"
#include "server/APICaller.h"
#include "server/DataManager.h"
#include "server/Saver.h"
#include "server/Records/ProfileRecords.h"
#include "tutorial/HoleInImage.h"
#include "tutorial/TutorialContent.h"
#include "tutorial/TutorialViewName.h"
#include "tutorial/TutorialViews.h"

using engine::GameObject;
using engine::Vector2;
using namespace ViewBuilder;

namespace Intro {

std::vector<std::string> TutorialBuyIngredientFurniture::importantApis = {API_UNLOCK_TABLE_1, API_UNLOCK_STOVE_1};
// A plain pointer that this code does not own. It can be null, so the code below checks it before
// each use.
FirstDayRestaurant* TutorialBuyIngredientFurniture::restaurant = nullptr;

namespace {

using Builder = StepTutorial::Builder;
using Name = TutorialViewName;

FirstDayRestaurant* Restaurant() { return TutorialBuyIngredientFurniture::restaurant; }

void HideView(ViewId id) {
  if (ViewManager* views = Views()) views->Hide(id);
}

void SetActive(const engine::Ref<GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

// A step with text only. It is the one builder here that can ask for the skip button; Tap, Look
// and Wait pass false, and so do dialogs 33 and 37.
Builder Dialog(int id, const char* text, bool skip) {
  return Builder().WithId(id).WithDialog(text, true, 0).WithSkipButton(skip, 0);
}

// The player taps the target itself: its own action runs, then the tutorial moves on.
Builder Tap(int id, const char* target, float delay) {
  return Builder().WithId(id).WithSkipButton(false, 0).WithHighlightView(
      HighlightView{.name = target, .shouldShowFingerAnim = true, .shouldAddClickEvent = true, .delay = delay,
                    .pivot = {0.5f, 0.5f}});
}

// The target is shown; the next button on top moves on.
Builder Look(int id, const char* target, float delay) {
  return Builder().WithId(id).WithSkipButton(false, 0).WithHighlightView(
      HighlightView{.name = target, .shouldTurnOnButtonNextOnTop = true, .delay = delay, .pivot = {0.5f, 0.5f}});
}

// The target is shown; only a forced next moves on.
Builder Wait(int id, const char* target, float delay) {
  return Builder().WithId(id).WithSkipButton(false, 0).WithHighlightView(
      HighlightView{.name = target, .delay = delay, .pivot = {0.5f, 0.5f}});
}

}  // namespace

namespace {
constexpr const char* kUnderWay = "FirstDayUnderWay";
// Item ids looked up in the profile: this one among the restaurant's furniture, the next among the
// kitchen's. They decide where an interrupted run goes on.
constexpr int kTable1 = 178;
constexpr int kStove1 = 201;

bool Owns(const std::vector<GameData::Furniture::FurnitureItem>& items, int id) {
  return std::any_of(items.begin(), items.end(), [id](const auto& item) { return item.id == id; });
}
}  // namespace

// Chooses the first step from what is already owned. Without the midway mark the answer is 0
// whatever is owned, and a stove without the table also gives 0, since the table is bought first.
// Table only gives kStepFirstCustomer; table and stove give kStepPromote.
int TutorialBuyIngredientFurniture::StepToBeginAt(bool leftMidway, bool ownsTable, bool ownsStove) {
  if (!leftMidway || !ownsTable) return 0;
  return ownsStove ? kStepPromote : kStepFirstCustomer;
}

bool TutorialBuyIngredientFurniture::WasLeftMidway() {
  return GameData::Saver::Load(static_cast<int>(ViewId::Tutorial_BuyFurnitureIngredient), kUnderWay);
}

// The mark is the mere presence of the key under this view's id. OnStartShowing sets it and
// OnEndTutorial deletes it, so finding it at a start means that the last run did not reach its
// end.
void TutorialBuyIngredientFurniture::MarkUnderWay(bool underWay) {
  const int id = static_cast<int>(ViewId::Tutorial_BuyFurnitureIngredient);
  if (underWay) {
    GameData::Saver::Save(id, kUnderWay);
  } else {
    GameData::Saver::Delete(id, kUnderWay);
  }
}

// Compares by text and does nothing when the key is already gone, so a purchase can be struck off
// twice without harm to the other entry.
void TutorialBuyIngredientFurniture::RemoveImportantApi(const char* key) {
  importantApis.erase(std::remove(importantApis.begin(), importantApis.end(), key), importantApis.end());
}

// Lists the steps in playing order, each id equal to its place in the list. OnStartShowing uses
// kStepFirstCustomer and kStepPromote as indexes into this list, so adding or removing a step
// before them means moving those constants as well.
std::vector<StepTutorial> TutorialBuyIngredientFurniture::BuildSteps() {
  // The callbacks are stored and run later, so they hold this Ref and test it before touching the
  // view.
  engine::Ref<TutorialBuyIngredientFurniture> self(this);
  auto inRestaurant = [](void (FirstDayRestaurant::*action)()) {
    // The pointer is read when the step runs, not when the list is built, so a restaurant set or
    // cleared in between is taken into account.
    return [action] {
      if (FirstDayRestaurant* r = Restaurant()) (r->*action)();
    };
  };
  std::vector<StepTutorial> out;
  auto add = [&out](const Builder& step) { out.push_back(step); };

  add(Dialog(0,
             "Phew! I’ve changed into this brand new chef uniform that I bought, much more comfy than the suit! "
             "Anyway, here’s the current condition of the ship. It’s quite dirty and I need some help cleaning up.",
             true));
  add(Tap(1, Name::TRASH_ON_FLOOR, 0).WithCallbackEnd(inRestaurant(&FirstDayRestaurant::HideFloorTrash)));
  add(Tap(2, Name::COBWEB, 0).WithCallbackEnd(inRestaurant(&FirstDayRestaurant::HideCobwebs)));
  add(Dialog(3, "Nice! That was quick! Here, I’ve given you a sum of shells currency as a capital fund to start the restaurant.",
             true));
  add(Look(4, Name::VIEW_SHELL_COUNTER, 0));
  add(Dialog(5, "Let’s buy our first table for customers to dine in!", true));
  add(Tap(6, Name::BUTTON_OPEN_LEFT_MENU, 0));
  add(Tap(7, Name::BUTTON_FURNITURE_SHOP_RESTAURANT, DELAY_OPEN_LEFT_MENU));
  add(Dialog(8,
             "Here is where you purchase furniture to fill up the restaurant. Different furniture give the restaurant "
             "different bonuses. Furniture can be upgraded to grant you more benefits. We’ll need to work hard to earn "
             "more shells to purchase more!",
             true));
  add(Tap(9, Name::ITEM_FURNITURE_RESTAURANT_1, 0));
  add(Tap(10, Name::BUTTON_BUY_FURNITURE_RESTAURANT, DELAY_OPEN_SIMPLE_POPUP));
  // The tapped button makes the purchase itself. This end callback strikes it off so that
  // OnEndTutorial does not ask for the table again, closes the shop that would cover the room, and
  // calls in the customer whom step 12 talks about.
  add(Tap(11, Name::BUTTON_CONFIRM_BUY_FURNITURE_RESTAURANT, DELAY_OPEN_SIMPLE_POPUP).WithCallbackEnd([] {
    RemoveImportantApi(API_UNLOCK_TABLE_1);
    HideView(ViewId::RestaurantFurnitureView);
    if (FirstDayRestaurant* r = Restaurant()) r->SpawnTutorialCustomer();
  }));
  add(Dialog(12, "There’s our first table! And here comes our first customer too!", true).WithForceShow(true));
  add(Dialog(13,
             "Our customer has decided what to order. If we have all ingredients on hand, the recipe will automatically "
             "be crafted. The alert icon we see means that we are missing ingredients to complete this recipe. Let’s "
             "check it out.",
             true)
          .WithForceShow(true));
  add(Tap(14, Name::BUTTON_OPEN_LEFT_MENU, 0));
  add(Tap(15, Name::BUTTON_RECIPE_SHOP, DELAY_OPEN_LEFT_MENU));
  add(Tap(16, Name::ITEM_RECIPE_SHOP_2, DELAY_OPEN_SHOP));
  add(Look(17, Name::DUMMY_RECIPE_LIST_ITEM_2, DELAY_OPEN_SIMPLE_POPUP));
  add(Dialog(18,
             "Looks like we’re just only lacking Chilli for our Spicy Yakiniku recipe. Let’s purchase Chilli from the "
             "ingredient shop.",
             true));
  add(Tap(19, Name::TOGGLE_INGREDIENT, 0));
  add(Tap(20, Name::ITEM_RECIPE_SHOP_1, DELAY_OPEN_SIMPLE_POPUP));
  add(Tap(21, Name::BUTTON_BUY_INGREDIENT, DELAY_OPEN_SIMPLE_POPUP));
  // The swipe hint goes on here, stays through dialog 23 and is turned off when step 24 starts.
  add(Tap(22, Name::BUTTON_CONFIRM_BUY_IN_SHOP_RECIPE, DELAY_OPEN_SIMPLE_POPUP).WithCallbackEnd([self] {
    HideView(ViewId::ShopRecipeView);
    if (self) SetActive(self->animSwipeLeft, true);
  }));
  add(Dialog(23,
             "Now we have all the ingredients that we need. The recipe will now proceed to cook automatically. Let’s "
             "head over to the kitchen. Swipe left to access the kitchen.",
             true));
  add(Dialog(24, "Ack! We don’t have a stove! Let’s quickly buy one! It’s a similar process to how you bought the table earlier.",
             true)
          .WithCallbackStart([self] {
            // OnStartShowing has disabled camera sliding, so the step moves to the kitchen itself
            // and does not depend on a swipe by the player.
            if (self) SetActive(self->animSwipeLeft, false);
            if (FirstDayRestaurant* r = Restaurant()) r->MoveToKitchen();
          }));
  add(Tap(25, Name::BUTTON_OPEN_LEFT_MENU, 0));
  add(Tap(26, Name::BUTTON_FURNITURE_SHOP_KITCHEN, DELAY_OPEN_LEFT_MENU));
  add(Tap(27, Name::ITEM_FURNITURE_KITCHEN_1, DELAY_OPEN_SHOP));
  add(Tap(28, Name::BUTTON_BUY_FURNITURE_KITCHEN, DELAY_OPEN_SIMPLE_POPUP));
  add(Tap(29, Name::BUTTON_CONFIRM_BUY_FURNITURE_KITCHEN, DELAY_OPEN_SIMPLE_POPUP));
  add(Dialog(30,
             "And here’s our stove! The kitchen is fully automated as long as we have the ingredients on hand, so all "
             "the food will be cooked automatically.",
             true)
          .WithForceShow(true)
          .WithCallbackStart([] {
            // Unlike the table, the stove is struck off when the step after the purchase starts,
            // not when the confirm tap ends. Until then it still counts as owed and would be
            // requested at the end of the tutorial.
            RemoveImportantApi(API_UNLOCK_STOVE_1);
            HideView(ViewId::KitchenFurnitureView);
            if (FirstDayRestaurant* r = Restaurant()) r->CookForTutorialCustomer();
          }));
  add(Dialog(31,
             "Once done cooking, the food is also automatically served to the customer. Let’s now return to the "
             "restaurant side! Swipe right to return to the restaurant.",
             true)
          .WithCallbackEnd([self] {
            if (self) SetActive(self->animSwipeRight, true);
          }));
  // Nothing on screen while the customer eats; its reported serve moves on.
  add(Builder().WithId(32).WithSkipButton(false, 0).WithCallbackStart([self] {
    if (self) SetActive(self->animSwipeRight, false);
    if (FirstDayRestaurant* r = Restaurant()) {
      r->MoveToRestaurant();
      r->TutorialCustomerEats();
    }
  }));
  add(Dialog(33,
             "After the customer is done eating, they will place their shells on the floor. Click on them to collect "
             "them up!",
             false)
          .WithForceShow(true));
  add(Tap(34, Name::SHELL, DELAY_DROP_SHELL));
  add(Dialog(35,
             "As our restaurant is pretty new, we have to actively promote to attract new customers! Tap on the bottom "
             "right promote button continuously to fill up the meter bar!",
             true));
  // Ordinary customers are let in only from this step on, so none of them turns up during the
  // scripted visit of the tutorial customer.
  add(Wait(36, Name::BUTTON_PROMOTE, 0).WithCallbackStart(inRestaurant(&FirstDayRestaurant::EnableSpawningCustomer)));
  add(Dialog(37,
             "And here’s our next customer! Remember, if you run out of any common ingredients, you can purchase them "
             "in the restaurant shop.",
             false)
          .WithForceShow(true));
  return out;
}

void TutorialBuyIngredientFurniture::Initialize(const ViewParams& params) {
  TutorialView::Initialize(params);
  // Lets a view that has already ended once end again after a new opening; otherwise OnEndTutorial
  // would return at its first line.
  ending_ = false;
  steps = BuildSteps();
}

void TutorialBuyIngredientFurniture::OnStartShowing() {
  TutorialView::OnStartShowing();
  FirstDayRestaurant* r = Restaurant();
  // A run left midway goes on where the server's purchases leave it.
  const DataManager* data = Data();
  // The old mark has to be read before MarkUnderWay(true) below sets it, or every run would look
  // like one left midway. Without profile data the run begins at step 0.
  const int begin = data != nullptr ? StepToBeginAt(WasLeftMidway(), Owns(data->profileData.restaurants, kTable1),
                                                    Owns(data->profileData.kitchens, kStove1))
                                    : 0;
  MarkUnderWay(true);
  if (begin > 0) {
    engine::Log::Info(fmt::format("First-day tutorial: left midway before, it goes on at step {0}", begin));
    // A begin above 0 is only returned when the table is owned, and kStepPromote only when the
    // stove is owned too. The same purchases are therefore taken off the list, so that the end
    // does not request them again.
    RemoveImportantApi(API_UNLOCK_TABLE_1);
    if (begin >= kStepPromote) RemoveImportantApi(API_UNLOCK_STOVE_1);
    stepIdx_ = begin;
    // This is the first step the run opens on, with no earlier step leading up to it, so its force
    // flag is dropped. The change lasts until Initialize builds the list anew.
    steps[static_cast<std::size_t>(begin)].MustForceToShow = false;
    // In a full run the end of step 11 brings this customer. A run that begins after that step has
    // to do it here. One that begins at kStepPromote is past the customer's visit and needs none.
    if (r != nullptr && begin == kStepFirstCustomer) r->SpawnTutorialCustomer();
  } else if (r != nullptr) {
    // Only a run from the start shows the trash and cobwebs, because only steps 1 and 2 have the
    // player clear them.
    r->ShowFloorTrashAndCobwebs();
  }
  // The view is built with both swipe hints active, so they are hidden here before their steps
  // come.
  SetActive(animSwipeLeft, false);
  SetActive(animSwipeRight, false);
  if (r != nullptr) r->DisableCameraSliding();
  // Recorded on the server when it starts; a run left midway is known by its
  // mark on this device and goes on at the next start.
  if (APICaller* api = Api()) api->UpdateIntroPlayed(ProfileData::KEY_TUTORIAL_BUY_FURNITURE_INGREDIENT, nullptr);
  if (Sound::SoundManager* sounds = Sounds()) sounds->Play(Sound::AudioConstant::InGame_TutorialLv1);
}

// Makes Space and Return press whichever next button is visible. An open skip question blocks the
// keys, so the steps cannot move on behind it. The dialog's button goes before the one on top; as
// it runs the button's own click, a first press completes text still being typed and a second
// moves on. When neither button is visible, as when a target must be tapped, the keys do nothing.
void TutorialBuyIngredientFurniture::Update() {
  if (!engine::Input::GetKeyDown(engine::KeyCode::Space) && !engine::Input::GetKeyDown(engine::KeyCode::Return)) return;
  if (popupSkip && popupSkip->gameObject->activeSelf()) return;
  const StepTutorial* step = currentStep();
  DialogView* dialog = step != nullptr ? DialogOf(*step) : nullptr;
  if (dialog != nullptr && dialog->btnNextDialog && dialog->btnNextDialog->gameObject->activeInHierarchy()) {
    dialog->btnNextDialog->onClick.Invoke();
  } else if (btnNextTop && btnNextTop->gameObject->activeInHierarchy()) {
    btnNextTop->onClick.Invoke();
  }
}

void TutorialBuyIngredientFurniture::OnEndTutorial() {
  // A further next after the end, or a skip confirmed twice, must not buy or start twice.
  if (ending_) return;
  ending_ = true;
  // Removed whether the tutorial was finished or skipped, so a later opening begins at step 0 and
  // not midway.
  MarkUnderWay(false);
  TutorialView::OnEndTutorial();
  if (popupSkip) popupSkip->gameObject->SetActive(false);
  engine::Ref<TutorialBuyIngredientFurniture> self(this);
  // The closing steps wait for the requests to be answered, by which time the view may be gone;
  // then none of them runs. The tutorial customer is released before the restaurant starts to work
  // on its own, and the view is hidden last.
  CompleteImportantApis([self] {
    if (!self) return;
    self->CleanUpTutorial();
    if (FirstDayRestaurant* r = Restaurant()) r->StartFunctioning(false);
    HideView(ViewId::Tutorial_BuyFurnitureIngredient);
  });
}

void TutorialBuyIngredientFurniture::CompleteImportantApis(std::function<void()> onDone) {
  // The count is of retries, not of tries: a value of 2 would allow three tries in all.
  CompleteImportantApisTry(PROFILE_RELOAD_RETRIES, std::move(onDone));
}

// Calls itself with one retry less after each failure, looking up the restaurant and the list
// afresh each time. onDone follows success, the last failure, or a restaurant that is not there,
// so the tutorial can close in all three cases.
void TutorialBuyIngredientFurniture::CompleteImportantApisTry(int retriesLeft, std::function<void()> onDone) {
  FirstDayRestaurant* r = Restaurant();
  if (r == nullptr) {
    if (onDone) onDone();
    return;
  }
  // The success and the failure callback both need onDone. Sharing one copy lets each of them hold
  // it, and a retry passes on a copy, leaving this one intact.
  auto done = std::make_shared<std::function<void()>>(std::move(onDone));
  r->CompleteImportantApis(
      importantApis, [done] { if (*done) (*done)(); },
      [done, retriesLeft] {
        if (retriesLeft > 0) {
          engine::Log::Warning("First-day tutorial: reading the profile again failed; trying once more.");
          CompleteImportantApisTry(retriesLeft - 1, *done);
          return;
        }
        // The restaurant opens rather than leaving the tutorial on screen for good.
        engine::Log::Warning("First-day tutorial: reading the profile again failed; the restaurant opens as it is.");
        if (ViewManager* views = Views())
          views->Show(ViewId::ToastView, {{ToastView::KEY_MESSAGE, std::string(kReloadFailedMessage)}});
        if (*done) (*done)();
      });
}

// A skip can come at any point, even before the trash and cobwebs were tapped or while the
// tutorial customer is still there, so all three are cleared here again whatever steps 1 and 2
// have done.
void TutorialBuyIngredientFurniture::CleanUpTutorial() {
  if (FirstDayRestaurant* r = Restaurant()) {
    r->HideFloorTrash();
    r->HideCobwebs();
    r->ReleaseTutorialCustomer();
  }
}

// ---------------------------------------------------------------- the view's prefab

namespace {

// Where the view's parts sit (canvas units, 1080 x 1920 portrait), from
// content/tutorial/first_day.json.
struct Spot {
  float x = 0, y = 0, w = 0, h = 0;
  Vector2 position() const { return {x, y}; }
  Vector2 size() const { return {w, h}; }
  static auto Fields() {
    using engine::json::Field;
    return std::tuple{Field("x", &Spot::x), Field("y", &Spot::y), Field("w", &Spot::w), Field("h", &Spot::h)};
  }
};

// The values written here are the fallback layout, used as a whole when the JSON file cannot be
// read.
struct FirstDayLayout {
  Spot dialog{0, -650, 1000, 440};
  Spot nextTop{380, -300, 260, 110};
  Spot skip{400, 860, 220, 90};
  Spot popup{0, 0, 800, 420};
  Spot swipeLeft{0, 0, 360, 160};
  Spot swipeRight{0, 0, 360, 160};
  Spot finger{0, 0, 110, 110};
  static auto Fields() {
    using engine::json::Field;
    return std::tuple{Field("dialog", &FirstDayLayout::dialog),       Field("nextTop", &FirstDayLayout::nextTop),
                      Field("skip", &FirstDayLayout::skip),           Field("popup", &FirstDayLayout::popup),
                      Field("swipeLeft", &FirstDayLayout::swipeLeft), Field("swipeRight", &FirstDayLayout::swipeRight),
                      Field("finger", &FirstDayLayout::finger)};
  }
};

const FirstDayLayout& Layout() {
  // Read once, on the first call, and kept for the life of the program. A failed read is kept as
  // well: the error is logged a single time and the fallback stays, so changes to the file show
  // only after a restart.
  static const FirstDayLayout layout = [] {
    try {
      return engine::json::ReadPlain<FirstDayLayout>(tutorialcontent::FileText("first_day.json"));
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("First-day tutorial: first_day.json cannot be read: ") + e.what());
      return FirstDayLayout{};
    }
  }();
  return layout;
}

constexpr const char* kPrefab = "TutorialView_30000";

// Creates the objects of the view and stores them in the fields that the step logic uses; a part
// left out here would be an empty reference there. The overlay, the top next button and the skip
// question start hidden, while the two swipe hints start visible and rely on OnStartShowing to
// hide them.
void BuildFirstDayTutorial(GameObject& root) {
  const FirstDayLayout& layout = Layout();
  StretchRect(RectOf(&root));
  auto* view = AddView<TutorialBuyIngredientFurniture>(root);

  // The overlay: a dark texture with the hole cut in, and four shades around
  // the hole that draw the dark part on the desktop and catch taps outside it.
  // The hole maker sits on an object that stays active, so it has measured
  // the screen before the first hole is cut; the overlay itself comes and goes.
  GameObject* holes = Stretch("Holes", root.transform);
  GameObject* overlay = Stretch("Overlay", holes->transform);
  engine::Image* dark = AddPicture(overlay, "tutorial_shade", false);
  dark->SetColor({0, 0, 0, 0});
  auto* hole = holes->AddComponent<HoleInImage>();
  hole->image = dark;
  hole->holeShape = HoleShape::Box;
  hole->padding = 10;
  auto texture = std::make_shared<Utilities::Texture2D>();
  // A tenth of the 1080 x 1920 canvas in each direction, so the proportions match while the hole
  // is cut in far fewer pixels.
  texture->width = 108;
  texture->height = 192;
  // Four bytes per pixel, all at 255: 108 x 192 x 4 = 82,944 bytes. The hole maker starts from
  // this fully opaque picture.
  texture->pixels.assign(static_cast<std::size_t>(texture->width * texture->height) * 4, 255);
  hole->originalTexture = texture;
  for (std::size_t i = 0; i < hole->shades.size(); ++i) {
    // Each shade starts with no size, since its place depends on the hole. The shades are added
    // with true, unlike the dark picture and the finger, because they are the parts meant to catch
    // taps.
    GameObject* shade = Child(("Shade" + std::to_string(i)).c_str(), overlay->transform, {0, 0}, {0, 0});
    AddPicture(shade, "tutorial_shade", true)->SetColor({0, 0, 0, 0.55f});
    hole->shades[i] = RectOf(shade);
  }
  GameObject* finger = Child("FingerAnim", overlay->transform, layout.finger.position(), layout.finger.size());
  AddPicture(finger, "tutorial_finger", false);
  hole->fingerAnim = finger;
  view->holeInImage = hole;
  overlay->SetActive(false);

  // Catches every tap while a step waits for a next button.
  GameObject* blocker = Stretch("Blocker", root.transform);
  // Alpha 0 keeps it invisible; it is there for the taps alone.
  AddPicture(blocker, "tutorial_shade", true)->SetColor({0, 0, 0, 0});
  view->blocker = blocker;

  GameObject* states = Stretch("Dialogs", root.transform);
  view->dialogState = states->AddComponent<StateView>();
  // The list gets a single speech box, which all the dialog steps of this tutorial share.
  view->dialogViews.emplace_back(MakeSpeechBox("Dialog", states->transform, layout.dialog.position()));

  view->btnNextTop = MakeButton("BtnNextTop", root.transform, layout.nextTop.position(), layout.nextTop.size(), "Next");
  view->btnNextTop->gameObject->SetActive(false);

  GameObject* skipStates = Child("Skip", root.transform, layout.skip.position(), layout.skip.size());
  view->svSkip = skipStates->AddComponent<StateView>();
  view->buttonSkips.emplace_back(MakeButton("BtnSkip", skipStates->transform, {0, 0}, layout.skip.size(), "Skip"));

  GameObject* popup = Child("PopupSkip", root.transform, layout.popup.position(), layout.popup.size());
  AddPicture(popup, "popup_panel", true);
  Label("Question", popup->transform, {0, 80}, {720, 160}, 42, "Skip the tutorial?");
  auto* skip = popup->AddComponent<PopupSkipTutorial>();
  skip->buttonYes = MakeButton("BtnYes", popup->transform, {-180, -120}, {300, 110}, "Yes");
  skip->buttonCancel = MakeButton("BtnCancel", popup->transform, {180, -120}, {300, 110}, "Cancel");
  view->popupSkip = skip;
  // Has to start hidden: Update ignores the keyboard for as long as this question is active.
  popup->SetActive(false);

  GameObject* left = Child("AnimSwipeLeft", root.transform, layout.swipeLeft.position(), layout.swipeLeft.size());
  AddPicture(left, "tutorial_swipe_left", false);
  Label("Hint", left->transform, {0, 0}, layout.swipeLeft.size(), 40, "<< Swipe");
  view->animSwipeLeft = left;
  GameObject* right = Child("AnimSwipeRight", root.transform, layout.swipeRight.position(), layout.swipeRight.size());
  AddPicture(right, "tutorial_swipe_right", false);
  Label("Hint", right->transform, {0, 0}, layout.swipeRight.size(), 40, "Swipe >>");
  view->animSwipeRight = right;
}

}  // namespace

}  // namespace Intro

// Makes the view known in two places: the prefab name is tied to the function that builds it, and
// the view id to that name. Both entries use kPrefab, so the id leads to the right builder. This
// has to run before the tutorial is first shown.
void RegisterFirstDayTutorialView(Utilities::UI_Manager_System::ViewAssets& assets) {
  engine::Assets::RegisterPrefabWith<engine::RectTransform>(Intro::kPrefab, Intro::BuildFirstDayTutorial);
  assets.views.push_back({ViewId::Tutorial_BuyFurnitureIngredient, Intro::kPrefab});
}
