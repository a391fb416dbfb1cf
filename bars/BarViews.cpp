// Canvas units on the 1080 x 1920 portrait reference: each view is one
// centred panel; its parts never overlap and every text fits its box.
#include "bars/BarViews.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <stdexcept>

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
#include "bars/GoldenShells.h"
#include "bars/LevelViews.h"
#include "bars/OfferViewParts.h"
#include "bars/OfflineEarningsView.h"
#include "shops/ShopViewParts.h"
#include "shops/ShopViews.h"
#include "ads/SkipAdWindowController.h"

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using namespace ViewBuilder;
using namespace shopparts;
using offerparts::AdPanels;
using offerparts::MainWindow;

namespace {

constexpr ButtonStyle kButton{.fontSize = 40.0f};
// Black at 45 percent opacity, used as the tint of the full-screen root picture in both level
// views.
constexpr engine::Color kDim{0.0f, 0.0f, 0.0f, 0.45f};

// ---------------------------------------------------------------- golden shells (40011)

void BuildGoldenShellsView(GameObject& root) {
  StretchRect(RectOf(&root));
  // The view component has to exist before the parts are built, because MainWindow and AdPanels
  // write straight into its fields.
  auto* view = AddView<GameView::GoldenShellsView>(root);
  GameObject* panel = MainWindow(root, {860, 940}, view->mainWindow);
  Label("Title", panel->transform, {0, 390}, {760, 90}, 52, "Golden shells");
  Picture("Bag", panel->transform, {0, 210}, {220, 220}, "Golden shell bag");
  view->shellsText = RichLabel("Shells", panel->transform, {0, 40}, {600, 90}, 56, "+100<sprite name=\"shell\">", {});
  AdPanels(panel->transform, {0, -70}, 700, "Watch a video to take them all", view->canWatchAdPanel,
           view->canNotWatchAdPanel);
  // Positions are centres in a panel whose origin is its middle. This button covers y -155 to -285
  // and the next one -315 to -425, which leaves 30 units between them and 45 above the panel's
  // bottom edge at -470.
  engine::Button* claim = MakeButton("BtnClaim", panel->transform, {0, -220}, {560, 130}, "Watch and claim", kButton);
  view->watchAdButton = claim;
  // The press handler passes on the rect it receives, so the view's method gets it as its
  // argument.
  OnPress(claim, view, [view](RectTransform* rect) { view->Press_ClaimByUnSkippableAd(rect); });
  engine::Button* leave = MakeButton("BtnLeaveIt", panel->transform, {0, -370}, {560, 110}, "Leave it", kButton);
  OnPress(leave, view, [view](RectTransform* rect) { view->PressButton_LeaveIt(rect); });
  // The window is built switched off, so something has to turn it on before the panel shows.
  view->mainWindow->SetOnInstantly(false);
  view->rewardWindow = BuildRewardWindow(root.transform);
}

// ---------------------------------------------------------------- offline earnings (40010)

void BuildOfflineEarningsView(GameObject& root) {
  StretchRect(RectOf(&root));
  auto* view = AddView<GameView::OfflineEarningsView>(root);
  GameObject* panel = MainWindow(root, {900, 1000}, view->mainWindow);
  // The size repeats the panel's own size from the line above, so change both together.
  engine::Button* close = CloseButton(panel->transform, {900, 1000});
  OnClick(close, view, [view] { view->Press_CloseWithoutClaim(); });
  Label("Title", panel->transform, {0, 400}, {640, 90}, 50, "While you were away");
  Label("Subtitle", panel->transform, {0, 290}, {760, 70}, 36, "Your restaurant earned tips");
  view->shellTxt = RichLabel("Amount", panel->transform, {0, 160}, {640, 110}, 64, "+0<sprite name=\"shell\">", {});
  AdPanels(panel->transform, {0, 30}, 700, "Watch a video to double them", view->canWatchAdPanel,
           view->canNotWatchAdPanel);
  // Both claim buttons are only stored in the view here. Unlike the close button, they get no
  // handler in this builder.
  view->claimX2Btn = MakeButton("BtnClaimX2", panel->transform, {0, -150}, {560, 130}, "Double them", kButton);
  view->claimBtn = MakeButton("BtnClaim", panel->transform, {0, -320}, {560, 130}, "Claim", kButton);
  view->mainWindow->SetOnInstantly(false);
  view->skipAdWindowController = BuildSkipAdWindow(root.transform);
  view->rewardWindow = BuildRewardWindow(root.transform);
}

// ---------------------------------------------------------------- level up (60001)

void BuildLevelUpView(GameObject& root) {
  StretchRect(RectOf(&root));
  AddPicture(&root, "", true)->SetColor(kDim);
  auto* view = AddView<GameView::PlayerLvView::LevelUpView>(root);
  // The glow is made before the panel and the ribbon, so it comes first among the root's children.
  // At 760 units square it reaches out past the 560 by 420 panel on every side.
  view->levelGlow = RectOf(Picture("Glow", root.transform, {0, 60}, {760, 760}, "Level glow")->gameObject);
  GameObject* panel = Child("LevelUpPanel", root.transform, {0, 0}, {560, 420});
  AddPicture(panel, "popup_background", false);
  Label("Caption", panel->transform, {0, 120}, {460, 70}, 40, "You are now level");
  view->playerLvText = Label("Level", panel->transform, {0, -50}, {400, 200}, 150, "1");
  view->levelUpPanel = RectOf(panel);
  // The ribbon spans y 230 to 370 and the panel ends at 210, so 20 units stay free between them.
  // Making the panel taller means moving the ribbon up.
  GameObject* tab = Child("LevelUpTab", root.transform, {0, 300}, {640, 140});
  AddPicture(tab, "level_up_ribbon", false);
  Label("Text", tab->transform, {0, 0}, {560, 110}, 70, "LEVEL UP!");
  view->levelUpTab = RectOf(tab);
}

// ---------------------------------------------------------------- player level (40001)

void StatRow(engine::Transform* parent, const char* name, float y, const char* caption, engine::Ref<engine::Text>& value) {
  // One line of the statistics: the caption on the left, the number on the right, with the
  // number's label handed back through value. Inside the 780-wide row the caption covers x -380 to
  // 140 and the value 160 to 380, so they stay 20 units apart and 10 from the row's ends.
  GameObject* row = Child(name, parent, {0, y}, {780, 80});
  Label("Caption", row->transform, {-120, 0}, {520, 80}, 36, caption, {.alignment = engine::TextAnchor::MiddleLeft});
  value = Label("Value", row->transform, {270, 0}, {220, 80}, 40, "0", {.alignment = engine::TextAnchor::MiddleRight});
}

// Unlike the two offer views, this one has no toggle window. It hands the view its canvas group
// and its panel object instead, and the panel is left active.
void BuildPlayerLevelView(GameObject& root) {
  StretchRect(RectOf(&root));
  AddPicture(&root, "", true)->SetColor(kDim);
  auto* view = AddView<GameView::PlayerLvView::ShowPlayerLvView>(root);
  view->_viewCg = view->canvasGroup;
  GameObject* panel = Child("UpPanel", root.transform, {0, 0}, {900, 1100});
  AddPicture(panel, "popup_background");
  view->_upGo = panel;
  engine::Button* close = CloseButton(panel->transform, {900, 1100});
  OnClick(close, view, [view] { view->OnPressCloseThisView(); });
  Label("Title", panel->transform, {0, 450}, {600, 90}, 50, "Your level");
  view->_playerLvText = Label("Level", panel->transform, {0, 320}, {400, 150}, 110, "1");
  view->barBg = Picture("BarBackground", panel->transform, {0, 170}, {760, 70}, "level_bar_wood");
  // The fill is placed by its left edge, not its centre: it starts at x -370 and is 740 wide, so
  // it ends at 370. The background runs from -380 to 380, which leaves a 10-unit rim on each side,
  // and 10 above and below as well.
  engine::Image* fill = Picture("BarFill", panel->transform, {-370, 170}, {740, 50}, "level_bar_fill", kCentre, kLeft);
  // A filled image shows a share of itself without changing its size, so progress is set through
  // the fill amount and not the width. At 0.5 the left 370 of the 740 units would show; it starts
  // empty at 0.
  fill->type = engine::ImageType::Filled;
  fill->fillMethod = engine::FillMethod::Horizontal;
  fill->SetFillAmount(0);
  view->barFillImg = fill;
  view->_decripText = Label("ExpText", panel->transform, {0, 90}, {760, 70}, 36, "0/0 exp to level 2");
  // The rows are 80 high and set 100 apart, leaving 20 units between them. The last one ends at y
  // -380, well above the panel's bottom edge at -550.
  StatRow(panel->transform, "CustomersServed", -40, "Customers served", view->value1CusServed);
  StatRow(panel->transform, "RecipesUnlocked", -140, "Recipes unlocked", view->value2RecipesUnlocked);
  StatRow(panel->transform, "TipShells", -240, "Tip shells per hour", view->value3TipShells);
  StatRow(panel->transform, "HarvestsDone", -340, "Harvests done", view->value4HarvestsDone);
}

// ---------------------------------------------------------------- the golden bags of the scene

struct Reader {
  // Puts the file's path before each message, so a caller sees which file to mend. Being noreturn,
  // it lets the checks below carry on as if their condition held.
  [[noreturn]] static void Fault(const std::string& what) {
    throw std::runtime_error("content/restaurant/golden_bags.json: " + what);
  }
  // Accepts exactly two numbers: [3, -2.5] passes, while [3] and [3, "2"] throw. The size is
  // tested before the elements are read, since indexing a const JSON array past its end is
  // undefined.
  static Vector2 Pair(const nlohmann::json& v, const std::string& what) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) Fault(what + " is not [x, y]");
    return {v[0].get<float>(), v[1].get<float>()};
  }
};

// Builds one bag and returns it inactive, so whoever asks for it must activate it. The root is
// created with a RectTransform, which is what makes the static_cast further down valid.
GameObject* MakeBag(engine::Transform* parent, const GoldenBagsLayout& layout) {
  GameObject* root = GameObject::CreateWith<RectTransform>("GoldenShellBag", parent);
  root->SetActive(false);
  auto* canvas = root->AddComponent<engine::Canvas>();
  // The canvas sits in the scene itself, so the bag's size is in world units and not in the 1080 x
  // 1920 canvas units of the views.
  canvas->renderMode = engine::RenderMode::WorldSpace;
  canvas->sortingOrder = layout.sortingOrder;
  root->AddComponent<engine::GraphicRaycaster>();
  static_cast<RectTransform*>(root->transform)->SetSizeDelta(layout.bagSize);
  auto* bag = root->AddComponent<GoldenShellBag>();
  GameObject* look = Child("Bag", root->transform, {0, 0}, layout.bagSize);
  AddPicture(look, layout.sprite, true)->SetColor(layout.tint);
  // The effect is 1.4 times the bag, so the default 1.3 becomes 1.82 on each side. It stays
  // inactive, and the bag component keeps the reference to it.
  GameObject* fx = Child("DestroyFx", root->transform, {0, 0}, layout.bagSize * 1.4f);
  AddPicture(fx, layout.destroyFxSprite, false)->SetColor({1, 1, 0.7f, 0.8f});
  fx->SetActive(false);
  bag->destroyFXGo = fx;
  return root;
}

}  // namespace

namespace offerparts {

// WindowPanel hands the toggle window back through a raw pointer, which is then stored in the
// caller's Ref. The returned panel is the parent for the window's contents.
GameObject* MainWindow(GameObject& root, Vector2 size, engine::Ref<engine::ToggleWindow>& window) {
  engine::ToggleWindow* made = nullptr;
  GameObject* panel = WindowPanel("MainWindow", root.transform, size, &made);
  window = made;
  return panel;
}

// Makes two messages in the same place, so only one of them should be active at a time. The ready
// text starts on and the waiting text off; whoever switches them through the two references must
// change both.
void AdPanels(engine::Transform* parent, Vector2 at, float width, const char* ready, engine::Ref<GameObject>& canWatch,
              engine::Ref<GameObject>& canNotWatch) {
  GameObject* on = Child("CanWatchAdPanel", parent, at, {width, 70});
  Label("Text", on->transform, {0, 0}, {width, 70}, 36, ready);
  GameObject* off = Child("CanNotWatchAdPanel", parent, at, {width, 70});
  Label("Text", off->transform, {0, 0}, {width, 70}, 36, "Waiting for the video...");
  off->SetActive(false);
  canWatch = on;
  canNotWatch = off;
}

}  // namespace offerparts

GoldenBagsLayout ReadGoldenBags(const std::string& text) {
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(text);
  } catch (const std::exception& e) {
    // A parse error is turned into the same kind of exception as the other faults, with the
    // parser's own message kept at the end.
    Reader::Fault(std::string("not JSON: ") + e.what());
  }
  // The key is looked up with contains first, because the non-const [] of the JSON library would
  // insert a null for a missing key.
  if (!j.is_object() || !j.contains("spawn_points") || !j["spawn_points"].is_array()) {
    Reader::Fault("\"spawn_points\" is missing or not a list");
  }
  // Only the spawn points are required. A key left out keeps the default of GoldenBagsLayout, such
  // as a 1.3 by 1.3 bag and sorting order 20000.
  GoldenBagsLayout layout;
  for (const auto& p : j["spawn_points"]) layout.spawnPoints.push_back(Reader::Pair(p, "a spawn point"));
  if (layout.spawnPoints.empty()) Reader::Fault("\"spawn_points\" is empty");
  if (j.contains("bag_size")) layout.bagSize = Reader::Pair(j["bag_size"], "\"bag_size\"");
  // Both sprite names are taken only when they are text; otherwise the default name stays.
  if (j.contains("sprite") && j["sprite"].is_string()) layout.sprite = j["sprite"].get<std::string>();
  if (j.contains("destroy_fx_sprite") && j["destroy_fx_sprite"].is_string()) {
    layout.destroyFxSprite = j["destroy_fx_sprite"].get<std::string>();
  }
  if (j.contains("tint")) {
    const auto& t = j["tint"];
    if (!t.is_array() || t.size() != 3) Reader::Fault("\"tint\" is not [r, g, b]");
    // The file gives no alpha, and a fourth element is refused above. [1, 0.5, 0] becomes the
    // colour 1, 0.5, 0 with alpha 1.
    layout.tint = {t[0].get<float>(), t[1].get<float>(), t[2].get<float>(), 1.0f};
  }
  if (j.contains("sorting_order")) {
    // The test looks at how the number is written: 20000 passes, but 20000.0 is read as a
    // floating-point value and refused.
    if (!j["sorting_order"].is_number_integer()) Reader::Fault("\"sorting_order\" is not a whole number");
    layout.sortingOrder = j["sorting_order"].get<int>();
  }
  return layout;
}

// Makes a GoldenShells object with the manager on it and a SpawnPoints child holding one object
// per point, named from Point1 in the order of the layout. A layout from ReadGoldenBags has at
// least one point; a default-made one has none and leaves the manager's list empty.
GoldenShellsManager* BuildGoldenShells(const GoldenBagsLayout& layout) {
  GameObject* go = GameObject::Create("GoldenShells");
  auto* manager = go->AddComponent<GoldenShellsManager>();
  GameObject* points = GameObject::Create("SpawnPoints", go->transform);
  for (std::size_t i = 0; i < layout.spawnPoints.size(); ++i) {
    GameObject* p = GameObject::Create(fmt::format("Point{}", i + 1), points->transform);
    p->transform->SetPosition(layout.spawnPoints[i]);
    manager->spawnPoints.emplace_back(p->transform);
  }
  // The layout is captured by value, because the manager keeps this function after the caller's
  // layout may be gone.
  manager->goldenBagPrefab = [layout](engine::Transform* parent) { return MakeBag(parent, layout); };
  return manager;
}

// The prefab name links the two halves: the catalogue entry must carry the same name the builder
// was registered under. The prefabs are registered with a RectTransform because each builder
// begins by stretching the root's rect. Entries are appended without a check for existing ones, so
// a second call on the same catalogue would list each view twice.
void RegisterBarViews(Utilities::UI_Manager_System::ViewAssets& assets) {
  engine::Assets::RegisterPrefabWith<RectTransform>(BarViewPrefabs::GoldenShells, BuildGoldenShellsView);
  engine::Assets::RegisterPrefabWith<RectTransform>(BarViewPrefabs::OfflineEarnings, BuildOfflineEarningsView);
  engine::Assets::RegisterPrefabWith<RectTransform>(BarViewPrefabs::LevelUp, BuildLevelUpView);
  engine::Assets::RegisterPrefabWith<RectTransform>(BarViewPrefabs::PlayerLevel, BuildPlayerLevelView);
  assets.views.push_back({ViewId::GoldenShellsView, BarViewPrefabs::GoldenShells});
  assets.views.push_back({ViewId::OfflineEarningsView, BarViewPrefabs::OfflineEarnings});
  assets.views.push_back({ViewId::LevelUpView, BarViewPrefabs::LevelUp});
  assets.views.push_back({ViewId::ShowPlayerLevelView, BarViewPrefabs::PlayerLevel});
}
