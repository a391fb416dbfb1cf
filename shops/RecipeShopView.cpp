/*
 * Runs the recipe shop: it fetches categories and items, sorts them into recipe, ingredient and
 * sauce lists, and switches between three tabs, the item grid and the detail panels. An opening
 * goes from Initialize through RequestShopData and HandleShopDataFromApi to ChangeCategory, which
 * saves the state of the tab being left and restores that of the tab entered. The lists must be
 * filled before a detail is shown, because the sub-categories decide whether an item is a recipe
 * or an ingredient. The helpers in recipeshop build the texts and tolerate widgets that are not
 * set.
 */
#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "engine/platform/Toast.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frame/Buttons/Button_.h"
#include "frame/DebugUtil.h"
#include "frame/Layout/ViewUtils.h"
#include "frame/Services.h"
#include "frame/Sound/AudioConstant.h"
#include "frame/Sound/SoundManager.h"
#include "frame/Utilities/Formatter.h"
#include "frame/ViewManager.h"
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

namespace recipeshop {

// Copies the text piece by piece and puts the value in place of each mark. With the mark "{?}" and
// the value "5", "Cook {?} dishes" becomes "Cook 5 dishes"; a text without the mark comes back
// unchanged.
std::string FillPlaceholder(const std::string& description, const std::string& value) {
  std::string out;
  const std::string mark = ShopView::StrShouldBeReplace;
  std::size_t from = 0;
  for (std::size_t at = description.find(mark); at != std::string::npos; at = description.find(mark, from)) {
    out += description.substr(from, at - from) + value;
    // The search goes on behind the mark in the source text, so a value that itself contains the
    // mark is not expanded again and the loop ends.
    from = at + mark.size();
  }
  return out + description.substr(from);
}

// Works like FillPlaceholder, but swaps the word ShellOrigin for the inline sprite. The search is
// case-sensitive and also matches the word inside a longer one.
std::string ReplaceTextOfShell(const std::string& text) {
  const std::string word = ShopWindowController::ShellOrigin;
  if (text.find(word) == std::string::npos) return text;
  std::string out;
  std::size_t from = 0;
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, from)) {
    out += text.substr(from, at - from) + kShellSprite;
    from = at + word.size();
  }
  return out + text.substr(from);
}

// Turns the requirements of a locked item into one sentence and a level. A level of 0 tells
// ShowRequirementToUnlockItem that no level is asked for. A single requirement is put in the
// sentence even when it is the level; with two or more, the level goes only into the number and
// the sentence takes its text from the others among the first two.
LockedReason WhyLocked(const DetailOfShopItemData& data) {
  const auto textOf = [](const RequirementToUnlockShopItem& r) {
    return FillPlaceholder(r.description, Utilities::Formatter::ShortenNumber(static_cast<float>(r.target)));
  };
  const auto isLevel = [](const RequirementToUnlockShopItem& r) { return r.name == ShopView::LevelReq; };
  LockedReason reason;
  std::string text;
  const auto& reqs = data.requirements;
  if (reqs.size() == 1) {
    text = textOf(reqs[0]);
    reason.level = isLevel(reqs[0]) ? reqs[0].target : 0;
  } else if (reqs.size() >= 2) {
    for (const auto& r : reqs) {
      // No break here: if several entries ask for a level, the last one counts.
      if (isLevel(r)) reason.level = r.target;
    }
    // A level entry gives an empty text, which drops out of the joined sentence. A level first and
    // a task second leave just the task; two tasks are joined with " & ".
    const std::string first = isLevel(reqs[0]) ? std::string() : textOf(reqs[0]);
    const std::string second = isLevel(reqs[1]) ? std::string() : textOf(reqs[1]);
    text = !first.empty() && !second.empty() ? first + " & " + second : !first.empty() ? first : second;
  }
  reason.message = text + " to unlock " + data.name;
  return reason;
}

// The value is taken by copy and moved on, so a caller's temporary string is not copied a second
// time.
void SetText(engine::Text* text, std::string value) {
  if (text != nullptr) text->SetText(std::move(value));
}

void SetShown(engine::GameObject* go, bool on) {
  if (go != nullptr) go->SetActive(on);
}

// Does nothing for a missing image, so the icon loaders below can pass on what they were given
// without a check.
void SetSprite(engine::Image* image, const std::string& sprite) {
  if (image == nullptr) return;
  image->sprite = sprite;
  image->preserveAspect = true;
  // White and opaque shows the sprite in its own colours, whatever tint or transparency the image
  // had from an earlier use.
  image->SetColor({1, 1, 1, 1});
}

// The sum arrives as long long because a price times an amount may exceed an int; it becomes a
// float only for the shortened display.
std::string ShellPrice(long long price) {
  return std::string(kShellSprite) + Utilities::Formatter::ShortenNumber(static_cast<float>(price));
}

}  // namespace recipeshop

void ShopPanel::ShowPanel() {
  if (panelCg) CanvasGroupUtil::CgUtil(panelCg.get(), true);
}
void ShopPanel::HidePanel() {
  if (panelCg) CanvasGroupUtil::CgUtil(panelCg.get(), false);
}
// Visibility is read from the canvas group, not from the object being active: a hidden panel stays
// active with a low alpha. A panel without a group counts as not shown.
bool ShopPanel::shown() const { return panelCg && panelCg->alpha > 0.5f; }

// ---------------------------------------------------------------- tabs

void RecipeCategoryFilter::Awake() {
  for (engine::Toggle* t : {_category1Toggle.get(), _category2Toggle.get(), _category3Toggle.get()}) {
    // The new value is ignored, since OnChangeCategory reads the state of all three toggles
    // itself.
    if (t != nullptr) t->onValueChanged.AddListener(this, [this](bool) { OnChangeCategory(); });
  }
}

void RecipeCategoryFilter::InitFilter() {
  // Set without notifying, so that resetting the tabs does not run OnChangeCategory before the
  // shop's data has arrived. The first tab is opened later by LoadShopData_FromApi.
  if (_category1Toggle) _category1Toggle->SetIsOnWithoutNotify(true);
  if (_category2Toggle) _category2Toggle->SetIsOnWithoutNotify(false);
  if (_category3Toggle) _category3Toggle->SetIsOnWithoutNotify(false);
  if (_notClickCategory1Effect) _notClickCategory1Effect->SetActive(false);
  if (_notClickCategory2Effect) _notClickCategory2Effect->SetActive(true);
  if (_notClickCategory3Effect) _notClickCategory3Effect->SetActive(true);
}

void RecipeCategoryFilter::OnChangeCategory() {
  if (!shopView) return;
  // A press on a grid cell that is still marked as running must not carry over to the new tab.
  shopView->PressingButton_ShopItem = false;
  const std::pair<engine::Toggle*, engine::GameObject*> tabs[] = {
      {_category1Toggle.get(), _notClickCategory1Effect.get()},
      {_category2Toggle.get(), _notClickCategory2Effect.get()},
      {_category3Toggle.get(), _notClickCategory3Effect.get()}};
  // The index plus one is the category id. Going from tab 1 to tab 2 finds both toggles on: tab 1
  // is skipped because it is the current category, so tab 2 is taken and tab 1 is turned off.
  for (int i = 0; i < 3; ++i) {
    auto [toggle, effect] = tabs[i];
    // The toggles share no group: a tab turned on turns the others off.
    if (toggle == nullptr || !toggle->isOn() || shopView->currentCateId == i + 1) continue;
    for (int j = 0; j < 3; ++j) {
      if (j == i) continue;
      if (tabs[j].first != nullptr) tabs[j].first->SetIsOnWithoutNotify(false);
      if (tabs[j].second != nullptr) tabs[j].second->SetActive(true);
    }
    if (effect != nullptr) effect->SetActive(false);
    shopView->ChangeCategory(i + 1);
    return;
  }
}

// ---------------------------------------------------------------- the view

void ShopView::Awake() {
  BaseView::Awake();
  if (closeButton) {
    closeButton->onClick.AddListener(this, [this] { OnPressCloseViewBtn(closeButton->rectTransform()); });
  }
}

void ShopView::Initialize(const ViewParams& params_) {
  BaseView::Initialize(params_);
  // A reset left over from the last closing would otherwise run on into this opening and change
  // the sub-categories under it.
  closeRoutine_.Stop();
  HideAllPanels();
  if (shopWindowController) shopWindowController->Hide();
  if (cateFilter) cateFilter->InitFilter();
  if (recipeDetailPanel) {
    // Assigned, not added, so opening the shop again replaces the callback instead of stacking a
    // second one.
    recipeDetailPanel->OnRecipeDetailUpdate = [this](const DetailOfShopItemData& d) { OnRecipeDetailUpdate(d); };
  }
  clickSounds = 0;
  PressingButton_ShopItem = false;
  LoadShopData_FromApi();
}

void ShopView::OnStartShowing() {
  BaseView::OnStartShowing();
  // What the tabs remember lasts for one showing; tabs not yet visited start at page 0 and
  // sub-category 0.
  _historyState.clear();
}

void ShopView::OnEndHiding() {
  BaseView::OnEndHiding();
  ClearDataWhenClose();
  DataManager::Reset_ShowingUI();
  // The view is inactive now: the reset runs with the view's life, not with its activity.
  closeRoutine_.Stop();
  if (subCateFilter) closeRoutine_ = engine::Routines::Run(subCateFilter->SetDefaultAtShopClose(), this);
}

void ShopView::OnPressCloseViewBtn(engine::RectTransform* rect) {
  // The callback holds a reference and tests it, because the view may be gone by the time the
  // press is carried out.
  engine::Ref<ShopView> self(this);
  Button_::Press_(rect, [self] {
    if (self) {
      if (ViewManager* views = Views()) views->Hide(self.get());
    }
  });
}

// Also called before a fresh answer is filled in, because HandleShopDataFromApi only appends.
void ShopView::ClearDataWhenClose() {
  listSubCategoryOfRecipe.clear();
  listSubCategoryOfIngredient.clear();
  allRecipeList.clear();
  allIngredientList.clear();
  allSauceList.clear();
}

void ShopView::ShowServerMessage(const std::string& message, const std::string& fallback) {
  engine::Toast::Show(message.empty() ? fallback : message);
}

// Common path of the full load and the quiet refresh. On success the lists are rebuilt first and
// then shown runs on the view; an empty failureText makes a failure silent.
void ShopView::RequestShopData(std::function<void(ShopView&)> shown, std::string failureText) {
  APICaller* api = Api();
  // Tested before touching is stopped: with no caller there would be no answer to open it again.
  if (api == nullptr) return;
  FurnitureView::StopTouching();
  // Only the latest request's answer is shown.
  const int load = ++loads_;
  engine::Ref<ShopView> self(this);
  api->GetShopData(
      [self, load, shown = std::move(shown)](ShopData data) {
        // Comes before the test below, so touching is opened again even when the view is gone or
        // the answer is outdated.
        FurnitureView::OpenTouching();
        if (!self || load != self->loads_) return;
        self->ClearDataWhenClose();
        self->HandleShopDataFromApi(data);
        shown(*self);
      },
      [self, failureText = std::move(failureText)](int, const std::string& message) {
        FurnitureView::OpenTouching();
        if (self && !failureText.empty()) self->ShowServerMessage(message, failureText);
      });
}

void ShopView::LoadShopData_FromApi() {
  RequestShopData(
      [](ShopView& view) {
        // The page is reset before ChangeCategory, which stores the grid's current page for the
        // tab it leaves.
        if (view.allShopItemPanel) view.allShopItemPanel->currentPage = 0;
        view.ChangeCategory(1);
        view.waitRoutine_ = view.StartCoroutine(view.WaitThenShow());
      },
      "The shop could not be loaded. Close it and open it again.");
}

// Sorts the answer into the lists. Parent 1 makes a category a recipe sub-category, parent 2 an
// ingredient one, and others are skipped. Categories have to come first, because items are placed
// by matching catID to the sub-categories found here; an item that matches none and is not a sauce
// is left out.
void ShopView::HandleShopDataFromApi(const ShopData& data) {
  for (const CategoryInShop& c : data.categories) {
    if (c.parentID != 1 && c.parentID != 2) continue;
    auto& list = c.parentID == 1 ? listSubCategoryOfRecipe : listSubCategoryOfIngredient;
    const bool known = std::any_of(list.begin(), list.end(), [&c](const ShopSubCategory& s) { return s.category.id == c.id; });
    if (!known) list.push_back({c, {}});
  }
  const auto addOnce = [](std::vector<ShopItemRef>& list, const ShopItemRef& item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
  };
  for (const ItemsInShop& raw : data.items) {
    // One shared record goes into both the tab's list and the sub-category's list, so
    // UpdateQuantityById changes the stock in both at once.
    auto item = std::make_shared<ItemsInShop>(raw);
    for (ShopSubCategory& sub : listSubCategoryOfRecipe) {
      if (sub.category.id != item->catID) continue;
      addOnce(allRecipeList, item);
      addOnce(sub.items, item);
    }
    for (ShopSubCategory& sub : listSubCategoryOfIngredient) {
      if (sub.category.id != item->catID) continue;
      addOnce(allIngredientList, item);
      addOnce(sub.items, item);
    }
    // Sauces have no sub-categories; category 3 itself marks them.
    if (item->catID == 3) addOnce(allSauceList, item);
  }
}

engine::Routine ShopView::WaitThenShow() {
  co_await engine::WaitForSeconds{DELAY_UPDATE_SHOP};
  // The second showing of an opening: the click was heard with the first.
  ChangeCategory(currentCateId, false);
}

engine::Routine ShopView::ClickDelay(float seconds) {
  // If the flag was cleared in the meantime, there is nothing to wait for.
  if (!PressingButton_ShopItem) co_return;
  co_await engine::WaitForSeconds{seconds};
  PressingButton_ShopItem = false;
}

// Saves the state of the current tab, then sets up the wanted one from what it remembers, or from
// page 0 and sub-category 0 on a first visit. It may be called for the tab already open, as
// WaitThenShow does: the state is then saved and read straight back.
void ShopView::ChangeCategory(int cateId, bool playSound) {
  if (playSound) {
    ++clickSounds;
    if (Sound::SoundManager* sounds = Sounds()) sounds->Play(Sound::AudioConstant::Sfx_click_button);
  }
  // Leaving a tab keeps where it was.
  ShopViewStateData& left = Memory(currentCateId);
  if (left.currentSubCateId != currentSubCateId) {
    left.itemIdDetail = -1;
    // The remembered detail was opened under another sub-category, so it must not come back with
    // this one.
    left.data.reset();
  }
  left.currentSubCateId = currentSubCateId;
  left.itemIdDetail = _itemIdDetail;
  left.currentPage = allShopItemPanel ? allShopItemPanel->currentPage : 0;

  currentCateId = cateId;
  if (cateId == 3) {
    ShowGreenLabel();
    HideSubCateGroup();
  } else if (cateId == 2) {
    ShowRedLabel();
    ChangeIconsOfSubCate(2);
  } else {
    ShowBlueLabel();
    ChangeIconsOfSubCate(1);
  }
  int page = 0;
  int position = 0;
  // Holding the detail here keeps it alive: ShowDetailOfShopItem replaces the remembered pointer
  // with a new copy while it is still reading from this object.
  std::shared_ptr<DetailOfShopItemData> detail;
  if (auto it = _historyState.find(cateId); it != _historyState.end()) {
    page = it->second.currentPage;
    position = it->second.currentSubCateId;
    detail = it->second.data;
  }
  currentSubCateId = position;
  // Runs after the row has been set up for the tab, since it takes positions out of that row.
  HideTheSubCateHasNoItem(cateId);
  if (subCateFilter) subCateFilter->SelectSubCategory(currentSubCateId);
  if (allShopItemPanel) allShopItemPanel->SetCurrentPage(page);
  if (detail) ShowDetailOfShopItem(*detail);
}

void ShopView::IncreaseSubCateId() {
  if (IsAtTabSauce()) return;
  // Held at the last position instead of wrapping round to the first; DecreaseSubCateId stops at 0
  // in the same way.
  currentSubCateId = std::min(currentSubCateId + 1, AllShopItemPanel::LastSubCategoryPosition);
  if (subCateFilter) subCateFilter->SelectSubcategoryUI(currentSubCateId);
}

void ShopView::DecreaseSubCateId() {
  if (IsAtTabSauce()) return;
  currentSubCateId = std::max(currentSubCateId - 1, 0);
  if (subCateFilter) subCateFilter->SelectSubcategoryUI(currentSubCateId);
}

void ShopView::ShowItemsByModeAll() {
  // Hiding comes first because the grid is one of the panels hidden here.
  HideAllPanels();
  if (allShopItemPanel) allShopItemPanel->ShowAllItemBelongToCategory();
}

void ShopView::HideAllPanels() {
  if (allShopItemPanel) allShopItemPanel->HidePanel();
  if (recipeDetailPanel) recipeDetailPanel->HidePanel();
  if (ingredientDetailPanel) ingredientDetailPanel->HidePanel();
  if (sauceDetailPanel) sauceDetailPanel->HidePanel();
}

// A sub-category's place in the list is also its place in the row. Sauces have no row, so other
// ids return at once.
void ShopView::HideTheSubCateHasNoItem(int cateId) {
  if (cateId != 1 && cateId != 2) return;
  const auto& list = cateId == 1 ? listSubCategoryOfRecipe : listSubCategoryOfIngredient;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].items.empty() && subCateFilter) subCateFilter->HideSubcategory(static_cast<int>(i));
  }
}

const std::vector<ShopSubCategory>& ShopView::CurrentSubCategories() const {
  // A static empty list, so the sauce tab can return a reference that stays valid after the call.
  static const std::vector<ShopSubCategory> kNone;
  return IsAtTabRecipe() ? listSubCategoryOfRecipe : IsAtTabIngredient() ? listSubCategoryOfIngredient : kNone;
}

bool ShopView::IsRecipeSubCategory(int catId) const {
  return std::any_of(listSubCategoryOfRecipe.begin(), listSubCategoryOfRecipe.end(),
                     [catId](const ShopSubCategory& s) { return s.category.id == catId; });
}

bool ShopView::IsIngredientSubCategory(int catId) const {
  return std::any_of(listSubCategoryOfIngredient.begin(), listSubCategoryOfIngredient.end(),
                     [catId](const ShopSubCategory& s) { return s.category.id == catId; });
}

void ShopView::CallApiToLoadDetailOfItemWithId(int itemId) {
  // Set before the answer arrives; a failure puts it back to -1, which stands for no open item.
  _itemIdDetail = itemId;
  APICaller* api = Api();
  if (api == nullptr) {
    PressingButton_ShopItem = false;
    return;
  }
  engine::Ref<ShopView> self(this);
  api->GetDetailOfShopItem_All(
      itemId, [self](DetailOfShopItemData data) { if (self) self->ShowDetailOfShopItem(data); },
      [self](int, const std::string& message) {
        if (!self) return;
        self->PressingButton_ShopItem = false;
        self->_itemIdDetail = -1;
        self->ShowServerMessage(message, "The item could not be loaded. Please try again.");
      });
}

// Remembers the detail for the current tab, hides what is open and picks the panel by the item's
// category. Needs the sub-category lists to be loaded, or a recipe or ingredient is not
// recognised.
void ShopView::ShowDetailOfShopItem(const DetailOfShopItemData& data) {
  Memory(currentCateId).data = std::make_shared<DetailOfShopItemData>(data);
  HideAllPanels();
  if (data.catID == 3) {
    if (sauceDetailPanel) sauceDetailPanel->InitPanel(data);
    return;
  }
  if (IsRecipeSubCategory(data.catID)) {
    // The stock goes into a copy, while the tab remembers the detail as it came. Returning to the
    // tab therefore looks the stock up again: if item 12 now has 7, the line for ingredient 12
    // shows 7. A line with no matching item keeps its own number.
    DetailOfShopItemData withStock = data;
    for (IngredientOfShopItem& line : withStock.ingredients) {
      for (const ShopItemRef& item : allIngredientList) {
        if (item->id == line.ingredientID) {
          line.ownedQuantity = item->quantity;
          break;
        }
      }
    }
    if (recipeDetailPanel) recipeDetailPanel->SetDataFromApiThenInitPanel(withStock);
    return;
  }
  if (IsIngredientSubCategory(data.catID) && ingredientDetailPanel) ingredientDetailPanel->InitPanel(data);
}

// Forgets the open detail, so coming back to this tab shows the grid. It does not hide the detail
// panels itself.
void ShopView::ShowAllItems() {
  _itemIdDetail = -1;
  Memory(currentCateId).data.reset();
  if (allShopItemPanel) allShopItemPanel->ShowPanel();
}

void ShopView::GetRequirementWhyItemIsLocked(int itemId) {
  APICaller* api = Api();
  if (api == nullptr) return;
  engine::Ref<ShopView> self(this);
  api->GetDetailOfShopItem_OnlyRequirement(
      itemId, [self](DetailOfShopItemData data) { if (self) self->ShowRequirementToUnlockItem(data); },
      [self](int, const std::string& message) {
        if (!self) return;
        self->PressingButton_ShopItem = false;
        self->ShowServerMessage(message, "The requirements could not be loaded. Please try again.");
      });
}

void ShopView::ShowRequirementToUnlockItem(const DetailOfShopItemData& data) {
  const recipeshop::LockedReason reason = recipeshop::WhyLocked(data);
  Utilities::DebugUtil::LogW(fmt::format("Requirement... of {0}: {1}, includeLevelRequirement = {2}", data.name,
                                 reason.message, reason.level));
  if (!shopWindowController) return;
  if (reason.level != 0) {
    shopWindowController->NotEnoughConditionToUnlockItemHasLevelRequired(reason.message, reason.level, data.id);
  } else {
    shopWindowController->NotEnoughConditionToUnlockItem(reason.message, data.id);
  }
}

// Changes the shared record in place, then sets up the remembered cell again with it. Only
// ingredients are searched, and the first match ends the search.
void ShopView::UpdateQuantityById(int itemId, int quantity) {
  for (const ShopItemRef& item : allIngredientList) {
    if (item->id != itemId) continue;
    item->quantity = quantity;
    if (ShowRecipeDetailButton_) ShowRecipeDetailButton_->SetupForItem(item);
    return;
  }
}

void ShopView::LoadShopData_FromApiOnly() {
  Utilities::DebugUtil::LogW("LoadShopData_FromApiOnly... called!");
  RequestShopData(
      [](ShopView& view) {
        // The grid and an open detail keep the records they were given:
        // point the grid at the new ones so its cells show what the server has.
        if (!view.allShopItemPanel) return;
        // An entry whose id is not in the new lists keeps its old record. The page, tab and open
        // panel are left alone.
        for (ShopItemRef& shown : view.allShopItemPanel->items) {
          for (const auto* list : {&view.allRecipeList, &view.allIngredientList, &view.allSauceList}) {
            for (const ShopItemRef& fresh : *list) {
              if (fresh->id == shown->id) shown = fresh;
            }
          }
        }
      },
      "");
}

void ShopView::OnRecipeDetailUpdate(const DetailOfShopItemData& data) {
  // Looked up with find, so an update does not create an entry for a recipe tab that has none.
  auto it = _historyState.find(1);
  if (it == _historyState.end()) return;
  it->second.itemIdDetail = data.id;
  it->second.data = std::make_shared<DetailOfShopItemData>(data);
}

void ShopView::HideWindow() {
  if (shopWindowController) shopWindowController->Hide();
}

// With number 3 and five stars, indexes 0 to 2 are on and 3 and 4 off. Zero turns all of them off;
// a number above the count turns all of them on.
void ShopView::ShowStarUtil(const std::vector<engine::Ref<engine::GameObject>>& stars, int number) {
  for (std::size_t i = 0; i < stars.size(); ++i) {
    if (stars[i]) stars[i]->SetActive(static_cast<int>(i) < number);
  }
}

using recipeshop::SetSprite;

// An id that is not in the catalogue leaves the image as it was. The ingredient and sauce versions
// work the same way.
void ShopView::LoadRecipeIconFromAsset(int itemId, engine::Image* image) const {
  for (const RecipeAsset& a : allRecipeAssetsHandler.allRecipeAssets) {
    if (a.recipeID == itemId) SetSprite(image, a.recipeSprite);
  }
}

void ShopView::LoadIngredientIconFromAsset(int itemId, engine::Image* image) const {
  for (const IngredientAsset& a : allIngredientAssetsHandler.allIngredientAssets) {
    if (a.id == itemId) SetSprite(image, a.sprite);
  }
}

void ShopView::LoadSauceIconFromAsset(int itemId, engine::Image* image) const {
  for (const SauceAsset& a : allSauceAssetsHandler.allSauceAssets) {
    if (a.sauceID == itemId) SetSprite(image, a.sauceSprite);
  }
}

// The pop-up knows only an id, so the kind is found by searching the catalogues. The order decides
// for an id found in more than one: recipe, then ingredient, then sauce.
void ShopView::LoadSprite_ForWindowConfirm(int itemId, engine::Image* image) const {
  const auto& recipes = allRecipeAssetsHandler.allRecipeAssets;
  const auto& ingredients = allIngredientAssetsHandler.allIngredientAssets;
  const auto& sauces = allSauceAssetsHandler.allSauceAssets;
  if (std::any_of(recipes.begin(), recipes.end(), [itemId](const RecipeAsset& a) { return a.recipeID == itemId; })) {
    LoadRecipeIconFromAsset(itemId, image);
  } else if (std::any_of(ingredients.begin(), ingredients.end(),
                         [itemId](const IngredientAsset& a) { return a.id == itemId; })) {
    LoadIngredientIconFromAsset(itemId, image);
  } else if (std::any_of(sauces.begin(), sauces.end(), [itemId](const SauceAsset& a) { return a.sauceID == itemId; })) {
    LoadSauceIconFromAsset(itemId, image);
  } else {
    Utilities::DebugUtil::LogW("LoadSprite_ForWindowConfirm() ---------- NULL SPRITE --------");
  }
}

void ShopView::ShowBlueLabel() {
  if (blueLabel) blueLabel->SetActive(true);
  if (greenLabel) greenLabel->SetActive(false);
}
// The ingredients tab is shown by having neither label on.
void ShopView::ShowRedLabel() {
  if (blueLabel) blueLabel->SetActive(false);
  if (greenLabel) greenLabel->SetActive(false);
}
void ShopView::ShowGreenLabel() {
  if (blueLabel) blueLabel->SetActive(false);
  if (greenLabel) greenLabel->SetActive(true);
}

// Turns the row on again, which the sauces tab switches off through HideSubCateGroup.
void ShopView::ChangeIconsOfSubCate(int tab) {
  if (subCateGroup) subCateGroup->SetActive(true);
  if (subCateFilter) subCateFilter->SetUpSubcategories(tab);
}

void ShopView::HideSubCateGroup() {
  if (subCateGroup) subCateGroup->SetActive(false);
}
