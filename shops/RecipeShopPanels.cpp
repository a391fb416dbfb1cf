// The recipe shop's detail panels and their lists: a recipe with its stars,
// prices and upgrade; an ingredient with its stock, sources and a quantity
// stepper to buy it; a sauce, read only. The lists show what a recipe or
// sauce needs (two ingredients a row), which recipes use an item, and where
// an ingredient comes from; each is a recycling list that keeps only the rows
// in view and fills a re-used row with the entry it now shows.
#include "shops/IngredientDetailPanel.h"
#include "shops/IngredientForShopItemCell.h"
#include "shops/IngredientScrollerInShopItem.h"
#include "shops/IngredientSourceCellView.h"
#include "shops/IngredientSourceScroller.h"
#include "shops/InvolvedRecipeCellView.h"
#include "shops/RecipeInvolvedScroller.h"
#include "shops/SauceDetailPanel.h"
#include "shops/ShopRecipeDetailPanel.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "engine/MessageBus.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frame/Buttons/Button_.h"
#include "frame/DebugUtil.h"
#include "frame/Events.h"
#include "frame/Layout/ViewUtils.h"
#include "frame/Services.h"
#include "frame/Sound/AudioConstant.h"
#include "frame/Sound/SoundManager.h"
#include "frame/Utilities/Formatter.h"
#include "server/APICaller.h"
#include "server/DataManager.h"
#include "shops/AllShopItemPanel.h"
#include "shops/FurnitureView.h"
#include "shops/RecipeCategoryFilter.h"
#include "shops/RecipeShop.h"
#include "shops/ShopPanel.h"
#include "shops/ShopSubCategoryFilter.h"
#include "shops/ShopView.h"
#include "shops/ShopWindowController.h"
#include "shops/ShowRecipeDetailButton.h"
#include "shops/ToogleSubcategory.h"

using Utilities::DebugUtil;

namespace {

using recipeshop::SetShown;
using recipeshop::SetSprite;
using recipeshop::SetText;
using recipeshop::ShellPrice;

// The value goes through float, which holds whole numbers exactly only up to 16,777,216, so the
// result is for labels and must not be read back as an amount.
std::string Short(long long value) { return Utilities::Formatter::ShortenNumber(static_cast<float>(value)); }
void PlayLightClick() {
  if (Sound::SoundManager* sounds = Sounds()) sounds->Play(Sound::AudioConstant::Sfx_click_button_light);
}

// A picture from the ingredient catalogue, else the sauce catalogue; the
// last match wins; no match keeps the picture.
void IngredientOrSauceIcon(int id, engine::Image* image, const AllIngredientAssetsHandler* ingredients,
                           const AllSauceAssetsHandler* sauces) {
  bool found = false;
  if (ingredients != nullptr) {
    for (const IngredientAsset& a : ingredients->allIngredientAssets) {
      if (a.id == id) {
        SetSprite(image, a.sprite);
        found = true;
      }
    }
  }
  // The ingredient catalogue takes precedence: when an ingredient and a sauce share an id, the
  // sauce picture is not looked at. Either catalogue may be null and is then skipped.
  if (found || sauces == nullptr) return;
  for (const SauceAsset& a : sauces->allSauceAssets) {
    if (a.sauceID == id) SetSprite(image, a.sauceSprite);
  }
}

// A row of the list from its prefab (a re-used one when the list has one put
// aside), as long along the list as the list asks.
template <class Cell>
Cell* RowOf(engine::RecyclingListView& list, const std::string& prefab, float length, engine::GameObject** go) {
  *go = list.GetCellView(prefab);
  // The row goes out through go even when it lacks the wanted cell component, so a caller can tell
  // "no row at all" (go is null) from "a row that can't be filled" (go is set, the result is
  // null).
  if (*go == nullptr) return nullptr;
  if (auto* rt = dynamic_cast<engine::RectTransform*>((*go)->transform)) {
    const engine::Vector2 size = rt->sizeDelta();
    // Only the size along the scrolling direction changes; the other side keeps what the prefab or
    // its last use gave it. A vertical list asking for 80 turns a 300 by 40 row into 300 by 80.
    rt->SetSizeDelta(list.horizontal ? engine::Vector2{length, size.y} : engine::Vector2{size.x, length});
  }
  return (*go)->GetComponent<Cell>();
}

// Shows the delegate's entries from the start of the list.
void Reload(engine::RecyclingListView* list, engine::Component* owner, engine::IRecyclingListDelegate* delegate) {
  // Callers copy their new entries into their own member before this call, so the delegate answers
  // the list's questions about count, size and rows from the new data. The old rows are cleared
  // before the new delegate is set and asked.
  if (list == nullptr) return;
  list->ClearAll();
  list->SetDelegate(owner, delegate);
  list->ReloadData();
}

}  // namespace

// Note the order of the arguments: common, rare, uncommon. Whatever is neither "common" nor
// "rare", an empty rarity included, gets the uncommon sprite.
std::string RaritySprite(const std::string& rarity, const char* common, const char* rare, const char* uncommon) {
  return rarity == "common" ? common : rarity == "rare" ? rare : uncommon;
}

// ---------------------------------------------------------------- lists

void IngredientForShopItemCell::HideAllTextAndImages() {
  SetText(recipe1Txt.get(), "");
  SetText(recipe2Txt.get(), "");
  if (recipe1Img) recipe1Img->gameObject->SetActive(false);
  if (recipe2Img) recipe2Img->gameObject->SetActive(false);
}

// Fills one row from up to two entries; a null pointer marks that slot as locked. The pointers are
// read only during the call, so they may point into the scroller's own vector.
void IngredientForShopItemCell::SetData(const IngredientOfShopItem* first, const IngredientOfShopItem* second) {
  // A re-used row still holds the amounts and pictures of the entry it showed before, so these are
  // reset first; fill returns early for a null entry and would leave them standing.
  HideAllTextAndImages();
  slot1Locked = first == nullptr;
  slot2Locked = second == nullptr;
  const auto fill = [this](const IngredientOfShopItem* e, engine::Text* amount, engine::Image* image, engine::Text* name) {
    if (e == nullptr) return;
    // Owned first, then needed: 3 in stock of 5 needed reads "3/5".
    SetText(amount, fmt::format("{0}/{1}", e->ownedQuantity, e->quantity));
    IngredientOrSauceIcon(e->ingredientID, image, ingredients, sauces);
    if (image != nullptr) image->gameObject->SetActive(true);
    SetText(name, e->name);
  };
  fill(first, recipe1Txt.get(), recipe1Img.get(), name1Txt.get());
  fill(second, recipe2Txt.get(), recipe2Img.get(), name2Txt.get());
}

int IngredientScrollerInShopItem::Rows() const {
  // Division rounded up, so an odd last ingredient still gets a row: with two a row, 5 ingredients
  // give (5 + 1) / 2 = 3 rows, 4 give 2, and an empty list gives 0.
  return static_cast<int>((_ingredients.size() + PageSize - 1) / PageSize);
}

int IngredientScrollerInShopItem::GetNumberOfCells(engine::RecyclingListView&) {
  totalPage = Rows();
  return totalPage;
}

float IngredientScrollerInShopItem::GetCellViewSize(engine::RecyclingListView&, int) {
  // One or two rows use the tall height, three or more the small one. With two a row the change
  // comes at the fifth ingredient, which is also where InitScroller starts to allow scrolling, so
  // change both together.
  return Rows() < 3 ? bigCellViewHeight : smallCellViewHeight;
}

engine::GameObject* IngredientScrollerInShopItem::GetCellView(engine::RecyclingListView& list, int row, int) {
  engine::GameObject* go = nullptr;
  auto* cell = RowOf<IngredientForShopItemCell>(list, cellPrefab, GetCellViewSize(list, row), &go);
  if (cell == nullptr) return go;
  // The catalogues must be on the cell before SetData, which looks the pictures up in them.
  cell->ingredients = ingredients;
  cell->sauces = sauces;
  // Index of the row's first ingredient. With two a row and 5 ingredients, row 2 starts at index
  // 4; index 5 is past the end, so the second slot gets null.
  const std::size_t at = static_cast<std::size_t>(row) * PageSize;
  if (at >= _ingredients.size()) {
    cell->SetData(nullptr, nullptr);
    return go;
  }
  cell->SetData(&_ingredients[at], at + 1 < _ingredients.size() ? &_ingredients[at + 1] : nullptr);
  return go;
}

// Turns scrolling off one frame after it was started, not at once. InitScroller keeps the handle
// in lock_ so that a later list can cancel the wait.
engine::Routine IngredientScrollerInShopItem::LockScroller() {
  co_await engine::NextFrame{};
  if (scrollRect) scrollRect->SetEnabled(false);
  if (scrollbar) scrollbar->SetActive(false);
}

// Copies the list, reloads the rows, then decides whether the player may scroll. The copy matters
// because rows are filled from _ingredients whenever the list asks for one, not just during this
// call.
void IngredientScrollerInShopItem::InitScroller(const std::vector<IngredientOfShopItem>& list) {
  _ingredients = list;
  // A lock still waiting from the list shown before would stop this one scrolling.
  lock_.Stop();
  Reload(_scroller.get(), this, this);
  // A horizontal list skips the choice below: its scroll rect and scrollbar are neither locked nor
  // unlocked here.
  if (_scroller && _scroller->horizontal) return;
  // Four ingredients or fewer make at most two tall rows, so the list is held still; from five on
  // it scrolls.
  if (_ingredients.size() < 5) {
    DebugUtil::LogW(fmt::format("Scroller... InitScroller _ingredients count = {0}  (1)", _ingredients.size()));
    lock_ = StartCoroutine(LockScroller());
    return;
  }
  // An earlier short list may have left the scroll rect disabled and the scrollbar hidden, so both
  // are turned on again for a long one.
  if (scrollRect) scrollRect->SetEnabled(true);
  DebugUtil::LogW(fmt::format("Scroller... InitScroller _ingredients count = {0}  (2)", _ingredients.size()));
  if (scrollbar) scrollbar->SetActive(true);
}

// Takes the picture from the recipe catalogue and turns to the sauces only when no recipe has the
// id, since a sauce can itself be listed as a user of an ingredient. Both catalogue pointers must
// be set before the call; null ones are skipped.
void InvolvedRecipeCellView::SetData(const std::string& name, int recipeId, const std::string& rarity) {
  bool found = false;
  if (recipes != nullptr) {
    for (const RecipeAsset& a : recipes->allRecipeAssets) {
      if (a.recipeID == recipeId) {
        SetSprite(recipeImg.get(), a.recipeSprite);
        found = true;
      }
    }
  }
  if (!found && sauces != nullptr) {
    for (const SauceAsset& a : sauces->allSauceAssets) {
      if (a.sauceID == recipeId) SetSprite(recipeImg.get(), a.sauceSprite);
    }
  }
  if (!rarity.empty() && stickyRarityImage) {
    stickyRarityImage->sprite = RaritySprite(rarity, "sticker_common", "sticker_rare", "sticker_uncommon");
  }
  SetText(recipeNameTxt.get(), name);
  if (recipeImg) recipeImg->gameObject->SetActive(true);
}

void RecipeInvolvedScroller::InitScroller(const std::vector<RecipeInvolved>& list) {
  // The list is copied because rows are built from _recipes later, as they come into view.
  _recipes = list;
  Reload(_scroller.get(), this, this);
}

int RecipeInvolvedScroller::GetNumberOfCells(engine::RecyclingListView&) { return static_cast<int>(_recipes.size()); }

float RecipeInvolvedScroller::GetCellViewSize(engine::RecyclingListView&, int) { return cellWidth; }

engine::GameObject* RecipeInvolvedScroller::GetCellView(engine::RecyclingListView& list, int dataIndex, int) {
  engine::GameObject* go = nullptr;
  auto* cell = RowOf<InvolvedRecipeCellView>(list, cellPrefab, cellWidth, &go);
  // The index is checked before it is used; out of range, or without the cell component, the row
  // is handed back unfilled.
  if (cell == nullptr || dataIndex < 0 || static_cast<std::size_t>(dataIndex) >= _recipes.size()) return go;
  const RecipeInvolved& r = _recipes[static_cast<std::size_t>(dataIndex)];
  cell->recipes = recipes;
  cell->sauces = sauces;
  cell->SetData(r.name, r.id, r.rarity);
  return go;
}

void IngredientSourceCellView::SetData(const std::string& title) {
  if (!title.empty()) SetText(titleText.get(), title);
}

void IngredientSourceScroller::InitScroller(const std::vector<IngredientSource>& list) {
  _sources = list;
  Reload(_scroller.get(), this, this);
}

int IngredientSourceScroller::GetNumberOfCells(engine::RecyclingListView&) { return static_cast<int>(_sources.size()); }

float IngredientSourceScroller::GetCellViewSize(engine::RecyclingListView&, int) { return cellHeight; }

engine::GameObject* IngredientSourceScroller::GetCellView(engine::RecyclingListView& list, int dataIndex, int) {
  engine::GameObject* go = nullptr;
  auto* cell = RowOf<IngredientSourceCellView>(list, cellPrefab, cellHeight, &go);
  // Same guard as in the other lists: a row is filled only for an index inside _sources, and is
  // returned in either case.
  if (cell != nullptr && dataIndex >= 0 && static_cast<std::size_t>(dataIndex) < _sources.size()) {
    cell->SetData(_sources[static_cast<std::size_t>(dataIndex)].title);
  }
  return go;
}

// ---------------------------------------------------------------- recipe

int ShopRecipeDetailPanel::PriceAt(int price, float ratio) {
  // The result -1 means "no price" and is what the callers test for with < 0. A valid ratio scales
  // the price and drops the fraction: 15 at 1.5 is 22.5 and gives 22.
  if (ratio <= 0) return -1;
  return static_cast<int>(static_cast<float>(price) * ratio);
}

// The ratio belongs to the star being bought, not to the one already owned: an upgrade price of
// 200 with a ratio of 1.5 for the next star costs 300.
int ShopRecipeDetailPanel::UpgradePrice(const DetailOfShopItemData& data, float ratioNextStar) {
  return PriceAt(data.upgradePrice, ratioNextStar);
}

void ShopRecipeDetailPanel::Awake() {
  if (upgradeButton) {
    upgradeButton->onClick.AddListener(this, [this] { PressButton_Upgrade(upgradeButton->rectTransform()); });
  }
  if (backButton) backButton->onClick.AddListener(this, [this] { PressBackBtn(backButton->rectTransform()); });
}

void ShopRecipeDetailPanel::SetDataFromApiThenInitPanel(const DetailOfShopItemData& data) {
  // Has to come before SetStarAndUpgradeInfos, which takes no argument and reads star, prices and
  // limits from currentData.
  currentData = data;
  if (shopView) shopView->LoadRecipeIconFromAsset(data.id, _recipeIcon.get());
  SetText(_recipeNameText.get(), data.name);
  SetText(_descriptionText.get(), data.description);
  if (ingredientsScroller) ingredientsScroller->InitScroller(data.ingredients);
  SetStarAndUpgradeInfos();
  ShowPanel();
}

// Redraws all that depends on the star, and also stores realUpgradePriceWithStar, the price
// Upgrade later checks and offers. It must therefore run again after each change of currentData,
// as both the first display and ApplyUpgrade do.
void ShopRecipeDetailPanel::SetStarAndUpgradeInfos() {
  const DataManager* data = Data();
  // Without a data manager both lookups give 0, which PriceAt turns into "no price", so the labels
  // show a dash.
  const auto upgradeRatio = [data](int star) {
    return data != nullptr ? data->Get_RECIPE_UPGRADE_RATIO_By_Star(star) : 0.0f;
  };
  const auto priceRatio = [data](int star) {
    return data != nullptr ? data->Get_ITEM_PRICE_RATIO_By_STAR(star) : 0.0f;
  };
  const int star = currentData.star;
  ShopView::ShowStarUtil(stars, star);

  // A ratio the configuration lacks gives no price (-1), never a free one.
  currentData.realUpgradePriceWithStar = UpgradePrice(currentData, upgradeRatio(star + 1));
  SetText(upgradePriceText.get(), currentData.realUpgradePriceWithStar < 0
                                      ? std::string("-")
                                      : ShellPrice(currentData.realUpgradePriceWithStar));

  // At the highest star there is no next one: its label is emptied, the listed objects are hidden
  // and the current price moves to the right. At star 3 of 5 the labels read 3 and 4 instead.
  const bool atMax = currentData.maxStar == star;
  SetText(currentStarInUpgrade.get(), std::to_string(star));
  SetText(nextUpgradeStar.get(), atMax ? std::string() : std::to_string(star + 1));
  for (auto& go : listGoShouldHideWhenMaxLevel) SetShown(go.get(), !atMax);
  if (priceForCurrentStar) {
    priceForCurrentStar->SetAlignment(atMax ? engine::TextAnchor::MiddleRight : engine::TextAnchor::MiddleLeft);
  }

  // The selling price now and after one more star, both from the same base price. With a base of
  // 100 and ratios 1.0 and 1.25 they are 100 and 125, and the increase of 25 is shown with a plus
  // sign.
  const int now = PriceAt(currentData.price, priceRatio(star));
  const int next = PriceAt(currentData.price, priceRatio(star + 1));
  SetText(priceForCurrentStar.get(), now < 0 ? std::string("-") : ShellPrice(now));
  // Either price can be the -1 mark, and subtracting with it would show a false increase; a dash
  // is shown instead.
  if (now < 0 || next < 0) {
    SetText(increaseShellValue.get(), "-");
  } else {
    const int increase = next - now;
    SetText(increaseShellValue.get(), increase > 0 ? "+" + Short(increase) : Short(increase));
  }
}

void ShopRecipeDetailPanel::PressButton_Upgrade(engine::RectTransform* rect) {
  engine::Ref<ShopRecipeDetailPanel> self(this);
  Button_::Press_(rect, [self] {
    if (self) self->Upgrade();
  });
}

// Picks the window to open: a message when there is no price, a notice when the shells are short,
// a confirmation when the upgrade can go ahead, or the list of unmet requirements. Nothing is sent
// to the server from here.
void ShopRecipeDetailPanel::Upgrade() {
  ShopWindowController* window = shopView ? shopView->shopWindowController.get() : nullptr;
  if (window == nullptr) return;
  if (currentData.canUnlockOrUpgrade) {
    const int price = currentData.realUpgradePriceWithStar;
    // This test must stay ahead of the shell check: any balance of 0 or more is >= -1, so a
    // missing price would otherwise pass as affordable and reach the confirmation.
    if (price < 0) {
      window->ShowMessage(recipeshop::kNoPrice, currentData.id);
      return;
    }
    const DataManager* data = Data();
    const bool enough = data != nullptr && data->shell >= price;
    DebugUtil::LogW(
        fmt::format("=== PressUpgrade(), HAS NO requirement to upgrade item: {0} | hasEnoughMoneyToUpgrade: {1}",
                    currentData.name, enough));
    if (!enough)
      window->ShowWindow_NotEnoughShellBuyingIngredient(currentData.id);
    else
      window->ShowWindow_ConfirmUpgrade(currentData.name, price, currentData.id);
    return;
  }
  // At the highest star there is nothing left to require, so the press ends without a window.
  if (currentData.star >= currentData.maxStar) return;
  std::string message;
  for (const RequirementToUnlockShopItem& r : currentData.requirements) {
    std::string lower = r.name;
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    // Targets whose name contains "shell", in upper or lower case, are amounts of money and are
    // shortened; others, such as a count or level, are written in full.
    const std::string value = lower.find("shell") != std::string::npos ? Short(r.target) : std::to_string(r.target);
    DebugUtil::LogW("=== To upgrade '" + currentData.name + "' | Requirement's name: '" + r.name +
                    "' | desc: " + r.description);
    message += recipeshop::FillPlaceholder(r.description, value) + " & ";
  }
  // Each requirement was added with a trailing " & ", so the last one is cut before the sentence
  // is closed: "A & B & " becomes "A & B to upgrade" and the item's name.
  message = RemoveEndingAnd(message) + " to upgrade " + currentData.name;
  DebugUtil::LogW("=== PressUpgrade(), HAS requirement to upgrade '" + currentData.name + "' | Msg= " + message);
  window->ShowWindow_CanNotUpgrade(message, currentData.id);
}

std::string ShopRecipeDetailPanel::RemoveEndingAnd(std::string text) {
  // The size test comes first, because size() - 3 on a shorter text would wrap round to a huge
  // position and make compare throw. A text without the ending comes back unchanged.
  if (text.size() >= 3 && text.compare(text.size() - 3, 3, " & ") == 0) text.resize(text.size() - 3);
  return text;
}

// Sends the upgrade, takes the shells off locally, then loads the item's fresh detail. Touching is
// stopped before the request, and each way through the callbacks must open it again: directly on
// failure or when the panel is gone, otherwise through UpdateDetailAfterUpgrading and
// ApplyUpgrade.
void ShopRecipeDetailPanel::CallApiToUpgradeCurrentRecipe(int price) {
  APICaller* api = Api();
  if (api == nullptr) return;
  FurnitureView::StopTouching();
  engine::Ref<ShopRecipeDetailPanel> self(this);
  const int id = currentData.id;
  api->UpgradeShopItem(
      id,
      [self, price](ShopUnlockAndUpgradeItemData answer) {
        // Done before the check on self: the server has accepted the upgrade, so the balance must
        // drop even if the panel no longer exists. The arguments are the new balance, then the one
        // before it.
        if (DataManager* data = Data()) {
          data->UpdateShell(data->shell - price, data->shell, Listener::ShellChangeAction::Spending);
        }
        if (!self) {
          FurnitureView::OpenTouching();
          return;
        }
        if (self->shopView) self->shopView->HideWindow();
        APICaller* api = Api();
        // Until the reload comes, and should it fail, the upgrade's own
        // answer says the new star: the shells are taken already.
        DetailOfShopItemData upgraded = self->currentData;
        // Star and status come from the answer, while the name, prices and other fields stay as
        // they were. The requirements are emptied because they described the step just bought.
        upgraded.star = answer.star;
        upgraded.status = answer.status;
        upgraded.canUnlockOrUpgrade = answer.status == "can_upgrade";
        upgraded.requirements.clear();
        if (api == nullptr) {
          self->UpdateDetailAfterUpgrading(upgraded);
          return;
        }
        api->GetDetailOfShopItem_All(
            answer.itemID,
            [self](DetailOfShopItemData detail) {
              if (self)
                self->UpdateDetailAfterUpgrading(detail);
              else
                FurnitureView::OpenTouching();
            },
            [self, upgraded](int, const std::string&) {
              if (self)
                self->UpdateDetailAfterUpgrading(upgraded);
              else
                FurnitureView::OpenTouching();
            });
      },
      [self](int, const std::string& message) {
        // Touching is opened before self is tested, so the screen answers again even when the
        // panel has gone.
        FurnitureView::OpenTouching();
        if (!self || !self->shopView) return;
        if (self->shopView->shopWindowController) self->shopView->shopWindowController->OpenInteract_BtnUnlockUpgrade();
        self->shopView->ShowServerMessage(message, "The recipe could not be upgraded. Please try again.");
      });
}

void ShopRecipeDetailPanel::UpdateDetailAfterUpgrading(const DetailOfShopItemData& detail) {
  // The owned amounts stay the shop's stock, as the panel showed them.
  std::vector<IngredientOfShopItem> shown = currentData.ingredients;
  currentData = detail;
  currentData.ingredients = std::move(shown);
  // currentData must already hold the new detail, as the redraw reads it. Passing currentData
  // itself also means the listener at the end receives the upgrade price that the redraw has just
  // worked out.
  ApplyUpgrade(currentData);
}

void ShopRecipeDetailPanel::ApplyUpgrade(const DetailOfShopItemData& detail) {
  if (shopView) {
    for (const ShopItemRef& item : shopView->allRecipeList) {
      // Brings the shop's own entry into line, so the list agrees with the panel without a reload.
      // Only the first entry with this id is changed.
      if (item->id != detail.id) continue;
      item->star = detail.star;
      item->status = detail.canUnlockOrUpgrade ? "can_upgrade" : "unlocked";
      break;
    }
  }
  SetStarAndUpgradeInfos();
  // Sent after the shop's entry and the labels have been updated, so receivers that look at either
  // find the new star.
  engine::Messenger::Broadcast(BuyItemEvent::UpdateStarAfterUpgrade_ItemShop,
                               ItemStarUpgrade{detail.id, detail.star, detail.canUnlockOrUpgrade});
  FurnitureView::OpenTouching();
  if (OnRecipeDetailUpdate) OnRecipeDetailUpdate(detail);
}

void ShopRecipeDetailPanel::PressBackBtn(engine::RectTransform* rect) {
  engine::Ref<ShopRecipeDetailPanel> self(this);
  Button_::Press_(rect, [self] {
    if (!self) return;
    if (self->shopView) self->shopView->PressingButton_ShopItem = false;
    self->HidePanel();
    if (self->shopView) self->shopView->ShowAllItems();
  });
}

// ---------------------------------------------------------------- ingredient

void IngredientDetailPanel::Awake() {
  if (plusButton) plusButton->onClick.AddListener(this, [this] { DoIncreaseAmount(plusButton->rectTransform()); });
  if (minusButton) minusButton->onClick.AddListener(this, [this] { DoDecreaseAmount(minusButton->rectTransform()); });
  if (buyIngredientBtn) {
    buyIngredientBtn->onClick.AddListener(
        this, [this] { DoBuyIngredientWithCurrentAmount(buyIngredientBtn->rectTransform()); });
  }
  if (backButton) backButton->onClick.AddListener(this, [this] { PressBackBtn(backButton->rectTransform()); });
}

void IngredientDetailPanel::InitPanel(const DetailOfShopItemData& data) {
  // The amount, price and purchase steps all read currentItem, so it is set before InitAmountToOne
  // runs further down.
  currentItem = data;
  SetText(_ingredientNameText.get(), data.name);
  SetText(description.get(), data.description);
  SetText(quantity.get(), std::to_string(data.quantity));
  if (rarityIcon) rarityIcon->sprite = RaritySprite(data.rarity, "badge_common", "badge_rare", "badge_uncommon");
  if (rarityStickerIcon) {
    rarityStickerIcon->sprite = RaritySprite(data.rarity, "sticker_common", "sticker_rare", "sticker_uncommon");
  }
  if (shopView) shopView->LoadIngredientIconFromAsset(data.id, ingredientIcon.get());
  if (recipeInvolvedScroller) recipeInvolvedScroller->InitScroller(data.recipesInvolved);
  if (ingredientSourceScroller) ingredientSourceScroller->InitScroller(data.sources);
  ShowPanel();
  SetShown(purchaseGroup.get(), true);
  InitAmountToOne();
  if (shopView) {
    // Passes the stock from this detail on to the shop, so that both show the same number.
    shopView->UpdateQuantityById(data.id, data.quantity);
    shopView->PressingButton_ShopItem = false;
  }
}

void IngredientDetailPanel::InitAmountToOne() {
  // Starting point of the stepper, used when the panel opens and again after a purchase. A price
  // of 0 means none is configured, so the price label is left blank rather than showing a free
  // item.
  currentAmount = 1;
  if (currentItem.price == 0) {
    SetText(buyIngredientPriceTxt.get(), "");
    return;
  }
  SetAmountText();
  UpdatePriceText(currentItem.price);
}

void IngredientDetailPanel::CheckIfCanBuyAndShowPrice(long long total) {
  const DataManager* data = Data();
  // A missing data manager counts as unable to buy. The labels are written only when the total is
  // covered by the shells.
  canBuy = data != nullptr && data->shell >= total;
  if (!canBuy) return;
  SetAmountText();
  UpdatePriceText(total);
}

void IngredientDetailPanel::SetAmountText() { SetText(amountTxt.get(), std::to_string(currentAmount)); }
void IngredientDetailPanel::UpdatePriceText(long long price) {
  SetText(buyIngredientPriceTxt.get(), ShellPrice(price));
}

void IngredientDetailPanel::DoIncreaseAmount(engine::RectTransform* rect) {
  engine::Ref<IngredientDetailPanel> self(this);
  Button_::Press_(rect, [self] {
    if (self) self->IncreaseAmount();
  });
}

void IngredientDetailPanel::IncreaseAmount() {
  PlayLightClick();
  const DataManager* data = Data();
  const long long shells = data != nullptr ? data->shell : 0;
  // The most units the balance can pay for; the price test also prevents a division by zero.
  const long long affordable = currentItem.price > 0 ? shells / currentItem.price : 0;
  if (affordable < 1) return;
  // Steps up by one but never past what is affordable. With 100 shells and a price of 30 the limit
  // is 3: from 2 it goes to 3, and another press stays at min(4, 3) = 3.
  currentAmount = static_cast<int>(std::min<long long>(currentAmount + 1, affordable));
  CheckIfCanBuyAndShowPrice(Total());
}

void IngredientDetailPanel::DoDecreaseAmount(engine::RectTransform* rect) {
  // The amount does not go below 1; at 1 the press is dropped before the button reacts.
  if (currentAmount <= 1) return;
  --currentAmount;
  engine::Ref<IngredientDetailPanel> self(this);
  Button_::Press_(rect, [self] {
    if (!self) return;
    PlayLightClick();
    self->CheckIfCanBuyAndShowPrice(self->Total());
  });
}

void IngredientDetailPanel::DoBuyIngredientWithCurrentAmount(engine::RectTransform* rect) {
  if (currentAmount == 0) return;
  engine::Ref<IngredientDetailPanel> self(this);
  Button_::Press_(rect, [self] {
    if (self) self->BuyQuestion();
  });
}

// Last checks before asking the player: a price must exist and the shells must cover the total.
// Only the confirmation's callback leads on to Purchase.
void IngredientDetailPanel::BuyQuestion() {
  ShopWindowController* window = shopView ? shopView->shopWindowController.get() : nullptr;
  if (window == nullptr) return;
  if (currentItem.price <= 0) {
    // No price in the configuration: nothing to ask and nothing to send.
    window->ShowMessage(recipeshop::kNoPrice, currentItem.id);
    return;
  }
  const DataManager* data = Data();
  // The balance is tested again here because the amount starts at 1 without any check, and the
  // shells may have changed since the last step.
  if (data == nullptr || data->shell < Total()) {
    window->ShowWindow_NotEnoughShellBuyingIngredient(currentItem.id);
    return;
  }
  const std::string question = fmt::format("Buy x{0} {1} for {2}{3}?", currentAmount, currentItem.name,
                                           recipeshop::kShellSprite, Short(Total()));
  engine::Ref<IngredientDetailPanel> self(this);
  window->ShowWindow_ConfirmBuying(question, currentItem.id, [self] {
    if (self) self->Purchase();
  });
}

void IngredientDetailPanel::Purchase() {
  APICaller* api = Api();
  if (api == nullptr) return;
  FurnitureView::StopTouching();
  const int id = currentItem.id;
  // Fixed before the request goes out, so the sum taken off on success is that of this order,
  // whatever the stepper or the shown item is by then.
  const long long total = Total();
  engine::Ref<IngredientDetailPanel> self(this);
  api->BuyIngredientQuantity(
      id, currentAmount,
      [self, id, total](::BuyIngredientQuantity answer) {
        // As with an upgrade, the shells are taken off whether or not the panel still exists,
        // since the purchase has gone through.
        if (DataManager* data = Data()) {
          data->UpdateShell(data->shell - total, data->shell, Listener::ShellChangeAction::Spending);
        }
        if (self) {
          // The server's answer is the new total in stock, so it replaces the old number and is
          // not added to it.
          self->currentItem.quantity = answer.quantity;
          SetText(self->quantity.get(), std::to_string(answer.quantity));
          ShopView* view = self->shopView.get();
          AllShopItemPanel* grid = self->allShopItemPanel.get();
          if (view != nullptr) {
            // The number is written to the shop's list, the grid's items and the visible cells.
            // Each write sets the same absolute value, so entries that share one object come to no
            // harm.
            for (const ShopItemRef& item : view->allIngredientList) {
              if (item->id == id) item->quantity = answer.quantity;
            }
          }
          if (grid != nullptr) {
            for (const ShopItemRef& item : grid->items) {
              if (item->id == id) item->quantity = answer.quantity;
            }
            for (auto& cell : grid->showRecipeDetailButtons) {
              if (cell && cell->currentItem && cell->currentItem->id == id) {
                cell->currentItem->quantity = answer.quantity;
                cell->SetQuantityText();
              }
            }
          }
          // The local updates above show the new stock straight away; the shop is then told to
          // load its data, and the stepper goes back to 1.
          if (view != nullptr) view->LoadShopData_FromApiOnly();
          self->InitAmountToOne();
        }
        FurnitureView::OpenTouching();
      },
      [self](int, const std::string& message) {
        // Opened first, outside the check on self, so a failed purchase can't leave touching
        // stopped.
        FurnitureView::OpenTouching();
        if (self && self->shopView) {
          self->shopView->ShowServerMessage(message, "The ingredient could not be bought. Please try again.");
        }
      });
}

void IngredientDetailPanel::PressBackBtn(engine::RectTransform* rect) {
  engine::Ref<IngredientDetailPanel> self(this);
  Button_::Press_(rect, [self] {
    if (!self) return;
    if (self->shopView) {
      self->shopView->ShowAllItems();
      self->shopView->PressingButton_ShopItem = false;
    }
    self->HidePanel();
  });
}

// ---------------------------------------------------------------- sauce

void SauceDetailPanel::Awake() {
  if (backButton) backButton->onClick.AddListener(this, [this] { PressBackBtn(backButton->rectTransform()); });
}

// Shows the sauce's name, picture and rarity and fills two lists: what it is made of and which
// recipes use it. No stepper or purchase is set up here.
void SauceDetailPanel::InitPanel(const DetailOfShopItemData& data) {
  currentData = data;
  SetText(sauceNameTxt.get(), data.name);
  SetText(descriptionTxt.get(), data.description);
  if (rarityIcon) rarityIcon->sprite = RaritySprite(data.rarity, "badge_common", "badge_rare", "badge_uncommon");
  if (shopView) shopView->LoadSauceIconFromAsset(data.id, sauceIcon.get());
  if (ingredientsScroller) ingredientsScroller->InitScroller(data.ingredients);
  if (recipeInvolvedScroller) recipeInvolvedScroller->InitScroller(data.recipesInvolved);
  ShowPanel();
}

void SauceDetailPanel::PressBackBtn(engine::RectTransform* rect) {
  engine::Ref<SauceDetailPanel> self(this);
  Button_::Press_(rect, [self] {
    // The panel is reached through a handle that is tested when the action runs, because it may be
    // gone by then; the shop view is checked separately.
    if (!self) return;
    self->HidePanel();
    if (self->shopView) {
      self->shopView->PressingButton_ShopItem = false;
      self->shopView->ShowAllItems();
    }
  });
}
