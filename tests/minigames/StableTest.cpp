// The fish stable against the local game server: the slots and the counter,
// the 12-hour rest, starting a race with a ticket or through the ticket
// pop-up, releasing, upgrading and ending a rest.
#include <gtest/gtest.h>

#include <chrono>
#include <tuple>
#include <string>
#include <vector>

#include "local_server/Server.h"
#include "minigames/FishRace/FishDetail.h"
#include "tests/minigames/MiniGameFixture.h"
#include "tests/support/LayoutChecks.h"

namespace minigametest {
namespace {

using namespace std::chrono_literals;
using FishRace::FishData;
using FishRace::UIInventoryView;
using MiniGame::EventDispatcher;
using MiniGame::EventId;
using MiniGame::PopupType;
using MiniGame::ViewType;

// Tests the stable on two levels: the plain data types alone, then the stable view against the
// local server. In the scene tests fish are created on the server, the view is opened and settled
// so that the client reads them, and a tap or an event starts the action. The requests the server
// received are compared first, then the texts and the player's data. The server's list of requests
// grows through a test, so it is cleared just before an action whose requests are counted.
TEST(FishRest, TwelveHoursAfterTheLastRaceAndAnUnreadableTimeCountsAsRested) {
  const auto at = [](int h, int m) {
    return Utilities::DateTimeOffset{std::chrono::sys_days{std::chrono::year{2023} / 11 / 15}} + std::chrono::hours{h} +
           std::chrono::minutes{m};
  };
  struct Case {
    const char* raced;
    Utilities::DateTimeOffset now;
    bool resting;
    std::chrono::minutes left;
  };
  // The first two rows are the two sides of the limit: at 11:59 one minute is left, at 12:00 the
  // fish is free. The others cannot be read as a time: empty, slashes for dashes, the T and Z
  // form, and 30 February, which has the right shape but is no date.
  const Case cases[] = {
      {"2023-11-15 00:00:00", at(11, 59), true, 1min},
      {"2023-11-15 00:00:00", at(12, 0), false, 0min},
      {"", at(1, 0), false, 0min},
      {"2023/11/15 00:00:00", at(1, 0), false, 0min},
      {"2023-11-15T00:00:00Z", at(1, 0), false, 0min},
      {"2023-02-30 00:00:00", at(1, 0), false, 0min},
  };
  for (const Case& c : cases) {
    FishData fish;
    fish.last_raced_at = c.raced;
    EXPECT_EQ(fish.IsCooldown(c.now), c.resting) << c.raced;
    if (c.resting) EXPECT_EQ(fish.RemainingTime(c.now), c.left) << c.raced;
  }
}

TEST(FishData, TheFoodOfAnUpgradeIsTheFirstFreeFishOfTheSameKindAndStar) {
  FishRace::PlayerDataAsset stable;
  // The lookup takes no time argument, so the date lies far enough ahead to keep this fish resting
  // whatever the clock says.
  const std::string resting = "2999-01-01 00:00:00";
  auto fish = [](int id, int kind, int star, std::string raced = {}) {
    FishData f;
    f.id = id;
    f.infoId = kind;
    f.star = star;
    f.maxStar = 6;
    f.canUpgrade = true;
    f.last_raced_at = std::move(raced);
    return f;
  };
  // For fish 1, fish 2 fails by kind, 3 by star and 4 by its rest, so 5 is taken. Fish 6 would
  // serve too but comes later in the list.
  stable._iventoryFishData = {fish(1, 226, 0), fish(2, 227, 0), fish(3, 226, 1), fish(4, 226, 0, resting),
                              fish(5, 226, 0), fish(6, 226, 0)};
  EXPECT_EQ(stable.GetSubFishIDUpgrade(1), 5) << "not the resting one, not another kind or star";
  EXPECT_EQ(stable.GetSubFishIDUpgrade(2), -1) << "no food";
  EXPECT_EQ(stable.GetSubFishIDUpgrade(99), -1);
  EXPECT_EQ(stable.UpdateFishById(1), 1);
  EXPECT_EQ(stable.FindFish(5), nullptr) << "the food is gone";
  EXPECT_EQ(stable.FindFish(1)->star, 1);
  // Fish 1 now has star 1, and fish 3 is of kind 226 with star 1 as well. The mark therefore has
  // to be worked out again after the upgrade instead of being kept or cleared.
  EXPECT_TRUE(stable.FindFish(1)->canUpgrade) << "fish 3 is its next food";
  EXPECT_EQ(stable.UpdateFishById(99), -1);
}

TEST(FishDetail, TheNextStarsGainAndTheTopStar) {
  FishRace::FishDetailDataView detail;
  detail.attributeSpeed = {1.0f, 1.25f, 1.6f};
  // The gain is the difference of two speeds, as the panel computes it.
  const std::tuple<float, float, std::string> gains[] = {{1.0f, 1.25f, "<color=#669d71>+0.2"},
                                                         {1.0f, 1.35f, "<color=#669d71>+0.4"},
                                                         {1.6f, 1.6f, "<color=#669d71>+0"}};
  for (const auto& [from, to, text] : gains) EXPECT_EQ(FishRace::SpeedGainText(to - from), text) << from << " " << to;
  detail.level = 1;
  EXPECT_FALSE(detail.IsMaxLevel());
  // Level 1 reads the entry at index 2. At level 2, the last index, there is no next entry and the
  // speed stays 1.6; a negative level gives 0.
  EXPECT_EQ(detail.GetSpeedNextLevel(), 1.6f);
  detail.level = 2;
  EXPECT_TRUE(detail.IsMaxLevel()) << "the last star shows no gain";
  EXPECT_EQ(detail.GetSpeedNextLevel(), 1.6f);
  EXPECT_EQ(detail.GetSpeedByLevel(-1), 0.0f);
}

// The pointer to the stable view is taken in SetUp, after the scene is built, and is null before
// that. Level 1 is chosen by default, which makes an empty stable ask for the first fish; a test
// that wants it to stay empty must choose another level.
class StableTest : public FishRaceTest {
 protected:
  void SetUp() override {
    BuildScene();
    stable = View<UIInventoryView>(ViewType::FishInventory);
    game()->_playerDataAsset->levelIdCurrent = 2001;
    game()->_playerDataAsset->levelCurrent = 1;
  }
  // Showing the view starts its requests, so the slots and the counter are fit to read only after
  // Settle.
  void Open() {
    frame()->ShowView(ViewType::FishInventory);
    Settle();
  }
  FishRace::UIInventoryItemView* Slot(int i) const { return stable->_itemViews[static_cast<std::size_t>(i)].get(); }
  FishRace::UIFishDetailView* Detail() const { return stable->_uiFishDetailView.get(); }
  // Counts by method and by a piece of the path, so a short piece such as "/fish/" matches every
  // path that contains it. Only requests since the last ClearReceived are seen.
  int Requests(const std::string& method, const std::string& fragment) const {
    int n = 0;
    for (const auto& r : server_.received()) n += r.method == method && r.path.find(fragment) != std::string::npos;
    return n;
  }
  UIInventoryView* stable = nullptr;
};

TEST_F(StableTest, ThirtySlotsShowTheFishInStableOrderAndTheCounterCountsThemAll) {
  game()->_playerDataAsset->levelCurrent = 2;  // past the round that hands out the first fish
  Open();
  EXPECT_EQ(stable->_tmpQuatity->text(), "0/30");
  EXPECT_FALSE(PopupOpen(PopupType::POPUP_NO_FISH)) << "an empty stable is not a resting one";
  ASSERT_EQ(stable->_itemViews.size(), 30u);
  EXPECT_FALSE(Slot(0)->_data.has_value());

  // One fish more than there are slots, with the single 226 given first, so that its place in slot
  // 0 shows the order.
  std::vector<int> kinds(31, 227);
  kinds[0] = 226;
  GiveFish(kinds);
  // The fish were added on the server only, and the client learns of them through this reload.
  EventDispatcher::Dispatch(EventId::RELOAD, {});
  Settle();
  EXPECT_EQ(stable->_tmpQuatity->text(), "31/30");
  EXPECT_EQ(stable->_itemViews.size(), 30u) << "the 31st fish has no slot";
  EXPECT_EQ(Slot(0)->_data->infoId, 226);
  EXPECT_TRUE(Slot(29)->_data.has_value());
}

TEST_F(StableTest, ANewcomerChoosingRaceOneGetsTheFirstFishOnce) {
  struct Case {
    int level;
    int asked;
    const char* counter;
  };
  // The cases build on each other. Level 2 with no fish asks for nothing, level 1 with no fish
  // asks once and gets one, and level 1 again finds that fish and does not ask.
  for (const Case& c : {Case{2, 0, "0/30"}, Case{1, 1, "1/30"}, Case{1, 0, "1/30"}}) {
    SCOPED_TRACE(c.level);
    game()->_playerDataAsset->levelCurrent = c.level;
    server_.ClearReceived();
    Open();
    EXPECT_EQ(Requests("PATCH", "/fish/reward"), c.asked);
    EXPECT_EQ(stable->_tmpQuatity->text(), c.counter);
  }
  EXPECT_EQ(Slot(0)->_data->infoId, 226) << "the tutorial's fish";

  // Released, the fish is not given again: the server's refusal is shown, once.
  const int fish = Slot(0)->_data->id;
  // Released through the API and not through the view. The next Open reads an empty stable at
  // level 1, which is again the condition for asking.
  ASSERT_TRUE(Await([&](APICaller::Action ok, APICaller::OnError error) { api_->ReleaseFish(fish, ok, error); }).succeeded);
  server_.ClearReceived();
  Open();
  EXPECT_EQ(Requests("PATCH", "/fish/reward"), 1);
  EXPECT_EQ(NoticeText(), "The tutorial fish was already given.");
  EXPECT_EQ(stable->_tmpQuatity->text(), "0/30");
}

TEST_F(StableTest, ARaceWithATicketSendsThePlayWithTheFishAndLowersTheTicketsOnce) {
  const int fish = GiveFish({226}).front();
  Open();
  Slot(0)->OnTap();
  EXPECT_EQ(game()->_playerDataAsset->fishSelectId, fish);
  ASSERT_EQ(Detail()->page(), 1);
  const int tickets = data_->miniGameTicket;
  // The play must be paid with a ticket; with none left the race button would open the ticket
  // pop-up instead.
  ASSERT_GT(tickets, 0);
  EventRecorder loads({EventId::LOAD_GAME_CONFIG});
  server_.ClearReceived();
  Detail()->_btnRace->onClick.Invoke();
  // No frame runs between the two taps, so the first request cannot have been answered when the
  // second tap comes. Exactly one play may reach the server.
  Detail()->_btnRace->onClick.Invoke();  // a second tap while the first waits
  ASSERT_TRUE(PumpUntilIdle());
  ASSERT_EQ(Requests("PATCH", "/mini-game/2/play"), 1);
  // Other requests may be in the list too, so the fields are compared only for the play itself,
  // picked by its full path.
  for (const auto& r : server_.received()) {
    if (r.path != "/api/mini-game/2/play") continue;
    // The round is for the chosen level, by its record id as its result will name it.
    EXPECT_EQ(r.fields, (ServerTest::Fields{{"type", "ticket"}, {"fish_id", std::to_string(fish)}, {"level", "2001"}}));
  }
  EXPECT_EQ(data_->miniGameTicket, tickets - 1);
  EXPECT_EQ(frame()->currentViewType, ViewType::GamePlay);
  ASSERT_EQ(loads.payloads.size(), 1u);
  EXPECT_EQ(MiniGame::PayloadAt<int>(loads.payloads[0], 0), 1) << "the chosen level";

  // Back at the stable the fish rests for 12 hours.
  Open();
  EXPECT_TRUE(Slot(0)->_data->isOnCooldown);
  EXPECT_EQ(Slot(0)->stateExhausted->currentStateIndex, 1);
  EXPECT_TRUE(PopupOpen(PopupType::POPUP_NO_FISH)) << "every fish rests";
  // Both clocks move together, so the remaining time is 12 h less 1 min on either side: 11:59:00.
  // The frame after it lets the labels take the new time.
  AdvanceClock(1min);
  Frames(1);
  EXPECT_EQ(Slot(0)->_tmpExhauted->text(), "Fish is exhausted!\n\nRest time ends in\n11:59:00");
  EXPECT_EQ(Popup<FishRace::UIPopupNoFish>(PopupType::POPUP_NO_FISH)->_tmpTimeRefresh->text(),
            "Next Fish Available:\n11:59:00");
  Slot(0)->OnTap();
  EXPECT_TRUE(PopupOpen(PopupType::POPUP_RESET_FISH)) << "a resting fish offers to end its rest";
  // With the minute already passed this adds up to exactly 12 h, the first moment at which the
  // fish counts as rested.
  AdvanceClock(12h - 1min);
  Frames(1);
  EXPECT_EQ(Slot(0)->stateExhausted->currentStateIndex, 0) << "rested";
  // Holds once the pop-up is closed or has begun to close: it may still count as open as long as
  // its content is no longer at full size.
  EXPECT_FALSE(PopupOpen(PopupType::POPUP_NO_FISH) && Popup<FishRace::UIPopupNoFish>(PopupType::POPUP_NO_FISH)
                                                          ->content->localScale().x == 1.0f);
}

TEST_F(StableTest, WithoutTicketsTheRaceGoesThroughTheTicketPopUpAndSpendsAnAdPlay) {
  const int fish = GiveFish({226}).front();
  // The server's tickets are set first and then read into the client, so both sides agree on 0.
  // The number of ads left is set on the client alone.
  SetServerTickets(0);
  ASSERT_TRUE(ReadCurrencies());
  ASSERT_EQ(data_->miniGameTicket, 0);
  data_->watchAdForMnGameTicketRemain = 2;
  Open();
  Slot(0)->OnTap();
  server_.ClearReceived();
  Detail()->_btnRace->onClick.Invoke();
  EXPECT_TRUE(PopupOpen(PopupType::POPUP_BUYTICKET));
  EXPECT_EQ(Requests("PATCH", "/mini-game/2/play"), 0) << "nothing is sent before the ad";
  // The ad was watched to the end.
  Popup<MiniGame::UIPopupBuyTicket>(PopupType::POPUP_BUYTICKET)->GrantReward();
  ASSERT_TRUE(PumpUntilIdle());
  ASSERT_EQ(Requests("PATCH", "/mini-game/2/play"), 1);
  // The list was cleared before the race button and nothing was sent until the reward, so the
  // first request is the play.
  EXPECT_EQ(server_.received().front().fields,
            (ServerTest::Fields{{"type", "watched_ad"}, {"fish_id", std::to_string(fish)}, {"level", "2001"}}));
  EXPECT_EQ(data_->watchAdForMnGameTicketRemain, 1);
  EXPECT_EQ(data_->miniGameTicket, 0);
  EXPECT_EQ(frame()->currentViewType, ViewType::GamePlay);
  EXPECT_FALSE(PopupOpen(PopupType::POPUP_BUYTICKET)) << "the race view closed it";
}

TEST_F(StableTest, ARefusedPlayShowsTheServersMessageAndStaysAtTheStable) {
  const int fish = GiveFish({226}).front();
  Open();
  Slot(0)->OnTap();
  // The fish left the stable on the server meanwhile.
  ASSERT_TRUE(Await([&](auto ok, auto error) { api_->ReleaseFish(fish, ok, error); }).succeeded);
  const int tickets = data_->miniGameTicket;
  Detail()->_btnRace->onClick.Invoke();
  ASSERT_TRUE(PumpUntilIdle());
  Frames(1);
  EXPECT_EQ(NoticeText(), "That fish is not in your stable.");
  EXPECT_EQ(frame()->currentViewType, ViewType::FishInventory);
  EXPECT_EQ(data_->miniGameTicket, tickets) << "no ticket was spent";
  EXPECT_FALSE(stable->startingRace()) << "the race button works again";
}

TEST_F(StableTest, AReleaseSendsTheDeleteAndCreditsTheShellsOnceTheServerAgreed) {
  const std::vector<int> fish = GiveFish({226, 227});
  data_->ShellFishRelease = 30;
  Open();
  Slot(1)->OnTap();
  const std::int64_t shells = data_->shell;

  // The failure is limited to DELETE, so other requests for the same path are still answered as
  // usual.
  server_.InjectFailure("fish/{id}", {.status = 400, .message = "Not today.", .method = "DELETE"});
  EventDispatcher::Dispatch(EventId::RELEASE, {});
  ASSERT_TRUE(PumpUntilIdle());
  // Waits as long as the successful release below does for its farewell, so shells that were
  // merely credited late would show here too.
  Seconds(4.0f);
  EXPECT_EQ(NoticeText(), "Not today.");
  EXPECT_EQ(data_->shell, shells) << "no shells for a refused release";
  // The refused fish stays selected, and so the second RELEASE event below acts on it without
  // another tap.
  EXPECT_EQ(stable->currentFishId, fish[1]);
  server_.ClearFailures();

  server_.ClearReceived();
  EventDispatcher::Dispatch(EventId::RELEASE, {});
  // Waits for the request to arrive, not for its effect: the shells are checked after the answer
  // and again after the farewell.
  ASSERT_TRUE(PumpUntil([&] { return Requests("DELETE", "/fish/") == 1; }));
  EXPECT_EQ(server_.received().front().path, "/api/fish/" + std::to_string(fish[1]));
  // The server's answer in, the farewell plays before the shells come.
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_EQ(data_->shell, shells) << "the farewell plays first";
  Seconds(4.0f);
  Settle();
  // The 30 comes from ShellFishRelease, set on the client at the start of the test.
  EXPECT_EQ(data_->shell, shells + 30);
  EXPECT_EQ(stable->_tmpQuatity->text(), "1/30");
  EXPECT_EQ(stable->currentFishId, -1);
}

TEST_F(StableTest, AnUpgradeFeedsTheFirstFreeTwinAndReloads) {
  const std::vector<int> fish = GiveFish({226, 226, 227});
  Open();
  Slot(0)->OnTap();
  EXPECT_TRUE(Detail()->data.checkIsUpdate);
  EXPECT_EQ(Slot(0)->_imgIcon->sprite, "fish_226 star 0") << "a fish's picture by its kind and star";
  Detail()->OnBtnUpgradeClick();
  EXPECT_EQ(Detail()->page(), 2);
  EXPECT_EQ(Detail()->_upgradeView->_imgIconLeft->sprite, "fish_226 star 0") << "before";
  EXPECT_EQ(Detail()->_upgradeView->_imgIconRight->sprite, "fish_226 star 1") << "after";
  // The three slots cover the choices for fish 0: slot 1 has the same kind and star and gets state
  // 2, slot 2 is another kind and gets state 1, and slot 0 is the fish being upgraded.
  EXPECT_EQ(Slot(1)->stateSelectableToUpgrade->currentStateIndex, 2) << "the twin is food";
  EXPECT_EQ(Slot(2)->stateSelectableToUpgrade->currentStateIndex, 1) << "another kind is not";
  EXPECT_EQ(Slot(0)->stateSelectedToUpgrade->currentStateIndex, 1);
  EXPECT_FALSE(Slot(2)->_btnClick->interactable()) << "the slots wait while the upgrade page is open";
  server_.ClearReceived();
  Detail()->_upgradeView->OnUpgradeClick();
  ASSERT_TRUE(PumpUntil([&] { return Requests("PATCH", "/upgrade") == 1; }));
  EXPECT_EQ(server_.received().front().fields, (ServerTest::Fields{{"food_fish_id", std::to_string(fish[1])}}));
  // Time passes before the stable is read, and the wait for the network comes after it, so
  // requests that start late are answered as well.
  Seconds(3.0f);
  ASSERT_TRUE(PumpUntilIdle());
  Frames(1);
  // Three fish less the one eaten.
  EXPECT_EQ(stable->_tmpQuatity->text(), "2/30");
  EXPECT_EQ(Detail()->page(), 1) << "the reload reselects the fish";
  EXPECT_EQ(Detail()->data.level, 1);
  EXPECT_EQ(Slot(0)->_imgIcon->sprite, "fish_226 star 1");
  EXPECT_EQ(Detail()->_imgIcon->sprite, "fish_226 star 1");

  // No twin left: the request says so with -1 and the server refuses it.
  Detail()->OnBtnUpgradeClick();
  server_.ClearReceived();
  Detail()->_upgradeView->OnUpgradeClick();
  ASSERT_TRUE(PumpUntilIdle());
  ASSERT_EQ(Requests("PATCH", "/upgrade"), 1);
  // What remains is the 226, now at star 1, and the 227, so no twin can be found. The -1 is sent
  // as it is, and the refusal is left to the server.
  EXPECT_EQ(server_.received().front().fields, (ServerTest::Fields{{"food_fish_id", "-1"}}));
  Frames(1);
  EXPECT_FALSE(NoticeText().empty());
  EXPECT_TRUE(Detail()->_upgradeView->_btnUpgrade->interactable()) << "a refusal leaves the page usable";
  EXPECT_FALSE(Detail()->_upgradeView->upgrading());
}

// The upgrade page reads as star levels: no number stands bare, each has a
// star or an arrow just before it ("★ 0" and "★ 0 → 1"), and the new level
// beside "Upgraded!" waits for the upgrade.
TEST_F(StableTest, TheUpgradePageShowsEachStarLevelBesideItsStarOrArrow) {
  GiveFish({226, 226});
  Open();
  Slot(0)->OnTap();
  Detail()->OnBtnUpgradeClick();
  ASSERT_EQ(Detail()->page(), 2);
  Frames(2);
  engine::GameObject* page = Detail()->_upgradeView->gameObject;
  testsupport::ExpectTextsFit(page);
  std::vector<engine::Text*> shown;
  // Hidden and empty labels are left out, since they show no number and may not serve as a mark
  // either.
  for (engine::Text* t : page->GetComponentsInChildren<engine::Text>()) {
    if (t->gameObject->activeInHierarchy() && !t->text().empty()) shown.push_back(t);
  }
  int numbers = 0;
  for (engine::Text* t : shown) {
    const std::string& text = t->text();
    // Only texts made up wholly of digits are tested; a label with any other character is not a
    // bare number.
    if (text.find_first_not_of("0123456789") != std::string::npos) continue;
    ++numbers;
    const testsupport::ScreenBox box = testsupport::BoxOf(t->transform);
    bool marked = false;
    for (engine::Text* o : shown) {
      if (o->text() != "\u2605" && o->text() != "\u2192") continue;
      const testsupport::ScreenBox mark = testsupport::BoxOf(o->transform);
      // Two boxes share a row when their heights overlap, even partly.
      const bool sameRow = mark.minY < box.maxY && box.minY < mark.maxY;
      // The mark must end just left of the number: for a number starting at x = 100, its right
      // edge has to lie from 80 to 101. One mark that fits is enough.
      marked = marked || (sameRow && mark.maxX <= box.minX + 1 && mark.maxX >= box.minX - 20);
    }
    EXPECT_TRUE(marked) << t->gameObject->name << " shows \"" << text << "\" bare";
  }
  EXPECT_EQ(numbers, 3) << "the level before, and the level before and after";
  // The label beside "Upgraded!" stays hidden until an upgrade, which is why it is not among the
  // three numbers.
  EXPECT_FALSE(Detail()->_upgradeView->_tmpRightStar2_2->gameObject->activeInHierarchy());
}

TEST_F(StableTest, TheTopStarShowsItsSpeedAloneAndTheRaceButtonHidesForARestingFish) {
  GiveFish({226});
  Open();
  Slot(0)->OnTap();
  EXPECT_EQ(Detail()->_stateStarView->currentStateIndex, 0);
  EXPECT_EQ(Detail()->_tmpSpeedBonus->text(), "<color=#669d71>+0.2");
  EXPECT_EQ(Detail()->_tmpName->text(), "Bubble Guppy  ") << "no star marks at star 0";
  // A copy of the data on show, so only the star and the rest differ from what the panel displayed
  // before. The top star is the last index of the speeds, as stars count from 0.
  FishRace::FishDetailDataView top = Detail()->data;
  top.level = static_cast<int>(top.attributeSpeed.size()) - 1;
  top.isExhauted = true;
  Detail()->SetData(top, nullptr, nullptr);
  EXPECT_EQ(Detail()->_stateStarView->currentStateIndex, 1) << "no +0 gain at the top star";
  // A rest hides only the race button; releasing stays possible.
  EXPECT_FALSE(Detail()->_btnRace->gameObject->activeSelf());
  EXPECT_TRUE(Detail()->_btnRelease->gameObject->activeSelf());
}

TEST_F(StableTest, EndingARestNeedsAConfiguredPriceAndThePearls) {
  const int fish = GiveFish({226}).front();
  // Playing once is what puts the fish to rest, so the tap below opens the reset pop-up.
  ASSERT_TRUE(Await([&](auto ok, auto error) { api_->PlayMiniGame(2, "ticket", ok, error, fish); }).succeeded);
  Open();
  auto* reset = Popup<FishRace::UIResetCooldown>(PopupType::POPUP_RESET_FISH);
  Slot(0)->OnTap();
  ASSERT_TRUE(PopupOpen(PopupType::POPUP_RESET_FISH));
  EXPECT_EQ(reset->fishIdToReset, fish);
  EventRecorder resets({EventId::RESET_COOLDOWN});

  data_->configs.clear();  // no price configured: never free
  reset->OnBuyClick();
  EXPECT_EQ(NoticeText(), FishRace::UIResetCooldown::kUnavailable);
  EXPECT_TRUE(resets.events.empty());

  data_->configs = {{"REFRESH_FISH_COOLDOWN_PRICE", 43, "5"}};
  // One pearl short of the price of 5. The change is on the client only, and the event must not be
  // sent, so the server is never asked.
  data_->pearl = 4;
  reset->OnBuyClick();
  EXPECT_EQ(NoticeText(), "Not enough pearls!");
  EXPECT_TRUE(resets.events.empty());

  // Brings back the server's real number of pearls, replacing the 4 set above, so the difference
  // at the end is measured from a true start.
  ASSERT_TRUE(ReadCurrencies());
  const int pearls = data_->pearl;
  server_.ClearReceived();
  reset->OnBuyClick();
  // The event goes out during the click itself, before the server has answered.
  ASSERT_EQ(resets.events.size(), 1u);
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_EQ(Requests("PATCH", "/fish/" + std::to_string(fish) + "/refresh"), 1);
  Settle();
  EXPECT_FALSE(Slot(0)->_data->isOnCooldown) << "the reload shows it rested";
  EXPECT_EQ(data_->pearl, pearls - 5) << "the pearls the server took";
}

}  // namespace
}  // namespace minigametest
