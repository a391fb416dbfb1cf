// The world's views on a portrait phone screen: every text fits its box
// (with long island names and prices in it), the controls a player can
// reach sit apart, and each store island's page has a button for every
// slot the server stocks.
#include <nlohmann/json.hpp>

#include "local_server/EmbeddedContent.h"
#include "ads/SkipAdWindowController.h"
#include "tests/support/LayoutChecks.h"
#include "tests/world/WorldFixture.h"
#include "world/HarvestRefreshView.h"
#include "world/IslandStore.h"
#include "world/StartJourneyView.h"
#include "world/WorldContent.h"

namespace worldtest {
namespace {

using Map::IslandId;
using testsupport::ExpectButtonsApart;
using testsupport::ExpectTextsFit;

class WorldLayoutTest : public WorldTest {};

TEST_F(WorldLayoutTest, TheStartJourneyViewHoldsTheLongestIslandPage) {
  SignInAndLoad();
  for (IslandData& island : data_->islands) {
    SCOPED_TRACE(island.name);
    // The view is shown again for each island without a hide in between, so every page after the
    // first is laid out over the one before it.
    views_->Show(ViewId::StartJourneyView,
                 {{GameView::StartJourneyView::ClickIslandId, static_cast<IslandId>(island.id)}});
    eng().RunSeconds(0.3f);
    auto* view = ShownView<GameView::StartJourneyView>(ViewId::StartJourneyView);
    ASSERT_NE(view, nullptr);
    // Every ingredient's name popup is opened at once, so names that normally wait for a tap are
    // on screen when the checks run.
    for (const auto& cell : view->ingredientsScroller->cells()) cell->namePopup->SetActive(true);
    view->messageText->SetText("The ship could not set sail: Tropical Paradise is locked.");
    ExpectTextsFit(view->gameObject);
    ExpectButtonsApart(view->gameObject);
  }
}

TEST_F(WorldLayoutTest, TheHarvestRefreshViewHoldsItsTextsAndWindows) {
  SignInAndLoad();
  // The countdown is 82800 + 3540 + 59 = 86399 seconds, one short of a full day, so hours, minutes
  // and seconds all need two digits.
  views_->Show(ViewId::HarvestRefreshView,
               {{HarvestRefreshView::kDataKey,
                 HarvestViewData{23 * 3600.0 + 59 * 60 + 59, IslandId::BenjiRanch, "Benji Ranch"}}});
  eng().RunSeconds(0.4f);
  auto* view = ShownView<HarvestRefreshView>(ViewId::HarvestRefreshView);
  ASSERT_NE(view, nullptr);
  view->pearlCostRefreshHarvestItem->SetText("999");
  view->shellCostRefreshHarvestItem->SetText("999.99K");
  ExpectTextsFit(view->gameObject);
  ExpectButtonsApart(view->gameObject, view->mainWindow->gameObject);
  // The balance is set before the press because the lines after it need the confirm window.
  data_->pearl = 999;
  view->Press_Refresh_ByPearl(nullptr);
  // Written after the press, so nothing the press puts there can replace it. The island named is
  // not the one the view was opened for; its longer name makes the harder fit.
  view->harvestViewConfirmWindow->questionText->SetText(
      "Refresh harvest item at Inconvenient Store island for <sprite name=\"pearl\">999?");
  eng().RunSeconds(0.3f);
  ExpectTextsFit(view->gameObject);
  ExpectButtonsApart(view->gameObject, view->harvestViewConfirmWindow->gameObject);
  // The window is switched on directly, with no ad flow behind it and the confirm window not
  // closed first.
  view->skipAdWindowController->window->TurnOn();
  eng().RunSeconds(0.3f);
  ExpectButtonsApart(view->gameObject, view->skipAdWindowController->gameObject);
}

TEST_F(WorldLayoutTest, EveryStorePageHoldsItsSlotsAndHasAButtonForEachSlotTheServerStocks) {
  SignInAndLoad();
  nlohmann::json server;
  for (const auto& file : localserver::EmbeddedContent()) {
    if (file.name == "islands.json") server = nlohmann::json::parse(file.text);
  }
  // If no embedded file is called islands.json, the value stays null, which is not an array, so
  // the test stops here instead of looping over nothing.
  ASSERT_TRUE(server.is_array());
  int stores = 0;
  for (const nlohmann::json& island : server) {
    if (!island.contains("store")) continue;
    ++stores;
    const auto id = static_cast<IslandId>(island.at("id").get<int>());
    SCOPED_TRACE(Map::ToString(id));
    const Island::IslandLayout* layout = Island::FindIslandLayout(id);
    ASSERT_NE(layout, nullptr);
    // Must stop the test rather than just record a failure, since the page is dereferenced from
    // the next line on.
    ASSERT_TRUE(layout->storePage);
    EXPECT_EQ(layout->storePage->specialButtons, island.at("store").at("special_slots").get<int>());
    EXPECT_EQ(layout->storePage->normalButtons, island.at("store").at("normal_slots").get<int>());

    // A made-up stock fills every slot with the same long-named item at quantity and price 999.
    // The slot counts come from the layout, which has just been compared with the server's.
    Island::IslandStoreData record;
    record.refreshAt = "2023-11-16T11:59:59.000Z";
    ItemAtIslandStore longest;
    longest.name = "Rainbow Sugar";
    longest.quantity = 999;
    longest.itemPrice = 999;
    record.normalAndSpecialSlots.specials.assign(static_cast<std::size_t>(layout->storePage->specialButtons), longest);
    record.normalAndSpecialSlots.normals.assign(static_cast<std::size_t>(layout->storePage->normalButtons), longest);
    Island::IslandStoreView::ShowWithParamIslandID({id, record});
    eng().RunSeconds(0.4f);
    auto* view = ShownView<Island::IslandStoreView>(ViewId::IslandStoreView);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->ButtonsOf(id, true)->size(), static_cast<std::size_t>(layout->storePage->specialButtons));
    ExpectTextsFit(view->gameObject);
    ExpectButtonsApart(view->gameObject, view->window->gameObject);
    // Far more than the 999 price, so the balance cannot be what keeps the confirm window from
    // opening.
    data_->shell = 1'000'000;
    view->ButtonsOf(id, false)->front()->OnClick();
    eng().RunSeconds(0.3f);
    ExpectButtonsApart(view->gameObject, view->confirmWindow->gameObject);
    ExpectTextsFit(view->gameObject);
    // The confirm window is closed before the next island's page opens, because that page's first
    // button check is made against the main window.
    view->Hide_ConfirmWindow();
    view->Press_CloseConfirmWindow();
    eng().RunSeconds(0.3f);
  }
  // Keeps the loop from passing on too few islands. Adding or removing a store in islands.json
  // means changing this number.
  EXPECT_EQ(stores, 5);
}

}  // namespace
}  // namespace worldtest
