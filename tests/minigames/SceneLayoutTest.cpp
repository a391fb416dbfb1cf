// The Vedovere Zizozi and Gachapon scenes on a portrait phone screen: every
// label holds its text (with the longest texts the game puts there), and
// the buttons a player can press at one time sit apart.
#include <gtest/gtest.h>

#include "minigames/Gachapon/GachaponMainView.h"
#include "minigames/Gachapon/GachaponScene.h"
#include "tests/minigames/ChirashiFixture.h"
#include "tests/support/LayoutChecks.h"

namespace minigametest {
namespace {

using MiniGame::PopupType;
using testsupport::ExpectButtonsApart;
using testsupport::ExpectTextsFit;

// Builds each scene, fills labels with long values and opens the pop-ups, then hands each view to
// two shared checks, one for texts that fit and one for buttons that sit apart. Each pop-up is
// shown and given 0.6 s before it is measured, except the draw pop-ups, whose text is set without
// opening them.
class ChirashiLayoutTest : public ChirashiTest {};

TEST_F(ChirashiLayoutTest, TheRoundAndEveryRefillFitTheScreen) {
  StartRound(41);
  play()->_tmpTime->SetText("120");
  ExpectTextsFit(frame()->gameObject);
  ExpectButtonsApart(play()->gameObject);
  for (I item : Chirashi::AllIngredients()) {
    SCOPED_TRACE(Chirashi::IngredientName(item));
    // Every ingredient must have a refill pop-up, since the result is dereferenced without a test.
    frame()->ShowPopup(*Chirashi::RefillPopupOf(item));
    Seconds(0.6f);
    auto* popup = frame()->GetPopupBase(*Chirashi::RefillPopupOf(item));
    ExpectTextsFit(popup->gameObject);
    // The check for buttons is made only where the pop-up has some.
    if (!popup->GetComponentsInChildren<engine::Button>().empty()) ExpectButtonsApart(popup->gameObject);
    // Closed before the next turn, so that one refill at a time is open.
    frame()->HideAllPopups();
  }
}

class GachaponLayoutTest : public MiniGameSceneTest {
 protected:
  GachaponLayoutTest() : MiniGameSceneTest("layout@example.org") {}
  void SetUp() override {
    // The scene is registered before it is built.
    Gachapon::RegisterGachaponScene();
    Build(&Gachapon::BuildGachaponScene);
    Frames(1);
  }
};

TEST_F(GachaponLayoutTest, TheMachineItsOfferAndItsPrizesFitTheScreen) {
  auto* main = View<Gachapon::GachaponMainView>(MiniGame::ViewType::GamePlay);
  ExpectTextsFit(main->gameObject);
  ExpectButtonsApart(main->gameObject);
  frame()->ShowPopup(PopupType::POPUP_BUY_TOKEN);
  Seconds(0.6f);
  auto* offer = frame()->GetPopupBase(PopupType::POPUP_BUY_TOKEN);
  ExpectTextsFit(offer->gameObject);
  ExpectButtonsApart(offer->gameObject);
  GachaponItem prize;
  prize.item_id = 221;
  prize.type = "shell";
  // Seven digits make the label long.
  prize.quantity = 2000000;
  prize.item.name = "Shell";
  for (Gachapon::GachaponDrawRewardPopup* popup : {main->_oneDraw.get(), main->_tenDraw.get()}) {
    popup->_tmpYouHave->SetText(Gachapon::GachaponDrawRewardPopup::YouHaveText(prize));
    ExpectTextsFit(popup->gameObject);
  }
}

}  // namespace
}  // namespace minigametest
