// The mini-game frame in the Fish Race scene: views and pop-ups by type,
// the way back to the restaurant, the level select with its star rewards,
// and the ticket, win, lose and notice pop-ups.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/Toast.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/Text.h"
#include "frame/Widgets/RewardWindow.h"
#include "tests/minigames/MiniGameFixture.h"

namespace minigametest {
namespace {

using MiniGame::EventDispatcher;
using MiniGame::EventId;
using MiniGame::PopupType;
using MiniGame::ViewType;

// Every test starts from a freshly built Fish Race scene. Helpers that use ASSERT leave just
// themselves on a failure, and the calling test runs on.
class FrameTest : public FishRaceTest {
 protected:
  void SetUp() override { BuildScene(); }
  bool ViewShown(ViewType type) const {
    // A type without a registered view yields null, which counts as not shown.
    MiniGame::UIViewBase* view = frame()->GetViewBase(type);
    return view != nullptr && view->gameObject->activeSelf();
  }
  // A race down the river takes its time before its stars are submitted.
  static constexpr std::int64_t kRaceSeconds = 20;
  // Plays races on the server and submits their stars, level by level.
  void WinLevels(const std::vector<int>& stars) {
    // Each race costs a ticket, so there is one for each race and five to spare.
    SetServerTickets(static_cast<int>(stars.size()) + 5);
    // One fish for each race, so no race depends on the state in which an earlier one left its
    // fish.
    const std::vector<int> fish = GiveFish(std::vector<int>(stars.size(), 226));
    for (std::size_t i = 0; i < stars.size(); ++i) {
      ASSERT_TRUE(Await([&](auto ok, auto error) { api_->PlayMiniGame(2, "ticket", ok, error, fish[i]); }).succeeded);
      // Moves the test clock on between the start of the race and its result, without really
      // waiting.
      now_ += kRaceSeconds;
      // Level ids start at 2001, so stars[0] goes to level 1. The inner lambda drops the reply,
      // because `ok` takes no argument.
      ASSERT_TRUE(Await([&](auto ok, auto error) {
                    api_->SubmitEndGame(2, 2001 + static_cast<int>(i), stars[i], [ok](auto) { ok(); }, error);
                  }).succeeded);
    }
  }
};

TEST_F(FrameTest, OneViewAtATimeAndShowingAViewClosesEveryPopUp) {
  Frames(2);
  EXPECT_EQ(frame()->currentViewType, ViewType::LevelSelect) << "the scene opens on its level select";
  frame()->ShowPopup(PopupType::POPUP_PAUSE, {MiniGame::PopupCallback{}});
  frame()->ShowNoti("Hello");
  EXPECT_TRUE(PopupOpen(PopupType::POPUP_PAUSE)) << "pop-ups stack";
  EXPECT_TRUE(PopupOpen(PopupType::POPUP_NOTI));
  frame()->ShowView(ViewType::FishInventory);
  // No frame runs between showing the view and these checks, so a pop-up that merely started to
  // fade out would still count as open.
  EXPECT_FALSE(PopupOpen(PopupType::POPUP_PAUSE)) << "closed at once";
  EXPECT_FALSE(PopupOpen(PopupType::POPUP_NOTI));
  EXPECT_FALSE(ViewShown(ViewType::LevelSelect));
  EXPECT_TRUE(ViewShown(ViewType::FishInventory));
  frame()->ShowView(ViewType::Loading);  // no view registered: nothing shows, the type is current
  EXPECT_EQ(frame()->currentViewType, ViewType::Loading);
  EXPECT_FALSE(ViewShown(ViewType::FishInventory));
  // Hiding the current type resets it to NONE even though no view stands behind it.
  frame()->HideView(ViewType::Loading);
  EXPECT_EQ(frame()->currentViewType, ViewType::NONE);
}

TEST_F(FrameTest, APopUpFadesInAndAHideDuringTheShowEndsItHalfASecondLater) {
  auto* notice = Popup<MiniGame::UIPopupNoti>(PopupType::POPUP_NOTI);
  frame()->ShowNoti("Half way");
  // Stops partway through the half-second fade, so the scale lies strictly between 0 and 1.
  Frames(12);
  EXPECT_GT(notice->content->localScale().x, 0.0f);
  EXPECT_LT(notice->content->localScale().x, 1.0f);
  EXPECT_FALSE(notice->canvasGroup->blocksRaycasts) << "the pointer is taken once the fade is done";
  notice->OnCloseClick();
  // The close came in mid-show. After 27 frames (0.45 seconds) the pop-up is still there and after
  // 31 (about 0.52) it is gone, so the hide takes its full half second from the click.
  Frames(27);
  EXPECT_TRUE(notice->gameObject->activeSelf());
  Frames(4);
  EXPECT_FALSE(notice->gameObject->activeSelf());
  EXPECT_EQ(notice->content->localScale().x, 0.0f);

  frame()->ShowNoti("Full");
  // 35 frames are more than half a second, so the fade is complete and the scale exactly 1.
  Frames(35);
  EXPECT_EQ(notice->content->localScale().x, 1.0f);
  EXPECT_TRUE(notice->canvasGroup->blocksRaycasts);
  frame()->HideAll(false);  // pop-ups always close at once
  EXPECT_FALSE(notice->gameObject->activeSelf());
}

TEST_F(FrameTest, TheFirstMappingOfATypeIsTheOneAndAMissingNoticeShowsNothing) {
  auto* pause = frame()->GetPopupBase(PopupType::POPUP_PAUSE);
  auto* lose = frame()->GetPopupBase(PopupType::POPUP_LOSEGAME);
  // Puts a second mapping for the same type in front of the real one. The lookup takes the first
  // match, so it now returns the pause pop-up, and erasing the front entry brings the old answer
  // back.
  frame()->_popupMappings.insert(frame()->_popupMappings.begin(), {PopupType::POPUP_LOSEGAME, pause});
  EXPECT_EQ(frame()->GetPopupBase(PopupType::POPUP_LOSEGAME), pause);
  frame()->_popupMappings.erase(frame()->_popupMappings.begin());
  EXPECT_EQ(frame()->GetPopupBase(PopupType::POPUP_LOSEGAME), lose);
  // Removes every mapping of the notice, so ShowNoti finds no pop-up and has to return quietly.
  std::erase_if(frame()->_popupMappings, [](const auto& m) { return m.Type == PopupType::POPUP_NOTI; });
  frame()->ShowNoti("nobody hears");
  EXPECT_EQ(frame()->GetPopupBase(PopupType::POPUP_NOTI), nullptr);
}

TEST_F(FrameTest, BackClosesEverythingAndOpensTheLoadingViewToTheRestaurant) {
  Frames(2);
  // Opened so that BACK has a pop-up to close as well as a view.
  frame()->ShowPopup(PopupType::POPUP_STAR_REWARDS, {});
  auto* levels = View<MiniGame::UILevelSelectView>(ViewType::LevelSelect);
  levels->OnClickBtnClose();  // dispatches BACK
  Seconds(0.5f);
  EXPECT_FALSE(ViewShown(ViewType::LevelSelect));
  EXPECT_FALSE(PopupOpen(PopupType::POPUP_STAR_REWARDS));
  // Looked up by ViewId among the app's own views, not in the mini-game frame, whose views go by
  // ViewType.
  auto* loading = views_->GetView(ViewId::Loading_MiniGameToRestaurant);
  ASSERT_NE(loading, nullptr);
  EXPECT_TRUE(loading->gameObject->activeSelf());
}

TEST_F(FrameTest, TheLevelsUpToTheCurrentOneAreOpenAndTheFirstOpeningShowsTheCurrentOne) {
  WinLevels({3, 1, 2, 1});  // current level 5, 7 stars
  // Leaves the level select first, so that the next call opens it anew, after the stars were won.
  frame()->ShowView(ViewType::FishInventory);
  game()->ShowViewLevelSelect();
  ASSERT_TRUE(PumpUntilIdle());
  Frames(2);
  auto* levels = View<MiniGame::UILevelSelectView>(ViewType::LevelSelect);
  // Four levels won make the fifth the current one, and 3 + 1 + 2 + 1 gives the 7 stars.
  EXPECT_EQ(levels->_data.currentLevel, 5);
  EXPECT_EQ(levels->_tmpStar->text(), "7");
  EXPECT_EQ(levels->textTitle->text(), "RACES");
  auto cells = levels->scrollerLevels->activeCells();
  ASSERT_FALSE(cells.empty());
  // Cells are numbered from 0, so level 5 has index 4.
  EXPECT_EQ(cells.front().first, 4) << "the list opens at level 5";
  // Compares one cell with what its level calls for: up to level 5 it can be clicked, shows its
  // name and is in state 1; above that it is locked, nameless and in state 0.
  auto check = [](engine::GameObject* go, int level) {
    auto* cell = go->GetComponent<MiniGame::UILevelSelectItemView>();
    SCOPED_TRACE(level);
    ASSERT_EQ(cell->_data.level, level);
    const bool open = level <= 5;
    EXPECT_EQ(cell->_btnSelect->interactable(), open);
    EXPECT_EQ(cell->_tmpName->gameObject->activeSelf(), open);
    EXPECT_EQ(cell->_state->currentStateIndex, open ? 1 : 0);
    // The label has two spaces between the word and the number.
    if (open) EXPECT_EQ(cell->_tmpName->text(), "Race  " + std::to_string(level));
  };
  for (const auto& [index, go] : cells) check(go, index + 1);
  levels->scrollerLevels->JumpToDataIndex(0);
  // Read again after the jump, because the list reuses its cell objects and the old pairs no
  // longer tell which level an object shows.
  cells = levels->scrollerLevels->activeCells();
  for (const auto& [index, go] : cells) check(go, index + 1);
  // The star state's index equals the number of stars, here the 3 won on level 1.
  EXPECT_EQ(cells.front().second->GetComponent<MiniGame::UILevelSelectItemView>()->_stateStar->currentStateIndex, 3)
      << "level 1's stars";

  // Choosing an open level goes to the stable with that level chosen.
  cells.front().second->GetComponent<MiniGame::UILevelSelectItemView>()->_btnSelect->onClick.Invoke();
  EXPECT_EQ(frame()->currentViewType, ViewType::FishInventory);
  EXPECT_EQ(game()->_playerDataAsset->levelCurrent, 1);
  EXPECT_EQ(game()->_playerDataAsset->levelIdCurrent, 2001);

  // A second opening keeps where the list was.
  levels->scrollerLevels->JumpToDataIndex(2);
  game()->ShowViewLevelSelect();
  ASSERT_TRUE(PumpUntilIdle());
  Frames(2);
  // Index 2 and not 4: the jump to the current level belongs to the first opening.
  EXPECT_EQ(levels->scrollerLevels->activeCells().front().first, 2);
}

TEST_F(FrameTest, ClaimingTheLastClaimableStarRewardTurnsTheRedDotOff) {
  WinLevels({3, 3, 3, 3, 3, 3, 3, 3, 3, 3});  // 30 stars: both rewards (9 and 30) can be claimed
  game()->ShowViewLevelSelect();
  ASSERT_TRUE(PumpUntilIdle());
  Frames(2);
  auto* levels = View<MiniGame::UILevelSelectView>(ViewType::LevelSelect);
  EXPECT_TRUE(levels->indicatorHasStarReward->activeSelf());
  levels->btnStar->onClick.Invoke();
  ASSERT_TRUE(PumpUntilIdle());
  Frames(2);
  auto* popup = Popup<MiniGame::UIPopupStarRewards>(PopupType::POPUP_STAR_REWARDS);
  auto rows = popup->scroller->activeCells();
  ASSERT_EQ(rows.size(), 2u);
  // Taken before the first claim, so the check after it measures the gain alone.
  const std::int64_t shells = data_->shell;

  // Clicks a row's claim button, waits for the server's answers and gives the view a frame to
  // catch up.
  auto claim = [&](int index) {
    rows[static_cast<std::size_t>(index)].second->GetComponent<MiniGame::StarRewardCellView>()->OnClickClaimReward();
    ASSERT_TRUE(PumpUntilIdle());
    Frames(1);
  };
  claim(0);
  EXPECT_TRUE(levels->indicatorHasStarReward->activeSelf()) << "one of two claimed: the dot stays";
  EXPECT_TRUE(popup->rewardWindow->isOn()) << "the reward shows";
  auto* first = rows[0].second->GetComponent<MiniGame::StarRewardCellView>();
  // The claimed row changes in place: the tick comes on and its own red dot goes off, while the
  // level select's dot waits for the other row.
  EXPECT_TRUE(first->tickIcon->activeSelf());
  EXPECT_FALSE(first->redDot->activeSelf());
  EXPECT_EQ(data_->shell, shells + 2500) << "the currencies are read again after the claim";

  // Forgets the requests of the first claim, so the empty list below speaks for the second click
  // alone.
  server_.ClearReceived();
  claim(0);
  EXPECT_TRUE(server_.received().empty()) << "a claimed reward sends nothing";

  claim(1);
  EXPECT_FALSE(levels->indicatorHasStarReward->activeSelf()) << "nothing left to claim";
}

TEST_F(FrameTest, TheTicketPopUpOffersAnAdWhileTheDaysAdsLastAndTheShopOnceTheyAreGone) {
  auto* popup = Popup<MiniGame::UIPopupBuyTicket>(PopupType::POPUP_BUYTICKET);
  struct Case {
    int remaining;
    const char* text;
    bool adOffer;
  };
  // The last value is the daily limit, the number after the slash in "Daily Limit: 0/1".
  data_->configs = {{"MAX_AD_WATCH_TICKET", 2, "1"}};
  for (const Case& c : {Case{1, "Daily Limit: 1/1", true}, Case{0, "Daily Limit: 0/1", false}}) {
    // Set before the pop-up is shown. It is not hidden between the cases, so each show has to read
    // the number afresh and swap the two groups of objects.
    data_->watchAdForMnGameTicketRemain = c.remaining;
    frame()->ShowPopup(PopupType::POPUP_BUYTICKET, {MiniGame::StartPlayStep{}, MiniGame::PlayStep{}});
    EXPECT_EQ(popup->dailyLimitWatchAdTxt->text(), c.text);
    EXPECT_EQ(popup->listObjectsOfGetTicketByAd[0]->activeSelf(), c.adOffer) << c.remaining;
    EXPECT_EQ(popup->listObjectsOfBuyTicketByIAP[0]->activeSelf(), !c.adOffer) << c.remaining;
  }
}

TEST_F(FrameTest, TheTicketCountersShowTheTicketsOutOfTheMostAndFollowTheirChanges) {
  // Gives the 5 of "3/5"; the tickets held are the number before the slash.
  data_->configs = {{"MAX_TICKET", 2, "5"}};
  data_->miniGameTicket = 3;
  auto* levels = View<MiniGame::UILevelSelectView>(ViewType::LevelSelect);
  auto* popup = Popup<MiniGame::UIPopupBuyTicket>(PopupType::POPUP_BUYTICKET);
  struct Case {
    const char* where;
    engine::GameObject* root;
    std::function<void()> open;
  };
  const Case cases[] = {
      {"level select", levels->gameObject,
       [this] {
         // The scene already stands on its level select, so another view is shown first to make it
         // open again and read the new numbers.
         frame()->ShowView(ViewType::FishInventory);
         frame()->ShowView(ViewType::LevelSelect);
       }},
      {"ticket pop-up", popup->gameObject,
       [this] { frame()->ShowPopup(PopupType::POPUP_BUYTICKET, {MiniGame::StartPlayStep{}, MiniGame::PlayStep{}}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    c.open();
    ASSERT_TRUE(c.root->activeInHierarchy());
    // The name "Amount" alone is not taken as enough; the parent has to be "Tickets" as well.
    engine::Transform* amount = c.root->transform->FindDeep(
        [](engine::Transform* t) { return t->gameObject->name == "Amount" && t->parent()->gameObject->name == "Tickets"; });
    ASSERT_NE(amount, nullptr);
    auto* label = amount->gameObject->GetComponent<engine::Text>();
    EXPECT_EQ(label->text(), "3/5") << "shown at once";
    // Goes through the update call and not the bare field, since the open counter has to hear of
    // the change. It counts from 3 to 1: already moving after 0.2 seconds, done by 0.6.
    data_->UpdateMiniGameTicket(1, -1);
    Seconds(0.2f);
    EXPECT_NE(label->text(), "3/5");
    Seconds(0.4f);
    EXPECT_EQ(label->text(), "1/5") << "counted down in half a second";
    // Back to the starting number, so the next case opens on "3/5" too.
    data_->miniGameTicket = 3;
  }
}

TEST_F(FrameTest, AnAdThatCannotShowSaysSoAndSpendsNothing) {
  auto* popup = Popup<MiniGame::UIPopupBuyTicket>(PopupType::POPUP_BUYTICKET);
  auto toasts = std::make_shared<engine::MemoryToastPresenter>();
  // Collects the toasts in memory, where the text can be compared.
  engine::Toast::SetPresenter(toasts);
  // With no skip-ad ticket to spend, OnUseTicket goes to the ad, whose failure must leave the play
  // step uncalled.
  data_->skipAdTicket = 0;
  bool played = false;
  frame()->ShowPopup(PopupType::POPUP_BUYTICKET,
                     {MiniGame::StartPlayStep{[&](MiniGame::PlayStep) { played = true; }}, MiniGame::PlayStep{}});
  popup->OnUseTicket();  // no skip-ad ticket: the ad at once, and this service object has no ad service
  EXPECT_FALSE(played);
  EXPECT_EQ(toasts->messages(), std::vector<std::string>{"Loading ads failed"});
  EXPECT_TRUE(popup->canWatchAdPanel->activeSelf()) << "the offer is back";
  EXPECT_FALSE(popup->canNotWatchAdPanel->activeSelf());
  // The presenter is set through a static call and would otherwise stay in place after this test.
  engine::Toast::SetPresenter(nullptr);
}

TEST_F(FrameTest, TheWinPopUpSubmitsTheStarsThenShowsTheRewardsAndTheStarsOneByOne) {
  const int fish = GiveFish({226}).front();
  // The race is started on the server first, so that there is one for the submitted stars to
  // belong to.
  ASSERT_TRUE(Await([&](auto ok, auto error) { api_->PlayMiniGame(2, "ticket", ok, error, fish); }).succeeded);
  now_ += kRaceSeconds;
  auto* win = Popup<MiniGame::UIPopupWinGame>(PopupType::POPUP_WINGAME);
  bool continued = false;
  // Drops the requests of the race's start, so the first one received from here on is the
  // submission.
  server_.ClearReceived();
  // The payload's order counts: stars, level id, then the callback for Continue. The 3 becomes the
  // "star" field and 2001 part of the path.
  frame()->ShowPopup(PopupType::POPUP_WINGAME, {3, 2001, MiniGame::PopupCallback{[&] { continued = true; }}});
  ASSERT_TRUE(PumpUntil([&] { return !server_.received().empty(); }));
  const auto submit = server_.received().front();
  EXPECT_EQ(submit.method, "PATCH");
  EXPECT_EQ(submit.path, "/api/mini-game/2/level/2001/reward");
  EXPECT_EQ(submit.fields, (ServerTest::Fields{{"star", "3"}}));
  // The reward slots are filled from the server's answer, so they are looked at once it has come
  // in.
  ASSERT_TRUE(PumpUntilIdle());
  // Three stars: 450 shells and a pearl, in two of the three slots.
  EXPECT_TRUE(win->rewardUIItems[0]->gameObject->activeSelf());
  EXPECT_TRUE(win->rewardUIItems[1]->gameObject->activeSelf());
  EXPECT_FALSE(win->rewardUIItems[2]->gameObject->activeSelf());
  EXPECT_EQ(win->rewardUIItems[0]->rewardData.id, 221);
  // Searched for within the text, so whatever else the label holds around the amount does not
  // matter.
  EXPECT_NE(win->rewardUIItems[0]->rewardQuantityTxt->text().find("x450"), std::string::npos);
  win->OnContinueClick();
  EXPECT_TRUE(continued);
}

TEST_F(FrameTest, TheWinPopUpsStarsAppearFromHalfASecondOneEveryTenth) {
  auto* win = Popup<MiniGame::UIPopupWinGame>(PopupType::POPUP_WINGAME);
  struct Case {
    int stars;
    std::vector<bool> shown;
  };
  // The stars fill from the left. In the last pass the left star was on in the pass before, so the
  // check at 28 frames also proves that each show hides it again.
  for (const Case& c : {Case{0, {false, false, false}}, Case{1, {true, false, false}}, Case{3, {true, true, true}}}) {
    SCOPED_TRACE(c.stars);
    frame()->ShowPopup(PopupType::POPUP_WINGAME, {c.stars, 2001, MiniGame::PopupCallback{}});
    Frames(28);  // just under 0.5 s
    EXPECT_FALSE(win->leftStar->activeSelf());
    // The stars are due at 0.5, 0.6 and 0.7 seconds. 39 frames make 0.65, between the second and
    // the third, and the 6 after them make 0.75, past the last.
    Frames(11);  // 0.65 s: the third star still to come
    EXPECT_FALSE(win->rightStar->activeSelf());
    Frames(6);  // 0.75 s
    EXPECT_EQ(win->leftStar->activeSelf(), c.shown[0]);
    EXPECT_EQ(win->middleStar->activeSelf(), c.shown[1]);
    EXPECT_EQ(win->rightStar->activeSelf(), c.shown[2]);
    frame()->HideAllPopups();
    // Lets the requests of this show finish, so that no late answer reaches the next case.
    ASSERT_TRUE(PumpUntilIdle());
  }
}

TEST_F(FrameTest, TheLosePopUpPausesTheGameAndClosesOnBack) {
  // Has to exist before the pop-up is shown, because the pause is sent during the show itself and
  // is checked without a frame in between.
  EventRecorder events({EventId::GAME_PAUSE});
  auto* lose = Popup<MiniGame::UIPopupLoseGame>(PopupType::POPUP_LOSEGAME);
  frame()->ShowPopup(PopupType::POPUP_LOSEGAME, {});
  EXPECT_EQ(events.Count(EventId::GAME_PAUSE), 1);
  lose->OnBackClick();
  // Leaves the half-second fade-out time to end before the pop-up counts as closed.
  Seconds(0.6f);
  EXPECT_FALSE(PopupOpen(PopupType::POPUP_LOSEGAME));
}

}  // namespace
}  // namespace minigametest
