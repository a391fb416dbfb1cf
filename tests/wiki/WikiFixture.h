#pragma once
// The wiki against the local game server: the shops' service object and
// canvas, the wiki's prefabs registered, and a player signed in with the
// configuration read. A test may change the server's records (the server is
// stopped around the change) and open the wiki as the HUD's button does.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "local_server/Database.h"
#include "server/Catalogues/AssetCatalogues.h"
#include "server/Catalogues/StandardCatalogues.h"
#include "server/DataManager.h"
#include "tests/support/server/ServerEdits.h"
#include "tests/shops/ShopsFixture.h"
#include "wiki/CustomerWiki.h"
#include "wiki/WikiPanels.h"
#include "wiki/WikiView.h"
#include "wiki/WikiViews.h"

namespace wikitest {

class WikiTest : public shopstest::ShopsTest {
 protected:
  WikiTest() {
    RegisterWikiViews(*views_->viewAssets);
    data_->allCustomerAsset = std::make_shared<AllCustomerAssetsHandler>(StandardCatalogues::Customers());
  }

  void SetUp() override {
    SignInAndRead();
    server_.RecordRequests(true);
  }
  void TearDown() override { FurnitureView::IsInProcessing = false; }

  // Changes the server's records while it runs.
  void OnServer(const std::function<void(localserver::Database&)>& change) {
    testsupport::WithServerRecords(server_, change);
  }
  void Hire(int staffId, int star) {
    OnServer([&](localserver::Database& db) {
      db.Prepare(
            "INSERT INTO player_staff (player_id, staff_id, star, unlocked_at) "
            "SELECT id, ?1, ?2, '2026-01-01T00:00:00Z' FROM players WHERE true "
            "ON CONFLICT (player_id, staff_id) DO UPDATE SET star = ?2")
          .Bind(staffId, star)
          .Run();
    });
  }
  void Own(int accessoryId) {
    OnServer([&](localserver::Database& db) {
      db.Prepare(
            "INSERT INTO player_accessories (player_id, accessory_id, obtained_at) "
            "SELECT id, ?1, '2026-01-01T00:00:00Z' FROM players")
          .Bind(accessoryId)
          .Run();
    });
  }

  Wiki::WikiView* OpenWiki() {
    Wiki::WikiView::Show_StaffView();
    Settle();
    return dynamic_cast<Wiki::WikiView*>(views_->GetView(ViewId::WikiView));
  }
  void Settle(float seconds = 0.3f) {
    eng().RunSeconds(0.15f);
    PumpUntilIdle();
    eng().RunSeconds(seconds);
    PumpUntilIdle();
    eng().RunSeconds(0.05f);
  }
  static Wiki::ListStaffViewMapping& Mapping(Wiki::WikiView* view) { return *view->Mapping(); }
  static bool Shown(const Wiki::StaffBaseView* panel) { return panel->cg->alpha == 1.0f && panel->cg->blocksRaycasts; }
  template <class T>
  static T* PanelOf(Wiki::WikiView* view, Wiki::StaffViewType type) {
    Wiki::StaffViewMapping* m = Mapping(view).Find(type);
    return m != nullptr ? dynamic_cast<T*>(m->_view.get()) : nullptr;
  }
  // The shown cells' ids, in order.
  static std::vector<int> ShownIds(const Wiki::AllPagePanel* panel) {
    std::vector<int> ids;
    for (const auto& cell : panel->detailButtons) {
      if (cell && cell->gameObject->activeSelf()) ids.push_back(cell->data.id);
    }
    return ids;
  }
  static Wiki::AllPagePanel_Button* CellOf(const Wiki::AllPagePanel* panel, int id) {
    for (const auto& cell : panel->detailButtons) {
      if (cell && cell->gameObject->activeSelf() && cell->data.id == id) return cell.get();
    }
    return nullptr;
  }
  // Opens a hired member's detail from its cell in the staff list.
  Wiki::StaffDetailPanel* OpenDetail(Wiki::WikiView* view, int staffId) {
    Wiki::AllPagePanel_Button* cell = CellOf(view->allStaffPanel.get(), staffId);
    EXPECT_NE(cell, nullptr) << "no cell for staff " << staffId;
    if (cell == nullptr) return nullptr;
    Click(cell->_btn.get());
    Settle();
    return view->staffDetailPanel.get();
  }
};

}  // namespace wikitest
