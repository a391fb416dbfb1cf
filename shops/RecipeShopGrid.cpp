// The recipe shop's grid, its sub-category row, its cells and its pop-up.
#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "engine/MessageBus.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frame/Buttons/Button_.h"
#include "frame/DebugUtil.h"
#include "frame/Events.h"
#include "frame/Layout/ViewUtils.h"
#include "frame/Services.h"
#include "frame/Sound/AudioConstant.h"
#include "frame/Sound/SoundManager.h"
#include "frame/Utilities/DelayUtils.h"
#include "frame/Utilities/Formatter.h"
#include "server/APICaller.h"
#include "server/DataManager.h"
#include "shops/AllShopItemPanel.h"
#include "shops/FurnitureView.h"
#include "shops/IngredientDetailPanel.h"
#include "shops/IngredientForShopItemCell.h"
#include "shops/IngredientScrollerInShopItem.h"
#include "shops/IngredientSourceCellView.h"
#include "shops/IngredientSourceScroller.h"
#include "shops/InvolvedRecipeCellView.h"
#include "shops/RecipeCategoryFilter.h"
#include "shops/RecipeInvolvedScroller.h"
#include "shops/RecipeShop.h"
#include "shops/SauceDetailPanel.h"
#include "shops/ShopPanel.h"
#include "shops/ShopRecipeDetailPanel.h"
#include "shops/ShopSubCategoryFilter.h"
#include "shops/ShopView.h"
#include "shops/ShopWindowController.h"
#include "shops/ShowRecipeDetailButton.h"
#include "shops/ToogleSubcategory.h"

using Utilities::DebugUtil;

using recipeshop::SetShown;
using recipeshop::SetText;
using recipeshop::ShellPrice;

// ---------------------------------------------------------------- sub-category row

void ToogleSubcategory::SetUp(int subCategoryId, const std::string& name) {
  SetText(tmpName.get(), name);
  // Ids without an icon get an empty sprite name here, so an icon left from an earlier set-up does
  // not stay on a re-used toggle.
  if (imgIcon) imgIcon->sprite = GetIconSprite(subCategoryId);
  SetShown(cgParent ? cgParent.get() : gameObject, true);
}

// The twelve icons belong to the ids 4 to 15 in order, so the index is the id minus 4: id 4 gives
// "sub_sushi", id 9 gives "sub_don" and id 15 "sub_carbs". Other ids give an empty string. A new
// icon needs both the table and the upper bound changed.
std::string ToogleSubcategory::GetIconSprite(int subCategoryId) {
  static const char* const kIcons[] = {"sub_sushi",      "sub_specials",   "sub_side_dishes", "sub_noodles",
                                       "sub_drinks",     "sub_don",        "sub_vegetables",  "sub_spices",
                                       "sub_seafood",    "sub_rarities",   "sub_meat_dairy",  "sub_carbs"};
  return subCategoryId >= 4 && subCategoryId <= 15 ? kIcons[subCategoryId - 4] : std::string();
}

// Shows one of the two groups by the toggle's state; a missing toggle counts as off.
// SelectSubcategoryUI calls this itself, because it sets the toggles without notification.
void ToogleSubcategory::Refresh() {
  const bool on = toggle && toggle->isOn();
  SetShown(goGroupOn.get(), on);
  SetShown(goGroupOff.get(), !on);
}

void ToogleSubcategory::Hide() { SetShown(cgParent ? cgParent.get() : gameObject, false); }

// Asks the same object that SetUp and Hide switch, and its own flag alone: a sub-category still
// counts as shown while a parent of it is inactive.
bool ToogleSubcategory::shown() const {
  const engine::GameObject* go = cgParent ? cgParent.get() : gameObject;
  return go->activeSelf();
}

void ShopSubCategoryFilter::Start() {
  // Guards against a second run: with two listeners on a toggle, one click would select the
  // sub-category twice.
  if (listening_) return;
  listening_ = true;
  for (std::size_t i = 0; i < toggles.size(); ++i) {
    ToogleSubcategory* t = toggles[i].get();
    if (t == nullptr || !t->toggle) continue;
    // The listener works with the toggle's position in the row, not with the sub-category's id;
    // currentSubCateId holds such a position as well and is used as an index into the tab's list.
    const int position = static_cast<int>(i);
    t->toggle->onValueChanged.AddListener(this, [this, position](bool on) {
      DebugUtil::Log(fmt::format("Trigger listener, subcategoryIdx: {0}, isOn: {1}", position, on));
      // Switching a toggle off notifies too; reacting to the "on" alone gives one selection per
      // change.
      if (!on) return;
      if (Sound::SoundManager* sounds = Sounds()) sounds->Play(Sound::AudioConstant::Sfx_click_button);
      SelectSubCategory(position);
    });
  }
}

// Fills the row for tab 1 (recipes) or tab 2 (ingredients); other tabs are refused with an error.
// With 8 sub-categories and 12 toggles the last 4 are hidden; sub-categories beyond the toggles
// are logged and get no toggle.
void ShopSubCategoryFilter::SetUpSubcategories(int tab) {
  if (!shopView || (tab != 1 && tab != 2)) {
    DebugUtil::LogError(fmt::format("SetUpSubcategories, no sub-categories on tab {}", tab));
    return;
  }
  const auto& list = tab == 1 ? shopView->listSubCategoryOfRecipe : shopView->listSubCategoryOfIngredient;
  if (list.size() > toggles.size()) {
    DebugUtil::LogError("SetUpSubcategories, SetUpSubcategories is bigger than list toggles");
  }
  for (std::size_t i = 0; i < toggles.size(); ++i) {
    if (!toggles[i]) continue;
    if (i < list.size()) toggles[i]->SetUp(list[i].category.id, list[i].category.name);
    else toggles[i]->Hide();
  }
  // Has to follow the loop, since SetUp shows each toggle it fills and would bring back one that
  // was hidden before.
  shopView->HideTheSubCateHasNoItem(tab);
}

void ShopSubCategoryFilter::SelectSubCategory(int position) {
  if (!shopView) return;
  DebugUtil::Log(fmt::format("ShowSubCateToggle, subcategoryIdx: {0}", position));
  // Compares with the old position, so it must run before currentSubCateId is overwritten below. A
  // new sub-category starts at page 0; choosing the same one again leaves the page alone here.
  if (position != shopView->currentSubCateId && shopView->allShopItemPanel) shopView->allShopItemPanel->currentPage = 0;
  SelectSubcategoryUI(position);
  shopView->currentSubCateId = position;
  shopView->ShowItemsByModeAll();
}

// Turns on the toggle at the position and the others off. It sets them without notification
// because the listener from Start would otherwise call SelectSubCategory, which calls this again.
// A position outside the row turns all of them off.
void ShopSubCategoryFilter::SelectSubcategoryUI(int position) {
  for (std::size_t i = 0; i < toggles.size(); ++i) {
    if (!toggles[i]) continue;
    if (toggles[i]->toggle) toggles[i]->toggle->SetIsOnWithoutNotify(static_cast<int>(i) == position);
    toggles[i]->Refresh();
  }
}

void ShopSubCategoryFilter::HideSubcategory(int position) {
  if (position < 0 || position >= static_cast<int>(toggles.size()) || !toggles[position]) return;
  toggles[position]->Hide();
}

// Resets the look of the row alone, 0.3 seconds after it starts; the view's currentSubCateId is
// not touched here.
engine::Routine ShopSubCategoryFilter::SetDefaultAtShopClose() {
  DebugUtil::Log("SetDefaultAtShopClose");
  co_await engine::WaitForSeconds{0.3f};
  SelectSubcategoryUI(0);
}

// ---------------------------------------------------------------- grid

void AllShopItemPanel::ShowAllItemBelongToCategory() {
  ShowItems(false);
  ShowPanel();
}

// Loads the current tab's items and page into the grid. Sauces are one flat list without
// sub-categories, so they start at page 0 and ignore fromLast; the other two tabs go through
// ShowSubCategory.
void AllShopItemPanel::ShowItems(bool fromLast) {
  if (!shopView) return;
  if (shopView->IsAtTabSauce()) {
    SetText(cateName.get(), "Sauces");
    SetText(subCateName.get(), "");
    items = shopView->allSauceList;
    totalPage = PagesOf(items.size());
    currentPage = 0;
    SplitPageByCurrentPageIndex();
    return;
  }
  const bool ingredients = shopView->IsAtTabIngredient();
  SetText(cateName.get(), ingredients ? "Ingredients" : "Recipes");
  const auto& list = ingredients ? shopView->listSubCategoryOfIngredient : shopView->listSubCategoryOfRecipe;
  if (list.empty() && !ingredients) DebugUtil::LogW("GetSubNameOfRecipe() shopView.listOfSubCateOfRecipe HAS NO item");
  ShowSubCategory(list, fromLast, ingredients);
}

void AllShopItemPanel::ShowSubCategory(const std::vector<ShopSubCategory>& list, bool fromLast, bool ingredients) {
  const int position = shopView->currentSubCateId;
  const bool inList = position >= 0 && position < static_cast<int>(list.size());
  SetText(subCateName.get(), inList ? list[position].category.name : std::string());
  // Outside the list the name is cleared, but items, page and cells stay as they were. An empty
  // ingredients sub-category below leaves them too, while an empty recipes one goes on and shows
  // an empty page.
  if (!inList) return;
  const auto& subItems = list[position].items;
  if (ingredients && subItems.empty()) {
    DebugUtil::LogWarning(fmt::format("items.Count: {0}, currentSubCateId: {1}", subItems.size(), position));
    return;
  }
  items = subItems;
  totalPage = PagesOf(items.size());
  // Chooses the page to open on. Coming back from the next sub-category opens the last page, so 4
  // pages give page 3. After a step forward, temp holds the page count last seen by that branch,
  // and a different count starts again at 0. If no branch applies, the page the caller left in
  // currentPage stands.
  if (fromLast) {
    currentPage = totalPage - 1;
  } else if (isFirstPageCanGoPrevSub) {
    currentPage = 0;
  } else if (isNestPage && (temp == 0 || temp != totalPage)) {
    temp = totalPage;
    currentPage = 0;
  }
  // An empty sub-category has no last page: it shows from page 0.
  currentPage = std::max(currentPage, 0);
  SplitPageByCurrentPageIndex();
}

// Loads the items first and sets the page afterwards, because ShowItems may choose a page itself:
// on the sauces tab it goes to 0, and only the second split shows the wanted page. A negative page
// becomes 0; there is no upper limit here.
void AllShopItemPanel::SetCurrentPage(int page) {
  ShowItems(false);
  currentPage = std::max(page, 0);
  SplitPageByCurrentPageIndex();
  PreviousPageBtnChecking();
  NextPageBtnChecking();
}

void AllShopItemPanel::SplitPageByCurrentPageIndex() {
  // The items before this page: page 2 skips twice PageSize. The loop below runs over the cells,
  // so their number has to match PageSize; with fewer cells items would be left out, with more
  // they would appear again on the next page.
  const std::size_t skip = static_cast<std::size_t>(std::max(currentPage, 0)) * PageSize;
  // All cells go off first and SetupForItem turns on those that get an item, so a half-filled last
  // page shows no leftovers from the page before.
  HideAllItemButtons();
  for (std::size_t i = 0; i < showRecipeDetailButtons.size(); ++i) {
    if (skip + i < items.size() && showRecipeDetailButtons[i]) showRecipeDetailButtons[i]->SetupForItem(items[skip + i]);
  }
  const bool sauces = shopView && shopView->IsAtTabSauce();
  // lastPageShowed tells NextMove to go on to the next sub-category. Sauces have none, so the flag
  // is left alone there.
  if (!sauces) {
    const bool wasLast = lastPageShowed;
    // An empty sub-category counts its one empty page as its last.
    lastPageShowed = currentPage >= totalPage - 1;
    if (!lastPageShowed && wasLast && isNestPage) currentPage = 0;
  }
  const int position = shopView ? shopView->currentSubCateId : 0;
  // Tells PreviousMove to leave the sub-category: true for position 3 on page 0, false for
  // position 3 on page 1 and for position 0.
  isFirstPageCanGoPrevSub = currentPage == 0 && position > 0;
  PreviousPageBtnChecking();
  NextPageBtnChecking();
}

// Back is possible from a later page or, outside the sauces, from the first page of a later
// sub-category. The sauces tab must ignore the position, which may still hold a value from another
// tab.
void AllShopItemPanel::PreviousPageBtnChecking() {
  const bool sauces = shopView && shopView->IsAtTabSauce();
  const int position = shopView ? shopView->currentSubCateId : 0;
  SetShown(backPageBtn.get(), currentPage > 0 || (!sauces && position > 0));
}

// Shows the button on page 0 and hides it at the very end; in between it stays as it is, which is
// why PreviousMove turns it on itself. The order matters: a single page of sauces is both first
// and last and must end hidden.
void AllShopItemPanel::NextPageBtnChecking() {
  const bool sauces = shopView && shopView->IsAtTabSauce();
  const int position = shopView ? shopView->currentSubCateId : 0;
  if (currentPage == 0) SetShown(nextPageBtn.get(), true);
  if (currentPage >= totalPage - 1 && (sauces || position == LastSubCategoryPosition)) {
    SetShown(nextPageBtn.get(), false);
  }
}

void AllShopItemPanel::GoToNextPage(engine::RectTransform* rect) {
  engine::Ref<AllShopItemPanel> self(this);
  // The move runs from the press's callback, so self is checked again there before it is used.
  Button_::Press_(rect, [self] {
    if (self) self->NextMove();
  });
}

void AllShopItemPanel::GoToPreviousPage(engine::RectTransform* rect) {
  engine::Ref<AllShopItemPanel> self(this);
  Button_::Press_(rect, [self] {
    if (self) self->PreviousMove();
  });
}

// Steps a page forward, or into the next sub-category after the last page. With 3 pages the
// presses show pages 1 and 2; page 2 sets lastPageShowed, so the next press moves on. Sauces stop
// at their last page, and the outer max keeps an empty list at 0 instead of -1.
void AllShopItemPanel::NextMove() {
  if (!shopView) return;
  isNestPage = true;
  SetShown(backPageBtn.get(), true);
  if (shopView->IsAtTabSauce() || !lastPageShowed) {
    currentPage = std::max(std::min(currentPage + 1, totalPage - 1), 0);
    SplitPageByCurrentPageIndex();
    return;
  }
  // The page state is cleared before the new items load, so that ShowItems does not judge them by
  // the flags of the sub-category just left.
  isFirstPageCanGoPrevSub = false;
  currentPage = 0;
  lastPageShowed = false;
  shopView->IncreaseSubCateId();
  ShowItems(false);
}

// The way back: a page earlier, or from the first page into the sub-category before.
// ShowItems(true) then opens that one on its last page, so paging back runs through the items in
// exact reverse.
void AllShopItemPanel::PreviousMove() {
  if (!shopView) return;
  isNestPage = false;
  SetShown(nextPageBtn.get(), true);
  if (shopView->IsAtTabSauce() || !isFirstPageCanGoPrevSub) {
    currentPage = std::max(currentPage - 1, 0);
    SplitPageByCurrentPageIndex();
    return;
  }
  isFirstPageCanGoPrevSub = false;
  shopView->DecreaseSubCateId();
  ShowItems(true);
}

// Reached from the pop-up's confirm button. The cell's Press has stored itself in
// currentSelectItem before opening the pop-up, and that cell sends the request for the item it
// holds.
void AllShopItemPanel::ConfirmUnlockItem() {
  if (!currentSelectItem) {
    DebugUtil::LogW("ConfirmUnlockItem(), currentSelectItem == null");
    return;
  }
  currentSelectItem->UnlockItem();
}


void AllShopItemPanel::HideAllItemButtons() {
  for (auto& cell : showRecipeDetailButtons) {
    if (cell) cell->gameObject->SetActive(false);
  }
}

// ---------------------------------------------------------------- cells

void ShowRecipeDetailButton::OnEnable() {
  // A cell listens for upgrades only while it is active. HideAllItemButtons and SetupForItem
  // switch cells off and on at each page, so the flag keeps adding and removing in pairs.
  if (listening_) return;
  listening_ = true;
  engine::Messenger::AddListener(BuyItemEvent::UpdateStarAfterUpgrade_ItemShop, this,
                                 &ShowRecipeDetailButton::ShopDetailBtn_UpdateStarAfterItemUpgradeSuccess);
}

void ShowRecipeDetailButton::OnDisable() {
  if (!listening_) return;
  listening_ = false;
  engine::Messenger::RemoveListener(BuyItemEvent::UpdateStarAfterUpgrade_ItemShop, this,
                                    &ShowRecipeDetailButton::ShopDetailBtn_UpdateStarAfterItemUpgradeSuccess);
}

void ShowRecipeDetailButton::ReadStatus() {
  // One arm is a temporary, so the whole expression is a copy whose life the reference extends.
  // Without an item it is empty and clears all the flags.
  const std::string& s = currentItem ? currentItem->status : std::string();
  isLocked = s == "locked";
  isUnlocked = s == "unlocked";
  isCanUpgrade = s == "can_upgrade";
  isCanUnlock = s == "can_unlock";
  // An item that can be upgraded is owned already, so both states count as purchased.
  itemWasPurchased = isUnlocked || isCanUpgrade;
}

// Adds what depends on the tab: price or upgrade icon for recipes, the stored quantity for
// ingredients, a price for sauces not yet bought. It needs fresh flags from ReadStatus, and as it
// never hides the price, callers do that first.
void ShowRecipeDetailButton::ApplyTabMarks() {
  if (!shopView || !currentItem) return;
  if (shopView->IsAtTabRecipe()) {
    SetShown(_upgradeIcon.get(), isCanUpgrade);
    if (!itemWasPurchased) {
      ShowPrice(currentItem->unlockPrice);
      SetShown(_upgradeIcon.get(), false);
    }
  } else if (shopView->IsAtTabIngredient()) {
    SetShown(_storeIcon.get(), itemWasPurchased);
    if (itemWasPurchased) SetQuantityText();
  } else if (shopView->IsAtTabSauce() && !itemWasPurchased) {
    ShowPrice(currentItem->unlockPrice);
    SetShown(_upgradeIcon.get(), false);
  }
}

// Fills a re-used cell: it clears what the last item left, applies the status, then turns the cell
// on at the end. A null item returns before that, so the cell stays hidden after
// HideAllItemButtons.
void ShowRecipeDetailButton::SetupForItem(const ShopItemRef& item) {
  currentItem = item;
  if (!item) return;
  ReadStatus();
  ShopView::ShowStarUtil(stars, 0);
  SetText(_recipeNameText.get(), "");
  SetShown(_lockIcon.get(), false);
  SetShown(_upgradeIcon.get(), false);
  HidePrice();
  if (isLocked) {
    SetShown(_lockIcon.get(), true);
    SetShown(_lockEffect.get(), true);
  } else {
    // An item that can be unlocked now keeps the lock icon but loses the lock effect, which sets
    // it apart from a locked one.
    SetShown(_lockIcon.get(), isCanUnlock);
    SetShown(_lockEffect.get(), false);
  }
  // Every item sets the background, so a re-used cell never keeps the
  // background of the item it showed before.
  if (_btnStateView) _btnStateView->SetState(isLocked ? 1 : 0);
  ApplyTabMarks();
  if (_stickyRarityImage) {
    // Any rarity other than "common" and "rare" gets the uncommon sprite.
    _stickyRarityImage->sprite = item->rarity == "common" ? _commonSprite
                                 : item->rarity == "rare" ? _rareSprite
                                                          : _uncommonSprite;
  }
  const bool ingredients = shopView && shopView->IsAtTabIngredient();
  if (itemWasPurchased && !ingredients) ShopView::ShowStarUtil(stars, item->star);
  if (shopView) {
    if (shopView->IsAtTabSauce()) {
      shopView->LoadSauceIconFromAsset(item->id, _recipeIcon.get());
      // ApplyTabMarks sets the store icon on the ingredients tab alone, so a cell last used there
      // would keep it without this.
      SetShown(_storeIcon.get(), false);
    } else if (ingredients) {
      shopView->LoadIngredientIconFromAsset(item->id, _recipeIcon.get());
      SetQuantityText();
    } else {
      shopView->LoadRecipeIconFromAsset(item->id, _recipeIcon.get());
      SetShown(_storeIcon.get(), false);
    }
  }
  SetText(_recipeNameText.get(), item->name);
  gameObject->SetActive(true);
}

void ShowRecipeDetailButton::PressButton_ShopItem(engine::RectTransform* rect) {
  Button_::Press_(rect);
  Press();
}

// Leads to the detail for purchased items, to the requirement for locked ones and to the confirm
// pop-up for recipes and sauces that can be unlocked. An ingredient never gets the pop-up: one
// with "can_unlock" asks for its requirement. The paths that load a detail return without
// ClickDelay, so the pressing flag is still set when they leave.
void ShowRecipeDetailButton::Press() {
  if (!shopView || !currentItem) return;
  // One press at a time for the whole grid, as the flag lives on the view. A blocked press still
  // starts the wait, so the flag cannot stay set for good while the view is active.
  if (shopView->PressingButton_ShopItem) {
    ClickDelay();
    return;
  }
  shopView->ShowRecipeDetailButton_ = engine::Ref<ShowRecipeDetailButton>(this);
  shopView->PressingButton_ShopItem = true;
  if (allShopItemPanel) allShopItemPanel->currentSelectItem = engine::Ref<ShowRecipeDetailButton>(this);
  if (shopView->IsAtTabIngredient() || (!isCanUnlock && !isCanUpgrade)) {
    if (itemWasPurchased) {
      shopView->CallApiToLoadDetailOfItemWithId(currentItem->id);
      return;
    }
    shopView->GetRequirementWhyItemIsLocked(currentItem->id);
  } else if (isCanUpgrade) {
    shopView->CallApiToLoadDetailOfItemWithId(currentItem->id);
    return;
  } else if (shopView->shopWindowController) {
    shopView->shopWindowController->ShowConfirmUnlockWithInfos(currentItem->name, currentItem->unlockPrice,
                                                               currentItem->id);
  }
  ClickDelay();
}

void ShowRecipeDetailButton::ClickDelay() {
  // The wait runs on the view: a page turned meanwhile re-fills (and so
  // deactivates) the cells, which would end a wait of their own with the
  // flag still set.
  if (shopView && shopView->gameObject->activeInHierarchy()) {
    shopView->StartCoroutine(shopView->ClickDelay(ClickDelaySeconds));
  }
}

void ShowRecipeDetailButton::UnlockItem() {
  APICaller* api = Api();
  if (api == nullptr || !currentItem) return;
  // Touch stays blocked until the server answers, so both callbacks below have to open it again.
  FurnitureView::StopTouching();
  // The callbacks hold the item record itself: the cell may show another item by the time the
  // answer comes.
  ShopItemRef item = currentItem;
  engine::Ref<ShowRecipeDetailButton> self(this);
  engine::Ref<ShopView> view = shopView;
  api->UnlockShopItem(
      item->id,
      [self, view, item](ShopUnlockAndUpgradeItemData answer) {
        FurnitureView::OpenTouching();
        if (DataManager* data = Data()) {
          // Passes the new count and then the old one: 500 shells and a price of 120 give 380 and
          // 500.
          data->UpdateShell(data->shell - item->unlockPrice, data->shell, Listener::ShellChangeAction::Spending);
          if (view && view->IsAtTabRecipe()) data->AddMoreRecipeInOrderableList(item->id);
        }
        // The record is shared with the grid's lists, so the new status and star also show when a
        // cell is filled with it later.
        item->status = answer.status;
        item->star = answer.star;
        if (self && self->currentItem == item) self->ShowStatus();
        if (view) view->HideWindow();
      },
      [view](int, const std::string& message) {
        // Comes before the check for the view, since a closed shop would otherwise leave touch
        // blocked.
        FurnitureView::OpenTouching();
        if (!view || !view->shopWindowController) return;
        // The window stays open for another try.
        view->shopWindowController->OpenInteract_BtnUnlockUpgrade();
        view->ShowServerMessage(message, "The item could not be unlocked. Please try again.");
      });
}

// Repaints only what a status change touches, without reloading icon or name. When "can_unlock"
// becomes "unlocked", the lock and the price go.
void ShowRecipeDetailButton::ShowStatus() {
  ReadStatus();
  HidePrice();
  SetShown(_lockIcon.get(), isLocked || isCanUnlock);
  SetShown(_lockEffect.get(), isLocked);
  ApplyTabMarks();
}

// Each active cell receives the message and the id picks the right one. The star is written to the
// shared record too, so it survives turning the page.
void ShowRecipeDetailButton::ShopDetailBtn_UpdateStarAfterItemUpgradeSuccess(const ItemStarUpgrade& upgrade) {
  const auto [itemId, newStar, canUpgrade] = upgrade;
  if (!currentItem || currentItem->id != itemId) return;
  currentItem->star = newStar;
  ShopView::ShowStarUtil(stars, newStar);
  SetShown(_upgradeIcon.get(), canUpgrade);
}

void ShowRecipeDetailButton::ShowPrice(int price) {
  SetShown(_showPriceTag.get(), true);
  SetText(_priceText.get(), ShellPrice(price));
}

void ShowRecipeDetailButton::HidePrice() { SetShown(_showPriceTag.get(), false); }

void ShowRecipeDetailButton::SetQuantityText() {
  if (currentItem) SetText(_storeCountText.get(), std::to_string(currentItem->quantity));
}

// ---------------------------------------------------------------- pop-up

void ShopWindowController::Open(bool levelBox, int itemId, const std::string& text, bool confirm) {
  // Sets every part on each opening, because one window serves all messages and would otherwise
  // keep the level box or button of the last one. It turns on last, already filled.
  SetShown(levelRequireContainer.get(), levelBox);
  if (shopView) shopView->LoadSprite_ForWindowConfirm(itemId, itemImage.get());
  SetText(questionText.get(), text);
  SetShown(unlockUpgradeBtnParent.get(), confirm);
  if (window) window->TurnOn();
}

// Gives the shared button a new action. The old listeners must go first, or confirming an upgrade
// would also run an earlier unlock. At the end the button is made clickable again, as the last
// confirm may have left it locked.
void ShopWindowController::SetConfirm(std::function<void()> action) {
  if (!unlockUpgradeBtn) return;
  unlockUpgradeBtn->onClick.RemoveAllListeners();
  engine::Ref<ShopWindowController> self(this);
  unlockUpgradeBtn->onClick.AddListener(this, [self, action = std::move(action)] {
    if (!self || !self->unlockUpgradeBtn || !self->unlockUpgradeBtn->interactable()) return;
    // One confirm per opening: a second click waits for the answer.
    self->LockInteract_BtnUnlockUpgrade();
    Button_::Press_(self->unlockUpgradeBtn->rectTransform(), action);
  });
  OpenInteract_BtnUnlockUpgrade();
}

void ShopWindowController::ShowConfirmUnlockWithInfos(const std::string& name, int price, int itemId) {
  const DataManager* data = Data();
  // The exact price is enough: 300 shells buy an item for 300, while 299 show the not-enough text
  // without a button. Missing player data counts as not enough.
  const bool enough = data != nullptr && data->shell >= price;
  if (unlockUpgradeBtn) unlockUpgradeBtn->gameObject->SetActive(true);
  engine::Ref<ShopView> view = shopView;
  SetConfirm([view] {
    if (Sound::SoundManager* sounds = Sounds()) sounds->Play(Sound::AudioConstant::Sfx_click_button);
    if (view && view->allShopItemPanel) view->allShopItemPanel->ConfirmUnlockItem();
  });
  Open(false, itemId,
       enough ? "Unlock " + name + " for " + ShellPrice(price) + "?" : std::string(recipeshop::kNotEnoughShells),
       enough);
}

// Does not compare the price with the player's shells and shows the button in each case, so the
// caller has to check that first.
void ShopWindowController::ShowWindow_ConfirmUpgrade(const std::string& name, int price, int itemId) {
  engine::Ref<ShopView> view = shopView;
  SetConfirm([view, price] {
    if (Sound::SoundManager* sounds = Sounds()) sounds->Play(Sound::AudioConstant::Sfx_click_button);
    if (view && view->recipeDetailPanel) view->recipeDetailPanel->CallApiToUpgradeCurrentRecipe(price);
  });
  Open(false, itemId, recipeshop::ReplaceTextOfShell("Upgrade " + name + " for " + ShellPrice(price) + "?"), true);
}

// Closes itself 0.1 seconds after the confirm without waiting for a result, unlike the unlock
// pop-up, which UnlockItem closes when the answer arrives.
void ShopWindowController::ShowWindow_ConfirmBuying(const std::string& text, int itemId, std::function<void()> confirm) {
  engine::Ref<ShopWindowController> self(this);
  SetConfirm([self, confirm = std::move(confirm)] {
    if (Sound::SoundManager* sounds = Sounds()) sounds->Play(Sound::AudioConstant::Sfx_click_button);
    if (confirm) confirm();
    if (!self) return;
    // What the purchase led to may have closed the shop already: then the
    // window goes at once rather than after its moment.
    if (!self->gameObject->activeInHierarchy()) {
      self->Hide();
      return;
    }
    self->StartCoroutine(Utilities::DelayUtils::CO_DelayAction(0.1f, [self] {
      if (self) self->Hide();
    }));
  });
  Open(false, itemId, text, true);
}

void ShopWindowController::ShowWindow_NotEnoughShellBuyingIngredient(int itemId) {
  Open(false, itemId, recipeshop::kNotEnoughShells, false);
}

void ShopWindowController::ShowWindow_CanNotUpgrade(const std::string& text, int itemId) {
  Open(false, itemId, recipeshop::ReplaceTextOfShell(text), false);
}

void ShopWindowController::NotEnoughConditionToUnlockItemHasLevelRequired(const std::string& text, int level,
                                                                           int itemId) {
  // Written before Open, which shows the level box; this is the one message that uses it.
  SetText(levelRequireTxt.get(), std::to_string(level));
  Open(true, itemId, recipeshop::ReplaceTextOfShell(text), false);
}

void ShopWindowController::NotEnoughConditionToUnlockItem(const std::string& text, int itemId) {
  Open(false, itemId, recipeshop::ReplaceTextOfShell(text), false);
}

// Shows the text unchanged, whereas the messages above turn "shells" into the icon.
void ShopWindowController::ShowMessage(const std::string& text, int itemId) { Open(false, itemId, text, false); }

void ShopWindowController::Hide() {
  if (window) window->TurnOff();
}

// Called for each new confirm and after a failed unlock; the click itself locks the button in
// between.
void ShopWindowController::OpenInteract_BtnUnlockUpgrade() {
  if (unlockUpgradeBtn) unlockUpgradeBtn->SetInteractable(true);
}
void ShopWindowController::LockInteract_BtnUnlockUpgrade() {
  if (unlockUpgradeBtn) unlockUpgradeBtn->SetInteractable(false);
}

bool ShopWindowController::isOpen() const { return window && window->isOn(); }
// Reports the choice of the last opening. Hide does not reset it, so ask isOpen as well to know
// whether the button can be seen.
bool ShopWindowController::confirmShown() const {
  return unlockUpgradeBtnParent && unlockUpgradeBtnParent->activeSelf();
}
std::string ShopWindowController::text() const { return questionText ? questionText->text() : std::string(); }
