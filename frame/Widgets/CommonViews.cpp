/*
 * Builds the shared pop-ups in code and registers them as prefabs. RegisterCommonViews ties each
 * key to a builder function and lists the three views in the catalogue; a builder then receives a
 * root that already has a RectTransform, places it, adds its picture and component, and stores the
 * parts it makes in that component's fields. The reward window is no catalogue view: other views
 * obtain it through BuildRewardWindow, which registers its prefab if need be.
 */
#include "frame/Widgets/CommonViews.h"

#include <string>

#include "engine/Assets.h"
#include "engine/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frame/DDOL.h"
#include "frame/TutorialTargets.h"
#include "frame/Views/ViewBuilder.h"
#include "frame/Widgets/Banners.h"
#include "frame/Widgets/PopupTravel.h"
#include "frame/Widgets/RewardWindow.h"
#include "frame/Widgets/WidgetParts.h"

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using namespace ViewBuilder;

namespace {

// Layouts are in canvas units; siblings never overlap, so the window can draw
// every part where the player can see it.

// The panel's own picture sits on its root, behind every part.
void Panel(GameObject& root, std::string sprite) { AddPicture(&root, std::move(sprite), true); }

// Does the steps the three views share: place the root, give it a background, then add the view
// with its canvas group. The root must carry a RectTransform, which
// RegisterPrefabWith<RectTransform> provides.
template <class V>
V* ViewRoot(GameObject& root, Vector2 anchoredPosition, Vector2 size, Vector2 anchor, Vector2 pivot,
            std::string sprite) {
  Place(&root, anchoredPosition, size, anchor, pivot);
  Panel(root, std::move(sprite));
  return AddView<V>(root);
}

// Anchor and pivot are both the top middle, so the banner hangs with its upper edge 40 units below
// its parent's. The icon covers x from -450 to -270 and the labels from -220 to 440, inside the
// panel's half width of 480.
void BuildNotification(GameObject& root) {
  auto* view = ViewRoot<NotificationView>(root, {0, -40}, {960, 240}, {0.5f, 1.0f}, {0.5f, 1.0f},
                                          "notification_background");
  view->imgIcon = Picture("Icon", root.transform, {-360, 0}, {180, 180});
  view->tmpHeader = Label("Header", root.transform, {110, 50}, {660, 70}, 44);
  view->tmpDescription = Label("Description", root.transform, {110, -45}, {660, 100}, 34);
  view->animatorShowHide = root.AddComponent<Widgets::AnimatorParameters>();
}

void BuildToast(GameObject& root) {
  // Three lines: a failure says what failed and what to do.
  auto* view = ViewRoot<ToastView>(root, {0, 200}, {960, 200}, {0.5f, 0.0f}, {0.5f, 0.0f}, "toast_background");
  // A toast takes no taps: what lies beneath stays usable while it shows.
  root.GetComponent<engine::Image>()->raycastTarget = false;
  // The label leaves 20 units at each side and 10 above and below within the 960 by 200 panel;
  // longer messages need word wrap to use the height.
  view->tmpMessage = Label("Message", root.transform, {0, 0}, {920, 180}, 32);
  view->tmpMessage->SetWordWrap(true);
  view->animatorShowHide = root.AddComponent<Widgets::AnimatorParameters>();
}

void BuildPopupTravel(GameObject& root) {
  auto* view = ViewRoot<PopupTravel>(root, {0, 0}, {800, 560}, {0.5f, 0.5f}, {0.5f, 0.5f}, "popup_background");
  Label("Title", root.transform, {0, 200}, {560, 80}, 48, "Travel");
  // The button reaches x 390 and y 280, so it is 10 units from the panel's right edge and flush
  // with its top; a larger one would stick out.
  view->btnClose = MakeButton("BtnClose", root.transform, {345, 235}, {90, 90}, "X");
  view->btnWorldMap = MakeButton("BtnWorldMap", root.transform, {-180, -40}, {320, 140}, "World Map");
  // The two buttons cover x from -340 to -20 and from 20 to 340, leaving a gap of 40 between them.
  view->btnCabin = MakeButton("BtnCabin", root.transform, {180, -40}, {320, 140}, "Cabin");
  // The cabin tutorial's way into the cabin.
  if (DDOL* ddol = DDOL::Instance(); ddol != nullptr && ddol->viewTutorialMappingController)
    ddol->viewTutorialMappingController->AddMapper(view->btnCabin->gameObject, "[tutorial-view] [button] Cabin");
}

// Makes one reward cell and returns its component for the window to hold. From the top, the
// picture covers y 113 to -37, the name -40 to -76 and the amount -80 to -116, all within the
// cell's half height of 120.
GameView::GameSettingView::RewardItem* BuildCell(const char* name, engine::Transform* row) {
  GameObject* go = Child(name, row, {0, 0}, {200, 240});  // the row's grid places it
  auto* cell = go->AddComponent<GameView::GameSettingView::RewardItem>();
  cell->image = Picture("Image", go->transform, {0, 38}, {150, 150});
  cell->nameText = Label("Name", go->transform, {0, -58}, {190, 36}, 28);
  cell->amountText = Label("Amount", go->transform, {0, -98}, {190, 36}, 30);
  // Cells start inactive, so one that is not switched on shows no blank picture or text.
  go->SetActive(false);
  return cell;
}

// Makes a row whose grid places the cells added to it. Four cells of 200 with three gaps of 20
// take 860 of the 920 width, and a height of 240 plus two paddings of 10 fills the 260 exactly.
// Changing the cell size means checking these sums and BuildCell's own size.
engine::GridLayoutGroup* BuildRow(const char* name, engine::Transform* parent, Vector2 position) {
  GameObject* go = Child(name, parent, position, {920, 260});
  auto* grid = go->AddComponent<engine::GridLayoutGroup>();
  grid->cellSize = {200, 240};
  grid->spacing = {20, 0};
  grid->padding = {0, 0, 10, 10};
  grid->childAlignment = engine::TextAnchor::UpperCenter;
  grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = 4;
  return grid;
}

void BuildRewardWindowInto(GameObject& root) {
  Place(&root, {0, 0}, {1000, 720});
  Panel(root, "popup_background");
  auto* window = root.AddComponent<RewardWindow>();
  Label("Title", root.transform, {0, 305}, {900, 80}, 52, "Rewards");
  // The first row covers y from 250 to -10 and the second from -50 to -310, which leaves 15 units
  // under the title and 40 between the rows.
  window->gridLayout1 = BuildRow("Row1", root.transform, {0, 120});
  window->gridLayout2 = BuildRow("Row2", root.transform, {0, -180});
  engine::Transform* row1 = window->gridLayout1->transform;
  engine::Transform* row2 = window->gridLayout2->transform;
  window->redemptionUIItem1 = BuildCell("Item1", row1);
  window->redemptionUIItem2 = BuildCell("Item2", row1);
  window->redemptionUIItem3 = BuildCell("Item3", row1);
  // Item4A closes the first row and Item4B opens the second, so the fourth place exists in both.
  // The rows hold four and three cells, and creation order sets their order in the grid.
  window->redemptionUIItem4A = BuildCell("Item4A", row1);
  window->redemptionUIItem4B = BuildCell("Item4B", row2);
  window->redemptionUIItem5 = BuildCell("Item5", row2);
  window->redemptionUIItem6 = BuildCell("Item6", row2);
}

}  // namespace

void RegisterCommonViews(Utilities::UI_Manager_System::ViewAssets& assets) {
  engine::Assets::RegisterPrefabWith<RectTransform>(CommonViewPrefabs::Notification, BuildNotification);
  engine::Assets::RegisterPrefabWith<RectTransform>(CommonViewPrefabs::Toast, BuildToast);
  engine::Assets::RegisterPrefabWith<RectTransform>(CommonViewPrefabs::PopupTravel, BuildPopupTravel);
  engine::Assets::RegisterPrefabWith<RectTransform>(CommonViewPrefabs::RewardWindow, BuildRewardWindowInto);
  // The keys must match those registered above, since the catalogue stores only the key. The
  // entries go at the end, where GetAssetById looks first, so they win over earlier entries with
  // the same ids.
  assets.views.push_back({ViewId::NotificationView, CommonViewPrefabs::Notification});
  assets.views.push_back({ViewId::ToastView, CommonViewPrefabs::Toast});
  assets.views.push_back({ViewId::PopupTravel, CommonViewPrefabs::PopupTravel});
}

// Registers the prefab on demand, so it works whether or not RegisterCommonViews has run. Returns
// null when the prefab cannot be instantiated, so callers must check.
RewardWindow* BuildRewardWindow(engine::Transform* parent) {
  if (!engine::Assets::HasPrefab(CommonViewPrefabs::RewardWindow)) {
    engine::Assets::RegisterPrefabWith<RectTransform>(CommonViewPrefabs::RewardWindow, BuildRewardWindowInto);
  }
  GameObject* go = engine::Assets::Instantiate(CommonViewPrefabs::RewardWindow, parent);
  return go != nullptr ? go->GetComponent<RewardWindow>() : nullptr;
}
