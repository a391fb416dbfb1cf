// Starting a Vedovere Zizozi round: the level select's choice is paid with a
// ticket, an ad or (in the tutorial) a free lesson round, always with the
// server's consent, and only then does the round load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/InputDriver.h"
#include "frame/DeveloperSettings.h"
#include "minigames/LevelSelect.h"
#include "minigames/ResultPopups.h"
#include "tests/minigames/ChirashiFixture.h"

namespace minigametest {
namespace {

using MiniGame::EventId;
using MiniGame::PopupType;
using MiniGame::ViewType;

// These cases compare three things: what the server was asked, what the client's ticket data says,
// and which events and views follow. The helpers read the requests from the test server and play
// the player's part in the level select.
class ChirashiStartTest : public ChirashiTest {
 protected:
  // The play requests the server received, with their "type".
  std::vector<std::string> PlayTypes() const {
    std::vector<std::string> types;
    for (const auto& r : server_.received()) {
      // The server also receives other requests, so the method and the path are both checked
      // before one counts as a play.
      if (r.method != "PATCH" || r.path != "/api/mini-game/3/play") continue;
      // A play request without a type field still gets an entry, so it shows up in the comparison
      // and is not silently left out.
      std::string type = "<none>";
      for (const auto& [key, value] : r.fields) {
        if (key == "type") type = value;
      }
      types.push_back(type);
    }
    return types;
  }
  // The player confirms level 1 in the level select's window.
  void ChooseFirstLevel() {
    auto* levels = View<MiniGame::UILevelSelectView>(ViewType::LevelSelect);
    levels->OnLevelSelect(3001, 1);
    // A failed assertion leaves this helper only; the calling test goes on, so its own checks have
    // to notice that no round was chosen.
    ASSERT_TRUE(levels->_windowMinusTicketToPlay->isOn()) << "the round is confirmed first";
    levels->SelectLevel();
  }
};

TEST_F(ChirashiStartTest, ATicketPaysTheRoundOnceTheServerAgreesAndTheNextChoiceAsksForAnAd) {
  EXPECT_EQ(frame()->currentViewType, ViewType::LevelSelect) << "the scene opens on its level select";
  SetServerTickets(1);
  // The tickets are set on the server, so the client has to read them before its own copy can pay
  // for a round.
  ASSERT_TRUE(ReadCurrencies());
  EventRecorder events({EventId::LOAD_GAME_CONFIG});
  // Requests made while the scene opened are dropped, so that PlayTypes lists just those of the
  // choice below.
  server_.ClearReceived();
  ChooseFirstLevel();
  game()->OnLevelChosen(3001, 1);  // a second confirmation while the first waits sends nothing
  EXPECT_TRUE(events.events.empty()) << "nothing starts before the answer";
  // The ticket is still there while the request waits; it is taken off together with the server's
  // consent.
  EXPECT_EQ(data_->miniGameTicket, 1);
  Settle();
  EXPECT_EQ(PlayTypes(), std::vector<std::string>{"ticket"});
  ASSERT_EQ(events.events, std::vector<std::string>{EventId::LOAD_GAME_CONFIG});
  EXPECT_EQ(MiniGame::PayloadAt<int>(events.payloads[0], 0), 3001);
  EXPECT_EQ(MiniGame::PayloadAt<int>(events.payloads[0], 1), 1);
  EXPECT_EQ(frame()->currentViewType, ViewType::GamePlay);
  EXPECT_EQ(data_->miniGameTicket, 0);
  // The count from before the payment is kept beside the new one: 1 before and 0 after.
  EXPECT_EQ(data_->oldMiniGameTicket, 1);
  EXPECT_EQ(play()->config->level, 1);

  game()->ShowViewLevelSelect();
  server_.ClearReceived();
  ChooseFirstLevel();
  Settle();
  EXPECT_TRUE(PopupOpen(PopupType::POPUP_BUYTICKET)) << "no ticket left: the ad offer";
  // The ad offer opens from the client's own count of 0, so no play request is sent until the
  // player has watched.
  EXPECT_TRUE(PlayTypes().empty());
}

TEST_F(ChirashiStartTest, AnAdRoundCountsTheDaysAdPlaysOnceTheServerHasAcceptedIt) {
  SetServerTickets(0);
  ASSERT_TRUE(ReadCurrencies());
  data_->watchAdForMnGameTicketRemain = 3;
  server_.ClearReceived();
  game()->OnLevelChosen(3001, 1);
  auto* ticket = Popup<MiniGame::UIPopupBuyTicket>(PopupType::POPUP_BUYTICKET);
  ASSERT_TRUE(PopupOpen(PopupType::POPUP_BUYTICKET));
  // The reward is granted directly, standing for an ad watched to its end, and this is what sends
  // the play request.
  ticket->GrantReward();  // the ad was watched
  EXPECT_EQ(data_->watchAdForMnGameTicketRemain, 3) << "not before the server's answer";
  Settle();
  EXPECT_EQ(PlayTypes(), std::vector<std::string>{"watched_ad"});
  // The day's remaining ad plays go from 3 to 2, and the ticket offer closes as the round loads.
  EXPECT_EQ(data_->watchAdForMnGameTicketRemain, 2);
  EXPECT_EQ(frame()->currentViewType, ViewType::GamePlay);
  EXPECT_FALSE(PopupOpen(PopupType::POPUP_BUYTICKET));
}

TEST_F(ChirashiStartTest, ARefusedPlayStartsNothingSpendsNothingAndLetsThePlayerChooseAgain) {
  SetServerTickets(0);
  data_->miniGameTicket = 1;  // the working copy is behind the server
  EventRecorder events({EventId::LOAD_GAME_CONFIG});
  game()->OnLevelChosen(3001, 1);
  Settle();
  EXPECT_EQ(NoticeText(), "Not enough mini-game tickets.");
  EXPECT_TRUE(events.events.empty());
  EXPECT_EQ(frame()->currentViewType, ViewType::LevelSelect);
  // A refusal leaves the client's count as it was, so it still says 1 although the server has
  // none.
  EXPECT_EQ(data_->miniGameTicket, 1);
  EXPECT_FALSE(game()->startingRound()) << "the choice is free again";

  // The second choice succeeds without any reset in between, which shows that the refusal released
  // the guard against double starts. The recorder has been listening throughout, so its single
  // event belongs to this try.
  SetServerTickets(2);
  game()->OnLevelChosen(3001, 1);
  Settle();
  EXPECT_EQ(events.events.size(), 1u);
}

TEST_F(ChirashiStartTest, TheTutorialsRoundIsAskedForFreeAndTheServerLimitsThem) {
  StartTutorial();
  NextStepCounter steps;
  // The count is noted before the choice, since a lesson round must leave it unchanged whether it
  // is granted or refused.
  const int tickets = data_->miniGameTicket;
  server_.ClearReceived();
  game()->OnLevelChosen(3001, 1);
  EXPECT_EQ(steps.count, 0) << "the lesson goes on with the round, not before";
  Settle();
  EXPECT_EQ(PlayTypes(), std::vector<std::string>{"tutorial"});
  EXPECT_EQ(data_->miniGameTicket, tickets);
  EXPECT_EQ(frame()->currentViewType, ViewType::GamePlay);
  EXPECT_GE(steps.count, 1);

  // The server's lesson rounds are used up: no round starts.
  ExecOnServer(
      "INSERT INTO player_counters (player_id, name, value) VALUES (?1, 'tutorial_rounds_3', 6) "
      "ON CONFLICT (player_id, name) DO UPDATE SET value = 6");
  // Back on the level select, the same choice is made again with the server's counter now at its
  // limit.
  game()->ShowViewLevelSelect();
  EventRecorder events({EventId::LOAD_GAME_CONFIG});
  game()->OnLevelChosen(3001, 1);
  Settle();
  EXPECT_EQ(NoticeText(), "Vedovere Zizozi has no free tutorial round left.");
  EXPECT_TRUE(events.events.empty());
  EXPECT_EQ(data_->miniGameTicket, tickets);
}

TEST_F(ChirashiStartTest, TheLKeyOpensTheSpringOnionRefillOnlyWithTheDeveloperSetting) {
  engine::InputDriver keys(eng());
  // The setting is tried switched off first, because a popup opened by the other pass would still
  // be there and spoil the check.
  for (bool developer : {false, true}) {
    DeveloperSettings::enabled = developer;
    keys.PressKey(engine::KeyCode::L);
    Frames(2);
    EXPECT_EQ(PopupOpen(PopupType::POPUP_REFILL_ONION), developer) << developer;
  }
  // The setting is static and outlives this test, so it is switched off again for those that run
  // later.
  DeveloperSettings::enabled = false;
}

}  // namespace
}  // namespace minigametest
