// The bars' views on a portrait phone screen: every text fits its box at
// its longest, and the buttons a player can press sit apart.
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "bars/GoldenShells.h"
#include "bars/LevelViews.h"
#include "bars/OfflineEarningsView.h"
#include "ads/SkipAdWindowController.h"
#include "tests/bars/BarsFixture.h"
#include "tests/support/LayoutChecks.h"

namespace restauranttest {
namespace {

using testsupport::ExpectButtonsApart;
using testsupport::ExpectTextsFit;

// Opens the bars' views one after another under a portrait layer, overwrites labels with extreme
// values and passes each view to the shared text-fit and button-distance checks. The constructor
// puts the layer in place before a view is shown, and Open shows a view and lets it run before the
// test writes to it.
class BarLayoutTest : public BarsTest {
 protected:
  BarLayoutTest() {
    views_->parentViewUnknown = testsupport::PortraitViewLayer();
  }
  template <class V>
  V* Open(ViewId id) {
    // Half a second of game time passes before the view is handed over; a view of another type
    // comes back as null, which the caller asserts against.
    views_->Show(id);
    Run(0.5f);
    return dynamic_cast<V*>(views_->GetView(id));
  }
};

TEST_F(BarLayoutTest, EachViewHoldsItsLongestTextsWithItsButtonsApart) {
  SignInAndRead();
  auto* golden = Open<GameView::GoldenShellsView>(ViewId::GoldenShellsView);
  ASSERT_NE(golden, nullptr);
  golden->shellsText->SetText("+100000<sprite name=\"shell\">");
  ExpectTextsFit(golden->gameObject);
  ExpectButtonsApart(golden->gameObject, golden->mainWindow->gameObject);

  auto* offline = Open<GameView::OfflineEarningsView>(ViewId::OfflineEarningsView);
  ASSERT_NE(offline, nullptr);
  offline->shellTxt->SetText("+999.99K<sprite name=\"shell\">");
  ExpectTextsFit(offline->gameObject);
  ExpectButtonsApart(offline->gameObject, offline->mainWindow->gameObject);
  // The skip-ad window brings its own buttons, so they get a second check once it is on.
  offline->skipAdWindowController->window->TurnOn();
  Run(0.3f);
  ExpectButtonsApart(offline->gameObject, offline->skipAdWindowController->gameObject);

  auto* level = Open<GameView::PlayerLvView::ShowPlayerLvView>(ViewId::ShowPlayerLevelView);
  ASSERT_NE(level, nullptr);
  level->_playerLvText->SetText("150");
  level->_decripText->SetText("99999/99999 exp to level 150");
  // No frame runs between these writes and the checks, so a statistics answer still on its way
  // cannot replace the long numbers.
  level->ShowStatistics(StatisticData(9999999, 9999999, 9999999, 9999999));
  ExpectTextsFit(level->gameObject);
  ExpectButtonsApart(level->gameObject);

  auto* up = Open<GameView::PlayerLvView::LevelUpView>(ViewId::LevelUpView);
  ASSERT_NE(up, nullptr);
  up->playerLvText->SetText("150");
  ExpectTextsFit(up->gameObject);
}

}  // namespace
}  // namespace restauranttest
