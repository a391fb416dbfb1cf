// The furniture shops' detail panel, style list and decoration slots.
#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/MessageBus.h"
#include "engine/Timers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frame/BroadCastEvent.h"
#include "frame/DDOL.h"
#include "frame/Events.h"
#include "frame/IntroState.h"
#include "frame/Layout/ViewUtils.h"
#include "frame/Services.h"
#include "frame/Sound/AudioConstant.h"
#include "frame/Sound/SoundManager.h"
#include "server/APICaller.h"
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
#include "shops/ShowFurnitureDetailBtn.h"
#include "shops/StyleComponentInLeftSide.h"

using GameData::Furniture::FurnitureItem;
using namespace furnitureshop;

namespace {

using recipeshop::SetShown;
using recipeshop::SetText;
// Answers no when the player data is not loaded, so the purchase paths then end at the "not
// enough" message instead of calling the server. A price equal to the balance is enough: 500
// shells pay for 500.
bool EnoughShells(long long price) {
  const DataManager* data = Data();
  return data != nullptr && data->shell >= price;
}
// Used by both the detail panel's style page and the decoration panel, so the two locked states
// read the same.
std::string LockText(const std::string& name) {
  return "You will have to unlock the furniture before you can access " + name + "'s styles!";
}
std::string UnlockQuestion(const std::string& name, long long price) {
  return "Unlock " + name + "\nfurniture for " + ShellPrice(price) + "?";
}
// The last active style, or none.
const StyleData* LastActive(const FurnitureItem& item) {
  const StyleData* found = nullptr;
  for (const StyleData& s : item.styles) {
    if (s.isActive) found = &s;
  }
  return found;
}
// Both ends belong to the range: 201 and 208 are stoves, 200 and 209 are not.
bool IsStove(int id) { return id >= 201 && id <= 208; }

}  // namespace

// ---------------------------------------------------------------- attribute row

void FurnitureAttributeCellView::SetTexts(const std::string& desc, const AttributeTexts& texts) {
  SetText(descriptionTxt.get(), desc);
  SetText(currentTxt.get(), texts.current);
  SetText(nextTxt.get(), texts.next);
}

// ---------------------------------------------------------------- detail

void RFurnitureDetail::Awake() {
  // OnDestroy has to remove this with the same event, object and method, so change the two
  // together.
  engine::Messenger::AddListener(BuyItemEvent::ChangeFurnitureStyle, this, &RFurnitureDetail::OnChangeFurnitureStyle);
}

void RFurnitureDetail::OnDestroy() {
  engine::Messenger::RemoveListener(BuyItemEvent::ChangeFurnitureStyle, this,
                                    &RFurnitureDetail::OnChangeFurnitureStyle);
}

// Does not stop touching itself, but each way out opens it again, because callers such as
// CallApiTo_UpgradeItem arrive here with touching still stopped. An early return added here must
// open it too.
void RFurnitureDetail::CallApiToGet_ItemDetail(int furnitureId) {
  APICaller* api = Api();
  if (api == nullptr) {
    FurnitureView::OpenTouching();
    return;
  }
  // Numbers the requests so that only the newest answer fills the panel. If piece A is asked as
  // load 1 and piece B as load 2, A's late answer finds loads_ at 2 and is dropped, though it
  // still opens touching.
  const int load = ++loads_;
  engine::Ref<RFurnitureDetail> self(this);
  api->LoadDetailOfFurniture(
      furnitureId,
      [self, load](FurnitureItem item) {
        if (self && load == self->loads_) self->GetDetailSuccess(std::move(item));
        else FurnitureView::OpenTouching();
      },
      [self](int code, const std::string& message) { self ? self->Failed(code, message) : FurnitureView::OpenTouching(); });
}

// For the same id the record is assigned in place, so the style list and its cells, which hold the
// same shared pointer, see the new values without being handed anything. Another id gets a new
// record, and holders of the old one keep their data unchanged. The views are told before the
// panel itself is refilled, and touching opens last.
void RFurnitureDetail::GetDetailSuccess(FurnitureItem item) {
  // One record for the panel, its cell and the style list.
  if (detail && detail->id == item.id) *detail = std::move(item);
  else detail = std::make_shared<FurnitureItem>(std::move(item));
  if (view) view->AfterItemUpgraded_UpdateStarOfItHere(detail->id, detail->star);
  if (showFurnitureDetailBtn) showFurnitureDetailBtn->UpdateStatAfter_UpgradeAtDetailPanel(detail);
  // The id range is tested only for a kitchen view with at least one star; a restaurant piece
  // whose id falls in 201 to 208 sends no stove event.
  if (view && !view->isRestaurant() && detail->star >= 1 && IsStove(detail->id)) {
    Utilities::BroadCastEvent::EventStoveUpgradeSuccess(detail->id, detail->star);
  }
  InitPanel_Core();
  SetShown(view ? view->backButton.get() : nullptr, true);
  if (view && view->leftFilter) view->leftFilter->ShowUpgradeAndStyle();
  FurnitureView::OpenTouching();
}

// Asks for the ratio of the star being bought, not the one owned: a piece at star 2 looks up star
// 3. Missing player data passes a ratio of 0, which UpgradePrice answers with -1, the same "no
// price" result as a missing piece.
int RFurnitureDetail::upgradePrice() const {
  if (!detail) return -1;
  const DataManager* data = Data();
  return UpgradePrice(*detail, data != nullptr ? data->Get_FURNITURE_UPGRADE_RATIO_By_Star(detail->star + 1) : 0.0f);
}

// Fills the parts shared by the upgrade and style pages. It also settles detail->styleName and the
// shop-wide CurrFurnitureStyleName, which is why ShowStyles runs it before handing the record to
// the list.
void RFurnitureDetail::InitPanel_Core() {
  if (!detail) return;
  SetText(_nameText.get(), detail->name);
  SetText(_descriptionText.get(), detail->description);
  // Star images are lit by index below the star count: with star 3, images 0, 1 and 2 show and the
  // rest are hidden.
  for (std::size_t i = 0; i < stars.size(); ++i) SetShown(stars[i].get(), static_cast<int>(i) < detail->star);
  // An empty unlockedAt is the one sign of a piece not bought yet; its content is not read in
  // these panels.
  const bool locked = detail->unlockedAt.empty();
  SetShown(_lockEffect.get(), locked);
  SetShown(_lockIcon.get(), locked);
  // A locked piece shows its one-time unlock price and a bought one the price of its next star. A
  // negative price means none is configured and is shown as a dash.
  const int price = locked ? detail->unlockPrice : upgradePrice();
  SetText(_priceText.get(), price < 0 ? std::string("-") : ShellPrice(price));
  // The current style name ends as the last active style's; an empty item style takes the first active one.
  for (const StyleData& s : detail->styles) {
    if (!s.isActive) continue;
    if (detail->styleName.empty()) detail->styleName = s.styleName;
    FurnitureView::CurrFurnitureStyleName = s.styleName;
  }
  // A panel without a view counts as a restaurant one, so the picture lookup still has a catalogue
  // to search.
  const bool restaurant = !view || view->isRestaurant();
  LookUpPicture(_furnitureImage.get(), detail->id, detail->styleName,
                restaurant ? PictureSearch{.restaurant = true, .kitchen = false, .onlyWithSprite = true}
                           : PictureSearch{.restaurant = false, .kitchen = true, .emptyIsWooden = true});
  ShowPanel();
}

// Sets the page for one of two states: a locked piece offers "Unlock" with the button always on, a
// bought one offers "Upgrade" and loses the button once star equals maxStar. Press_BuyOrUpgrade
// makes the same split on unlockedAt, so label and action agree.
void RFurnitureDetail::ShowUpgrade() {
  if (!detail) return;
  SetShown(stylePage.get(), false);
  SetShown(upgradePage.get(), true);
  const bool unlocked = !detail->unlockedAt.empty();
  if (!unlocked) {
    SetShown(_starGroup.get(), false);
    SetText(upgradeOrUnlockTxt.get(), "Unlock");
    if (buyOrUpgradeButton) buyOrUpgradeButton->gameObject->SetActive(true);
  } else {
    SetShown(_starGroup.get(), detail->canUnlockOrUpgrade);
    SetText(upgradeOrUnlockTxt.get(), "Upgrade");
    if (buyOrUpgradeButton) buyOrUpgradeButton->gameObject->SetActive(detail->star != detail->maxStar);
  }
  ShowAttribute_Items();
}

// Rows are recycled: the ones on show are hidden and moved to pool_, then taken back out as
// needed, and the template makes a new one only when the pool runs dry. Clearing happens before
// the test for a missing piece, so an empty panel keeps no old rows.
void RFurnitureDetail::ShowAttribute_Items() {
  for (auto& row : spawnedObjects) {
    if (row) {
      row->gameObject->SetActive(false);
      pool_.push_back(row);
    }
  }
  spawnedObjects.clear();
  if (!detail) return;
  const bool unlocked = !detail->unlockedAt.empty();
  SetShown(_starGroup.get(), unlocked && detail->canUnlockOrUpgrade);
  const auto& current = detail->attributes.currentAttributes;
  const auto& next = detail->attributes.nextAttributes;
  const std::size_t n = current.size();
  // The height is a top margin, the rows with the gaps between them, and an equal bottom margin.
  // Since a pitch is one row height plus one gap, n pitches hold one gap too many, which is
  // subtracted: two rows give two margins, two heights and one gap. With no rows or more than
  // three the panel keeps its size.
  if (attributePanel && n >= 1 && n <= 3) {
    attributePanel->SetSizeWithCurrentAnchors(engine::RectAxis::Vertical,
                                              2 * AttributeRowTop - (AttributeRowPitch - AttributeRowHeight) +
                                                  AttributeRowPitch * static_cast<float>(n));
  }
  for (std::size_t i = 0; i < n; ++i) {
    FurnitureAttributeCellView* row = nullptr;
    // Keeps popping past pooled references that have become null, so a vanished row is skipped
    // instead of being used or ending the search.
    while (!pool_.empty() && row == nullptr) {
      row = pool_.back().get();
      pool_.pop_back();
    }
    if (row == nullptr && attributeTemplate && parentOfAttributeCells) {
      engine::GameObject* go = attributeTemplate(parentOfAttributeCells.get());
      row = go != nullptr ? go->GetComponent<FurnitureAttributeCellView>() : nullptr;
    }
    if (row == nullptr) break;
    if (auto* rect = dynamic_cast<engine::RectTransform*>(row->transform)) {
      // Rows hang downwards from the top of the parent, so y is negative: row 0 sits at
      // -AttributeRowTop and row 2 two pitches below it.
      rect->SetAnchoredPosition({0, -AttributeRowTop - AttributeRowPitch * static_cast<float>(i)});
    }
    spawnedObjects.emplace_back(row);
    const auto& a = current[i];
    // Starts from the current value, so a locked piece or one at its last star shows no gain.
    // Below the last star, a current 10 with a listed next value of 12 passes 10 and 12 to the
    // row.
    float nextValue = a.value;
    // A next list shorter than the current one shows the current value.
    if (detail->star < detail->maxStar && unlocked && i < next.size()) nextValue = next[i].value;
    row->SetTexts(a.description, FunctionalTexts(static_cast<float>(detail->incentiveShellReward),
                                                 detail->nextLv_IncentiveShell, a.name, a.value, nextValue));
    // Shown only after its texts are set, so a pooled row does not appear with the values of the
    // piece it served before.
    row->gameObject->SetActive(true);
  }
}

// The order matters. InitPanel_Core settles the style name that InitScroller copies into the
// preview, and the lock handling comes after the list is filled because filling a cell turns its
// own lock icon on.
void RFurnitureDetail::ShowStyles() {
  if (!detail) return;
  InitPanel_Core();
  SetShown(upgradePage.get(), false);
  SetShown(stylePage.get(), true);
  if (styleScroller) styleScroller->InitScroller(detail);
  const bool unlocked = !detail->unlockedAt.empty();
  SetShown(styleLock.get(), !unlocked);
  // While the piece itself is locked, one lock text over the dimmed list stands for all styles, so
  // the cells' separate lock icons are taken off.
  if (!unlocked) {
    if (styleScroller) styleScroller->ShowBlurred();
    engine::Messenger::Broadcast(BuyItemEvent::HideLockIcon_InStyleCell);
    SetText(lockTxtInStyle.get(), LockText(detail->name));
  } else {
    SetText(lockTxtInStyle.get(), "");
    if (styleScroller) styleScroller->ShowClear();
  }
}

// Checks everything that can be known locally, then asks the player. The price is captured by the
// confirmation, so the server receives the amount the player was shown even if the record is
// refreshed while the question is open.
void RFurnitureDetail::Press_BuyOrUpgrade() {
  if (!detail || !view) return;
  engine::Ref<RFurnitureDetail> self(this);
  if (detail->unlockedAt.empty()) {
    const int price = detail->unlockPrice;
    if (!EnoughShells(price)) {
      view->ShowMessageNotEnoughMoney();
      return;
    }
    view->ShowingConfirm_WithAction(UnlockQuestion(detail->name, price), [self, price] {
      if (self) self->CallApiTo_UnlockItem(price);
    });
    return;
  }
  const int price = upgradePrice();
  // Has to come before the shell test: -1 is less than any normal balance, so EnoughShells would
  // accept it and the question would offer a negative price.
  if (price < 0) {
    view->ShowMessage(kNoPrice);
    return;
  }
  if (!EnoughShells(price)) {
    view->ShowMessageNotEnoughMoney();
    return;
  }
  // A piece that may not be upgraded at the moment ends here without a message; the missing star
  // group from ShowUpgrade is its visible sign.
  if (!detail->canUnlockOrUpgrade) return;
  view->ShowingConfirm_WithAction("Upgrade " + detail->name + "\nfurniture for " + ShellPrice(price) + "?",
                                  [self, price] {
                                    if (self) self->CallApiTo_UpgradeItem(price);
                                  });
}

// Stops touching for the length of the call. UnlockSuccess or Failed opens it again, and the
// callbacks do so themselves when the panel no longer exists by then.
void RFurnitureDetail::CallApiTo_UnlockItem(int price) {
  APICaller* api = Api();
  if (api == nullptr || !detail) return;
  FurnitureView::StopTouching();
  engine::Ref<RFurnitureDetail> self(this);
  api->UnlockFurnitureItem(
      detail->id, price, [self] { self ? self->UnlockSuccess() : FurnitureView::OpenTouching(); },
      [self](int code, const std::string& message) { self ? self->Failed(code, message) : FurnitureView::OpenTouching(); });
}

// The new star is not guessed locally: success loads the detail again, and touching stays stopped
// across both calls until that second answer is handled.
void RFurnitureDetail::CallApiTo_UpgradeItem(int price) {
  APICaller* api = Api();
  if (api == nullptr || !detail) return;
  FurnitureView::StopTouching();
  engine::Ref<RFurnitureDetail> self(this);
  // Copied because detail may point to another piece when the answer comes; the reload has to be
  // for the one that was upgraded.
  const int id = detail->id;
  api->UpgradeFurnitureItem(
      id, price,
      [self, id] {
        if (self) self->CallApiToGet_ItemDetail(id);
        else FurnitureView::OpenTouching();
      },
      [self](int code, const std::string& message) { self ? self->Failed(code, message) : FurnitureView::OpenTouching(); });
}

// The shared end for refused loads, unlocks and upgrades. Touching is opened before the view is
// tested, so the screen does not stay blocked when there is no view to show the refusal.
void RFurnitureDetail::Failed(int code, const std::string& message) {
  FurnitureView::OpenTouching();
  if (view) view->ShowRefusal(code, message);
}

void RFurnitureDetail::UnlockSuccess() {
  if (!detail || !view) {
    FurnitureView::OpenTouching();
    return;
  }
  const bool restaurant = view->isRestaurant();
  // The piece is bought now: the local copy says so until the fresh detail arrives.
  detail->status = "can_upgrade";
  const StyleData* active = LastActive(*detail);
  // Taken by value because the broadcast below reaches OnChangeFurnitureStyle, which may write
  // CurrFurnitureStyleName; in the restaurant an empty name becomes "Wooden" there. Both
  // broadcasts of this purchase thus carry the same name.
  const std::string style = FurnitureView::CurrFurnitureStyleName;
  FurnitureView::OpenTouching();
  // With no active style, the style id and the shell reward are both sent as 0.
  Utilities::BroadCastEvent::ChangeFurnitureStyle(detail->id, style, restaurant, active ? active->styleID : 0,
                                       active ? active->incentiveShellReward : 0);
  if (view->allFurniturePanel) view->allFurniturePanel->AfterAnItemBuy_UpdateUnlockAt(detail->id);
  // A full copy, because the reload started next assigns the fresh answer into *detail when the
  // ids match. The broadcasts and the player's list below work from the state at the moment of
  // purchase.
  const FurnitureItem bought = *detail;
  CallApiToGet_ItemDetail(bought.id);
  if (!bought.styles.empty()) {
    Utilities::BroadCastEvent::ShowFurnitureAfterBuying(bought.id, style, bought.styles.front().styleID,
                                              bought.styles.front().incentiveShellReward);
  }
  DDOL* ddol = DDOL::Instance();
  // In the tutorial step about buying furniture, the purchase moves the tutorial on and the shop
  // is not hidden by this method. Otherwise the shop steps aside for HideAfterPurchase.
  if (ddol != nullptr && ddol->IntroController &&
      ddol->IntroController->currentIntroId() == ViewId::Tutorial_BuyFurnitureIngredient) {
    engine::Messenger::Broadcast(TutorialEvent::OnNextStep);
  } else {
    view->TemporaryHideThenShow(HideAfterPurchase);
  }
  view->AddToPlayerList(bought);
}

void RFurnitureDetail::OnChangeFurnitureStyle(const FurnitureStyleChange& change) {
  const auto& [furnitureId, styleName, isRestaurant, styleId, shells] = change;
  // The event is broadcast to every listener, so the place is compared as well as the id: a change
  // in the other shop must not touch this record.
  if (!detail || !view || isRestaurant != view->isRestaurant() || detail->id != furnitureId) return;
  // In the restaurant an empty style name stands for "Wooden"; in the kitchen it stays empty and
  // is searched as it is.
  const std::string style = styleName.empty() && isRestaurant ? std::string(kWooden) : styleName;
  detail->styleName = style;
  FurnitureView::CurrFurnitureStyleName = style;
  // Only the description of a matching style is written, so an unknown name leaves the text
  // already on show.
  for (const StyleData& s : detail->styles) {
    if (s.styleName != style) continue;
    SetText(_descriptionText.get(), s.description);
  }
  LookUpPicture(_furnitureImage.get(), detail->id, style,
                isRestaurant ? PictureSearch{.restaurant = true, .kitchen = false, .onlyWithSprite = true}
                             : PictureSearch{.restaurant = false, .kitchen = true});
}

// Closes both pages along with the panel, so the next opening shows neither until ShowUpgrade or
// ShowStyles picks one.
void RFurnitureDetail::Hide() {
  HidePanel();
  SetShown(upgradePage.get(), false);
  SetShown(stylePage.get(), false);
}

// ---------------------------------------------------------------- style list

void DecorateStyleScroller::InitScroller(const FurnitureItemRef& item_) {
  item = item_;
  _currentFurnitureId = item ? item->id : 0;
  // A fresh list starts without a preview.
  if (styleComponentInLeftSide) {
    // This name decides which style may clear the preview's lock, so it is set before the reload
    // below, where owned cells call Hide_LockIcon.
    styleComponentInLeftSide->currentStyleName = item ? item->styleName : std::string();
    SetShown(styleComponentInLeftSide->lockObj.get(), false);
  }
  if (!_scroller) return;
  _scroller->ClearAll();
  _scroller->SetDelegate(this, this);
  _scroller->ReloadData();
}

// A list cell is a whole row of styles, so the count is rounded up: 7 styles at 3 per row give (7
// + 2) / 3 = 3 rows. The test for a row size of zero or less also keeps the division valid.
int DecorateStyleScroller::GetNumberOfCells(engine::RecyclingListView&) {
  if (!item || item->styles.empty() || _numberOfCellPerRow <= 0) return 0;
  const int n = static_cast<int>(item->styles.size());
  return (n + _numberOfCellPerRow - 1) / _numberOfCellPerRow;
}

float DecorateStyleScroller::GetCellViewSize(engine::RecyclingListView&, int) { return RowHeight; }

engine::GameObject* DecorateStyleScroller::GetCellView(engine::RecyclingListView& list, int dataIndex, int) {
  engine::GameObject* go = list.GetCellView(RowPrefab);
  auto* row = go != nullptr ? go->GetComponent<FurnitureDecorateStyleCellView>() : nullptr;
  if (row == nullptr) return go;
  if (!view) {
    engine::Log::Warning("DecorateStyleScroller.GetCellView() - the shop view is missing.");
    return go;
  }
  // Turns the row number into the index of its first style: at 3 per row, row 2 starts at style 6.
  row->SetData(item, dataIndex * _numberOfCellPerRow, this);
  return go;
}

void DecorateStyleScroller::ShowClear() {
  if (listCg) CanvasGroupUtil::CgUtil(listCg.get(), true);
}
// Dims the list and takes it out of input, so styles of a piece that is not bought cannot be
// pressed. The callers use ShowClear for a bought piece, so each opening sets one state or the
// other.
void DecorateStyleScroller::ShowBlurred() {
  if (!listCg) return;
  listCg->alpha = 0.5f;
  listCg->blocksRaycasts = false;
  listCg->interactable = false;
}

void FurnitureDecorateStyleCellView::SetData(const FurnitureItemRef& item, int startingIndex,
                                             DecorateStyleScroller* list) {
  // Rows are reused, so each cell is switched on or off every time. With 7 styles at 3 per row,
  // the last row fills one cell with style 6 and hides the two for 7 and 8, which may still hold a
  // former style.
  for (std::size_t i = 0; i < _rowCellViews.size(); ++i) {
    FurnitureStyleCellView* cell = _rowCellViews[i].get();
    if (cell == nullptr) continue;
    const int index = startingIndex + static_cast<int>(i);
    const bool exists = item && index < static_cast<int>(item->styles.size());
    cell->gameObject->SetActive(exists);
    if (exists) cell->InitCellView(list, item, index);
  }
}

// ---------------------------------------------------------------- style cell

void FurnitureStyleCellView::Awake() {
  // Both listeners are removed again in OnDestroy; a third one added here needs its counterpart
  // there.
  engine::Messenger::AddListener(BuyItemEvent::ChangeDecorateStyleButtonView, this,
                                 &FurnitureStyleCellView::OnChangeDecorateStyleButtonView);
  engine::Messenger::AddListener(BuyItemEvent::HideLockIcon_InStyleCell, this,
                                 &FurnitureStyleCellView::HideLockIcon_InStyleCell);
}

void FurnitureStyleCellView::OnDestroy() {
  engine::Messenger::RemoveListener(BuyItemEvent::ChangeDecorateStyleButtonView, this,
                                    &FurnitureStyleCellView::OnChangeDecorateStyleButtonView);
  engine::Messenger::RemoveListener(BuyItemEvent::HideLockIcon_InStyleCell, this,
                                    &FurnitureStyleCellView::HideLockIcon_InStyleCell);
}

// Looked up anew at each use instead of being stored, since GetDetailSuccess can replace the whole
// style list in place and a kept pointer would dangle. Null covers a missing record and an index
// beyond a list that has become shorter.
StyleData* FurnitureStyleCellView::style() const {
  if (!item || styleIndex < 0 || styleIndex >= static_cast<int>(item->styles.size())) return nullptr;
  return &item->styles[static_cast<std::size_t>(styleIndex)];
}

// The list must not be null; SetData passes the scroller that is filling the row. Item and index
// are stored before style() is called, because it reads both.
void FurnitureStyleCellView::InitCellView(DecorateStyleScroller* list, const FurnitureItemRef& item_, int index) {
  view = list->view;
  styleComponentInLeftSide = list->styleComponentInLeftSide;
  item = item_;
  styleIndex = index;
  furnitureId = item ? item->id : 0;
  if (StyleData* s = style()) {
    SetText(_nameText.get(), s->styleName);
    // The default search tries the restaurant catalogue first and the kitchen one only when that
    // finds nothing, so one cell type serves both shops.
    LookUpPicture(_styleIcon.get(), furnitureId, s->styleName, {});
  }
  Init_Core();
}

// Redraws the cell from the record alone, so it can be called again after any change to it. An
// owned style shows the equip group and an unowned one the price group; the equipped mark needs
// the style to be both owned and active.
void FurnitureStyleCellView::Init_Core() {
  StyleData* s = style();
  if (s == nullptr) return;
  SetText(_priceText.get(), ShellPrice(s->price));
  const bool owned = !s->unlockedAt.empty();
  if (owned && styleComponentInLeftSide) styleComponentInLeftSide->Hide_LockIcon(s->styleName);
  SetShown(lockIcon.get(), !owned);
  SetShown(_buyGroup.get(), !owned);
  SetShown(_equipGroup.get(), owned);
  SetShown(_equippedMark.get(), owned && s->isActive);
}

// Disables the button for ButtonLock so that a quick second press does not start the same action
// twice. The timer holds a checked reference, as the button may be gone when it fires.
void FurnitureStyleCellView::LockButton(engine::Button* button) {
  if (button == nullptr) return;
  button->SetInteractable(false);
  engine::Ref<engine::Button> b(button);
  engine::Timers::Register(ButtonLock, [b] { if (b) b->SetInteractable(true); }, this);
}

void FurnitureStyleCellView::Press_SelectStyle() {
  LockButton(selectButton.get());
  StyleData* s = style();
  if (s == nullptr) return;
  // Selecting an owned style asks the server to activate it. An unowned style is only previewed on
  // the left, with no call and no change to the record.
  if (!s->unlockedAt.empty()) {
    ActiveStyleOfFurniture(false);
    return;
  }
  if (styleComponentInLeftSide) styleComponentInLeftSide->ShowLockedStyleInfos(s->styleName, s->description, furnitureId);
}

void FurnitureStyleCellView::Press_BuyStyle() {
  LockButton(buyButton.get());
  StyleData* s = style();
  if (s == nullptr || !view) return;
  // The style may have become owned since the button was drawn; it is then activated instead of
  // being paid for a second time.
  if (!s->unlockedAt.empty()) {
    ActiveStyleOfFurniture(false);
    return;
  }
  const int price = s->price;
  if (!EnoughShells(price)) {
    view->ShowMessageNotEnoughMoney();
    return;
  }
  engine::Ref<FurnitureStyleCellView> self(this);
  view->ShowingConfirm_WithAction("Unlock " + s->styleName + "\nstyle for " + ShellPrice(price) + "?",
                                  [self, price] {
                                    if (self) self->CallApiTo_Unlock(price);
                                  });
}

// On success the style is marked as owned and then activated at once, so one purchase makes two
// server calls under a single stretch of stopped touching.
void FurnitureStyleCellView::CallApiTo_Unlock(int price) {
  APICaller* api = Api();
  StyleData* s = style();
  if (api == nullptr || s == nullptr) return;
  FurnitureView::StopTouching();
  engine::Ref<FurnitureStyleCellView> self(this);
  // Record and index are captured because the list may refill this cell with another style during
  // the call. The ownership mark then still goes to the style that was paid for.
  const int styleIndexNow = styleIndex;
  const FurnitureItemRef itemNow = item;
  api->UnlockStyleOfFurniture(
      furnitureId, s->styleID, price,
      [self, itemNow, styleIndexNow] {
        // The style is owned once the server took the shells.
        if (styleIndexNow < static_cast<int>(itemNow->styles.size())) {
          // Only being non-empty matters here: the ownership tests ask whether this text is empty
          // and do not read it as a time.
          itemNow->styles[static_cast<std::size_t>(styleIndexNow)].unlockedAt = "unlocked";
        }
        if (!self) {
          FurnitureView::OpenTouching();
          return;
        }
        self->Init_Core();
        // Touching is still stopped at this point; ActiveStyleOfFurniture(true) takes over the
        // duty of opening it on each of its ways out.
        self->ActiveStyleOfFurniture(true);
      },
      [self](int code, const std::string& message) {
        FurnitureView::OpenTouching();
        if (self && self->view) self->view->ShowRefusal(code, message);
      });
}

// The flag tells whether this follows a purchase. If so, touching is already stopped on entry, and
// the view steps aside for a moment at the end; a plain selection does neither.
void FurnitureStyleCellView::ActiveStyleOfFurniture(bool justBought) {
  APICaller* api = Api();
  StyleData* s = style();
  if (api == nullptr || s == nullptr) {
    if (justBought) FurnitureView::OpenTouching();
    return;
  }
  FurnitureView::StopTouching();
  engine::Ref<FurnitureStyleCellView> self(this);
  const FurnitureItemRef itemNow = item;
  // The values are copied because s points into the shared list, which may be replaced before the
  // answer arrives.
  const std::string name = s->styleName;
  const std::string description = s->description;
  const int id = furnitureId;
  const int styleId = s->styleID;
  const int shells = s->incentiveShellReward;
  api->ActiveStyleOfFurniture(
      id, styleId,
      [self, itemNow, name, description, id, styleId, shells, justBought] {
        // Only the server's yes changes which style is active.
        for (StyleData& other : itemNow->styles) other.isActive = other.styleName == name;
        // The record and the shop-wide name change before the broadcasts, so listeners that read
        // either one already see the new style.
        itemNow->styleName = name;
        FurnitureView::CurrFurnitureStyleName = name;
        if (self && self->styleComponentInLeftSide) self->styleComponentInLeftSide->ShowActive(name, description, id);
        const DataManager* data = Data();
        // The place flag comes from where the player is and counts as kitchen without player data.
        // The panels above and below ignore a change whose flag differs from their own view.
        Utilities::BroadCastEvent::ChangeFurnitureStyle(id, name, data != nullptr && data->playerIsStayInRestaurant, styleId,
                                             shells);
        Utilities::BroadCastEvent::Decorate_ChangeStyle_InUI(id, name);
        if (justBought && self && self->view) self->view->TemporaryHideThenShow(RFurnitureDetail::HideAfterPurchase);
        FurnitureView::OpenTouching();
      },
      [self, justBought](int code, const std::string& message) {
        FurnitureView::OpenTouching();
        if (self && self->view) self->view->ShowRefusal(code, message);
        // The style stays bought even when activating it is refused, so the pause after a purchase
        // happens here as well.
        if (justBought && self && self->view) self->view->TemporaryHideThenShow(RFurnitureDetail::HideAfterPurchase);
      });
}

// Every cell of the same furniture handles the event and compares its own name, so the chosen
// style gains the equipped mark while the others lose it. The flag is written into the shared
// record, not just the cell.
void FurnitureStyleCellView::OnChangeDecorateStyleButtonView(const DecorateStyleChoice& choice) {
  const auto& [id, styleName] = choice;
  StyleData* s = style();
  if (s == nullptr || id != furnitureId) return;
  s->isActive = s->styleName == styleName;
  Init_Core();
}

// Touches the icon only, not ownership: the next Init_Core of an unowned style shows it again.
void FurnitureStyleCellView::HideLockIcon_InStyleCell() { SetShown(lockIcon.get(), false); }

// ---------------------------------------------------------------- preview

void StyleComponentInLeftSide::Hide_LockIcon(const std::string& styleName) {
  // Owned cells call this whenever they are redrawn, so the name has to match the style in the
  // preview. With a locked "Gold" previewed, redrawing an owned "Silver" cell leaves the lock in
  // place.
  if (styleName == currentStyleName && lockObj && lockObj->activeSelf()) lockObj->SetActive(false);
}
void StyleComponentInLeftSide::Show_LockIcon() {
  if (lockObj && !lockObj->activeSelf()) lockObj->SetActive(true);
}
void StyleComponentInLeftSide::ShowLockedStyleInfos(const std::string& styleName, const std::string& desc,
                                                    int furnitureID) {
  // Remembering the name lets the lock go away later, when the cell of this style is bought and
  // calls Hide_LockIcon with it.
  currentStyleName = styleName;
  LookUpPicture(furniture.get(), furnitureID, styleName, {});
  SetText(descriptionTxt.get(), desc);
  Show_LockIcon();
}
void StyleComponentInLeftSide::ShowActive(const std::string& styleName, const std::string& desc, int furnitureID) {
  // Must be set before Hide_LockIcon, which does nothing for a name other than the current one.
  currentStyleName = styleName;
  Hide_LockIcon(styleName);
  SetText(descriptionTxt.get(), desc);
  if (!styleName.empty()) LookUpPicture(furniture.get(), furnitureID, styleName, {});
}

// ---------------------------------------------------------------- decoration slots

void FurnitureDecorateShop::Awake() {
  // Both events are released in OnDestroy with the same methods.
  engine::Messenger::AddListener(BuyItemEvent::ChangeFurnitureStyle, this,
                                 &FurnitureDecorateShop::OnChangeFurnitureStyle);
  engine::Messenger::AddListener(BuyItemEvent::ChangeDecorateStyleButtonView, this,
                                 &FurnitureDecorateShop::OnChangeDecorateStyleButtonView);
}

void FurnitureDecorateShop::OnDestroy() {
  engine::Messenger::RemoveListener(BuyItemEvent::ChangeFurnitureStyle, this,
                                    &FurnitureDecorateShop::OnChangeFurnitureStyle);
  engine::Messenger::RemoveListener(BuyItemEvent::ChangeDecorateStyleButtonView, this,
                                    &FurnitureDecorateShop::OnChangeDecorateStyleButtonView);
}

// The result indexes the place's slot list and slotItems alike, as ShowGroup gives them the same
// length. It is -1 without a view or when no slot has that tab and toggle.
int FurnitureDecorateShop::SlotIndex(int tab, int toggle) const {
  if (!view) return -1;
  const auto& slots = view->place().slots;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (slots[i].tab == tab && slots[i].toggle == toggle) return static_cast<int>(i);
  }
  return -1;
}

// Starts one detail request for each slot of the tab that has an item, and shows nothing until the
// slot with toggle 0 answers. That first slot alone decides when touching opens; the others fill
// in behind it and wait for ShowSlot.
void FurnitureDecorateShop::ShowGroup(int tab) {
  if (!view) return;
  const auto& slots = view->place().slots;
  // Sized for the slots of every tab, not just this one, so records loaded for another tab stay
  // where they are.
  slotItems.resize(slots.size());
  shownTab = tab;
  selectedSlot = -1;
  selectingFurnitureData = nullptr;
  if (view->leftFilter) view->leftFilter->ShowSlotsOf(tab);
  SetShown(requirementAndAttribute.get(), false);
  ShowPanel();
  // Marks the answers of this opening. SlotAnswer compares the number to tell them from answers to
  // an earlier one.
  const int load = ++load_;
  bool firstAsked = false;
  APICaller* api = Api();
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (slots[i].tab != tab) continue;
    // Each slot holds the first item of its own child category, whatever order the server lists them in.
    const std::vector<FurnitureItemRef> items = view->GetItemsOfCategory(slots[i].categoryId);
    if (items.empty() || api == nullptr) continue;
    if (slots[i].toggle == 0) firstAsked = true;
    engine::Ref<FurnitureDecorateShop> self(this);
    const int slot = static_cast<int>(i);
    const bool first = slots[i].toggle == 0;
    api->LoadDetailOfFurniture(
        items.front()->id,
        [self, slot, load](FurnitureItem item) {
          if (self) self->SlotAnswer(slot, load, std::move(item));
          else FurnitureView::OpenTouching();
        },
        [self, first](int code, const std::string& message) {
          // A failure in any other slot stays quiet and leaves that slot as it was; the player
          // sees a refusal only for the slot the group opens with.
          if (!first) return;
          FurnitureView::OpenTouching();
          if (self && self->view) self->view->ShowRefusal(code, message);
        });
  }
  // A group without its first slot has nothing to wait for.
  if (!firstAsked) FurnitureView::OpenTouching();
}

void FurnitureDecorateShop::SlotAnswer(int slot, int load, FurnitureItem item) {
  if (!view || slot >= static_cast<int>(slotItems.size())) return;
  const FurnitureSlot& s = view->place().slots[static_cast<std::size_t>(slot)];
  const bool current = load == load_;
  // A late answer may fill an empty slot but not replace a filled one. If load_ is 4, an answer
  // from load 3 is kept only when the slot holds nothing yet, and it is not brought on screen.
  if (current || !slotItems[static_cast<std::size_t>(slot)]) {
    slotItems[static_cast<std::size_t>(slot)] = std::make_shared<FurnitureItem>(std::move(item));
  }
  if (s.toggle != 0) return;
  // The tab is compared too, so an answer does not pull the player back to a group that is no
  // longer shown.
  if (current && shownTab == s.tab) ShowSlot(s.tab, 0);
  FurnitureView::OpenTouching();
}

void FurnitureDecorateShop::ShowSlot(int tab, int toggle) {
  const int slot = SlotIndex(tab, toggle);
  // A slot whose answer has not arrived yet has nothing to show.
  if (slot < 0 || slot >= static_cast<int>(slotItems.size()) || !slotItems[static_cast<std::size_t>(slot)]) return;
  selectedSlot = slot;
  // Shares the slot's record, so a purchase or style change made through the selection is still
  // there when the player switches away and back.
  selectingFurnitureData = slotItems[static_cast<std::size_t>(slot)];
  // The slot's own flag decides whether the attribute block belongs to it, independently of the
  // item's data.
  SetShown(requirementAndAttribute.get(), view->place().slots[static_cast<std::size_t>(slot)].attribute);
  ShowDecorateItemBySwitching();
}

void FurnitureDecorateShop::ShowDecorateItemBySwitching() {
  if (!selectingFurnitureData || !view) return;
  FurnitureItem& item = *selectingFurnitureData;
  // Has to precede InitScroller, which copies styleName into the preview as its starting style.
  item.styleName = item.ActiveStyleName();
  FurnitureView::CurrFurnitureStyleName = item.styleName;
  SetText(_furnitureNameText.get(), item.name);
  SetText(_furnitureDescriptionText.get(), item.description);
  ShowPanel();
  if (styleScroller) styleScroller->InitScroller(selectingFurnitureData);
  const bool locked = item.unlockedAt.empty();
  if (locked) {
    SetText(_styleLockText.get(), LockText(item.name));
    if (_buyButton) _buyButton->gameObject->SetActive(true);
    SetText(furniturePriceText.get(), ShellPrice(item.unlockPrice));
    SetShown(_lockPanel.get(), true);
    // Sent after InitScroller for the same reason as in ShowStyles: filling the cells shows their
    // lock icons, and the lock panel replaces them here.
    engine::Messenger::Broadcast(BuyItemEvent::HideLockIcon_InStyleCell);
    if (styleScroller) styleScroller->ShowBlurred();
  } else {
    SetText(_styleLockText.get(), "");
    if (_buyButton) _buyButton->gameObject->SetActive(false);
    SetShown(_lockPanel.get(), false);
    if (styleScroller) styleScroller->ShowClear();
  }
  ShowTheAttribute();
  LookUpPicture(_furnitureIconImage.get(), item.id, item.styleName,
                view->isRestaurant() ? PictureSearch{.restaurant = true, .kitchen = false, .onlyWithSprite = true}
                                     : PictureSearch{.restaurant = false, .kitchen = true});
}

void FurnitureDecorateShop::ShowTheAttribute() {
  if (!selectingFurnitureData || !_attributeCell) return;
  const FurnitureItem& item = *selectingFurnitureData;
  const auto& attributes = item.attributes.currentAttributes;
  // A decoration shows one attribute; with more the row keeps what it had.
  if (attributes.size() != 1) return;
  const auto& a = attributes.front();
  // The next value is worked out as one more than the current one, not read from the server's next
  // list: below the last star 4 leads to 5, and at the last star it stays 4.
  const float next = item.star < item.maxStar ? a.value + 1 : a.value;
  _attributeCell->SetTexts(a.description, DecorateTexts(a.name, a.value, next));
  _attributeCell->gameObject->SetActive(true);
}

// The button is disabled for 0.15 seconds before any other test, so quick repeated presses are
// held off even when the press leads to nothing.
void FurnitureDecorateShop::Buy_DecorateItem() {
  if (_buyButton) {
    _buyButton->SetInteractable(false);
    engine::Ref<engine::Button> b(_buyButton.get());
    engine::Timers::Register(0.15f, [b] { if (b) b->SetInteractable(true); }, this);
  }
  if (!selectingFurnitureData || !view) return;
  const FurnitureItem& item = *selectingFurnitureData;
  // An item that may not be unlocked yet ends silently, before the balance is looked at.
  if (!item.canUnlockOrUpgrade) return;
  const int price = item.unlockPrice;
  if (!EnoughShells(price)) {
    view->ShowMessageNotEnoughMoney();
    return;
  }
  engine::Ref<FurnitureDecorateShop> self(this);
  view->ShowingConfirm_WithAction(UnlockQuestion(item.name, price), [self, price] {
    if (self) self->CallToUnlockItem(price);
  });
}

void FurnitureDecorateShop::CallToUnlockItem(int price) {
  APICaller* api = Api();
  if (api == nullptr || !selectingFurnitureData) return;
  FurnitureView::StopTouching();
  engine::Ref<FurnitureDecorateShop> self(this);
  // Keeps the record that is being paid for. The selection is set back to it before UnlockSuccess,
  // which works on selectingFurnitureData and would otherwise mark whatever is selected by then.
  const FurnitureItemRef bought = selectingFurnitureData;
  api->UnlockFurnitureItem(
      bought->id, price,
      [self, bought] {
        if (!self) {
          FurnitureView::OpenTouching();
          return;
        }
        self->selectingFurnitureData = bought;
        self->UnlockSuccess();
      },
      [self](int code, const std::string& message) {
        FurnitureView::OpenTouching();
        if (self && self->view) self->view->ShowRefusal(code, message);
      });
}

// Needs selectingFurnitureData to be set, which its caller does just before. Unlike the detail
// panel it loads nothing again, so the local record has to be marked as bought here.
void FurnitureDecorateShop::UnlockSuccess() {
  FurnitureItem& item = *selectingFurnitureData;
  // Set before the redraw: ShowDecorateItemBySwitching tests this text, and while it is empty
  // would show the lock panel and buy button again.
  item.unlockedAt = "unlocked";
  item.status = "can_upgrade";
  ShowDecorateItemBySwitching();
  if (!item.styles.empty()) {
    Utilities::BroadCastEvent::ShowFurnitureAfterBuying(item.id, FurnitureView::CurrFurnitureStyleName, item.styles.front().styleID,
                                              item.styles.front().incentiveShellReward);
  }
  view->TemporaryHideThenShow(RFurnitureDetail::HideAfterPurchase);
  view->AddToPlayerList(item);
}

void FurnitureDecorateShop::OnChangeFurnitureStyle(const FurnitureStyleChange& change) {
  const auto& [furnitureId, styleName, isRestaurant, styleId, shells] = change;
  // Only the selected item of this same place follows the change; records in other slots are not
  // updated here, and take their name from ActiveStyleName when next shown.
  if (!view || isRestaurant != view->isRestaurant() || !selectingFurnitureData) return;
  if (selectingFurnitureData->id != furnitureId) return;
  selectingFurnitureData->styleName = styleName;
  for (const StyleData& s : selectingFurnitureData->styles) {
    if (s.styleName == styleName) SetText(_furnitureDescriptionText.get(), s.description);
  }
  LookUpPicture(_furnitureIconImage.get(), furnitureId, styleName,
                isRestaurant ? PictureSearch{.restaurant = true, .kitchen = false, .onlyWithSprite = true}
                             : PictureSearch{.restaurant = false, .kitchen = true});
}

// Changes the picture alone. The record's style name and the description stay as they are, unlike
// in OnChangeFurnitureStyle.
void FurnitureDecorateShop::OnChangeDecorateStyleButtonView(const DecorateStyleChoice& choice) {
  const auto& [furnitureID, styleName] = choice;
  if (!selectingFurnitureData || !view || selectingFurnitureData->id != furnitureID) return;
  LookUpPicture(_furnitureIconImage.get(), furnitureID, styleName,
                view->isRestaurant() ? PictureSearch{.restaurant = true, .kitchen = false, .onlyWithSprite = true}
                                     : PictureSearch{.restaurant = false, .kitchen = true});
}
