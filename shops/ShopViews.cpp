// The daily features' prefabs. Canvas units on the 1080 x 1920 portrait
// reference: each view is one centred panel; its rows never overlap, and
// every text fits its box (prices and counts at their longest).
#include "shops/FurnitureShopView.h"
#include "shops/ShopViews.h"

#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/store/StoreService.h"
#include "engine/window/ToggleWindow.h"
#include "frame/Scenes/LoadingPopupView.h"
#include "frame/Services.h"
#include "frame/ViewManager.h"
#include "frame/Views/ViewBuilder.h"
#include "frame/Widgets/CommonViews.h"
#include "frame/Widgets/RewardWindow.h"
#include "frame/Widgets/StateView.h"
#include "server/ConstAPI.h"
#include "shops/DailySignInRewardView.h"
#include "missions/MissionView.h"
#include "shops/MoreFreePearlWatchingAd.h"
#include "engine/pool/ObjectPool.h"
#include "shops/PremiumShopCellView.h"
#include "shops/PremiumShopView.h"
#include "shops/ShopsContent.h"
#include "shops/ShopViewParts.h"
#include "ads/SkipAdWindowController.h"

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using namespace ViewBuilder;
using Cate = GameData::CatePremiumShopID;

namespace {

constexpr ButtonStyle kButton{.fontSize = 40.0f};
constexpr ButtonStyle kSmallButton{.fontSize = 30.0f, .inset = {16.0f, 16.0f}};
constexpr ButtonStyle kTabButton{.fontSize = 28.0f, .inset = {12.0f, 12.0f}};
constexpr TextStyle kLeft{.alignment = engine::TextAnchor::MiddleLeft};
// Black at 45% opacity. It darkens what lies behind an open window and also serves as the dim face
// of a premium shop tab that is off, so a change here alters both.
constexpr engine::Color kDim{0.0f, 0.0f, 0.0f, 0.45f};

}  // namespace

namespace shopparts {

// ---------------------------------------------------------------- parts the shops' views share

engine::Button* CloseButton(engine::Transform* parent, Vector2 parentSize) {
  // The offset is measured from the parent's centre, which is why half the size is taken. For the
  // 1020 x 1760 shop the button's centre lands at (440, 810), and its 100-unit box stops 20 units
  // short of the top and right edges. parentSize must match the size the panel was really given.
  return MakeButton("BtnClose", parent, {parentSize.x / 2 - 70, parentSize.y / 2 - 70}, {100, 100}, "X",
                    {.fontSize = 48.0f});
}

// A window that turns on and off inside a view: a dim cover over the whole
// screen that takes the taps around it, and its panel (returned), which
// holds the window's parts.
GameObject* WindowPanel(const char* name, engine::Transform* parent, Vector2 size, engine::ToggleWindow** window) {
  // The cover is 4000 units square so that it still reaches past the 1080 x 1920 reference on
  // screens of another shape. The ToggleWindow sits on this root and not on the panel, so cover
  // and panel go on and off together. Components that callers add to the returned panel are
  // therefore one level below the window, which is why they are handed the window through the out
  // parameter; that pointer must not be null.
  GameObject* root = Child(name, parent, {0, 0}, {4000, 4000});
  AddPicture(root, "", true)->SetColor(kDim);
  *window = root->AddComponent<engine::ToggleWindow>();
  (*window)->showDuration = 0.15f;
  (*window)->hideDuration = 0.15f;
  GameObject* panel = Child("Panel", root->transform, {0, 0}, size);
  AddPicture(panel, "popup_background");
  return panel;
}

// A Label with rich text switched on, for texts that carry markup. Plain labels in these views go
// through Label directly.
engine::Text* RichLabel(const char* name, engine::Transform* parent, Vector2 position, Vector2 size, float fontSize,
                        std::string text, const TextStyle& style) {
  engine::Text* label = Label(name, parent, position, size, fontSize, std::move(text), style);
  label->SetRichText(true);
  return label;
}

// Builds the cover and panel first, since WindowPanel is what fills in the window pointer, then
// leaves the contents to the overload below.
engine::ToggleWindow* MessageWindow(const char* name, engine::Transform* parent, const char* message) {
  engine::ToggleWindow* window = nullptr;
  GameObject* panel = WindowPanel(name, parent, kMessageWindowSize, &window);
  return MessageWindow(panel, window, message);
}

// Fills a panel that already exists with a message and an OK button. The panel should belong to
// the window passed in, because OK turns that window off. The same window is returned, already
// closed, so the caller only has to keep it and turn it on.
engine::ToggleWindow* MessageWindow(GameObject* panel, engine::ToggleWindow* window, const char* message) {
  engine::Text* text = Label("Message", panel->transform, {0, 70}, {680, 160}, 40, message);
  text->SetWordWrap(true);
  engine::Button* ok = MakeButton("BtnOk", panel->transform, {0, -120}, {300, 110}, "OK", kButton);
  // The handler holds a Ref and tests it before use, so a press that arrives after the window has
  // been destroyed does nothing.
  engine::Ref<engine::ToggleWindow> w(window);
  OnClick(ok, window, [w] {
    if (w) w->TurnOff();
  });
  window->SetOnInstantly(false);
  return window;
}

// Stretches over the whole parent but passes false where WindowPanel passes true, so this shade
// darkens without taking the taps meant for what is around it.
GameObject* Dim(const char* name, engine::Transform* parent) {
  GameObject* go = Stretch(name, parent);
  AddPicture(go, "", false)->SetColor(kDim);
  return go;
}

// Places five stars in a row, named Star1 to Star5, with i counted from 0 for the position. With
// first.x = -100 and step = 50 their centres fall at -100, -50, 0, 50 and 100, all at first.y. The
// step must be at least the size or neighbours overlap.
std::vector<engine::Ref<GameObject>> Stars(engine::Transform* parent, Vector2 first, float size, float step) {
  std::vector<engine::Ref<GameObject>> stars;
  for (int i = 0; i < 5; ++i) {
    stars.emplace_back(Picture(("Star" + std::to_string(i + 1)).c_str(), parent, {first.x + i * step, first.y},
                               {size, size}, "star")
                           ->gameObject);
  }
  return stars;
}

}  // namespace shopparts

namespace {

using namespace shopparts;

// A red dot in the top-right corner of its parent: state 0 nothing, 1 the dot.
StateView* RedDot(engine::Transform* parent) {
  GameObject* go = Child("RedDot", parent, {-4, -4}, {36, 36}, kTopRight, kTopRight);
  auto* state = go->AddComponent<StateView>();
  // The empty Off child is what makes state 0 show nothing: the children's order is the state
  // number, so Off has to be created before On.
  Stretch("Off", go->transform);
  Picture("On", go->transform, {0, 0}, {36, 36}, "red_dot")->SetColor({0.9f, 0.1f, 0.1f, 1.0f});
  return state;
}

// ---------------------------------------------------------------- the reward-for-ad window

SkipAdWindowController* BuildSkipAdWindowInto(engine::Transform* parent) {
  engine::ToggleWindow* window = nullptr;
  // The controller goes on the panel while the ToggleWindow stays on the cover above it, so the
  // controller needs its own reference to the window. The three buttons all report to the
  // controller, which receives the pressed button's rectangle as well.
  GameObject* go = WindowPanel("SkipAdWindow", parent, {820, 700}, &window);
  auto* controller = go->AddComponent<SkipAdWindowController>();
  controller->window = window;
  Label("Title", go->transform, {0, 270}, {700, 80}, 48, "Skip the ad?");
  controller->skipAdRemainTxt = Label("TicketsLeft", go->transform, {0, 170}, {700, 70}, 38, "Tickets remaining: 0");
  engine::Button* use = MakeButton("BtnUseTicket", go->transform, {0, 40}, {560, 120}, "Use a ticket", kButton);
  OnPress(use, controller, [controller](RectTransform* rect) { controller->Press_UseSkipAdTicket(rect); });
  engine::Button* watch = MakeButton("BtnWatchAd", go->transform, {0, -110}, {560, 120}, "Watch the ad", kButton);
  OnPress(watch, controller, [controller](RectTransform* rect) { controller->Press_WatchAd(rect); });
  engine::Button* shop = MakeButton("BtnGoToShop", go->transform, {0, -260}, {560, 120}, "Get tickets", kButton);
  OnPress(shop, controller, [controller](RectTransform* rect) { controller->Press_GoToShop(rect); });
  // Created after the buttons and under the same panel, so when it opens its cover lies over the
  // three choices and takes their taps until the message is dismissed.
  controller->notEnoughTicketWindow =
      MessageWindow("NotEnoughTickets", go->transform, "You have no skip-ad tickets left.");
  window->SetOnInstantly(false);
  return controller;
}

// ---------------------------------------------------------------- the premium shop

constexpr Vector2 kShopSize{1020, 1760};
constexpr Vector2 kCellSize{960, 200};
// A cell is 200 units tall, so a step of 215 leaves a gap of 15 between neighbours. Keep the step
// larger than the height in kCellSize.
constexpr float kCellStep = 215.0f;
constexpr float kListTop = 560.0f;

// Searches the embedded content by file name and parses the match. The two pearl settings and a
// cell's currency are optional: value() falls back to the struct's defaults, or to an empty word
// for the currency. The categories, ids, cells and packages are read with at(), which throws when
// a key is absent. If no embedded file has the name, the defaults come back with no categories.
PremiumShopLayout ReadLayout() {
  PremiumShopLayout layout;
  for (const auto& file : shopscontent::EmbeddedContent()) {
    if (file.name != "premium_shop.json") continue;
    try {
      const auto doc = nlohmann::json::parse(file.text);
      layout.pearlPoolCapacity = doc.value("pearl_pool_capacity", layout.pearlPoolCapacity);
      layout.pearlSpread = doc.value("pearl_spread", layout.pearlSpread);
      for (const auto& c : doc.at("categories")) {
        PremiumCategoryLayout category{c.at("id").get<int>(), {}};
        for (const auto& cell : c.at("cells")) {
          category.cells.push_back({cell.at("package").get<int>(), cell.value("currency", std::string())});
        }
        layout.categories.push_back(std::move(category));
      }
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("The premium shop's layout (content/client/premium_shop.json) cannot be read: ") +
                         e.what());
      // Returns a fresh layout instead of the one being filled, so an error in a late category
      // also discards the earlier ones and the pearl settings already read. The shop then has all
      // of its cells or none.
      return {};
    }
  }
  return layout;
}

// Builds one package row and hands its parts to the cell component, which keeps them as fields.
// The index only sets the place: cells hang from the top of the list, so index 2 sits at y = -430.
// The list must therefore be built with indices counted from 0 without gaps.
PremiumShopCellView* BuildCell(engine::Transform* list, PremiumShopView* shop, const PremiumCellLayout& layout,
                               int index) {
  const std::string name = "Cell" + std::to_string(index + 1);
  GameObject* go = Child(name.c_str(), list, {0, -kCellStep * static_cast<float>(index)}, kCellSize, kTop, kTop);
  AddPicture(go, "shop_cell", false);
  auto* cell = go->AddComponent<PremiumShopCellView>();
  cell->premiumShopView = shop;
  cell->purchasePackage = PurchasePackage(layout.package, layout.currency);
  GameObject* content = Stretch("Content", go->transform);
  cell->content = content;
  engine::Transform* c = content->transform;
  // The package's picture on the left, what it is beside it.
  Picture("Icon", c, {-405, 0}, {130, 130}, "premium_package_" + std::to_string(layout.package));
  // The texts run from x = -330 to 160. That is the space between the picture, which ends at -340,
  // and the button column, which begins at 160, so widening either label makes it overlap a
  // neighbour.
  cell->labelTxt = Label("Name", c, {-85, 55}, {490, 60}, 38, {}, kLeft);
  cell->descTxt = Label("Description", c, {-85, -5}, {490, 50}, 26, {}, kLeft);
  // The four period labels share one box, so no more than one of them can be shown at a time
  // without drawing over another. Special and the counter have boxes of their own further right
  // and can appear beside a period label.
  cell->_goOnce = Label("Once", c, {-260, -65}, {140, 40}, 24, "Once")->gameObject;
  cell->_goDailyBuy = Label("Daily", c, {-260, -65}, {140, 40}, 24, "Daily")->gameObject;
  cell->_goWeeklyBuy = Label("Weekly", c, {-260, -65}, {140, 40}, 24, "Weekly")->gameObject;
  cell->_goMonthlyBuy = Label("Monthly", c, {-260, -65}, {140, 40}, 24, "Monthly")->gameObject;
  cell->specialBuyGo = Label("Special", c, {-110, -65}, {140, 40}, 24, "Special")->gameObject;
  GameObject* counter = Child("LimitCounter", c, {80, -65}, {130, 40});
  cell->_goLimitCounter = counter;
  cell->_tmpLeftLimitCounter = Label("Count", counter->transform, {0, 0}, {130, 40}, 26, "0/0");

  GameObject* buy = Child("BuyButtons", c, {310, 0}, {300, 190});
  cell->_goBtnBuy = buy;
  engine::Button* first = MakeButton("BtnBuy", buy->transform, {0, 45}, {280, 85}, {}, kSmallButton);
  cell->firstButtonContainer = first->gameObject;
  // The price is written into the button's own caption, found by the child name "Label" that
  // MakeButton gives it. The result is used straight away, so renaming that child would break this
  // lookup and the one for the second button.
  cell->priceTxt = first->transform->Find("Label")->gameObject->GetComponent<engine::Text>();
  cell->priceTxt->SetRichText(true);
  engine::Image* dot = Picture("RedDot", first->transform, {-4, -4}, {36, 36}, "red_dot", kTopRight, kTopRight);
  dot->SetColor({0.9f, 0.1f, 0.1f, 1.0f});
  cell->redDot = dot->gameObject;
  engine::Button* second = MakeButton("BtnBuyShells", buy->transform, {0, -50}, {280, 85}, {}, kSmallButton);
  cell->secondButtonContainer = second->gameObject;
  cell->price2Txt = second->transform->Find("Label")->gameObject->GetComponent<engine::Text>();
  cell->price2Txt->SetRichText(true);
  cell->startPointOfFlying = first->transform;
  // An empty currency marks a mini-game ticket cell, which can be paid for in two ways: the first
  // button buys with pearls and the second with shells. With a currency word, the first button
  // goes through the general Press_Button and the second gets no handler.
  if (layout.currency.empty()) {
    OnPress(first, cell, [cell](RectTransform* rect) { cell->MGTicket_BuyByPearls(rect); });
    OnPress(second, cell, [cell](RectTransform* rect) { cell->MGTicket_BuyByShells(rect); });
  } else {
    OnPress(first, cell, [cell](RectTransform* rect) { cell->Press_Button(rect); });
  }
  // The cooldown takes exactly the same box as the buy buttons, so the two are alternatives. It
  // starts off, leaving the buttons visible in a new cell; whoever shows one has to hide the
  // other.
  GameObject* cooldown = Child("Cooldown", c, {310, 0}, {300, 190});
  cell->_goCooldown = cooldown;
  cell->_tmpCooldown = Label("Time", cooldown->transform, {0, 0}, {290, 120}, 28, "Refreshes in ");
  cell->_tmpCooldown->SetWordWrap(true);
  cooldown->SetActive(false);
  return cell;
}

// Each table row becomes a button whose PremiumCategoryItem is stored in a field of the view, and
// whose press passes the category back to the view. A new tab needs a table row, a case in the
// switch below and, for its cells, a case in BuildLists.
void BuildTabs(GameObject& root, PremiumShopView* view) {
  struct Tab {
    Cate cate;
    const char* name;
    const char* caption;
  };
  const Tab tabs[] = {{Cate::Bundles, "TabBundles", "Bundles"},        {Cate::Shells, "TabShells", "Shells"},
                      {Cate::Pearls, "TabPearls", "Pearls"},           {Cate::MiniGameTicket, "TabTickets", "Tickets"},
                      {Cate::GachaponToken, "TabTokens", "Tokens"},    {Cate::SkipAds, "TabSkipAds", "Skip ads"}};
  GameObject* row = Child("Tabs", root.transform, {0, 660}, {990, 100});
  // Six tabs of 155 units at a step of 165 have centres from -412.5 to 412.5, so the row is
  // symmetric and spans -490 to 490 inside its 990 width. Another tab means working out the start,
  // step and width again.
  float x = -412.5f;
  for (const Tab& tab : tabs) {
    engine::Button* button = MakeButton(tab.name, row->transform, {x, 0}, {155, 100}, tab.caption, kTabButton);
    auto* item = button->gameObject->AddComponent<PremiumCategoryItem>();
    // Under the caption: the dim face of a tab that is off.
    engine::Image* off = Picture("Off", button->transform, {0, 0}, {155, 100});
    off->SetColor(kDim);
    off->transform->SetAsFirstSibling();
    item->offImage = off->gameObject;
    // Only the pearls tab gets a dot. The other items keep redDot as it was constructed, so code
    // that sets the dot must not assume every item has one.
    if (tab.cate == Cate::Pearls) item->redDot = RedDot(button->transform);
    // The handler runs long after this function has returned and its tabs array is gone, so it
    // captures a copy of the category and not the reference to the table row.
    const Cate cate = tab.cate;
    OnPress(button, view, [view, cate](RectTransform* rect) { view->Press_Category(cate, rect); });
    switch (tab.cate) {
      case Cate::Bundles: view->bundleCateItem = item; break;
      case Cate::Shells: view->shellCateItem = item; break;
      case Cate::Pearls: view->pearlCateItem = item; break;
      case Cate::MiniGameTicket: view->ticketCateItem = item; break;
      case Cate::GachaponToken: view->gachaponTokenCateItem = item; break;
      case Cate::SkipAds: view->skipAdCateItem = item; break;
    }
    x += 165.0f;
  }
}

// Makes one list per category in the layout file, with its cells in file order. A list hangs from
// y = 560, below the tabs, and is sized for six cells: the sixth ends 1275 units down, inside the
// 1290 of the list. A seventh would end at 1490, past the bottom of the shop's panel.
void BuildLists(GameObject& root, PremiumShopView* view) {
  for (const PremiumCategoryLayout& category : PremiumLayout().categories) {
    const std::string name = "List" + std::to_string(category.id);
    GameObject* list = Child(name.c_str(), root.transform, {0, kListTop}, {kCellSize.x, kCellStep * 6}, kCentre, kTop);
    auto* scroller = list->AddComponent<PremiumShopScrollerByCate>();
    for (std::size_t i = 0; i < category.cells.size(); ++i) {
      scroller->psCells.emplace_back(BuildCell(list->transform, view, category.cells[i], static_cast<int>(i)));
    }
    // All lists occupy the same place, so each starts off and one has to be turned on to show its
    // category.
    list->SetActive(false);
    // The file's number is cast to the enum without a check, so the default branch is what catches
    // an id that has no tab. Its list has been built by then but stays off, and no field of the
    // view points to it.
    switch (static_cast<Cate>(category.id)) {
      case Cate::Bundles: view->scrollerByCate_Bundle = scroller; break;
      case Cate::Shells: view->scrollerByCate_Shell = scroller; break;
      case Cate::Pearls: view->scrollerByCate_Pearl = scroller; break;
      case Cate::MiniGameTicket: view->scrollerByCate_MinigameTicket = scroller; break;
      case Cate::GachaponToken: view->scrollerByCate_GachaponToken = scroller; break;
      case Cate::SkipAds: view->scrollerByCate_SkipAd = scroller; break;
      default: engine::Log::Warning("Premium shop layout: no tab for category " + std::to_string(category.id));
    }
  }
}

// The message allows markup and wraps within its box. No goes through the confirm component's own
// TurnOff instead of straight to the window, so closing stays under that component's control.
ConfirmBuyingPS* BuildConfirm(engine::Transform* parent) {
  engine::ToggleWindow* window = nullptr;
  GameObject* go = WindowPanel("ConfirmBuying", parent, {820, 520}, &window);
  auto* confirm = go->AddComponent<ConfirmBuyingPS>();
  confirm->window = window;
  confirm->messageTxt = RichLabel("Message", go->transform, {0, 80}, {740, 220}, 40);
  confirm->messageTxt->SetWordWrap(true);
  engine::Button* yes = MakeButton("BtnYes", go->transform, {-190, -160}, {320, 120}, "Yes", kButton);
  confirm->yesButton = yes;
  confirm->yesButtonRect = RectOf(yes->gameObject);
  // Yes is given no action here. It starts hidden, with the button and its rectangle stored on the
  // component, so a question cannot be accepted before the button has been shown.
  yes->gameObject->SetActive(false);
  engine::Button* no = MakeButton("BtnNo", go->transform, {190, -160}, {320, 120}, "No", kButton);
  OnClick(no, confirm, [confirm] { confirm->TurnOff(); });
  window->SetOnInstantly(false);
  return confirm;
}

// The watch button reports to this window's own component, but the refusal goes to the shop view,
// which is why the view is passed in. The view in turn keeps the returned component.
MoreFreePearlWatchingAd* BuildMoreFreePearls(engine::Transform* parent, PremiumShopView* view) {
  engine::ToggleWindow* window = nullptr;
  GameObject* go = WindowPanel("MoreFreePearls", parent, {860, 760}, &window);
  auto* more = go->AddComponent<MoreFreePearlWatchingAd>();
  more->window = window;
  Label("Title", go->transform, {0, 300}, {700, 80}, 48, "More free pearls");
  more->watchAdInExchangeText = RichLabel("Exchange", go->transform, {0, 180}, {760, 120}, 38);
  more->watchAdInExchangeText->SetWordWrap(true);
  more->adLimitText = Label("Limit", go->transform, {0, 70}, {760, 60}, 34, "Daily limit: 0/0");
  // The offer and the waiting text below share one rectangle and take turns: the offer is visible
  // at first and the waiting text is off. Showing both would draw one over the other.
  GameObject* offer = Child("Offer", go->transform, {0, -80}, {760, 160});
  more->canWatchAdPanel = offer;
  more->watchAdBtn = MakeButton("BtnWatchAd", offer->transform, {0, 0}, {480, 130}, "Watch an ad", kButton);
  OnPress(more->watchAdBtn.get(), more, [more](RectTransform* rect) { more->Press_WatchAd(rect); });
  GameObject* waiting = Child("Waiting", go->transform, {0, -80}, {760, 160});
  more->canNotWatchAdPanel = waiting;
  Label("Text", waiting->transform, {0, 0}, {740, 100}, 38, "One moment...");
  waiting->SetActive(false);
  more->noThanksBtn = MakeButton("BtnNoThanks", go->transform, {0, -270}, {420, 120}, "No, thanks", kButton);
  OnPress(more->noThanksBtn.get(), view, [view](RectTransform* rect) { view->Press_NoThanksMorePearls(rect); });
  more->skipAdWindowController = BuildSkipAdWindowInto(go->transform);
  window->SetOnInstantly(false);
  return more;
}

// A cover for the time a purchase is being processed. Its dim picture takes taps, so the shop
// beneath cannot be pressed while it shows. It has no ToggleWindow: the object itself is simply
// inactive until LoadingPopupView is used.
LoadingPopupView* BuildLoading(engine::Transform* parent) {
  GameObject* go = Stretch("Loading", parent);
  AddPicture(go, "", true)->SetColor(kDim);
  auto* loading = go->AddComponent<LoadingPopupView>();
  GameObject* content = Child("Content", go->transform, {0, 0}, {520, 200});
  AddPicture(content, "popup_background", false);
  Label("Text", content->transform, {0, 0}, {480, 100}, 42, "Processing...");
  loading->_content = content->transform;
  loading->_animDuration = 0.15f;
  go->SetActive(false);
  return loading;
}

// Children draw in the order they are created, so the order here matters: tabs and lists first,
// then the pearl pool, then the message and confirm windows, and the loading cover and reward
// window last. Moving a pop-up above BuildLists would put it behind the cells.
void BuildPremiumShop(GameObject& root) {
  Place(&root, {0, 0}, kShopSize);
  AddPicture(&root, "popup_background");
  auto* view = AddView<PremiumShopView>(root);
  auto* window = root.AddComponent<engine::ToggleWindow>();
  // The durations are taken from the view's walk-in and walk-out times so that the window and the
  // view agree on how long opening and closing take. The view has to be added first for that.
  window->showDuration = view->WalkInTime();
  window->hideDuration = view->WalkOutTime();
  view->window = window;

  Label("Title", root.transform, {0, kShopSize.y / 2 - 70}, {600, 90}, 56, "Premium Shop");
  engine::Button* close = CloseButton(root.transform, kShopSize);
  OnPress(close, view, [view](RectTransform* rect) { view->Press_Close(rect); });
  // Marks where flying pearls end, at the pearl icon in the top left corner. Its centre is (-430,
  // 810), level with the title and the close button.
  GameObject* target = Child("PearlTarget", root.transform, {-kShopSize.x / 2 + 80, kShopSize.y / 2 - 70}, {70, 70});
  Picture("Icon", target->transform, {0, 0}, {70, 70}, "pearl_icon");
  view->pearlEndPosition = RectOf(target);

  BuildTabs(root, view);
  BuildLists(root, view);

  GameObject* pool = Stretch("PearlPool", root.transform);
  auto* pearls = pool->AddComponent<engine::ObjectPool>();
  pearls->prefabKey = ShopViewPrefabs::FlyingPearl;
  pearls->capacity = PremiumLayout().pearlPoolCapacity;
  pearls->whenFull = engine::ObjectPool::WhenFull::TakeAllBack;  // the newest pearls fly
  pearls->activateOnSpawn = false;  // each shows when its turn comes
  view->flyingItemsPool = pearls;
  view->spread = PremiumLayout().pearlSpread;

  view->notEnoughShellW = MessageWindow("NotEnoughShells", root.transform, "Not enough shells!");
  view->notEnoughPearlW = MessageWindow("NotEnoughPearls", root.transform, "Not enough pearls!");
  view->confirmBuyingPS = BuildConfirm(root.transform);
  view->moreFreePearlWindow = BuildMoreFreePearls(root.transform, view);
  view->_loadingView = BuildLoading(root.transform);
  view->rewardWindow = BuildRewardWindow(root.transform);
}

// The prefab the shop's pearl pool spawns. Its picture does not take taps, so a pearl in flight
// never blocks the button beneath it.
void BuildFlyingPearl(GameObject& root) {
  Place(&root, {0, 0}, {60, 60});
  AddPicture(&root, "pearl_icon", false);
}

// ---------------------------------------------------------------- tasks and achievements

constexpr Vector2 kMissionSize{1020, 1640};
constexpr Vector2 kRowSize{940, 130};
constexpr float kRowStep = 145.0f;

// A state look: one child per state (0 in progress, 1 claimable, 2 received).
StateView* StateLooks(const char* name, engine::Transform* parent, const char* const (&sprites)[3]) {
  GameObject* go = Stretch(name, parent);
  auto* state = go->AddComponent<StateView>();
  for (const char* sprite : sprites) AddPicture(Stretch(sprite, go->transform), sprite, false);
  return state;
}

// A row is anchored at its top so that the list can stack rows downwards. It has three separate
// state looks, for the background, the icon frame and the button's caption, which use the same
// numbering and need setting together to agree.
void BuildMissionRow(GameObject& root) {
  Place(&root, {0, 0}, kRowSize, kTop, kTop);
  auto* row = root.AddComponent<MissionItemView>();
  row->_backgroundState = StateLooks("State", root.transform, {"task_row", "task_row_done", "task_row_received"});
  row->_tmpDescription = Label("Description", root.transform, {-210, 24}, {500, 72}, 28, {}, kLeft);
  row->_tmpDescription->SetWordWrap(true);
  row->_tmpProcess = Label("Progress", root.transform, {-210, -38}, {500, 44}, 28, {}, kLeft);
  GameObject* frame = Child("IconFrame", root.transform, {100, 0}, {90, 90});
  row->_iconRewardState = StateLooks("IconState", frame->transform, {"icon_frame", "icon_frame_done", "icon_frame"});
  row->_imgIcon = Picture("Icon", frame->transform, {0, 0}, {80, 80});
  row->_tmpReward = Label("Reward", root.transform, {210, 0}, {120, 60}, 30);
  engine::Button* claim = MakeButton("BtnClaim", root.transform, {365, 0}, {190, 100}, {}, kSmallButton);
  row->_btnMain = claim;
  // The button's own caption is left empty because these three labels replace it, in state order.
  // The click handler is attached whatever the state, so it is up to OnClickAction to tell a
  // claimable row from the others.
  GameObject* looks = Stretch("RewardState", claim->transform);
  row->_rewardState = looks->AddComponent<StateView>();
  Label("InProgress", looks->transform, {0, 0}, {170, 80}, 28, "In progress");
  Label("Claim", looks->transform, {0, 0}, {170, 80}, 30, "Claim");
  Label("Received", looks->transform, {0, 0}, {170, 80}, 28, "Received");
  OnClick(claim, row, [row] { row->OnClickAction(); });
}

void BuildMission(GameObject& root) {
  Place(&root, {0, 0}, kMissionSize);
  AddPicture(&root, "popup_background");
  auto* view = AddView<MissionView>(root);
  view->_tmpTitle = Label("Title", root.transform, {0, kMissionSize.y / 2 - 70}, {600, 90}, 56, "Daily Task");
  view->_btnClose = CloseButton(root.transform, kMissionSize);
  OnClick(view->_btnClose.get(), view, [view] {
    // Closing goes through the view manager and not through the view itself. Views() can return
    // null, in which case the press does nothing.
    if (ViewManager* views = Views()) views->Hide(view);
  });

  // A tab has just two looks, but StateLooks takes three sprites, so the last one repeats: state 0
  // is off, while 1 and 2 both look on.
  const char* const tabLooks[3] = {"tab_off", "tab_on", "tab_on"};
  engine::Button* tasks = MakeButton("BtnTasks", root.transform, {-220, 600}, {400, 110}, "Daily tasks", kButton);
  view->_btnTaskState = StateLooks("Look", tasks->transform, tabLooks);
  // The look was created after the button's caption and would cover it, so it is moved behind. The
  // achievements tab does the same.
  view->_btnTaskState->transform->SetAsFirstSibling();
  view->_btnTaskReddot = RedDot(tasks->transform);
  OnClick(tasks, view, [view] { view->OnTabSelected(0); });
  engine::Button* achievements =
      MakeButton("BtnAchievements", root.transform, {220, 600}, {400, 110}, "Achievements", kButton);
  view->_btnAchivementState = StateLooks("Look", achievements->transform, tabLooks);
  view->_btnAchivementState->transform->SetAsFirstSibling();
  view->_btnAchivementReddot = RedDot(achievements->transform);
  OnClick(achievements, view, [view] { view->OnTabSelected(1); });

  // The rows scroll inside the list's clipped rectangle.
  GameObject* list = Child("List", root.transform, {0, -100}, {kRowSize.x, 1260});
  list->AddComponent<engine::RectMask2D>();
  // A fully transparent picture that takes taps. It gives the list a surface to drag by in the
  // 15-unit gaps between rows and below the last one, where there is nothing else to touch.
  AddPicture(list, "", true)->SetColor({0, 0, 0, 0});
  auto* scroll = list->AddComponent<engine::ScrollRect>();
  scroll->horizontal = false;
  scroll->movementType = engine::ScrollRect::MovementType::Clamped;
  // Anchored at the top so that extra height grows downwards. It starts as tall as the list, 1260
  // units, which holds eight rows: the eighth ends at 7 x 145 + 130 = 1145. A ninth ends at 1290,
  // so the content must then be made taller for it to be scrolled into view.
  GameObject* content = Child("Content", list->transform, {0, 0}, {kRowSize.x, 1260}, kTop, kTop);
  scroll->content = RectOf(content);
  view->_trContent = content->transform;
  view->rowStep = kRowStep;

  view->rewardWindow = BuildRewardWindow(root.transform);
}

// ---------------------------------------------------------------- the sign-in calendar

constexpr Vector2 kDailySize{1020, 1500};
constexpr Vector2 kDaySize{225, 360};

// The whole day cell is one button, and its press goes to the cell, which knows the view. The day
// number is used here only for the object's name; the letter, icon and amount are left to be
// filled in later.
DayController* BuildDay(engine::Transform* parent, DailySignInRewardView* view, int day, Vector2 position) {
  const std::string name = "Day" + std::to_string(day);
  engine::Button* button = MakeButton(name.c_str(), parent, position, kDaySize, {}, kSmallButton);
  auto* cell = button->gameObject->AddComponent<DayController>();
  cell->dailySignInRewardView = view;
  GameObject* looks = Stretch("State", button->transform);
  looks->transform->SetAsFirstSibling();
  cell->svBackground = looks->AddComponent<StateView>();
  // The looks are nested two deep: the outer state picks Collected, Today or Other, and each of
  // those is a StateView that picks Normal or Event. Outer 1 with inner 1 shows day_event_Today,
  // for example. Both levels have to be set to get the right picture.
  for (const char* state : {"Collected", "Today", "Other"}) {
    GameObject* s = Stretch(state, looks->transform);
    s->AddComponent<StateView>();
    AddPicture(Stretch("Normal", s->transform), std::string("day_") + state, false);
    AddPicture(Stretch("Event", s->transform), std::string("day_event_") + state, false);
  }
  GameObject* content = Stretch("Content", button->transform);
  cell->content = content;
  cell->text_Day = Label("Letter", content->transform, {0, 140}, {200, 60}, 44);
  cell->rewardImage = Picture("Icon", content->transform, {0, 20}, {140, 140});
  cell->text_Ammount = Label("Amount", content->transform, {0, -110}, {210, 60}, 38);
  cell->background_Missed = Label("Missed", content->transform, {0, -160}, {200, 40}, 26, "Missed")->gameObject;
  cell->background_Missed->SetActive(false);
  OnPress(button, cell, [cell](RectTransform* rect) { cell->Press_DayButton(rect); });
  return cell;
}

engine::ToggleWindow* BuildMakeUpWindow(engine::Transform* parent, DailySignInRewardView* view) {
  engine::ToggleWindow* window = nullptr;
  GameObject* go = WindowPanel("MakeUpWindow", parent, {820, 640}, &window);
  // Shifted left and narrowed so that the title ends at x = 240, clear of the close button, which
  // begins at 290.
  Label("Title", go->transform, {-50, 240}, {580, 80}, 44, "Make up a missed day");
  engine::Button* close = CloseButton(go->transform, {820, 640});
  OnPress(close, view, [view](RectTransform* rect) { view->PressBtn_CloseMakeUpWindow(rect); });
  view->makeUpTimeLeftText = Label("ChancesLeft", go->transform, {0, 120}, {740, 70}, 38, "Purchase chances left: 0");
  view->pearlCostToMakeUpSignIn = RichLabel("Price", go->transform, {0, 20}, {360, 80}, 44);
  engine::Button* buy = MakeButton("BtnPurchaseMakeUp", go->transform, {0, -150}, {420, 130}, "Purchase", kButton);
  view->btnPurchaseMakeUpByPearls = buy->gameObject;
  OnPress(buy, view, [view](RectTransform* rect) { view->Press_PurchaseMakeUp(rect); });
  // Centred on the same spot as the purchase button, which it stands in for when the player cannot
  // pay. It starts off, and only one of the two should be visible.
  view->notEnoughPearlsTxt = Label("NotEnoughPearls", go->transform, {0, -150}, {700, 100}, 40, "Not enough pearls")
                                 ->gameObject;
  view->notEnoughPearlsTxt->SetActive(false);
  window->SetOnInstantly(false);
  return window;
}

void BuildDailySignIn(GameObject& root) {
  Place(&root, {0, 0}, kDailySize);
  AddPicture(&root, "popup_background");
  auto* view = AddView<DailySignInRewardView>(root);

  // The week's backdrop, one picture per background id.
  GameObject* backdrop = Stretch("Background", root.transform);
  view->background = backdrop->AddComponent<StateView>();
  // The picture names count from 1 but the children's states count from 0, so daily_background_1
  // is state 0 and daily_background_6 is state 5. The backdrop is created before the title and the
  // days so that it stays behind them.
  for (int i = 1; i <= 6; ++i) {
    const std::string name = "Background" + std::to_string(i);
    AddPicture(Stretch(name.c_str(), backdrop->transform), "daily_background_" + std::to_string(i), false);
  }

  Label("Title", root.transform, {0, kDailySize.y / 2 - 70}, {600, 90}, 56, "Daily Sign-in");
  engine::Button* close = CloseButton(root.transform, kDailySize);
  OnPress(close, view, [view](RectTransform* rect) { view->PressClose_Daily(rect); });

  GameObject* days = Child("Days", root.transform, {0, 160}, {960, 780});
  view->daysContainer = days;
  // Four days in the upper row and three centred below. The 240 step leaves 15 units between cells
  // 225 wide, and the rows are 40 apart. The index is the day minus one, so day 5 is the first
  // cell of the lower row.
  const Vector2 positions[DailySignInRewardView::kDays] = {{-360, 200}, {-120, 200}, {120, 200}, {360, 200},
                                                          {-240, -200}, {0, -200},   {240, -200}};
  for (int d = 0; d < DailySignInRewardView::kDays; ++d) {
    view->days.emplace_back(BuildDay(days->transform, view, d + 1, positions[d]));
  }

  view->comeBackTomorrow =
      Label("ComeBackTomorrow", root.transform, {0, -340}, {860, 70}, 38, "Come back tomorrow for more!")->gameObject;
  engine::Button* makeUp =
      MakeButton("BtnMakeUp", root.transform, {0, -470}, {560, 130}, "Make up a missed day", kButton);
  view->makeUpSignInButton = makeUp->gameObject;
  OnPress(makeUp, view, [view](RectTransform* rect) { view->Press_ButtonMakeUpSignIn(rect); });

  view->makeUpWindow = BuildMakeUpWindow(root.transform, view);
  view->rewardWindow = BuildRewardWindow(root.transform);
}

}  // namespace

// The file is read on the first call and the result kept for the rest of the run, so the returned
// reference stays valid. A failed read is kept too: the error is logged once and later calls get
// the same empty layout.
const PremiumShopLayout& PremiumLayout() {
  static const PremiumShopLayout layout = ReadLayout();
  return layout;
}

// Opens the builder in the unnamed namespace to other source files; the free-pearl window uses
// that builder directly.
SkipAdWindowController* BuildSkipAdWindow(engine::Transform* parent) { return BuildSkipAdWindowInto(parent); }

// Works in two steps: each prefab key is tied to its builder, then the view ids are tied to prefab
// keys. The mission row and flying pearl are registered but not added to the catalogue, since they
// are pieces used inside a view and not views to open.
void RegisterShopViews(Utilities::UI_Manager_System::ViewAssets& assets) {
  engine::Assets::RegisterPrefabWith<RectTransform>(ShopViewPrefabs::PremiumShop, BuildPremiumShop);
  engine::Assets::RegisterPrefabWith<RectTransform>(ShopViewPrefabs::FlyingPearl, BuildFlyingPearl);
  engine::Assets::RegisterPrefabWith<RectTransform>(ShopViewPrefabs::Mission, BuildMission);
  engine::Assets::RegisterPrefabWith<RectTransform>(ShopViewPrefabs::MissionRow, BuildMissionRow);
  engine::Assets::RegisterPrefabWith<RectTransform>(ShopViewPrefabs::DailySignIn, BuildDailySignIn);
  assets.views.push_back({ViewId::PremiumShop, ShopViewPrefabs::PremiumShop});
  assets.views.push_back({ViewId::MissionView, ShopViewPrefabs::Mission});
  assets.views.push_back({ViewId::DailySignReward, ShopViewPrefabs::DailySignIn});
  RegisterRecipeShopView(assets);
  RegisterFurnitureShopViews(assets);

  // The stand-in store lives with the local game server.
  engine::store::StoreService::SetUrlSource([] {
    const std::string& base = ConstAPI::URL();
    return base.empty() ? std::string() : base + "store/";
  });
}
