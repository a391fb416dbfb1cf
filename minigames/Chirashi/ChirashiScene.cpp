// The "VedovereZizozi" scene. Everything is on the scene's canvas, in
// canvas units on the 1080 x 1920 portrait reference: the play view keeps
// its bar and recipe strip at the top, the rice bowl in the middle with the
// octopus beside it, and the thirteen plates at the bottom; every refill
// pop-up is one panel over a dimmed screen, its gesture in the middle.
#include "minigames/Chirashi/ChirashiScene.h"

#include <memory>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "engine/Assets.h"
#include "engine/Scene.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frame/Animation/AutoAnimationUIOnceWithAction.h"
#include "frame/Animation/AutoDeactive.h"
#include "frame/Input/DragComponents.h"
#include "frame/Scenes/LoadSceneUtil.h"
#include "frame/Views/ViewBuilder.h"
#include "frame/Widgets/StateView.h"
#include "minigames/Chirashi/Bowl.h"
#include "minigames/Chirashi/Content.h"
#include "minigames/Chirashi/GameManager.h"
#include "minigames/Chirashi/GamePlayView.h"
#include "minigames/Chirashi/RefillPopups.h"
#include "minigames/Chirashi/SceneUtilities.h"
#include "minigames/Chirashi/ThiefOctopus.h"
#include "minigames/LevelSelect.h"
#include "minigames/MiniGameViews.h"
#include "minigames/ResultPopups.h"

namespace Chirashi {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;
using MiniGame::PopupType;
using namespace ViewBuilder;

namespace {

constexpr ButtonStyle kSmall{.fontSize = 32.0f, .inset = {16.0f, 16.0f}};
constexpr engine::Color kGold{1.0f, 0.85f, 0.25f, 1.0f};
constexpr engine::Color kRed{0.9f, 0.25f, 0.2f, 1.0f};
constexpr engine::Color kGreen{0.3f, 0.85f, 0.4f, 1.0f};
// Half of this height is 620, which is why the title at 550 and the completion effect at -540 lie
// near the panel's upper and lower edges.
constexpr Vector2 kPanel{940, 1240};

// The one place that forms the prefab's key. BuildPlate asks for a copy by it and
// RegisterChirashiScene registers under it, so both must use this function or a drag would find no
// prefab.
std::string DragPrefab(IngredientItem item) { return fmt::format("ChirashiDrag.{}", IngredientName(item)); }

// Opens a group of alternative looks. The children added to it before Finish become its states in
// the order they are made, so that order is part of the meaning: the first child is state 0.
StateView* States(const char* name, engine::Transform* parent, Vector2 at, Vector2 size) {
  return MiniGame::StateObject(name, parent, at, size);
}
// Closes the group that States opened and picks the look shown at first. Call it after the last
// child has been added.
StateView* Finish(StateView* state, int index = 0) { return MiniGame::FinishStates(state, index); }

// A completion effect that switches itself off after its time.
AutoDeactive* Effect(engine::Transform* parent, const char* name, Vector2 at, Vector2 size, const char* text,
                     float seconds, float fontSize = 60.0f) {
  engine::Text* label = Label(name, parent, at, size, fontSize, text, {.color = kGold});
  auto* effect = label->gameObject->AddComponent<AutoDeactive>();
  effect->_timeDuration = seconds;
  // Starts hidden, as the effect runs when something switches the object on.
  // ChirashiItemView::OnRefill does just that with the plate's effect.
  label->gameObject->SetActive(false);
  return effect;
}

// The error mark: a red cross, at scale 0 until it pops up.
GameObject* ErrorMark(engine::Transform* parent, Vector2 at) {
  engine::Text* mark = Label("Error", parent, at, {300, 300}, 240, "\u2717", {.color = kRed});
  // The object stays active and just its scale hides it, so showing the mark means raising the
  // scale, not switching the object on.
  mark->transform->SetLocalScale({0, 0, 0});
  return mark->gameObject;
}

// ---------------------------------------------------------------- the play view

ChirashiBowlView* BuildBowl(engine::Transform* parent, const ChirashiContent& content, engine::RectTransform** rice,
                            engine::Transform** target, GameObject** error, GameObject** done) {
  // Builds the bowl and hands back, through the pointers, the parts that other objects need: the
  // rice area, the thief's target, the error mark and the completion effect. None of the four
  // pointers may be null, as they are written without a test.
  GameObject* bowlGo = Child("RiceBowl", parent, {0, 120}, {700, 560});
  AddPicture(bowlGo, "chirashi_rice_bowl", false);
  // Holds the ingredient layers and nothing else at the start. AddItem orders them by sibling
  // index, so the target, the error mark and the effect hang on the bowl instead, where they don't
  // disturb that order.
  GameObject* riceGo = Child("RiceCenter", bowlGo->transform, {0, 0}, {600, 460});
  *rice = RectOf(riceGo);
  auto* bowl = bowlGo->AddComponent<ChirashiBowlView>();
  // One layer per ingredient, each in its own place on the rice.
  int index = 0;
  for (IngredientItem item : AllIngredients()) {
    const IngredientArt* art = content.ArtOf(item);
    // Fills a grid of four columns from the top left. The sixth ingredient, index 5, gets column 1
    // and row 1, so it sits at x = -225 + 150 = -75 and y = 165 - 110 = 55.
    const int column = index % 4;
    const int row = index / 4;
    ++index;
    const Vector2 at{-225.0f + 150.0f * static_cast<float>(column), 165.0f - 110.0f * static_cast<float>(row)};
    StateView* states = States(std::string(IngredientName(item)).c_str(), riceGo->transform, at, {140, 100});
    // State 0 is an empty object, so a cleared layer shows nothing and CurrentSprite has no image
    // to read.
    Child("Hidden", states->transform, {0, 0}, {140, 100});
    // An ingredient without art still gets a layer, but one with just the hidden state and no
    // merge rules.
    if (art != nullptr) {
      for (std::size_t s = 0; s < art->bowl.size(); ++s) {
        // Picture s becomes state s + 1 because Hidden takes state 0. The first picture is thus
        // the single portion that AddRecipe shows, and the later ones are for merged portions.
        Picture(fmt::format("State {}", s + 1).c_str(), states->transform, {0, 0}, {140, 100}, art->bowl[s]);
      }
    }
    auto* layer = states->gameObject->AddComponent<ChirashiBowlItemView>();
    layer->_type = item;
    // The state numbers in these rules count from the hidden child, so a rule that wants the
    // second bowl picture must say 2.
    if (art != nullptr) layer->_lisRecipe = art->merges;
    // The pictures have to be in place by now, since Finish closes the list of states.
    layer->stateView = Finish(states);
    bowl->items.emplace_back(layer);
  }
  *target = Child("ThiefTarget", bowlGo->transform, {220, 160}, {10, 10})->transform;
  *error = ErrorMark(bowlGo->transform, {0, 0});
  // The view gets this object as _vfxRice. It hides itself again after 0.6 seconds, so whoever
  // switches it on needn't switch it off.
  AutoDeactive* finished = Effect(bowlGo->transform, "BowlDone", {0, 0}, {600, 120}, "Bowl done!", 0.6f, 70);
  *done = finished->gameObject;
  return bowl;
}

// Needs the target point that BuildBowl made, so the bowl has to be built first. The octopus is a
// sibling of the bowl, added after it, and is drawn over it.
ThiefOctopusController* BuildOctopus(engine::Transform* parent, engine::Transform* target) {
  GameObject* go = Child("Octopus", parent, {450, 300}, {180, 260});
  AddPicture(go, "chirashi_octopus_tentacle", true);
  auto* thief = go->AddComponent<ThiefOctopusController>();
  thief->target = target;
  thief->attack = Label("Punch", go->transform, {0, 60}, {180, 90}, 56, "POW!", {.color = kGold})->gameObject;
  thief->effect = Label("Hit", go->transform, {0, -40}, {160, 120}, 90, "\u2736", {.color = kRed})->gameObject;
  // A bare point below the octopus's middle. What is put under it moves along with the octopus.
  thief->group = Child("Loot", go->transform, {0, -90}, {10, 10})->transform;
  return thief;
}

// Puts together one plate: the picture, the drag widget that spawns the copy, the stock count with
// its three looks, and the refill effect. The position is measured from the bottom centre of the
// parent.
ChirashiItemView* BuildPlate(engine::Transform* parent, IngredientItem item, Vector2 at, const ChirashiContent& content) {
  const IngredientArt* art = content.ArtOf(item);
  GameObject* go = Child(std::string(IngredientName(item)).c_str(), parent, at, {190, 190}, kBottom, kCentre);
  // The object is named after the ingredient when made and renamed here, so that it can be told
  // from the bowl layer, which keeps the bare ingredient name.
  go->name = fmt::format("Plate {}", IngredientName(item));
  // A missing art entry falls back to the plain plate picture, so the plate can still be seen and
  // used.
  AddPicture(go, art != nullptr ? art->plate : "chirashi_plate", true);
  Label("Name", go->transform, {0, 60}, {180, 44}, 22, std::string(IngredientDisplayName(item)));
  auto* drag = go->AddComponent<DragAndCloneObject>();
  drag->clonePrefab = DragPrefab(item);
  auto* plate = go->AddComponent<ChirashiItemView>();
  plate->_type = item;
  plate->_dragObject = drag;
  // The view's own defaults are replaced by the content's numbers. max is the one that lasts, as
  // Awake and OnEnable set current from it.
  plate->max = content.plateMax;
  plate->current = content.plateMax;
  // Low first, then high: UpdateState reads the first value as the limit of empty and the second
  // as the limit of half.
  plate->stateValue = {content.plateThresholdLow, content.plateThresholdHigh};
  // Full, half and empty must be added in this order, because UpdateState picks them as 0, 1 and
  // 2.
  StateView* look = States("Stock", go->transform, {0, -55}, {170, 56});
  Picture("Full", look->transform, {0, 0}, {170, 24}, "")->SetColor(kGreen);
  // Half the width of the full bar and moved left by 42, so that both bars start at about the same
  // left edge, near -85, and the stock seems to shrink towards the left.
  Picture("Half", look->transform, {-42, 0}, {85, 24}, "")->SetColor(kGold);
  GameObject* empty = Child("Empty", look->transform, {0, 0}, {170, 56});
  AddPicture(empty, "", false)->SetColor(kRed);
  Label("Text", empty->transform, {0, 0}, {160, 50}, 30, "Refill!");
  auto* lookView = look->gameObject->AddComponent<ChirashiItemStateView>();
  lookView->_stateView = Finish(look);
  // The highest valid state, not the number of states: three looks give 2.
  lookView->maxState = 2;
  plate->_stateView = lookView;
  // Its duration is the wait for a refill, since the stock returns when this effect ends and not
  // when the event arrives.
  plate->vfx = Effect(go->transform, "Refilling", {0, 0}, {180, 60}, "Refilled!", content.plateRefillSeconds, 32);
  return plate;
}

// The strip is both the row that lays out the icons and the parent under which MakeIcon puts new
// ones. The icon asset is kept by plain pointer, so it must outlive the strip; the static in Icons
// does.
ChirashiRecipeList* BuildRecipeStrip(engine::Transform* parent, const ChirashiIconRecipeAsset* icons) {
  GameObject* strip = Child("RecipeStrip", parent, {0, -330}, {960, 150}, kTop, kTop);
  AddPicture(strip, "chirashi_recipe_strip", false);
  auto* layout = strip->AddComponent<engine::HorizontalLayoutGroup>();
  layout->spacing = 16;
  layout->childAlignment = engine::TextAnchor::MiddleCenter;
  auto* list = strip->AddComponent<ChirashiRecipeList>();
  list->_parentGroup = strip->transform;
  // The template: an icon and its tick.
  GameObject* templ = Child("RecipeIconTemplate", strip->transform, {0, 0}, {130, 130});
  // MakeIcon doesn't clone this object; it reads the asset, the sizes and the place of the check
  // from it and builds each icon anew. A part added to the template alone would therefore not show
  // up in the strip.
  auto* item = templ->AddComponent<ChirashiRecipeItem>();
  item->_iconAsset = icons;
  item->_imgIcon = Picture("Icon", templ->transform, {0, 0}, {130, 130});
  StateView* check = States("Check", templ->transform, {40, -40}, {50, 50});
  // Not done comes first and the tick second, the same order that MakeIcon uses for its copies.
  Child("NotDone", check->transform, {0, 0}, {50, 50});
  Picture("Done", check->transform, {0, 0}, {50, 50}, "chirashi_tick");
  item->_checkState = Finish(check);
  list->_item = item;
  templ->SetActive(false);
  return list;
}

// Builds the whole play screen and fills in the view's references. Sibling order is drawing order
// here, so the background is on the root itself and the celebration is added last, over the bowl
// and plates.
UIGamePlayView* BuildPlayView(engine::Transform* canvas, const ChirashiContent& content,
                              const ChirashiIconRecipeAsset* icons) {
  GameObject* root = Stretch("GamePlay", canvas);
  AddPicture(root, "chirashi_play_background", false);
  auto* view = root->AddComponent<UIGamePlayView>();
  view->levelConfigAsset = &GameLevelConfigAsset::Shipped();
  view->recipesAll = content.recipes;
  view->_btnPause = MakeButton("BtnPause", root->transform, {30, -30}, {200, 100}, "Pause", kSmall, kTopLeft, kTopLeft);
  view->_tmpTime = Label("Time", root->transform, {-30, -30}, {200, 100}, 64, "60");
  // Moves the anchor and pivot to the top right corner, so the offset of -30, -30 given above
  // counts from that corner inwards.
  RectOf(view->_tmpTime->gameObject)->SetAnchors(kTopRight, kTopRight);
  RectOf(view->_tmpTime->gameObject)->SetPivot(kTopRight);

  // The last seconds' warning: a ticking clock next to the time.
  GameObject* warning = Child("ClockWarning", root->transform, {-250, -30}, {110, 100}, kTopRight, kTopRight);
  AddPicture(warning, "chirashi_clock_0", false);
  auto* animator = warning->AddComponent<engine::Animator>();
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->AddState("Idle", {{"chirashi_clock_0"}, 0.2f, true});
  // The state's name comes from the view's constant, so the view can play it without a second copy
  // of the text.
  controller->AddState(UIGamePlayView::kWarningState,
                       {{"chirashi_clock_0", "chirashi_clock_1", "chirashi_clock_2", "chirashi_clock_3"}, 0.25f, true});
  animator->controller = controller;
  view->fiveSecAnimator = animator;
  // Hidden until the view needs it; the animator and its controller are complete by then.
  warning->SetActive(false);

  // The bar: its fill, its ends and the three star markers.
  GameObject* bar = Child("ProgressBar", root->transform, {0, -200}, {760, 50}, kTop, kTop);
  AddPicture(bar, "progress_background", false);
  // Stretched over the whole bar, so the fill amount from 0 to 1 maps straight onto the bar's
  // length.
  GameObject* fillGo = Stretch("Fill", bar->transform);
  auto* fill = AddPicture(fillGo, "", false);
  fill->SetColor(kGreen);
  fill->type = engine::ImageType::Filled;
  fill->fillMethod = engine::FillMethod::Horizontal;
  fill->SetFillAmount(0);
  view->_process = fill;
  // Two bare points on the bar's left and right ends. They give the view both ends as transforms,
  // so it needn't know the bar's width.
  view->_posStar = Child("PosStart", bar->transform, {0, 0}, {10, 10}, kLeft, kLeft)->transform;
  view->_posEnd = Child("PosEnd", bar->transform, {0, 0}, {10, 10}, kRight, kRight)->transform;
  // Pointers to the view's three fields, so that one loop can build the stars and store each in
  // its own field.
  engine::Ref<StateView>* stars[] = {&view->_starOne, &view->_starTwo, &view->_starThree};
  for (int i = 0; i < 3; ++i) {
    StateView* star = States(fmt::format("Star {}", i + 1).c_str(), bar->transform, {0, 60}, {64, 64});
    // The stars share one starting spot, 60 above the bar's left end. Anchoring them there makes
    // their x count from the start of the bar.
    RectOf(star->gameObject)->SetAnchors(kLeft, kLeft);
    // Unlit is state 0 and lit is state 1; Finish starts the star unlit.
    Label("Unlit", star->transform, {0, 0}, {64, 64}, 52, "\u2606", {.color = kGold});
    Label("Lit", star->transform, {0, 0}, {64, 64}, 52, "\u2605", {.color = kGold});
    *stars[i] = Finish(star);
  }

  view->_recipeList = BuildRecipeStrip(root->transform, icons);

  // BuildBowl sets these four. The target must be known before BuildOctopus runs, which fixes the
  // order of the two calls.
  engine::RectTransform* rice = nullptr;
  engine::Transform* target = nullptr;
  GameObject* error = nullptr;
  GameObject* done = nullptr;
  view->_chirashiBowl = BuildBowl(root->transform, content, &rice, &target, &error, &done);
  view->_riceCenter = rice;
  view->_goError = error;
  view->_vfxRice = done;
  view->_smackThiefController = BuildOctopus(root->transform, target);

  // The plates: the four proteins and the mix, the four garnishes, the five sauces.
  using I = IngredientItem;
  // Listed from the bottom up, as y grows with the row number: the sauces lie lowest at y = 100,
  // the garnishes at 310, and the proteins with the mix at 520.
  const std::vector<std::vector<I>> rows = {
      {I::Mentaiko_Sauce, I::Kabayaki_Sauce, I::Wasabi_Sauce, I::Sanshoku_Sauce, I::Umami_Sauce},
      {I::Ikura, I::Spicy_Lobster, I::Truffle_Garlic, I::Spring_onion},
      {I::Chirashi_Mix, I::Salmon_Slices, I::Tamago, I::Unagi}};
  GameObject* plates = Child("Plates", root->transform, {0, 40}, {1060, 640}, kBottom, kBottom);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    // A plate is 190 wide with a gap of 20, so the last gap is taken off. Five plates take 1030,
    // which fits the 1060 of the group, and run from x = -420 to 420; four take 820 and run from
    // -315 to 315.
    const float width = static_cast<float>(rows[r].size()) * 210.0f - 20.0f;
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      const Vector2 at{-width / 2 + 95.0f + 210.0f * static_cast<float>(c), 100.0f + 210.0f * static_cast<float>(r)};
      // The plates end up in the view's list row by row, starting with the sauces.
      view->_items.emplace_back(BuildPlate(plates->transform, rows[r][c], at, content));
    }
  }

  // The three-star celebration.
  GameObject* win = Child("WinAnimation", root->transform, {0, 200}, {800, 500});
  auto* winImage = AddPicture(win, "chirashi_win_0", false);
  // Six pictures at 0.15 seconds each make the celebration about 0.9 seconds long.
  auto* winAnim = win->AddComponent<Utilities::AutoAnimationUIOnceWithAction>();
  winAnim->img = winImage;
  for (int i = 0; i < 6; ++i) winAnim->sprites.push_back(fmt::format("chirashi_win_{}", i));
  winAnim->interval = 0.15f;
  Label("Text", win->transform, {0, 0}, {760, 160}, 90, "Perfect!", {.color = kGold});
  view->winContainer = win;
  view->winAnim = winAnim;
  win->SetActive(false);
  // Switched off only after the whole tree is built. The play view is one of the frame's two views
  // and stays hidden until it is shown.
  root->SetActive(false);
  return view;
}

// ---------------------------------------------------------------- refill pop-ups

template <class P>
P* RefillRoot(engine::Transform* canvas, const char* name, const std::string& title, const std::string& hint,
              const ChirashiContent& content, GameObject** panel) {
  // Builds what the refill pop-ups share: the root, title, hint, completion effect and layout
  // component. The caller gets the panel back through the pointer and adds its own gesture parts
  // to it.
  P* popup = MiniGame::BuildPopupRoot<P>(canvas, name, kPanel, panel);
  Label("Title", (*panel)->transform, {0, 550}, {860, 90}, 52, title);
  engine::Text* help = Label("Hint", (*panel)->transform, {0, 450}, {860, 90}, 34, hint);
  help->SetWordWrap(true);
  popup->_vfx = Effect((*panel)->transform, "Done", {0, -540}, {500, 100}, "Done!", content.completionSeconds);
  // The word template is needed because the type of popup depends on P; without it the compiler
  // would read the angle bracket as less than.
  auto* layout = popup->gameObject->template AddComponent<RefillPopupView>();
  // The layout component works on the pop-up's own canvas group and on the panel, both made by
  // BuildPopupRoot, so it has to come after that call.
  layout->_viewCg = popup->canvasGroup;
  layout->_upGo = RectOf(*panel);
  return popup;
}

// One pop-up is made per sauce. They differ in name, title and _type; the parts, times and
// thresholds are the same.
PopupRefillingSauce* BuildSauce(engine::Transform* canvas, IngredientItem sauce, const ChirashiContent& content) {
  GameObject* panel = nullptr;
  const std::string name(IngredientDisplayName(sauce));
  auto* popup = RefillRoot<PopupRefillingSauce>(canvas, fmt::format("Refill {}", IngredientName(sauce)).c_str(),
                                                "Pour the " + name, "Swipe down to pour. Swipe up between the lines.",
                                                content, &panel);
  popup->_type = sauce;
  popup->_fillTime = content.sauceFillSeconds;
  popup->swipeThreshold = content.swipeThreshold;
  // The bottle has two looks: upright is state 0 and tilted is state 1.
  StateView* bottle = States("Bottle", panel->transform, {-200, 100}, {300, 400});
  Picture("Upright", bottle->transform, {0, 0}, {200, 360}, "chirashi_sauce_bottle");
  Picture("Tilted", bottle->transform, {0, 0}, {300, 200}, "chirashi_sauce_bottle_tilted");
  popup->_bowlState = Finish(bottle);
  // The flow has three looks, from nothing through a drip to a full flow, as states 0 to 2.
  StateView* water = States("Flow", panel->transform, {-200, -230}, {200, 160});
  Child("Nothing", water->transform, {0, 0}, {200, 160});
  Picture("Drip", water->transform, {0, 0}, {60, 120}, "chirashi_sauce_drip");
  Picture("Flowing", water->transform, {0, 0}, {120, 160}, "chirashi_sauce_flow");
  popup->_waterState = Finish(water);
  GameObject* gauge = Child("Gauge", panel->transform, {220, 20}, {140, 700});
  AddPicture(gauge, "chirashi_sauce_gauge", false);
  // The sauce rises inside the glass.
  GameObject* fillGo = Stretch("Fill", gauge->transform);
  // On a stretched rectangle a negative size delta shrinks it: the gauge of 140 x 700 leaves a
  // fill of 84 x 640.
  RectOf(fillGo)->SetSizeDelta({-56, -60});
  auto* fill = AddPicture(fillGo, "", false);
  fill->SetColor({0.55f, 0.3f, 0.15f, 1.0f});
  fill->type = engine::ImageType::Filled;
  fill->fillMethod = engine::FillMethod::Vertical;
  fill->SetFillAmount(0);
  popup->_imgFill = fill;
  for (float mark : {PopupRefillingSauce::minValueAmount, PopupRefillingSauce::maxValueAmount}) {
    // Uses the fill's height of 640, from -320 to 320, so a line lies just where the sauce stands
    // at that amount; 0.5 would be at y = 0. Changing the fill's inset means changing these
    // numbers too. The limits are the pop-up's own constants, so the lines can't drift from them.
    Picture("Mark", gauge->transform, {0, -320.0f + 640.0f * mark}, {180, 6}, "")->SetColor(kGold);
  }
  popup->_hintSwipeDown = Label("SwipeDown", panel->transform, {0, -400}, {700, 70}, 40, "\u25BC Swipe down to pour")
                              ->gameObject;
  popup->_hintSwipeUp = Label("SwipeUp", panel->transform, {0, -400}, {700, 70}, 40, "\u25B2 Swipe up to stop")
                            ->gameObject;
  // Both hints lie on the same spot, so one of them has to be hidden; pouring comes first.
  popup->_hintSwipeUp->SetActive(false);
  popup->_goError = ErrorMark(panel->transform, {0, 20});
  return popup;
}

// Seven places in a row from x = -300 to 300, in steps of 100: one for the whole ingredient and
// one after each of the six chops. The first is where ChoppingBoard puts the knife.
std::vector<Vector3> KnifePlaces() {
  std::vector<Vector3> places;
  for (int i = 0; i < 7; ++i) places.push_back({-300.0f + 100.0f * static_cast<float>(i), 130, 0});
  return places;
}

// A chopping board with the ingredient in 7 stages and a knife.
StateView* ChoppingBoard(engine::Transform* parent, const char* stem, GameObject** knife) {
  Picture("Board", parent, {0, -20}, {800, 360}, "chirashi_board");
  StateView* stages = States("Stages", parent, {0, -20}, {700, 200});
  // The whole piece is state 0 and the picture after chop i is state i, so the number of chops can
  // serve as the state. The file names follow from the stem, which needs one whole picture and six
  // chopped ones.
  Picture("Whole", stages->transform, {0, 0}, {700, 200}, fmt::format("{}_whole", stem));
  for (int i = 1; i <= 6; ++i) {
    Picture(fmt::format("Chopped {}", i).c_str(), stages->transform, {0, 0}, {700, 200}, fmt::format("{}_chopped_{}", stem, i));
  }
  *knife = Picture("Knife", parent, {-300, 130}, {90, 240}, "chirashi_knife")->gameObject;
  // Finish comes after the knife without harm, because the knife is a child of parent and not of
  // the stages, and so doesn't count as a state.
  return Finish(stages);
}

// A single chopping board is the whole gesture here. The truffle pop-up uses the same board and
// knife places for its first half.
PopupRefillingOnion* BuildOnion(engine::Transform* canvas, const ChirashiContent& content) {
  GameObject* panel = nullptr;
  auto* popup = RefillRoot<PopupRefillingOnion>(canvas, "Refill Spring_onion", "Chop the spring onion",
                                                "Tap quickly to chop it six times.", content, &panel);
  GameObject* knife = nullptr;
  popup->_stateOnion = ChoppingBoard(panel->transform, "chirashi_onion", &knife);
  popup->_knife = knife;
  popup->_pos = KnifePlaces();
  popup->knifeOffsetEnd = content.knifeOffsetEnd;
  return popup;
}

// A pop-up in two halves, chopping and then shaking, with one container for each so that a half
// can be switched as a whole.
PopupTruffleGarlic* BuildTruffle(engine::Transform* canvas, const ChirashiContent& content) {
  GameObject* panel = nullptr;
  auto* popup = RefillRoot<PopupTruffleGarlic>(canvas, "Refill Truffle_Garlic", "Truffle garlic",
                                               "Chop it six times, then shake the bowl up and down.", content, &panel);
  GameObject* game1 = Child("Chopping", panel->transform, {0, 0}, {900, 800});
  GameObject* knife = nullptr;
  // The board goes under the first container and not under the panel, so it disappears together
  // with the chopping half.
  popup->_stateOnion = ChoppingBoard(game1->transform, "chirashi_truffle", &knife);
  popup->_knife = knife;
  popup->_pos = KnifePlaces();
  popup->_game1 = game1;

  GameObject* game2 = Child("Shaking", panel->transform, {0, 0}, {900, 800});
  popup->_game2 = game2;
  popup->_game2Main1 = Picture("Lid", game2->transform, {0, 260}, {300, 110}, "chirashi_truffle_lid")->gameObject;
  popup->_game2Main2 = Label("LidOff", game2->transform, {-262, 340}, {300, 50}, 32, "Lid off!")->gameObject;
  GameObject* bowl = Child("ShakeBowl", game2->transform, {0, -300}, {300, 220});
  AddPicture(bowl, "chirashi_truffle_bowl", false);
  popup->_game2Main3 = bowl;
  // A child of the bowl, so the pieces move along when the bowl is shaken.
  popup->truffle = Picture("Pieces", bowl->transform, {0, 0}, {120, 80}, "chirashi_truffle_pieces")->gameObject;
  auto* glow = Picture("ShakeHint", game2->transform, {0, -360}, {600, 60}, "chirashi_shake_hint");
  engine::Color c = glow->color();
  // Fully transparent but active: the hint shows once its alpha is raised.
  c.a = 0;
  glow->SetColor(c);
  popup->_game2Main4 = glow;
  popup->_game2Main5 = Label("Arrows", game2->transform, {330, 0}, {100, 300}, 80, "\u25B2\n\u25BC")->gameObject;
  // An unseen point in the middle of the shaking area. _distanceTrigger goes with it, and the bowl
  // starts 300 below.
  popup->_trTrigger = Child("Trigger", game2->transform, {0, 0}, {10, 10})->transform;
  popup->_distanceTrigger = content.triggerDistance;
  popup->_game2Main2->SetActive(false);
  popup->_game2Main5->SetActive(false);
  popup->_game2Main1->SetActive(false);
  // Called after the parts above are assigned and before the second half is hidden, so that it
  // doesn't meet empty references.
  popup->SetUp();
  game2->SetActive(false);
  return popup;
}

// Grating has three visible results tied to one drag: the block as a filled image, the bowl as a
// row of stages, and the grater that the player moves.
PopupRefillingIkura* BuildIkura(engine::Transform* canvas, const ChirashiContent& content) {
  GameObject* panel = nullptr;
  auto* popup = RefillRoot<PopupRefillingIkura>(canvas, "Refill Ikura", "Grate the ikura",
                                                "Drag the grater across the middle, left and right, six times.",
                                                content, &panel);
  auto* block = Picture("Ikura", panel->transform, {0, 250}, {500, 160}, "chirashi_ikura_block");
  // A filled image can be cut back from one side by lowering its fill amount, so the block can
  // shrink without further pictures.
  block->type = engine::ImageType::Filled;
  block->fillMethod = engine::FillMethod::Horizontal;
  popup->_imgMain = block;
  StateView* bowl = States("Bowl", panel->transform, {0, -250}, {400, 200});
  // Seven pictures for six passes: stage 0 is the bowl before the first one.
  for (int i = 0; i <= 6; ++i) {
    Picture(fmt::format("Stage {}", i).c_str(), bowl->transform, {0, 0}, {400, 200}, fmt::format("chirashi_ikura_bowl_{}", i));
  }
  popup->_stateOnion = Finish(bowl);
  // The trigger itself can't be seen; the gold line below is drawn on the same spot to show the
  // player where the middle is. Move the two together.
  popup->_trTrigger = Child("Trigger", panel->transform, {0, 20}, {10, 10})->transform;
  Picture("Middle", panel->transform, {0, 20}, {8, 200}, "")->SetColor(kGold);
  // Starts at the trigger's height and 260 to its left, so the first drag to the right crosses the
  // middle.
  GameObject* grater = Child("Grater", panel->transform, {-260, 20}, {220, 120});
  AddPicture(grater, "chirashi_grater", true);
  popup->_dragObject = grater->AddComponent<DragObject>();
  popup->_distanceTrigger = content.triggerDistance;
  return popup;
}

// The stirring parts: the arrows of the drawn direction and the progress fill.
void StirringParts(engine::Transform* parent, float y, engine::Ref<GameObject>* clockwise,
                   engine::Ref<GameObject>* anticlockwise, engine::Ref<engine::Image>* fill) {
  *clockwise = Label("Clockwise", parent, {0, y}, {700, 70}, 40, "\u21BB Stir clockwise")->gameObject;
  *anticlockwise = Label("AntiClockwise", parent, {0, y}, {700, 70}, 40, "\u21BA Stir anticlockwise")->gameObject;
  // The bar hangs 100 below the arrows, so y places the whole group. The two arrows share one spot
  // and are both left active here.
  GameObject* bar = Child("StirProgress", parent, {0, y - 100}, {600, 50});
  AddPicture(bar, "progress_background", false);
  auto* image = AddPicture(Stretch("Fill", bar->transform), "", false);
  image->SetColor(kGreen);
  image->type = engine::ImageType::Filled;
  image->fillMethod = engine::FillMethod::Horizontal;
  // Starts empty; the fill is handed to the pop-up that counts the stirring.
  image->SetFillAmount(0);
  *fill = image;
}

// Two halves again: tapping the three ingredients in order, then stirring. The bowl belongs to the
// panel and not to a half, so it stays in view through both.
PopupRefillingMix* BuildMix(engine::Transform* canvas, const ChirashiContent& content) {
  GameObject* panel = nullptr;
  auto* popup = RefillRoot<PopupRefillingMix>(canvas, "Refill Chirashi_Mix", "Mix the chirashi",
                                              "Tap the three in the order they blink, then stir.", content, &panel);
  GameObject* bowl = Child("MixBowl", panel->transform, {0, 120}, {520, 420});
  AddPicture(bowl, "chirashi_mix_bowl", false);
  popup->_mainGameobject = bowl->transform;
  // The four arrays go together by index: 0 is white and rice, 1 red and tuna, 2 orange and
  // salmon. Reordering one of them alone would tie a button to the wrong picture or field.
  const char* sprites[] = {"chirashi_mix_white", "chirashi_mix_red", "chirashi_mix_orange"};
  const char* captions[] = {"Rice", "Tuna", "Salmon"};
  engine::Ref<GameObject>* centres[] = {&popup->_whiteCenter, &popup->_redCenter, &popup->_orangeCenter};
  engine::Ref<engine::Button>* buttons[] = {&popup->_btnWhite, &popup->_btnRed, &popup->_btnOrange};
  // The pictures stand in the bowl at x = -150, 0 and 150, the buttons below it at -280, 0 and
  // 280, so each button lies on the same side as its picture.
  for (int i = 0; i < 3; ++i) {
    *centres[i] = Picture(captions[i], bowl->transform, {-150.0f + 150.0f * static_cast<float>(i), 0}, {130, 130},
                          sprites[i])->gameObject;
    (*centres[i])->SetActive(false);
    *buttons[i] = MakeButton(fmt::format("Btn{}", captions[i]).c_str(), panel->transform,
                             {-280.0f + 280.0f * static_cast<float>(i), -300}, {240, 150}, captions[i],
                             WithIcon({.fontSize = 36.0f, .inset = {14.0f, 24.0f}}, sprites[i]));
  }
  // The mixed food and the drop are centred in the bowl, over the three single pictures, and are
  // hidden at first so that they don't cover them.
  popup->_foodMixCenter = Picture("Mixed", bowl->transform, {0, 0}, {420, 300}, "chirashi_mix_done")->gameObject;
  popup->_foodMixCenter->SetActive(false);
  popup->_gointermediary = Picture("Dropping", bowl->transform, {0, 0}, {200, 200}, "chirashi_mix_drop")->gameObject;
  popup->_gointermediary->SetActive(false);
  popup->_goError = ErrorMark(panel->transform, {0, 120});
  GameObject* game2 = Child("Stirring", panel->transform, {0, -330}, {900, 300});
  // Inside the container at -330 this puts the arrows at -270 and the bar at -370 on the panel.
  StirringParts(game2->transform, 60, &popup->_goClockwise, &popup->_goAntiClockwise, &popup->_imgFill);
  popup->_goGame2 = game2;
  // The stirring parts take the same area as the three buttons, so they can't be shown from the
  // start.
  game2->SetActive(false);
  return popup;
}

// The stirring half of the mix pop-up on its own. There is just one stage, so its parts go
// straight onto the panel and are visible at once.
PopupRefillingSpicyLobster* BuildLobster(engine::Transform* canvas, const ChirashiContent& content) {
  GameObject* panel = nullptr;
  auto* popup = RefillRoot<PopupRefillingSpicyLobster>(canvas, "Refill Spicy_Lobster", "Stir the spicy lobster",
                                                       "Stir two full turns the way the arrow shows.", content, &panel);
  GameObject* pot = Child("Pot", panel->transform, {0, 100}, {460, 460});
  AddPicture(pot, "chirashi_lobster_pot", false);
  // A child of the pot and off its centre, so the spoon circles the middle when the pot's
  // transform is turned.
  Picture("Spoon", pot->transform, {150, 0}, {60, 200}, "chirashi_spoon");
  popup->_mainGameobject = pot->transform;
  StirringParts(panel->transform, -280, &popup->_goClockwise, &popup->_goAntiClockwise, &popup->_imgFill);
  return popup;
}

// One pop-up per protein, with three pieces to cut. Title, type and piece picture follow from the
// ingredient; the layout is shared.
PopupRefillingProtein* BuildProtein(engine::Transform* canvas, IngredientItem protein, const ChirashiContent& content) {
  GameObject* panel = nullptr;
  const std::string name(IngredientDisplayName(protein));
  auto* popup = RefillRoot<PopupRefillingProtein>(canvas, fmt::format("Refill {}", IngredientName(protein)).c_str(),
                                                  "Slice the " + name, "Swipe fast along each dotted line.", content,
                                                  &panel);
  popup->type = protein;
  StateView* count = States("Sliced", panel->transform, {0, 360}, {400, 70});
  // Four labels from 0/3 to 3/3, so the number of cut pieces is also the state to show.
  for (int i = 0; i <= 3; ++i) Label(fmt::format("Sliced {}", i).c_str(), count->transform, {0, 0}, {400, 70}, 40, fmt::format("{}/3", i));
  popup->_stateView = Finish(count);
  Picture("Board", panel->transform, {0, -40}, {860, 700}, "chirashi_board");
  const std::string sprite = fmt::format("chirashi_piece_{}", IngredientName(protein));
  // The pieces lie at y = 180, -40 and -260. The middle one is on the board's centre, and the
  // others keep 220 between them, more than a piece's height of 160.
  for (int i = 0; i < 3; ++i) {
    GameObject* pieceGo = Child(fmt::format("Piece {}", i + 1).c_str(), panel->transform,
                                {0, 180.0f - 220.0f * static_cast<float>(i)}, {700, 160});
    auto* piece = pieceGo->AddComponent<PopupRefilingSalmonItem>();
    // The picture takes the strokes: a piece that was cut takes no more.
    piece->_goMain = Picture("Piece", pieceGo->transform, {0, 0}, {640, 140}, sprite)->gameObject;
    piece->_goMain->GetComponent<engine::Image>()->raycastTarget = true;
    piece->_imgLine = Picture("Line", pieceGo->transform, {0, 0}, {640, 8}, "chirashi_slice_line");
    // The dotted line starts faint, with an alpha of 0.2.
    piece->_imgLine->SetColor({1, 1, 1, 0.2f});
    // Four points along the line at x = -240, -80, 80 and 240, relative to the piece. They are
    // stored from left to right and stay within the picture's width of 640.
    for (int p = 0; p < 4; ++p) {
      piece->tracePoints.emplace_back(
          Child(fmt::format("Trace {}", p + 1).c_str(), pieceGo->transform, {-240.0f + 160.0f * static_cast<float>(p), 0},
                {4, 4})
              ->transform);
    }
    piece->tolerance = content.traceTolerance;
    // How many trace points a stroke must match comes from the content, while the number of points
    // is fixed at four above; keep the content's value within that.
    piece->REQUIRED_MATCH_TRACE_POINTS = content.tracePoints;
    piece->effectLineDuration = content.lineFadeSeconds;
    popup->items.emplace_back(piece);
  }
  return popup;
}

// ---------------------------------------------------------------- the scene

const ChirashiIconRecipeAsset& Icons() {
  // Built on the first call and kept until the program ends. That makes it fit for the plain
  // pointers in the recipe icons, which stay valid even when the scene is built again.
  static const ChirashiIconRecipeAsset icons = [] {
    const ChirashiContent& content = ChirashiContent::Shipped();
    ChirashiIconRecipeAsset asset;
    asset.iconDefault = content.iconDefault;
    // An ingredient without an entry here gets the default icon from GetIconByType.
    for (const IngredientArt& art : content.ingredients) asset.icons.push_back({art.type, art.icon});
    return asset;
  }();
  return icons;
}

// Fills the root object that the prefab system supplies, instead of making one. With the aspect
// not preserved, the picture is stretched to the 160 x 160 square.
void BuildDragCopy(GameObject& root, const std::string& sprite) {
  Place(&root, {0, 0}, {160, 160});
  engine::Image* image = AddPicture(&root, sprite, false);
  image->preserveAspect = false;
}

// Adapts the builder to the signature that RegisterScene takes; the scene argument isn't needed.
void BuildScene(engine::Scene&) { BuildChirashiScene(); }

}  // namespace

// Builds the scene from back to front, as canvas children added later cover earlier ones: level
// select, play view, common pop-ups, refill pop-ups, notice. The frame is made before them, but
// its two mapping lists are filled as the parts come into being.
void BuildChirashiScene() {
  const ChirashiContent& content = ChirashiContent::Shipped();
  GameObject* cameraGo = GameObject::Create("Main Camera");
  cameraGo->tag = "MainCamera";
  cameraGo->transform->SetPosition({0, 0, -10});
  cameraGo->AddComponent<engine::Camera>();
  GameObject::Create("GameManager")->AddComponent<GameManager>();

  GameObject* canvas = MiniGame::BuildSceneCanvas("ChirashiCanvas");
  auto* frame = canvas->AddComponent<UIGameManager>();
  MiniGame::UILevelSelectView* levels = MiniGame::BuildLevelSelect(canvas->transform, Chirashi_ApiMapping::kGameId);
  UIGamePlayView* play = BuildPlayView(canvas->transform, content, &Icons());
  // The frame finds a view by its type through this list, so a view that isn't named here couldn't
  // be shown by type.
  frame->_viewMappings = {{MiniGame::ViewType::LevelSelect, levels}, {MiniGame::ViewType::GamePlay, play}};
  MiniGame::AddCommonPopups(*frame, canvas->transform, Chirashi_ApiMapping::kGameId);
  using I = IngredientItem;
  // Takes the pop-up's type from RefillPopupOf, the same function that
  // ChirashiItemView::OnStartDraging asks, so an empty plate's request leads to the pop-up built
  // for it. For an ingredient without a type, nothing is mapped.
  auto add = [frame](IngredientItem item, MiniGame::UIPopupBase* popup) {
    if (const auto type = RefillPopupOf(item)) frame->_popupMappings.push_back({*type, popup});
  };
  add(I::Spring_onion, BuildOnion(canvas->transform, content));
  add(I::Ikura, BuildIkura(canvas->transform, content));
  add(I::Truffle_Garlic, BuildTruffle(canvas->transform, content));
  add(I::Spicy_Lobster, BuildLobster(canvas->transform, content));
  add(I::Chirashi_Mix, BuildMix(canvas->transform, content));
  // These share a class but need separate objects, since each holds its own ingredient and
  // pictures.
  for (I protein : {I::Salmon_Slices, I::Tamago, I::Unagi}) add(protein, BuildProtein(canvas->transform, protein, content));
  for (I sauce : GameLevelConfigAsset::getSauces()) add(sauce, BuildSauce(canvas->transform, sauce, content));
  // The notice comes last so it shows over every other pop-up.
  frame->_popupMappings.push_back({PopupType::POPUP_NOTI, MiniGame::BuildNoticePopup(canvas->transform)});
}

// Must run before the scene is loaded: it makes the scene known by name and registers the prefabs
// that the plates refer to by key.
void RegisterChirashiScene() {
  MiniGame::RegisterMiniGameCells();
  for (IngredientItem item : AllIngredients()) {
    const std::string sprite = Icons().GetIconByType(item);
    // The sprite name is captured by value because the builder runs later, after the loop's
    // variable is gone.
    engine::Assets::RegisterPrefabWith<RectTransform>(DragPrefab(item),
                                                      [sprite](GameObject& root) { BuildDragCopy(root, sprite); });
  }
  engine::SceneManager::RegisterScene(SceneName::VedovereZizozi, BuildScene);
}

}  // namespace Chirashi
