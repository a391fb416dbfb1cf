// The visitors' views on a portrait phone screen: every text fits its box
// at its longest, and the buttons a player can press sit apart.
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "visitors/OwlbertView.h"
#include "visitors/PostBirdView.h"
#include "visitors/SkipperTheMusicianView.h"
#include "ads/SkipAdWindowController.h"
#include "tests/visitors/VisitorsFixture.h"
#include "tests/support/LayoutChecks.h"
#include "tutorial/DialogView.h"

namespace restauranttest {
namespace {

using testsupport::ExpectButtonsApart;
using testsupport::ExpectTextsFit;

// Opens each visitor's view in turn, puts its long strings into the labels and runs the shared
// layout checks on what is then on the screen. The constructor hangs both parent slots of the view
// manager on one portrait layer, so it has to run before a view is opened. Sign-in comes ahead of
// the first view, and the post bird's view is also given a started visit as its parameter.
class VisitorLayoutTest : public VisitorsTest {
 protected:
  VisitorLayoutTest() {
    engine::Transform* layer = testsupport::PortraitViewLayer();
    views_->parentViewUnknown = layer;
    views_->parentViewMenu = layer;
  }
};

TEST_F(VisitorLayoutTest, EachViewHoldsItsLongestTextsWithItsButtonsApart) {
  SignInAndRead();
  auto* skipper = Open<GameView::SkipperTheMusicianView>(ViewId::SkipperTheMusicianView);
  ASSERT_NE(skipper, nullptr);
  Run(0.5f);
  ExpectTextsFit(skipper->gameObject);
  ExpectButtonsApart(skipper->gameObject, skipper->window->gameObject);
  // Switched on directly, so no press on the ad button is needed to lay this window out; the 0.3
  // seconds let it come up before its buttons are measured.
  skipper->skipAdWindowController->window->TurnOn();
  Run(0.3f);
  ExpectButtonsApart(skipper->gameObject, skipper->skipAdWindowController->gameObject);

  auto* owlbert = Open<GameView::OwlbertView>(ViewId::OwlbertView);
  ASSERT_NE(owlbert, nullptr);
  ExpectButtonsApart(owlbert->gameObject);
  // The longest texts it types, and every answer box shown.
  owlbert->typeWriterCharacter->label->SetText(GameView::OwlbertView::NotiCorrectAnswerTxt);
  // Writing to the label beneath the typewriter puts the whole text there at once, without waiting
  // for it to be typed.
  owlbert->typeWriterDialogFirstIntro->label->SetText(GameView::OwlbertView::DialogFirstIntroTxt);
  owlbert->typeWriterDialogQuestion->label->SetText("How many arms does Octo order with?");
  for (auto& box : owlbert->answerBoxes) box->DisplayAnswer("Kavra Fuji San");
  ExpectTextsFit(owlbert->gameObject);
  ExpectButtonsApart(owlbert->gameObject);

  auto* bird = Open<GameView::PostBirdView>(ViewId::PostBirdView, {{GameView::PostBirdView::kVisitParam, StartVisit(30)}});
  ASSERT_NE(bird, nullptr);
  Run(0.5f);
  // The pages share one text component, so each is written into it and checked in turn, and no
  // page has to be picked as the longest.
  for (const std::string& page : bird->dialogView->currentMessages) {
    bird->dialogView->textComponent->SetText(page);
    ExpectTextsFit(bird->gameObject);
  }
  ExpectButtonsApart(bird->gameObject);
}

}  // namespace
}  // namespace restauranttest
