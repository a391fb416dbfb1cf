// The furniture shops' frame, tabs, grid, left column and info window.
#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/MessageBus.h"
#include "engine/Timers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frame/Buttons/Button_.h"
#include "frame/Events.h"
#include "frame/Layout/ViewUtils.h"
#include "frame/Services.h"
#include "frame/Sound/AudioConstant.h"
#include "frame/Sound/SoundManager.h"
#include "frame/Utilities/Formatter.h"
#include "frame/ViewManager.h"
#include "server/APICaller.h"
#include "server/Catalogues/StandardCatalogues.h"
#include "server/DataManager.h"
#include "shops/AllFurniturePanel.h"
#include "shops/CategoryFilter.h"
#include "shops/DecorateStyleScroller.h"
#include "shops/FurnitureAttributeCellView.h"
#include "shops/FurnitureDecorateShop.h"
#include "shops/FurnitureDecorateStyleCellView.h"
#include "shops/FurnitureInfoWindow.h"
#include "shops/FurniturePlace.h"
#include "shops/FurnitureShop.h"
#include "shops/FurnitureShopView.h"
#include "shops/FurnitureShowInfoFilter.h"
#include "shops/FurnitureStyleCellView.h"
#include "shops/FurnitureView.h"
#include "shops/KitchenFurnitureView.h"
#include "shops/RFurnitureDetail.h"
#include "shops/RestaurantFurnitureView.h"
#include "shops/ShopsContent.h"
#include "shops/ShowFurnitureDetailBtn.h"
#include "shops/StyleComponentInLeftSide.h"

using GameData::Furniture::FurnitureItem;
using recipeshop::ShellPrice;

namespace {

using recipeshop::SetShown;
using recipeshop::SetText;
// Shows the first n objects and hides the rest: with 5 objects and n = 3, indices 0 to 2 are on.
// An n above the count just turns on the whole list.
void Stars(const std::vector<engine::Ref<engine::GameObject>>& stars, int n) {
  for (std::size_t i = 0; i < stars.size(); ++i) SetShown(stars[i].get(), static_cast<int>(i) < n);
}
void PlayClick() {
  if (Sound::SoundManager* sounds = Sounds()) sounds->Play(Sound::AudioConstant::Sfx_click_button);
}

// Runs through the whole catalogue without stopping, so the last match wins over earlier ones.
// Unless onlyWithSprite is set, a later match with an empty sprite also replaces an earlier
// picture and the result is empty.
template <class Catalogue>
std::string LastMatch(const Catalogue& catalogue, int furnitureId, const std::string& styleName, bool onlyWithSprite) {
  std::string found;
  for (const auto& entry : catalogue.furnitureAssets) {
    if (static_cast<int>(entry.furnitureName) != furnitureId) continue;
    for (const auto& style : entry.allFurnitureWithStyle) {
      if (GameData::ToString(style.styleName) != styleName) continue;
      if (onlyWithSprite && style.styleSprite.empty()) continue;
      found = style.styleSprite;
    }
  }
  return found;
}

}  // namespace

// ---------------------------------------------------------------- helpers

namespace furnitureshop {

// Built on the first call and kept until the program ends, so callers may hold the reference.
const RestaurantFurnitureAssetsHandler& RestaurantCatalogue() {
  static const RestaurantFurnitureAssetsHandler all = StandardCatalogues::RestaurantFurniture();
  return all;
}
const KitchenFurnitureAssetsHandler& KitchenCatalogue() {
  static const KitchenFurnitureAssetsHandler all = StandardCatalogues::KitchenFurniture();
  return all;
}

// The restaurant catalogue is asked first, and the kitchen one only when that gave no picture. An
// id found in both with the same style therefore shows the restaurant picture.
std::string FindPicture(int furnitureId, const std::string& styleName, const PictureSearch& search) {
  // An empty style name is replaced only on request; otherwise it is searched for as it stands.
  const std::string style = styleName.empty() && search.emptyIsWooden ? std::string(kWooden) : styleName;
  std::string found;
  if (search.restaurant) found = LastMatch(RestaurantCatalogue(), furnitureId, style, search.onlyWithSprite);
  if (found.empty() && search.kitchen) found = LastMatch(KitchenCatalogue(), furnitureId, style, search.onlyWithSprite);
  return found;
}

// Returns false and leaves the image untouched when there is no image or no picture, so an earlier
// sprite stays visible.
bool LookUpPicture(engine::Image* image, int furnitureId, const std::string& styleName, const PictureSearch& search) {
  const std::string sprite = FindPicture(furnitureId, styleName, search);
  if (image == nullptr || sprite.empty()) return false;
  image->sprite = sprite;
  image->preserveAspect = true;
  image->SetColor({1, 1, 1, 1});
  return true;
}

// -1 means there is no price to show, which a ratio of 0 or less stands for. The cast drops the
// fraction: 150 at a ratio of 1.25 is 187.5 and gives 187.
int UpgradePrice(const FurnitureItem& item, float ratioNextStar) {
  if (ratioNextStar <= 0) return -1;
  return static_cast<int>(static_cast<float>(item.upgradePrice) * ratioNextStar);
}

namespace {
bool IsPrepTime(const std::string& name) { return name == "reduce_prep_time" || name == "reduce_prep_time_all"; }
std::string Plain(float v) { return fmt::format("{}", v); }
std::string Short(float v) { return Utilities::Formatter::ShortenNumber(v); }
}  // namespace

// A negative number brings its own minus sign, so only a gain gets a plus: 1.5 gives "+1.5", and
// -0.5 on a preparation time gives "-0.5s". No change gives an empty text.
std::string NextAttributeText(const std::string& name, float change) {
  if (change == 0) return {};
  const std::string unit = IsPrepTime(name) ? "s" : "";
  return (change > 0 ? "+" : "") + Plain(change) + unit;
}

// The attribute's name picks the format. Most branches work from current and next, but
// increase_incentive ignores both and uses the incentive pair: 2 and 3.5 give "2" and "+1.5". An
// unchanged value leaves next empty.
AttributeTexts FunctionalTexts(float incentiveCurrent, float incentiveNext, const std::string& name, float current,
                               float next) {
  const float change = next - current;
  AttributeTexts t;
  if (IsPrepTime(name)) {
    t.current = (current > 0 ? "+" : "") + Short(current) + "s";
    t.next = NextAttributeText(name, change);
  } else if (name == "increase_shell") {
    t.current = Short(current);
    t.next = change == 0 ? std::string() : "+" + Plain(change);
  } else if (name == "offline_earning_limit") {
    t.current = Short(current);
    t.next = change != 0 ? "+" + Short(change) : std::string();
  } else if (name == "increase_incentive") {
    t.current = std::to_string(static_cast<int>(incentiveCurrent));
    const float d = incentiveNext - incentiveCurrent;
    t.next = d > 0 ? "+" + Plain(d) : std::string();
  } else {
    t.current = (current > 0 ? "+" : "") + Short(current);
    t.next = NextAttributeText(name, change);
  }
  return t;
}

// The next text is built from the difference, not from the new value: 1 and 2.5 give "+1.5".
AttributeTexts DecorateTexts(const std::string& name, float current, float next) {
  AttributeTexts t;
  const bool flow = name == "increase_customer_flow";
  t.current = (current > 0 ? "+" : "") + Plain(current) + (flow ? "s" : "");
  t.next = NextAttributeText(name, next - current);
  return t;
}

}  // namespace furnitureshop

namespace {
constexpr std::string_view kPlacesFile = "content/client/furniture_places.json";
}  // namespace

// Reads the object stored under the key which. at() throws on a missing key and get on a wrong
// type; the catch below puts the file and the place in front of the message, so callers have one
// exception type to handle.
FurniturePlace FurniturePlace::Read(std::string_view text, std::string_view which) {
  const std::string where = fmt::format("The furniture places ({}), {}: ", kPlacesFile, which);
  try {
    const auto doc = nlohmann::json::parse(text);
    const auto& p = doc.at(std::string(which));
    FurniturePlace place;
    place.restaurant = which == "restaurant";
    place.tableTab = p.at("table_tab").get<int>();
    place.firstTabId = p.at("first_tab").get<int>();
    place.secondTabId = p.at("second_tab").get<int>();
    place.wallId = p.at("wall").get<int>();
    place.floorId = p.at("floor").get<int>();
    for (const auto& s : p.at("slots")) {
      FurnitureSlot slot{s.at("tab").get<int>(), s.at("toggle").get<int>(), s.at("category").get<int>(),
                         s.at("attribute").get<bool>(), s.at("caption").get<std::string>()};
      // Tabs 0 and 1 are grids without slots, and CategoryFilter opens no content beyond tab 4.
      if (slot.tab < 2 || slot.tab > 4) throw std::runtime_error(fmt::format("a slot is on tab {} (2 to 4)", slot.tab));
      // Only the lower bound can be checked here; ShowSlotsOf skips a toggle the layout does not
      // have.
      if (slot.toggle < 0) throw std::runtime_error(fmt::format("a slot has toggle {}", slot.toggle));
      place.slots.push_back(std::move(slot));
    }
    if (place.slots.empty()) throw std::runtime_error("no slots");
    return place;
  } catch (const std::exception& e) {
    throw std::runtime_error(where + e.what());
  }
}

namespace {
// Does not throw: a malformed or missing file is logged and the defaults of FurniturePlace are
// returned. Those have no slots, so the decoration tabs then offer no toggles.
FurniturePlace LoadPlace(std::string_view which) {
  for (const auto& file : shopscontent::EmbeddedContent()) {
    if (file.name != "furniture_places.json") continue;
    try {
      return FurniturePlace::Read(file.text, which);
    } catch (const std::exception& e) {
      engine::Log::Error(e.what());
      return {};
    }
  }
  engine::Log::Error(fmt::format("The furniture places ({}) are missing.", kPlacesFile));
  return {};
}
}  // namespace

// Loaded once, on first use, so a failed read is logged once and its defaults stay for the whole
// run.
const FurniturePlace& FurniturePlace::Restaurant() {
  static const FurniturePlace place = LoadPlace("restaurant");
  return place;
}

const FurniturePlace& FurniturePlace::Kitchen() {
  static const FurniturePlace place = LoadPlace("kitchen");
  return place;
}

// ---------------------------------------------------------------- info window

void FurnitureInfoWindow::ShowMessage(const std::string& text) {
  // Drops the action of an earlier question, so that it cannot be confirmed from a plain message.
  yes_ = nullptr;
  SetText(messageTxt.get(), text);
  if (yesButton) yesButton->gameObject->SetActive(false);
  if (window) window->TurnOn();
}

// Replaces the pending action and shows the yes button. The click listener is added only the first
// time and runs whatever yes_ holds at the click; a listener for each question would pile up on
// the button.
void FurnitureInfoWindow::ShowConfirm_BuyOrUpgrade(const std::string& text, std::function<void()> yesAction) {
  yes_ = std::move(yesAction);
  SetText(messageTxt.get(), text);
  if (yesButton) {
    yesButton->SetInteractable(true);
    yesButton->gameObject->SetActive(true);
    if (!listening_) {
      listening_ = true;
      engine::Ref<FurnitureInfoWindow> self(this);
      yesButton->onClick.AddListener(this, [self] {
        if (!self || !self->yes_) return;
        PlayClick();
        // The button is disabled and yes_ emptied before the action runs, so a second tap finds
        // nothing to do. The explicit nullptr is needed because a moved-from std::function has an
        // unspecified state.
        self->yesButton->SetInteractable(false);
        auto action = std::move(self->yes_);
        self->yes_ = nullptr;
        action();
        engine::Timers::Register(
            0.15f, [self] { if (self) self->TurnOff(); }, self.get());
      });
    }
  }
  if (window) window->TurnOn();
}

// Forgets the action along with closing, so a dismissed question cannot be answered later.
void FurnitureInfoWindow::TurnOff() {
  if (window) window->TurnOff();
  yes_ = nullptr;
  if (yesButton) yesButton->gameObject->SetActive(false);
}

bool FurnitureInfoWindow::isOpen() const { return window && window->isOn(); }
bool FurnitureInfoWindow::confirmShown() const { return yesButton && yesButton->gameObject->activeSelf() && isOpen(); }
std::string FurnitureInfoWindow::text() const { return messageTxt ? messageTxt->text() : std::string(); }

// ---------------------------------------------------------------- tabs

void CategoryFilter::OnChangeCategory(int tabIndex) {
  // A tap during a running process is ignored, and so is a tab for which the server sent no
  // category.
  if (FurnitureView::IsInProcessing || !view) return;
  if (tabIndex < 0 || tabIndex >= static_cast<int>(view->parentCategories.size())) return;
  PlayClick();
  ++view->clickSounds;
  // The kitchen's tab sets the flag; its content clears it when built.
  if (!view->isRestaurant()) FurnitureView::StopTouching();
  // The category must be set before any content is built: the grid picks its items by
  // currParentCate, and tabIndex() is derived from it.
  view->SetCurrentParenCategoryTo(tabIndex);
  TurnOnJustOneCate(tabIndex);
  if (view->leftFilter) view->leftFilter->HideAllToggles();
  view->isActiveWallPaper = false;
  // ShowAllItems hides the other panels itself, so HideAllPanels is called only in the branch for
  // the decoration tabs.
  if (tabIndex <= 1) {
    if (view->allFurniturePanel) view->allFurniturePanel->ShowAllItems();
  } else if (tabIndex <= 4) {
    if (view->isRestaurant() && tabIndex == 2) view->isActiveWallPaper = true;
    view->HideAllPanels();
    if (view->decoratePanel) view->decoratePanel->ShowGroup(tabIndex);
  }
}

// The effect greys a tab, so it is turned on for the tabs that are not selected.
void CategoryFilter::TurnOnJustOneCate(int tabIndex) {
  selected_ = tabIndex;
  for (std::size_t i = 0; i < cateUIEffects.size(); ++i) {
    SetShown(cateUIEffects[i].get(), static_cast<int>(i) != tabIndex);
  }
}

// Sets the category and the look of the tab without building content, playing a click or testing
// the busy flag, unlike OnChangeCategory.
void CategoryFilter::InitAfterShowingDetail(int tabIndex) {
  if (!view) return;
  view->SetCurrentParenCategoryTo(tabIndex);
  TurnOnJustOneCate(tabIndex);
  if (view->leftFilter) view->leftFilter->HideAllToggles();
}

engine::Routine CategoryFilter::SetDefaultAtFurnitureClose() {
  co_await engine::WaitForSeconds{0.3f};
  // The first tab's look only: the closed shop plays no click and takes no
  // busy flag; the next opening loads the tab.
  InitAfterShowingDetail(0);
}

// ---------------------------------------------------------------- grid cell

void ShowFurnitureDetailBtn::Awake() {
  engine::Messenger::AddListener(BuyItemEvent::ShowFurnitureItemAfterBuy, this,
                                 &ShowFurnitureDetailBtn::ShowFurnitureItemAfterBuy);
  engine::Messenger::AddListener(BuyItemEvent::ChangeFurnitureStyle, this,
                                 &ShowFurnitureDetailBtn::OnChangeFurnitureStyle);
}

// Mirrors Awake: a listener added there and not removed here would leave the messenger calling a
// destroyed cell.
void ShowFurnitureDetailBtn::OnDestroy() {
  engine::Messenger::RemoveListener(BuyItemEvent::ShowFurnitureItemAfterBuy, this,
                                    &ShowFurnitureDetailBtn::ShowFurnitureItemAfterBuy);
  engine::Messenger::RemoveListener(BuyItemEvent::ChangeFurnitureStyle, this,
                                    &ShowFurnitureDetailBtn::OnChangeFurnitureStyle);
}

void ShowFurnitureDetailBtn::LoadPicture() {
  // An empty style shows the wooden picture. If nothing is found, the icon keeps its last sprite.
  if (data) furnitureshop::LookUpPicture(_furnitureIcon.get(), data->id, data->styleName, {.emptyIsWooden = true});
}

void ShowFurnitureDetailBtn::ShowLocked() {
  SetShown(_canUpgradeIcon.get(), false);
  SetShown(_lockEffect.get(), true);
  SetShown(_lockIcon.get(), true);
  SetShown(_priceGroup.get(), true);
  // Works without data too, then showing a price of 0.
  SetText(_furniturePriceText.get(), ShellPrice(data ? data->unlockPrice : 0));
}

// A null item returns before the cell is made visible, so a cell hidden by HideAllItemButtons
// stays hidden.
void ShowFurnitureDetailBtn::SetupForItem(const FurnitureItemRef& item) {
  data = item;
  if (!data) return;
  LoadPicture();
  SetText(_furnitureNameText.get(), data->name);
  if (data->ItemPurchased()) SetUp_ItemWasPurchased();
  else ShowLocked();
  SetShown(_starGroup.get(), true);
  Stars(_furnitureStarList, data->star);
  gameObject->SetActive(true);
}

void ShowFurnitureDetailBtn::SetUp_ItemWasPurchased() {
  SetShown(_lockIcon.get(), false);
  SetShown(_priceGroup.get(), false);
  SetShown(_lockEffect.get(), false);
  // Five stars is the top, so the upgrade mark is possible up to star 4.
  SetShown(_canUpgradeIcon.get(), data && data->star < 5 && data->ItemCanUpgrade());
}

// Takes over the item from the detail panel, which may be another object than the one in the
// grid's list. Only the stars and the upgrade mark are refreshed; the name, picture and lock parts
// stay as they were.
void ShowFurnitureDetailBtn::UpdateStatAfter_UpgradeAtDetailPanel(const FurnitureItemRef& item) {
  data = item;
  if (!data) return;
  Stars(_furnitureStarList, data->star);
  if (!data->unlockedAt.empty()) {
    SetShown(_canUpgradeIcon.get(), data->star < 5 && data->canUnlockOrUpgrade);
  }
}

void ShowFurnitureDetailBtn::ShowFurnitureItemAfterBuy(const FurnitureBought& bought) {
  const int furnitureId = bought.furnitureID;
  // The message goes to each listening cell, so a cell acts only on its own id.
  if (!data || data->id != furnitureId) return;
  if (data->ItemPurchased()) {
    SetShown(_lockIcon.get(), false);
    SetShown(_priceGroup.get(), false);
    SetShown(_lockEffect.get(), false);
    SetShown(_canUpgradeIcon.get(), data->ItemCanUpgrade());
  } else {
    ShowLocked();
  }
}

// Reads the style from the cell's own data and not from the message, so the item must carry its
// new style before the message is sent.
void ShowFurnitureDetailBtn::OnChangeFurnitureStyle(const FurnitureStyleChange& change) {
  if (data && data->id == change.furnitureId) LoadPicture();
}

void ShowFurnitureDetailBtn::OnPressShowFurnitureDetail() {
  if (!data || !view) return;
  // Touch is stopped ahead of the call; ShowFurnitureDetail opens it again itself when there is no
  // detail panel.
  FurnitureView::StopTouching();
  view->ShowFurnitureDetail(this, data->id, data->styleName);
}

// ---------------------------------------------------------------- grid

void AllFurniturePanel::ShowAllItems() {
  if (!view) return;
  view->HideAllPanels();
  // The list holds references to the view's items, not copies. For ids 5, 7, 5 it keeps the first
  // 5 and the 7.
  uniqueItems.clear();
  for (const FurnitureItemRef& item : view->GetItemsByParentCateHasNoSub()) {
    const bool seen = std::any_of(uniqueItems.begin(), uniqueItems.end(),
                                  [&](const FurnitureItemRef& kept) { return kept->id == item->id; });
    if (!seen) uniqueItems.push_back(item);
  }
  SplitPage(uniqueItems);
  ShowPanel();
  FurnitureView::OpenTouching();
}

void AllFurniturePanel::SplitPage(const std::vector<FurnitureItemRef>& items) {
  // Hidden first, because a tab with fewer items would otherwise leave cells of the previous tab
  // on screen.
  HideAllItemButtons();
  // The cells bound what a tab can show; the rest wait for a bigger layout.
  const std::size_t n = std::min(items.size(), _showFurnitureDetailBtnList.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (_showFurnitureDetailBtnList[i]) _showFurnitureDetailBtnList[i]->SetupForItem(items[i]);
  }
}

void AllFurniturePanel::HideAllItemButtons() {
  for (auto& cell : _showFurnitureDetailBtnList) {
    if (cell) cell->gameObject->SetActive(false);
  }
}

// Goes over the list and the cells separately, because a cell's data may have been replaced by
// another object in UpdateStatAfter_UpgradeAtDetailPanel.
void AllFurniturePanel::AfterAnItemBuy_UpdateUnlockAt(int furnitureId) {
  for (auto& item : uniqueItems) {
    if (item->id == furnitureId) item->status = "can_upgrade";
  }
  for (auto& cell : _showFurnitureDetailBtnList) {
    if (cell && cell->data && cell->data->id == furnitureId) {
      cell->data->status = "can_upgrade";
      cell->data->canUnlockOrUpgrade = true;
    }
  }
}


// ---------------------------------------------------------------- left column

void FurnitureShowInfoFilter::HideAllToggles() {
  for (auto& t : toggles) {
    if (t) t->gameObject->SetActive(false);
  }
}

// Only for the two grid tabs, whose items have a detail with an upgrade side and a style side.
// Toggle 0 is selected, and ShowCateCo maps it to the upgrade side.
void FurnitureShowInfoFilter::ShowUpgradeAndStyle() {
  if (!view) return;
  const int id = view->currParentCate.id;
  if (id != view->place().firstTabId && id != view->place().secondTabId) return;
  HideAllToggles();
  SelectJustOneToggle(0);
  const char* const names[] = {"Upgrade", "Styles"};
  for (std::size_t i = 0; i < 2 && i < toggles.size(); ++i) {
    if (i < captions.size()) SetText(captions[i].get(), names[i]);
    if (toggles[i]) toggles[i]->gameObject->SetActive(true);
  }
}

void FurnitureShowInfoFilter::ShowSlotsOf(int tab) {
  if (!view) return;
  HideAllToggles();
  SelectJustOneToggle(0);
  for (const FurnitureSlot& slot : view->place().slots) {
    // A slot whose toggle the layout lacks is skipped; the lower bound was checked when the place
    // was read.
    if (slot.tab != tab || slot.toggle >= static_cast<int>(toggles.size())) continue;
    const auto i = static_cast<std::size_t>(slot.toggle);
    if (i < captions.size()) SetText(captions[i].get(), slot.caption);
    if (toggles[i]) toggles[i]->gameObject->SetActive(true);
  }
}

// Stores the choice at once and shows its content after ShowDelay. The click sounds only when the
// toggle changes, so selecting toggle 0 again stays silent. The tab is captured now, so the
// delayed call works with the tab of this moment.
void FurnitureShowInfoFilter::SelectJustOneToggle(int subID) {
  if (!view) return;
  view->isActiveWallPaper = view->isRestaurant() && subID == 0 && view->tabIndex() == 2;
  const int tab = view->tabIndex();
  if (subID != view->currentSubCateID) PlayClick();
  view->currentSubCateID = subID;
  engine::Ref<FurnitureShowInfoFilter> self(this);
  engine::Timers::Register(
      ShowDelay, [self, tab, subID] { if (self) self->ShowCateCo(tab, subID); }, this);
}

void FurnitureShowInfoFilter::ShowCateCo(int tab, int subID) {
  if (!view) return;
  for (std::size_t i = 0; i < checkMarks.size(); ++i) SetShown(checkMarks[i].get(), static_cast<int>(i) == subID);
  // On the grid tabs a toggle switches between the sides of the detail; on the others it picks a
  // decoration slot.
  if (tab <= 1) {
    if (!view->detailPanel) return;
    if (subID == 0) view->detailPanel->ShowUpgrade();
    else view->detailPanel->ShowStyles();
  } else if (view->decoratePanel) {
    view->decoratePanel->ShowSlot(tab, subID);
  }
}

// ---------------------------------------------------------------- the view

void FurnitureShopView::Awake() {
  BaseView::Awake();
  engine::Messenger::AddListener(BuyItemEvent::NotEnoughMoney, this, &FurnitureShopView::ShowMessageNotEnoughMoney);
}

// Removes the listener added in Awake before the base class is torn down, the reverse of the order
// used there.
void FurnitureShopView::OnDestroy() {
  engine::Messenger::RemoveListener(BuyItemEvent::NotEnoughMoney, this,
                                    &FurnitureShopView::ShowMessageNotEnoughMoney);
  BaseView::OnDestroy();
}

void FurnitureShopView::Initialize(const ViewParams& params_) {
  BaseView::Initialize(params_);
  Init();
}

void FurnitureShopView::Init() {
  // A reset still waiting from the last closing would otherwise set the look of the first tab
  // after the shop is open again.
  resetRoutine_.Stop();
  LoadFurnitureDataFromApi();
  // Kept invisible until ShowNextFrame raises the alpha, so the empty shop is not seen while the
  // data loads.
  if (_viewCg) _viewCg->alpha = 0;
  HideAllPanels();
  if (leftFilter) leftFilter->HideAllToggles();
  if (infoWindow) infoWindow->TurnOff();
  if (DataManager* data = Data()) data->playerIsStayInRestaurant = isRestaurant();
}

void FurnitureShopView::LoadFurnitureDataFromApi() {
  APICaller* api = Api();
  if (api == nullptr) return;
  // Numbers the requests so that a late answer can be told apart: if the shop is opened twice, the
  // answer to load 1 finds loads_ at 2 and is dropped.
  const int load = ++loads_;
  engine::Ref<FurnitureShopView> self(this);
  auto answer = [self, load](std::vector<FurnitureCategory> categories, std::vector<FurnitureItem> list) {
    if (!self || load != self->loads_) return;
    self->items.clear();
    // Each item moves into a shared object, so the lists handed out by the view refer to the same
    // item and see its changes.
    for (FurnitureItem& item : list) self->items.push_back(std::make_shared<FurnitureItem>(std::move(item)));
    self->GetParentCategoriesAndInitCateFilter(categories);
    if (!self->isRestaurant()) FurnitureView::OpenTouching();
  };
  // A list that cannot be read says so and leaves the tabs usable.
  auto failed = [self](int code, const std::string& message) {
    // Comes before the test of self, so touch is opened again even when the view is gone.
    FurnitureView::OpenTouching();
    if (self) self->ShowRefusal(code, message);
  };
  if (isRestaurant()) {
    api->LoadRestaurantData(
        [answer](GameData::Furniture::RestaurantData d) { answer(std::move(d.categories), std::move(d.items)); },
        failed);
  } else {
    api->LoadKitchenData(
        [answer](GameData::Furniture::KitchenData d) { answer(std::move(d.categories), std::move(d.items)); }, failed);
  }
}

// Works in two passes because a child may come before its parent in the server's list: the first
// collects the categories with parent_id 0, the second adds each child id to its parent once.
void FurnitureShopView::GetParentCategoriesAndInitCateFilter(const std::vector<FurnitureCategory>& categories) {
  parentCategories.clear();
  for (const FurnitureCategory& c : categories) {
    if (c.parent_id == 0) parentCategories.emplace_back(c.id, c.name);
  }
  for (const FurnitureCategory& c : categories) {
    for (F_ParentCategory& parent : parentCategories) {
      if (parent.id != c.parent_id) continue;
      auto& subs = parent.subCategoriesID;
      if (std::find(subs.begin(), subs.end(), c.id) == subs.end()) subs.push_back(c.id);
    }
  }
  // The tab captions are the server's names.
  if (cateFilter) {
    for (std::size_t i = 0; i < cateFilter->cateToggles.size(); ++i) {
      engine::Button* tab = cateFilter->cateToggles[i].get();
      if (tab == nullptr) continue;
      // A tab without a category is hidden, which keeps the bar in step with the range check in
      // OnChangeCategory.
      tab->gameObject->SetActive(i < parentCategories.size());
      if (i < parentCategories.size()) {
        if (auto* label = tab->gameObject->GetComponentInChildren<engine::Text>()) label->SetText(parentCategories[i].name);
      }
    }
    cateFilter->OnChangeCategory(0);
  }
  StartCoroutine(ShowNextFrame());
}

// Gives the content time to be built before it becomes visible: one frame in the restaurant,
// FurnitureView::Duration in the kitchen.
engine::Routine FurnitureShopView::ShowNextFrame() {
  if (isRestaurant()) co_await engine::NextFrame{};
  else co_await engine::WaitForSeconds{FurnitureView::Duration};
  if (_viewCg) _viewCg->alpha = 1;
}

void FurnitureShopView::OnStartShowing() {
  if (_viewCg) {
    _viewCg->interactable = true;
    _viewCg->blocksRaycasts = true;
  }
}

void FurnitureShopView::OnEndHiding() {
  isActiveWallPaper = false;
  // The view is inactive now: the reset runs with the view's life, not with its activity.
  resetRoutine_.Stop();
  if (cateFilter) resetRoutine_ = engine::Routines::Run(cateFilter->SetDefaultAtFurnitureClose(), this);
  if (_viewCg) _viewCg->alpha = 0;
}

// An index outside the list keeps the current category.
void FurnitureShopView::SetCurrentParenCategoryTo(int index) {
  if (index >= 0 && index < static_cast<int>(parentCategories.size())) currParentCate = parentCategories[index];
}

// Finds the tab by category id rather than storing it; -1 means the current category is not in the
// list, as before the first load.
int FurnitureShopView::tabIndex() const {
  for (std::size_t i = 0; i < parentCategories.size(); ++i) {
    if (parentCategories[i].id == currParentCate.id) return static_cast<int>(i);
  }
  return -1;
}

void FurnitureShopView::HideAllPanels() {
  if (allFurniturePanel) allFurniturePanel->HidePanel();
  if (detailPanel) detailPanel->Hide();
  if (decoratePanel) decoratePanel->HidePanel();
  SetShown(backButton.get(), false);
}

// Takes only items filed directly under the current tab's category; those of its child categories
// are reached through GetItemsOfCategory.
std::vector<FurnitureItemRef> FurnitureShopView::GetItemsByParentCateHasNoSub() const {
  std::vector<FurnitureItemRef> out;
  for (const FurnitureItemRef& item : items) {
    if (item->catID == currParentCate.id) out.push_back(item);
  }
  return out;
}

std::vector<FurnitureItemRef> FurnitureShopView::GetItemsOfCategory(int categoryId) const {
  std::vector<FurnitureItemRef> out;
  for (const FurnitureItemRef& item : items) {
    if (item->catID == categoryId) out.push_back(item);
  }
  return out;
}

void FurnitureShopView::ShowFurnitureDetail(ShowFurnitureDetailBtn* cell, int furnitureID, const std::string& styleName) {
  // An empty name leaves the style chosen earlier in place.
  if (!styleName.empty()) FurnitureView::CurrFurnitureStyleName = styleName;
  HideAllPanels();
  if (!detailPanel) {
    FurnitureView::OpenTouching();
    return;
  }
  // The cell is handed over before the request, so it is already known when the answer comes.
  detailPanel->showFurnitureDetailBtn = cell;
  detailPanel->CallApiToGet_ItemDetail(furnitureID);
}

// Shows the grid as it was left, without building it again. The table category returns to tab 0,
// any other to tab 1.
void FurnitureShopView::BackToShowFirstCate() {
  HideAllPanels();
  if (cateFilter) cateFilter->InitAfterShowingDetail(currParentCate.id == place().tableTab ? 0 : 1);
  if (allFurniturePanel) allFurniturePanel->ShowPanel();
}

void FurnitureShopView::PressButton_Close() {
  if (ViewManager* views = Views()) views->Hide(this);
}

void FurnitureShopView::ShowMessageNotEnoughMoney() { ShowMessage(furnitureshop::kNotEnoughShells); }

void FurnitureShopView::ShowMessage(const std::string& text) {
  if (infoWindow) infoWindow->ShowMessage(text);
}

void FurnitureShopView::ShowingConfirm_WithAction(const std::string& text, std::function<void()> yesAction) {
  if (infoWindow) infoWindow->ShowConfirm_BuyOrUpgrade(text, std::move(yesAction));
}

void FurnitureShopView::ShowRefusal(int, const std::string& message) {
  std::string lower = message;
  // Lowered so that the search ignores case: "Not Enough Shells" matches too. The lambda takes an
  // unsigned char because tolower is undefined for negative values.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  // A shortage of shells gets the shop's own text, another message is shown as the server sent it,
  // and an empty one is replaced by a general text.
  if (lower.find("not enough shells") != std::string::npos) ShowMessage(furnitureshop::kNotEnoughShells);
  else ShowMessage(message.empty() ? std::string(furnitureshop::kCallFailed) : message);
}

// Does not stop at the first match, since the server's list may hold the same id more than once.
void FurnitureShopView::AfterItemUpgraded_UpdateStarOfItHere(int furnitureID, int newStar) {
  for (FurnitureItemRef& item : items) {
    if (item->id == furnitureID) item->star = newStar;
  }
}

void FurnitureShopView::TemporaryHideThenShow(float seconds) {
  if (canvasGroup) CanvasGroupUtil::CgUtil(canvasGroup.get(), false);
  FurnitureView::StopTouching();
  // A timer, not a routine: it comes back even if the view was closed meanwhile.
  engine::Ref<FurnitureShopView> self(this);
  engine::Timers::Register(
      seconds,
      [self] {
        if (self && self->canvasGroup) CanvasGroupUtil::CgUtil(self->canvasGroup.get(), true);
        // Outside the test of self, so touch is opened again even if the view was destroyed during
        // the wait.
        FurnitureView::OpenTouching();
      },
      nullptr);
}

// Adds a copy to the player's list for this place. An entry with the same id is left as it is, not
// updated.
void FurnitureShopView::AddToPlayerList(const FurnitureItem& item) {
  DataManager* data = Data();
  if (data == nullptr) return;
  auto& list = isRestaurant() ? data->profileData.restaurants : data->profileData.kitchens;
  const bool there = std::any_of(list.begin(), list.end(), [&](const FurnitureItem& f) { return f.id == item.id; });
  if (!there) list.push_back(item);
}
