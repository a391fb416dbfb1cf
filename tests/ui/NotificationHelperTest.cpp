// The in-game notifications: banners made from recipes, islands and
// refreshed islands, their de-duplication, what the player data remembers,
// the hand-off to the notification view, and the island indicators.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/Assets.h"
#include "engine/MessageBus.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "frame/DDOL.h"
#include "frame/Events.h"
#include "frame/Singleton.h"
#include "frame/ViewManager.h"
#include "frame/Views/ViewAssets.h"
#include "frame/Widgets/Banners.h"
#include "frame/Widgets/CommonViews.h"
#include "frame/Widgets/WidgetParts.h"
#include "server/DataManager.h"
#include "server/Notices/IndicatorIslandHandler.h"
#include "ui/Notices/NotificationHelper.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ServiceObject.h"

namespace {

using GameView::NotificationData;
using Harvest = Listener::IslandsHarvestRefreshFS;
using Store = Listener::IslandsStoreRefreshFS;

// One showing of the notification view, as the view received it.
struct Showing {
  // Stays without a value when the parameters held no sprite at all, which is a different result
  // from a sprite with an empty name. The tests on islands without an icon depend on that
  // difference.
  std::optional<std::string> icon;  // none: no sprite was passed
  std::string header;
  std::string description;

  // Compares all three fields, the icon included, unlike the equality of NotificationData. A
  // showing without a sprite therefore never equals one whose sprite name is empty.
  bool operator==(const Showing&) const = default;
};

// Lets a failed comparison print readable showings, with a missing sprite told apart from an empty
// name.
std::ostream& operator<<(std::ostream& out, const Showing& s) {
  return out << "{" << (s.icon ? *s.icon : "<no icon>") << ", " << s.header << ", " << s.description << "}";
}

// Where RecordingBanner writes. The banner is built from a registered prefab and cannot be handed
// the fixture, so the fixture publishes its own vector here and takes it back in its destructor.
// Null means that nothing is recorded.
std::vector<Showing>* gShowings = nullptr;

// Stands in for the notification view and turns each Initialize call into one Showing, so a test
// can compare what was handed over without any real widgets.
class RecordingBanner : public Utilities::UI_Manager_System::BaseView {
 public:
  void Initialize(const ViewParams& params) override {
    BaseView::Initialize(params);
    Showing s;
    // Assigned only when the parameter is there, so an empty sprite name is still recorded as a
    // value and not as a missing icon.
    if (auto icon = GetViewParam<Widgets::SpriteName>(params, NotificationView::KEY_ICON)) s.icon = icon->name;
    // A parameter that was not passed is recorded as a visible marker, so it cannot be mistaken
    // for an empty text.
    s.header = GetViewParam<std::string>(params, NotificationView::KEY_HEADER).value_or("<missing>");
    s.description = GetViewParam<std::string>(params, NotificationView::KEY_DESCRIPTION).value_or("<missing>");
    if (gShowings) gShowings->push_back(s);
  }
};

// Builds one service object that carries the data manager, the view manager and the helper under
// test. By default the notification view is the recorder; a derived fixture can ask for the
// registered common views instead.
class NotificationHelperTest : public testsupport::EngineTest {
 protected:
  // The choice of view is a constructor argument because the views have to be registered while the
  // objects are being built, before a test body could change anything.
  explicit NotificationHelperTest(bool realBanner = false) {
    gShowings = &showings_;
    // The name must match the one put into the view assets below, since that string is what ties
    // the view id to this prefab.
    engine::Assets::RegisterPrefabWith<engine::RectTransform>(
        "test.notices.banner", [](engine::GameObject& root) { root.AddComponent<RecordingBanner>(); });

    // Stays in scope until the constructor returns, so the components are added and the view
    // assets are filled and assigned while the batch is open.
    engine::BuildBatch batch;
    testsupport::ServiceObject services({.uiRoot = true});
    root_ = services.root;
    ddol_ = services.ddol;
    root_->AddComponent<engine::Canvas>();
    data_ = services.With<&DDOL::DataManager>();
    views_ = services.With<&DDOL::ViewManager>();
    auto* assets = root_->AddComponent<Utilities::UI_Manager_System::ViewAssets>();
    // With the real views the recorder is not listed for the notification view, so Show() has
    // nothing to return and a test must look at the view itself.
    if (realBanner) {
      RegisterCommonViews(*assets);
    } else {
      assets->views.push_back({ViewId::NotificationView, "test.notices.banner"});
    }
    // Assigned after the list is filled, so the view manager never refers to assets without the
    // notification view.
    views_->viewAssets = assets;
    helper_ = root_->AddComponent<NotificationHelper>();
  }
  // showings_ is destroyed after this body and before the base fixture, so the global pointer has
  // to be cleared here or a banner initialized during the base teardown would write to a dead
  // vector.
  ~NotificationHelperTest() override { gShowings = nullptr; }

  // Clears the earlier recordings first, so the result holds the banners of this call alone. It
  // reads them right after ShowNotifications returns, without running a frame, so the hand-off has
  // to happen within the call.
  std::vector<Showing> Show() {
    showings_.clear();
    helper_->ShowNotifications();
    return showings_;
  }
  // Reads the waiting banners in list order and leaves them waiting, so a test can look before it
  // shows them.
  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const auto& banner : helper_->notificationList) out.push_back(banner.message);
    return out;
  }

  std::vector<Showing> showings_;
  engine::GameObject* root_ = nullptr;
  DDOL* ddol_ = nullptr;
  DataManager* data_ = nullptr;
  ViewManager* views_ = nullptr;
  NotificationHelper* helper_ = nullptr;
};

// Reduces a remembered list to its ids in order. A list that does not exist and an empty one both
// give an empty vector, so a test that needs the difference checks has_value itself.
template <class T>
std::vector<int> Ids(const std::optional<std::vector<T>>& list) {
  std::vector<int> out;
  if (list) {
    for (const auto& item : *list) out.push_back(item.id);
  }
  return out;
}

// The list of waiting banners and the set below both rest on this equality. The case with header
// and message swapped makes sure the two are compared field by field and not as one pool of text.
TEST(NotificationData, HeaderAndMessageMakeTheBannerTheIconDoesNot) {
  const NotificationData base{"Header", "Message", "icon_a"};
  struct Case {
    NotificationData other;
    bool equal;
  };
  const Case cases[] = {
      {{"Header", "Message", "icon_b"}, true},
      {{"Header", "Message", ""}, true},
      {{"Header", "Other", "icon_a"}, false},
      {{"Other", "Message", "icon_a"}, false},
      {{"Message", "Header", "icon_a"}, false},
  };
  const std::hash<NotificationData> hash;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.other.header + "/" + c.other.message + "/" + c.other.iconSprite);
    EXPECT_EQ(base == c.other, c.equal);
    // Equal banners must hash alike or a set would keep both. Nothing is asked of unequal ones,
    // because a hash may collide.
    if (c.equal) EXPECT_EQ(hash(base), hash(c.other));
  }
  // Usable as a set key: equal banners collapse.
  const std::unordered_set<NotificationData> set{base, {"Header", "Message", "icon_b"}, {"Other", "Message", ""}};
  // Three banners go in; the second differs from the first in its icon alone and is dropped, which
  // leaves two.
  EXPECT_EQ(set.size(), 2u);
}

// Covers the ids with an icon and, for the others, ids between, below and above them. An id
// without an icon must give an empty name, which the banner code then passes on.
TEST_F(NotificationHelperTest, IslandIconsFollowTheIslandTable) {
  const std::pair<int, std::string> cases[] = {
      {1, "icon_island_1"},   {2, "icon_island_2"},   {3, "icon_island_3"},   {4, "icon_island_4"},
      {7, "icon_island_7"},   {8, "icon_island_8"},   {9, "icon_island_9"},   {10, "icon_island_10"},
      {11, "icon_island_11"}, {14, "icon_island_14"}, {15, "icon_island_15"}, {6, ""},  // winter island: none
      {0, ""},                {5, ""},                {12, ""},               {16, ""},
      {-1, ""},
  };
  for (const auto& [id, icon] : cases) EXPECT_EQ(helper_->GetIconOfIslandByID(id), icon) << "island " << id;

  // The icons are the component's own: another sprite set on it is the one used.
  helper_->iconMapleTown = "maple_art";
  // Island 14 gave its default icon in the loop above, so the new value shows that the lookup
  // reads the field at each call.
  EXPECT_EQ(helper_->GetIconOfIslandByID(14), "maple_art");
}

// Two separate rules are checked together: banners are de-duplicated by header and message, while
// the player data is de-duplicated by id. A recipe can pass one and be stopped by the other.
TEST_F(NotificationHelperTest, RecipesGiveOneBannerPerMessageAndAreRememberedOncePerId) {
  // Id 7 is remembered beforehand under another name, to see whether a later recipe with that id
  // replaces it.
  data_->canUnlockRecipes = std::vector<Listener::UnlockRecipe>{{7, "Known", "old"}};
  std::vector<Listener::UnlockRecipe> recipes{
      {1, "Soup", "Soup can be unlocked"},
      {2, "Stew", "Soup can be unlocked"},  // same text: the same banner
      {7, "Known again", "Known again"},    // banner, but the id is remembered already
      {1, "Soup", "Soup twice"},            // id 1 again in one call
  };
  // Takes the caller's vector by reference and empties it, as the next check shows, so the same
  // recipes are not announced again from it.
  helper_->UpdateListNotiForUnlockRecipes(recipes);

  EXPECT_TRUE(recipes.empty());
  // Four recipes give three banners. All share one header, so the text decides: Stew repeats
  // Soup's text and is dropped, while the second recipe with id 1 has a new text and is kept.
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Soup can be unlocked", "Known again", "Soup twice"}));
  for (const auto& banner : helper_->notificationList) {
    EXPECT_EQ(banner.header, "New Recipe Unlocked");
    EXPECT_EQ(banner.iconSprite, "icon_chef");
  }
  // 7 was there, 1 and 2 are appended, the later 7 and 1 are skipped. Id 2 is remembered although
  // its banner was dropped.
  EXPECT_EQ(Ids(data_->canUnlockRecipes), (std::vector<int>{7, 1, 2}));
  EXPECT_EQ((*data_->canUnlockRecipes)[0].name, "Known");  // the first entry of an id stays
  // Stew is the recipe whose banner was a duplicate, so the log line is written for each recipe
  // and not just for each banner.
  EXPECT_TRUE(Logged("Noti...Unlocked Recipes, name: Stew, [Soup can be unlocked]"));

  // A later call with a banner still waiting adds no copy of it.
  std::vector<Listener::UnlockRecipe> again{{3, "Pie", "Soup can be unlocked"}};
  helper_->UpdateListNotiForUnlockRecipes(again);
  // The text is still waiting from the first call, so the count stays at 3, yet id 3 is added to
  // the remembered ids.
  EXPECT_EQ(helper_->notificationList.size(), 3u);
  EXPECT_EQ(Ids(data_->canUnlockRecipes), (std::vector<int>{7, 1, 2, 3}));
}

// Both lists are optional in the player data. An announcement must create the missing list instead
// of skipping the memory or failing on it.
TEST_F(NotificationHelperTest, WithoutARememberedListTheFirstAnnouncementStartsIt) {
  // Guards the premise: if the fixture ever filled these lists, the test would pass without
  // covering the missing case.
  ASSERT_FALSE(data_->canUnlockRecipes.has_value());
  ASSERT_FALSE(data_->canUnlockedIslands.has_value());
  std::vector<Listener::UnlockRecipe> recipes{{4, "Cake", "Cake!"}};
  std::vector<Listener::UnlockIsland> islands{{2, "Ranch", "Ranch!"}};
  helper_->UpdateListNotiForUnlockRecipes(recipes);
  helper_->UpdateListNotiForUnlockIslands(islands);
  EXPECT_EQ(Ids(data_->canUnlockRecipes), std::vector<int>{4});
  EXPECT_EQ(Ids(data_->canUnlockedIslands), std::vector<int>{2});
  EXPECT_EQ(helper_->notificationList.size(), 2u);
}

// An island banner takes its header from the island, so two islands with the same message are
// still two banners, where two recipes would be one.
TEST_F(NotificationHelperTest, IslandsAreTitledWithTheirNameAndShowTheirIcon) {
  data_->canUnlockedIslands = std::vector<Listener::UnlockIsland>{};
  std::vector<Listener::UnlockIsland> islands{
      {15, "Zeus Creek", "Sail there!"},
      {6, "Winter Wonderland", "Brr"},  // no icon, still a banner
      {15, "Zeus Creek", "Sail there!"},
      {42, "Unknown Rock", "Sail there!"},  // another header: another banner
  };
  helper_->UpdateListNotiForUnlockIslands(islands);

  EXPECT_TRUE(islands.empty());
  ASSERT_EQ(helper_->notificationList.size(), 3u);
  const NotificationData expected[] = {{"Zeus Creek", "Sail there!", "icon_island_15"},
                                       {"Winter Wonderland", "Brr", ""},
                                       {"Unknown Rock", "Sail there!", ""}};
  // Equality ignores the icon, so it is compared on its own; without the second check a wrong
  // sprite would pass.
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(helper_->notificationList[i], expected[i]);
    EXPECT_EQ(helper_->notificationList[i].iconSprite, expected[i].iconSprite);
  }
  // The repeated 15 is stored once, and 42 is remembered even though it has no icon.
  EXPECT_EQ(Ids(data_->canUnlockedIslands), (std::vector<int>{15, 6, 42}));
}

// Whatever number of islands is refreshed, the call makes no banner, one with the island's name,
// or one general banner. What counts is the number of distinct islands not yet announced, taken
// over both lists.
TEST_F(NotificationHelperTest, RefreshedIslandsGiveAtMostOneBanner) {
  using HarvestList = std::optional<std::vector<Harvest>>;
  using StoreList = std::optional<std::vector<Store>>;
  struct Case {
    const char* name;
    std::vector<int> announced;  // before the call
    HarvestList harvest;
    StoreList store;
    std::optional<std::string> message;  // none: no banner
    std::vector<int> remembered;         // after the call
  };
  // In the last case island 10 carries a 1 in its fourth field and is left out, so 9 and 11
  // remain: two islands, the general message, and {9, 11} remembered. In the case with 1 already
  // announced, only 2 is new, so the banner names Ranch.
  const Case cases[] = {
      {"no lists", {}, std::nullopt, std::nullopt, std::nullopt, {}},
      {"empty lists", {}, std::vector<Harvest>{}, std::vector<Store>{}, std::nullopt, {}},
      {"one harvest", {}, std::vector<Harvest>{{3, "Cave", "m", 0}}, std::nullopt, "Cave is ready!", {3}},
      {"already notified by the server", {}, std::vector<Harvest>{{3, "Cave", "m", 1}}, std::nullopt, std::nullopt, {}},
      {"a new one after an announced one",
       {1},
       std::vector<Harvest>{{1, "Fuji", "m", 0}, {2, "Ranch", "m", 0}},
       std::nullopt,
       "Ranch is ready!",
       {1, 2}},
      {"the same island twice", {}, std::vector<Harvest>{{4, "Store", "m", 0}, {4, "Store", "m", 0}}, std::nullopt,
       "Store is ready!", {4}},
      {"one store", {}, std::nullopt, std::vector<Store>{{8, "Hanami", "m"}}, "Hanami is ready!", {8}},
      {"harvest and store", {}, std::vector<Harvest>{{3, "Cave", "m", 0}}, std::vector<Store>{{8, "Hanami", "m"}},
       "Multiple islands are ready! Let's go explorin'!", {3, 8}},
      {"the same island in both", {}, std::vector<Harvest>{{3, "Cave", "m", 0}}, std::vector<Store>{{3, "Cave", "m"}},
       "Cave is ready!", {3}},
      {"everything announced before", {3, 8}, std::vector<Harvest>{{3, "Cave", "m", 0}},
       std::vector<Store>{{8, "Hanami", "m"}}, std::nullopt, {3, 8}},
      {"two harvests", {}, std::vector<Harvest>{{9, "Nest", "m", 0}, {10, "Toys", "m", 1}, {11, "Falls", "m", 0}},
       std::nullopt, "Multiple islands are ready! Let's go explorin'!", {9, 11}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One helper serves all the cases, so both the waiting banners and the announced ids are set
    // anew; otherwise an earlier case would suppress a later one.
    helper_->notificationList.clear();
    helper_->lastRefreshedIslandIds = c.announced;
    helper_->UpdateListNotiForRefreshedIslands(c.harvest, c.store);
    // The order is checked too: earlier ids stay in front, then new harvest ids, then new store
    // ids.
    EXPECT_EQ(helper_->lastRefreshedIslandIds, c.remembered);
    if (!c.message) {
      EXPECT_TRUE(helper_->notificationList.empty());
      continue;
    }
    ASSERT_EQ(helper_->notificationList.size(), 1u);
    EXPECT_EQ(helper_->notificationList[0].header, "Islands Refreshed");
    EXPECT_EQ(helper_->notificationList[0].message, *c.message);
    EXPECT_EQ(helper_->notificationList[0].iconSprite, "icon_sailor");
  }
}

// The announced ids outlive a showing. That memory, and not the list of waiting banners, is what
// keeps an island from being announced twice.
TEST_F(NotificationHelperTest, AnIslandIsAnnouncedRefreshedOncePerRun) {
  const std::optional<std::vector<Store>> none;
  // Marked notified: not remembered, so it is announced once it is not.
  helper_->UpdateListNotiForRefreshedIslands(std::vector<Harvest>{{2, "Ranch", "m", 1}}, none);
  EXPECT_TRUE(helper_->lastRefreshedIslandIds.empty());
  helper_->UpdateListNotiForRefreshedIslands(std::vector<Harvest>{{2, "Ranch", "m", 0}}, none);
  EXPECT_EQ(Messages(), std::vector<std::string>{"Ranch is ready!"});

  // Refreshing again, before or after the banner was shown: no new banner.
  helper_->UpdateListNotiForRefreshedIslands(std::vector<Harvest>{{2, "Ranch", "m", 0}},
                                             std::vector<Store>{{2, "Ranch", "m"}});
  EXPECT_EQ(helper_->notificationList.size(), 1u);
  // Empties the list, so the next call cannot be stopped by a waiting duplicate. If no banner
  // appears now, the remembered id was the reason.
  Show();
  helper_->UpdateListNotiForRefreshedIslands(std::vector<Harvest>{{2, "Ranch", "m", 0}}, none);
  EXPECT_FALSE(helper_->HasNoti());

  // Two calls that each make the same banner before a showing give one.
  helper_->UpdateListNotiForRefreshedIslands(std::vector<Harvest>{{3, "A", "m", 0}, {4, "B", "m", 0}}, none);
  helper_->UpdateListNotiForRefreshedIslands(std::vector<Harvest>{{7, "C", "m", 0}},
                                             std::vector<Store>{{8, "D", "m"}});
  // Islands 3, 4, 7 and 8 are all new, so the id memory stops none of them. Both calls make the
  // general message, and the second is dropped because an equal banner is waiting.
  EXPECT_EQ(Messages(), std::vector<std::string>{"Multiple islands are ready! Let's go explorin'!"});
}

// Fills the list from all three sources and checks that they come out in the order of the calls,
// with islands of one call in their given order.
TEST_F(NotificationHelperTest, ShowingHandsEveryBannerToTheViewInOrderAndEmptiesTheList) {
  EXPECT_FALSE(helper_->HasNoti());
  EXPECT_TRUE(Show().empty());  // nothing waiting: nothing shown

  data_->canUnlockedIslands = std::vector<Listener::UnlockIsland>{};
  std::vector<Listener::UnlockRecipe> recipes{{1, "Soup", "Soup!"}};
  std::vector<Listener::UnlockIsland> islands{{6, "Winter", "Cold!"}, {1, "Fuji", "Peak!"}};
  helper_->UpdateListNotiForUnlockRecipes(recipes);
  helper_->UpdateListNotiForUnlockIslands(islands);
  helper_->UpdateListNotiForRefreshedIslands(std::vector<Harvest>{{3, "Cave", "m", 0}}, std::nullopt);
  EXPECT_TRUE(helper_->HasNoti());

  const std::vector<Showing> expected{
      {"icon_chef", "New Recipe Unlocked", "Soup!"},
      {"", "Winter", "Cold!"},  // an empty sprite, so the view drops the previous icon
      {"icon_island_1", "Fuji", "Peak!"},
      {"icon_sailor", "Islands Refreshed", "Cave is ready!"},
  };
  EXPECT_EQ(Show(), expected);
  EXPECT_FALSE(helper_->HasNoti());
  // A second showing right after the first repeats nothing.
  EXPECT_TRUE(Show().empty());
}

// The banners are not kept for a later attempt: the list is emptied even when there is no view
// manager to show them.
TEST_F(NotificationHelperTest, ShowingWithoutAViewManagerDropsTheBanners) {
  // Done before anything is announced, so the helper meets the missing manager at the showing
  // itself.
  ddol_->ViewManager.reset();
  std::vector<Listener::UnlockRecipe> recipes{{1, "Soup", "Soup!"}};
  helper_->UpdateListNotiForUnlockRecipes(recipes);
  EXPECT_TRUE(Show().empty());
  EXPECT_FALSE(helper_->HasNoti());
}

// Runs the same setup with the registered common views, for what the recorder cannot tell: how the
// real view ends up after several banners.
class RealBannerTest : public NotificationHelperTest {
 protected:
  RealBannerTest() : NotificationHelperTest(true) {}
};

// The order of the islands matters: Fuji sets an icon first, so Winter's empty one has something
// to replace. The other way round the test would prove nothing.
TEST_F(RealBannerTest, ABannerWithoutIconDoesNotKeepThePreviousOne) {
  data_->canUnlockedIslands = std::vector<Listener::UnlockIsland>{};
  std::vector<Listener::UnlockIsland> islands{{1, "Fuji", "Peak!"}, {6, "Winter", "Cold!"}};
  helper_->UpdateListNotiForUnlockIslands(islands);
  helper_->ShowNotifications();
  eng().RunFrames(2);
  // Both banners go to the same view id, so the view found here shows the state left by the last
  // of them.
  auto* view = dynamic_cast<NotificationView*>(views_->GetView(ViewId::NotificationView));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->tmpHeader->text(), "Winter");
  EXPECT_EQ(view->tmpDescription->text(), "Cold!");
  EXPECT_EQ(view->imgIcon->sprite, "");
}

// Unlike the banners, the indicators skip nothing: islands marked as notified and islands found in
// both lists are all passed on.
TEST_F(NotificationHelperTest, IndicatorsListEveryRefreshedIslandAndTellTheMap) {
  int refreshes = 0;
  engine::Messenger::AddListener(UIEvent::RefreshNotiIsland, [&refreshes] { ++refreshes; });
  struct Case {
    const char* name;
    std::optional<std::vector<Harvest>> harvest;
    std::optional<std::vector<Store>> store;
    std::vector<int> ids;
  };
  const Case cases[] = {
      {"both, harvest first", std::vector<Harvest>{{3, "Cave", "m", 1}, {2, "Ranch", "m", 0}},
       std::vector<Store>{{8, "Hanami", "m"}, {3, "Cave", "m"}}, {3, 2, 8, 3}},
      {"store only", std::nullopt, std::vector<Store>{{15, "Zeus", "m"}}, {15}},
      {"none", std::nullopt, std::nullopt, {}},
  };
  // A leftover id that no case expects, which shows that the list is replaced and not added to.
  data_->islandNotificationData = {99};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    refreshes = 0;
    IndicatorIslandHandler::UpdateIslandRefreshedIndicators(c.harvest, c.store);
    // The first case gives 3 and 2 from the harvest, then 8 and 3 from the store. The 3 stays
    // twice, and its notified mark does not remove it.
    EXPECT_EQ(data_->islandNotificationData, c.ids);
    // Sent once per call and not once per island, and also when there are no lists, so that
    // listeners learn about cleared indicators.
    EXPECT_EQ(refreshes, 1);
  }
}

}  // namespace
