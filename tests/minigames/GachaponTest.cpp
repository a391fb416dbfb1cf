// The Gachapon scene: the draw buttons by what the player holds, paying for
// a draw only once the server has drawn, the ad draw, the machine and the
// reward pop-ups, the currencies and the shells of duplicate accessories.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/ads/AdService.h"
#include "engine/ui/Text.h"
#include "frame/Views/BaseView.h"
#include "minigames/Gachapon/GachaponMainView.h"
#include "minigames/Gachapon/GachaponScene.h"
#include "server/Catalogues/StandardCatalogues.h"
#include "minigames/Gachapon/RewardPopup.h"
#include "server/Catalogues/StandardCatalogues.h"
#include "server/DataManager.h"
#include "ads/AdsManager.h"
#include "tests/minigames/MiniGameFixture.h"

namespace minigametest {
namespace {

using Gachapon::GachaponDrawRewardPopup;
using Gachapon::GachaponMainView;
using Gachapon::OneDrawState;
using MiniGame::EventId;
using MiniGame::PopupType;

// The loading view to the restaurant, keeping what it was shown with.
class RecordingLoadingView : public Utilities::UI_Manager_System::BaseView {
 public:
  // Copies the parameters into a field, so a test can inspect them after the transition has opened
  // this view.
  void Initialize(const ViewParams& params) override {
    BaseView::Initialize(params);
    lastParams = params;
  }
  ViewParams lastParams;
};

// A prize as the server writes it.
std::string Prize(const char* type, int id, int quantity, const char* name, bool duplicate = false) {
  // The doubled braces are fmt's escapes for literal ones. The id is written twice, as item_id and
  // as item.id. The name goes in as it is, so it must hold no double quote or backslash; an
  // apostrophe is fine.
  return fmt::format(R"({{"item_id": {}, "type": "{}", "quantity": {}, "item": {{"id": {}, "name": "{}"}},
                         "is_duplicated": {}}})",
                     id, type, quantity, id, name, duplicate ? "true" : "false");
}

// Each test gets its own scene on top of the base fixture's server and player. The ad service is
// set up in the constructor and the scene only in SetUp, because the screen needs the configured
// pearl price before it is first drawn. Hold then sets the working copy only; SetServerColumn is
// the way to change what the server believes, and several tests make the two differ on purpose.
class GachaponTest : public MiniGameSceneTest {
 protected:
  GachaponTest() : MiniGameSceneTest("gacha@example.org") {
    // The ad service is state shared by the whole process, so it is reset both here and in the
    // destructor. Otherwise an outcome scripted by one test could reach the next.
    engine::ads::AdService::Reset();
    engine::BuildBatch batch;  // the ad service starts with its settings in place
    ads_ = serviceObject_->AddComponent<AdsManager>();
    ads_->androidGameId = "test-game";
    ddol_->AdsManager = ads_;
  }
  ~GachaponTest() override { engine::ads::AdService::Reset(); }

  void SetUp() override {
    // The configuration, as the entry loading reads it: the pearl draw's price.
    bool configured = false;
    // Loads the configuration into the player data and waits for the answer. With ASSERT_TRUE a
    // failed load ends SetUp before a scene is built without prices.
    api_->GetConfigs([&] { configured = true; }, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return configured; }));
    Gachapon::RegisterGachaponScene();
    Build(&Gachapon::BuildGachaponScene);
    Frames(1);
  }

  GachaponMainView* main() const { return View<GachaponMainView>(MiniGame::ViewType::GamePlay); }
  // The working copy as the test wants it, and the screen drawn from it.
  void Hold(int tokens, int free, int ads, int pearls) {
    // The order matters: the player data is written first, then getDataByDataManager takes it into
    // the view's own fields, then Refresh sets buttons, cost and badges from them. The server's
    // balances are untouched.
    data_->gachaponToken = tokens;
    data_->pearl = pearls;
    data_->profileData.freeGachaponToken = free;
    data_->profileData.numberWatchAdToMakeUpForFreeGachapon = ads;
    main()->getDataByDataManager();
    main()->Refresh();
  }
  // Asks whether all four buttons are in the given state. A mixed row gives false for both on and
  // off, so AllButtons(false) is a stronger check than !AllButtons(true).
  bool AllButtons(bool on) const {
    auto* v = main();
    for (engine::Button* b : {v->_btnBack.get(), v->_btnDrawOne.get(), v->_btnDrawTen.get(), v->_btnBuyToken.get()}) {
      if (b->interactable() != on) return false;
    }
    return true;
  }
  // The draws' (time, type) as the server received them.
  std::vector<std::pair<std::string, std::string>> Draws() const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& r : server_.received()) {
      if (r.path != "/api/gachapon/gacha") continue;
      std::pair<std::string, std::string> draw{"<none>", "<none>"};
      for (const auto& [key, value] : r.fields) {
        if (key == "time") draw.first = value;
        if (key == "type") draw.second = value;
      }
      out.push_back(draw);
    }
    return out;
  }
  // Until the reward pop-up can be tapped.
  GachaponDrawRewardPopup* AwaitPrizes(GachaponDrawRewardPopup* popup) {
    // The close button counts as active only when the pop-up above it is active too. A timeout is
    // recorded as a failure but the pointer is still returned, since ASSERT cannot be used in a
    // function that returns a value.
    EXPECT_TRUE(PumpUntil([popup] { return popup->_close->gameObject->activeInHierarchy(); }, 2000));
    return popup;
  }

  AdsManager* ads_ = nullptr;
};

// The rows fix the order in which a single draw is paid: a free draw first, then a token, then an
// ad. With 12 tokens, 1 free draw and 2 ad draws the state is FREE at cost "0", while the ten-draw
// button stays on because the 12 tokens cover it. Nine tokens with nine pearls is one short of
// both larger prices. The no-token badge needs zero tokens and no free draw.
TEST_F(GachaponTest, TheButtonsFollowWhatThePlayerHolds) {
  struct Case {
    const char* name;
    int tokens, free, ads, pearls;
    bool one, ten, buy;
    OneDrawState state;
    const char* cost;
    bool freeBadge, noTokenBadge;
  };
  const Case cases[] = {
      {"ten tokens", 10, 0, 0, 0, true, true, false, OneDrawState::NONE, "1", false, false},
      {"nine tokens", 9, 0, 0, 9, true, false, false, OneDrawState::NONE, "1", false, false},
      {"a free draw", 0, 1, 0, 0, true, false, false, OneDrawState::FREE, "0", true, false},
      {"a free draw beside tokens", 12, 1, 2, 0, true, true, false, OneDrawState::FREE, "0", true, false},
      {"ad draws, no tokens", 0, 0, 2, 0, true, false, false, OneDrawState::SHOWADS, "1", false, true},
      {"ad draws beside a token", 1, 0, 2, 0, true, false, false, OneDrawState::NONE, "1", false, false},
      {"ten pearls only", 0, 0, 0, 10, false, false, true, OneDrawState::NONE, "1", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Hold(c.tokens, c.free, c.ads, c.pearls);
    EXPECT_EQ(main()->_btnDrawOne->interactable(), c.one);
    EXPECT_EQ(main()->_btnDrawTen->interactable(), c.ten);
    EXPECT_EQ(main()->_btnBuyToken->interactable(), c.buy);
    EXPECT_TRUE(main()->_btnBack->interactable());
    EXPECT_EQ(main()->_oneDrawState, c.state);
    EXPECT_EQ(main()->_tmpOneDraw->text(), c.cost);
    EXPECT_EQ(main()->_notiFree->activeSelf(), c.freeBadge);
    EXPECT_EQ(main()->_notiBuyToken->activeSelf(), c.noTokenBadge);
  }
}

TEST_F(GachaponTest, TheTokenAmountShowsTheBalanceAtOnceAndCountsThroughADraw) {
  engine::Transform* amount = main()->transform->Find("Tokens/Amount");
  ASSERT_NE(amount, nullptr);
  auto* label = amount->gameObject->GetComponent<engine::Text>();
  EXPECT_EQ(label->text(), std::to_string(data_->gachaponToken)) << "shown when the screen opens";

  // The balance grows (a purchase, a refresh): the label counts there.
  const int start = data_->gachaponToken;
  // Keeps the opening balance well below the target of 1200, so there is a climb to catch halfway.
  ASSERT_LT(start, 1000);
  data_->UpdateGachaponToken(1200, -1);
  // Half a second in, the label must be strictly between the two balances. After the further 0.6
  // seconds below, 1.1 in all, it must have arrived.
  Seconds(0.5f);
  std::string digits = label->text();
  // std::stoi stops at the first character that is no digit, so "1,050" would read as 1 if the
  // separator stayed in.
  std::erase(digits, ',');
  EXPECT_GT(std::stoi(digits), start);
  EXPECT_LT(std::stoi(digits), 1200);
  Seconds(0.6f);
  EXPECT_EQ(label->text(), "1,200");

  // Ten draws the server accepts take ten tokens, and the label follows.
  servertest::ScriptedPeer peer;
  UsePeer(peer);
  std::string prizes = "[";
  // Ten prizes, because an answer of another size than the draw is refused. They are all shells,
  // so no prize returns a token and the label must end at 1200 - 10 = 1190.
  for (int i = 0; i < 10; ++i) prizes += (i > 0 ? "," : "") + Prize("shell", 221, 10, "Shell");
  peer.ScriptData("gachapon/gacha", prizes + "]");
  Hold(data_->gachaponToken, 0, 0, 0);
  main()->_btnDrawTen->onClick.Invoke();
  Settle();
  Seconds(1.1f);
  EXPECT_EQ(label->text(), "1,190");

  // Shown again from the player data when the screen comes back.
  main()->gameObject->SetActive(false);
  // Written straight to the field while the screen is hidden, without UpdateGachaponToken, so only
  // the reactivation can bring the 7 to the label.
  data_->gachaponToken = 7;
  main()->gameObject->SetActive(true);
  EXPECT_EQ(label->text(), "7");
}

TEST_F(GachaponTest, AFreeDrawIsSentWithAnEmptyTypeAndUsedOnlyOnceTheServerHasDrawn) {
  // With no tokens, ads or pearls, the free draw alone can switch the button on.
  Hold(0, 1, 0, 0);
  server_.ClearReceived();
  main()->_btnDrawOne->onClick.Invoke();
  // No frame has run since the tap, so the answer cannot have been handled yet. These two checks
  // therefore see the state while the request is under way.
  EXPECT_TRUE(AllButtons(false)) << "every button is off during a draw";
  EXPECT_EQ(main()->freeGachaponToken, 1) << "not before the answer";
  Settle();
  EXPECT_EQ(Draws(), (std::vector<std::pair<std::string, std::string>>{{"1", ""}}));
  EXPECT_EQ(main()->freeGachaponToken, 0);
  EXPECT_EQ(data_->profileData.freeGachaponToken, 0);
  // The answer has come, but the buttons stay off until the reward pop-up is closed.
  EXPECT_TRUE(AllButtons(false));
  GachaponDrawRewardPopup* popup = AwaitPrizes(main()->_oneDraw.get());
  EXPECT_TRUE(main()->_shuffleBall->currentStateIndex == 2) << "the machine dropped its capsule";
  EXPECT_FALSE(popup->_tmpYouHave->text().empty());
  // Subscribed only now, so the recorder counts just the CLOSE_DRAW sent by this closing. The 0.6
  // seconds after the tap let the pop-up finish closing.
  EventRecorder events({EventId::CLOSE_DRAW});
  popup->_close->onClick.Invoke();
  Seconds(0.6f);
  EXPECT_EQ(events.events.size(), 1u);
  EXPECT_FALSE(popup->gameObject->activeSelf());
  EXPECT_EQ(main()->_shuffleBall->currentStateIndex, 0) << "the machine is ready again";
  EXPECT_TRUE(main()->_btnBack->interactable());
}

TEST_F(GachaponTest, ARefusedDrawLeavesEveryBalanceAndTheScreenUsable) {
  struct Case {
    const char* name;
    int tokens, pearls;
    bool ten;  // else the pearl draw
    const char* message;
  };
  // The server holds nothing while Hold gives the working copy ten of each currency in turn. The
  // local check passes, the request goes out, and the refusal has to come from the server.
  SetServerColumn("gachapon_token", 0);
  SetServerColumn("pearl", 0);
  for (const Case& c : {Case{"ten draws", 10, 0, true, "Not enough gachapon tokens."},
                        Case{"a pearl draw", 0, 10, false, "Not enough pearls."}}) {
    SCOPED_TRACE(c.name);
    Hold(c.tokens, 0, 0, c.pearls);  // the working copy is ahead of the server
    if (c.ten) {
      main()->Draw(GachaponMainView::NUMBER_MULTIPLE_DRAW);
    } else {
      main()->OnBuyToken();
    }
    Settle();
    EXPECT_EQ(NoticeText(), c.message);
    EXPECT_EQ(data_->gachaponToken, c.tokens);
    EXPECT_EQ(data_->pearl, c.pearls);
    EXPECT_FALSE(main()->drawing());
    EXPECT_TRUE(main()->_btnBack->interactable());
    // The buttons must come back as the untouched balances allow: the ten-draw row still has its
    // 10 tokens, the pearl row its 10 pearls.
    EXPECT_EQ(main()->_btnDrawTen->interactable(), c.ten);
    EXPECT_EQ(main()->_btnBuyToken->interactable(), !c.ten);
    // Clears the notice, so the next row cannot pass on the message left by this one.
    frame()->HideAllPopups();
  }
  // Short of tokens locally: nothing is sent.
  server_.ClearReceived();
  // One short of each price. The notices are read without a Settle in between, so they must come
  // from the view's own check and not from an answer.
  Hold(9, 0, 0, 9);
  main()->Draw(GachaponMainView::NUMBER_MULTIPLE_DRAW);
  EXPECT_EQ(NoticeText(), GachaponMainView::kNotEnoughTokens);
  main()->OnBuyToken();
  EXPECT_EQ(NoticeText(), GachaponMainView::kNotEnoughPearls);
  EXPECT_TRUE(Draws().empty());
  EXPECT_TRUE(main()->_btnDrawOne->interactable());
}

TEST_F(GachaponTest, TenPearlsPayForOneDrawOnceItIsDrawn) {
  // Server and working copy both hold ten pearls here, so this draw is accepted. The working copy
  // keeps its ten until the answer is in.
  SetServerColumn("pearl", 10);
  Hold(0, 0, 0, 10);
  server_.ClearReceived();
  main()->OnBuyToken();
  EXPECT_EQ(data_->pearl, 10);
  Settle();
  EXPECT_EQ(Draws(), (std::vector<std::pair<std::string, std::string>>{{"1", "pearl"}}));
  EXPECT_EQ(data_->pearl, 0);
  GachaponDrawRewardPopup* popup = AwaitPrizes(main()->_oneDraw.get());
  popup->_close->onClick.Invoke();
  Seconds(0.6f);
  EXPECT_TRUE(ReadCurrencies());
  // The server draws the prize itself, so it may be pearls. The balance is read back from the
  // server first and must then be 0 plus that prize, for example 5 after a prize of 5 pearls.
  EXPECT_EQ(data_->pearl, 0 + (popup->rewards[0].type == "pearl" ? popup->rewards[0].quantity : 0));
}

TEST_F(GachaponTest, ThePearlDrawCostsTheConfiguredPrice) {
  struct Case {
    const char* name;
    const char* price;  // the configuration's value, none when null
    int pearls;
    bool buy;
    const char* notice;  // after a tap on buy
  };
  const Case cases[] = {
      {"short of the price", "12", 11, false, GachaponMainView::kNotEnoughPearls},
      {"exactly the price", "12", 12, true, nullptr},
      {"no price configured", nullptr, 50, false, GachaponMainView::kNoPearlDraw},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // SetUp has loaded the server's own configuration. It is cleared for each row, so that the row
    // with a null price really has none.
    data_->configs.clear();
    if (c.price != nullptr) data_->configs = {{GachaponMainView::PEARL_PRICE, 47, c.price}};
    Hold(0, 0, 0, c.pearls);
    // At a price of 12, 11 pearls are refused and 12 are enough. Without a price even 50 pearls
    // leave the button off, so a missing price is not taken as a free draw.
    EXPECT_EQ(main()->_btnBuyToken->interactable(), c.buy);
    // The affordable row ends here, because a tap would send a real draw to the server.
    if (c.notice == nullptr) continue;
    server_.ClearReceived();
    main()->OnBuyToken();
    EXPECT_EQ(NoticeText(), c.notice);
    EXPECT_TRUE(Draws().empty());
    frame()->HideAllPopups();
  }
}

TEST_F(GachaponTest, AfterADrawTheBalancesAreTheServers) {
  // The working copy missed the day's free draw the server still holds: the
  // draw is sent as a token draw, and the server pays it with the free draw.
  SetServerColumn("gachapon_token", 2);
  Hold(2, 0, 0, 0);
  server_.ClearReceived();
  main()->Draw(GachaponMainView::NUMBER_SINGLE_DRAW);
  Settle();
  EXPECT_EQ(Draws(), (std::vector<std::pair<std::string, std::string>>{{"1", ""}}));
  GachaponDrawRewardPopup* popup = AwaitPrizes(main()->_oneDraw.get());
  ASSERT_EQ(popup->rewards.size(), 1u);
  // The prize may itself be tokens and has to be added to the expected balance: a prize of 1 token
  // makes it 2 + 1 = 3, any other prize leaves 2.
  const int won = popup->rewards[0].type == "gachapon_token" ? popup->rewards[0].quantity : 0;
  popup->_close->onClick.Invoke();
  Seconds(0.6f);
  // Closing the pop-up starts a read of the balances. The checks below need its answer, not the
  // locally lowered count.
  Settle();
  EXPECT_EQ(data_->gachaponToken, 2 + won) << "no token was spent on the server";
  EXPECT_EQ(data_->profileData.freeGachaponToken, 0) << "the free draw is used";
  EXPECT_EQ(main()->_oneDrawState, OneDrawState::NONE);
}

TEST_F(GachaponTest, TenDrawsCreditTheirCurrenciesAndEachDuplicateItsShellsWithOneRefresh) {
  servertest::ScriptedPeer peer;
  UsePeer(peer);
  // The ten prizes add up to 2500 shells, 10 pearls and one each of token, ticket and skip-ad
  // ticket. Of the three accessories the first is new and the other two are duplicates. The order
  // matters, because the slot checks below go by index.
  std::string prizes = "[" + Prize("shell", 221, 500, "Shell") + "," + Prize("pearl", 222, 5, "Pearl") + "," +
                       Prize("gachapon_token", 224, 1, "Gachapon Token") + "," + Prize("ticket", 225, 1, "Ticket") +
                       "," + Prize("skip_ad_ticket", 223, 1, "Skip-ad Ticket") + "," +
                       Prize("accessory", 501, 1, "Chef's Toque") + "," +
                       Prize("accessory", 502, 1, "Chef's Bandana", true) + "," + Prize("shell", 221, 2000, "Shell") +
                       "," + Prize("accessory", 503, 1, "Sweeper's Cap", true) + "," + Prize("pearl", 222, 5, "Pearl") +
                       "]";
  peer.ScriptData("gachapon/gacha", prizes);
  // What this server holds once the draw is paid out, read after the pop-up.
  peer.ScriptData("me/profile",
                  R"({"shell": 4500, "pearl": 13, "gachapon_token": 1, "ticket": 1, "skip_ad_ticket": 1})");
  // The shells paid for each duplicate. Both duplicates together bring 2 * 500 = 1000.
  data_->configs = {{GachaponMainView::DUPLICATED_ACCESSORY_SHELL_PRICE, 42, "500"}};
  data_->allIngredientAsset = std::make_shared<AllIngredientAssetsHandler>(StandardCatalogues::Ingredients());
  Hold(10, 0, 0, 3);
  // Hold does not touch these three balances, so they are set here to give the sums below a known
  // start.
  data_->shell = 1000;
  data_->miniGameTicket = 0;
  data_->skipAdTicket = 0;
  data_->allIngredientAsset = std::make_shared<AllIngredientAssetsHandler>(StandardCatalogues::Ingredients());
  main()->_btnDrawTen->onClick.Invoke();
  Settle();
  EXPECT_EQ(data_->gachaponToken, 0) << "ten tokens once drawn";
  GachaponDrawRewardPopup* popup = AwaitPrizes(main()->_tenDraw.get());
  ASSERT_EQ(popup->rewards.size(), 10u);
  // Each slot shows its prize's picture; an accessory its own, the one the wiki shows it by.
  const char* pictures[] = {"ingredient_221_big", "ingredient_222_big", "ingredient_224_big", "ingredient_225_big",
                            "ingredient_223_big", "accessory_501",      "accessory_502",      "ingredient_221_big",
                            "accessory_503",      "ingredient_222_big"};
  for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(popup->_items[i]->_icon->sprite, pictures[i]) << "slot " << i;
  EXPECT_TRUE(popup->_items[5]->_effect->activeSelf()) << "a new accessory is highlighted";
  EXPECT_EQ(popup->_items[5]->_icon->sprite, "accessory_501") << "the accessory's picture, as the wiki draws it";
  EXPECT_EQ(popup->_items[0]->_icon->sprite, "ingredient_221_big");
  EXPECT_FALSE(popup->_items[6]->_effect->activeSelf()) << "a duplicate is not";
  EXPECT_TRUE(AllButtons(false));

  EventRecorder events({EventId::CLOSE_DRAW});
  std::int64_t shellsAtClose = -1;
  const auto atClose = MiniGame::EventListener::Keyed(this, "shells at the close",
                                                      [&](const MiniGame::Payload&) { shellsAtClose = data_->shell; });
  // This listener reads the shells inside the event, which proves that the duplicates are credited
  // before CLOSE_DRAW goes out and not just some time later. It captures a local by reference, so
  // it must be unsubscribed before the test returns; for that reason only EXPECT is used until
  // then.
  MiniGame::EventDispatcher::Subscribe(EventId::CLOSE_DRAW, atClose);
  popup->_close->onClick.Invoke();
  // Read right after the tap, before another frame: 1000 + 500 + 2000 shells, and 3 + 5 + 5
  // pearls. The shells for the duplicates are not in yet.
  EXPECT_EQ(data_->shell, 1000 + 2500) << "the currencies at the tap";
  EXPECT_EQ(data_->pearl, 13);
  EXPECT_EQ(data_->gachaponToken, 1);
  EXPECT_EQ(data_->miniGameTicket, 1);
  EXPECT_EQ(data_->skipAdTicket, 1);
  EXPECT_TRUE(AllButtons(false)) << "the duplicates still fly";
  Seconds(4);
  MiniGame::EventDispatcher::Unsubscribe(EventId::CLOSE_DRAW, atClose);
  EXPECT_EQ(shellsAtClose, 1000 + 2500 + 2 * 500) << "the shells of each duplicate";
  EXPECT_EQ(events.events.size(), 1u) << "one refresh, however many duplicates";
  Settle();
  int reads = 0;
  // rfind from position 0 tests for a prefix, so a target with a query string after the path
  // counts too.
  for (const auto& r : peer.received()) reads += r.target.rfind("/api/me/profile", 0) == 0 ? 1 : 0;
  EXPECT_EQ(reads, 1) << "the balances are read once, after the pop-up";
  // The scripted profile agrees with the local sum of 1000 + 2500 + 1000. The read replaces the
  // balance; adding the prizes a second time would show here.
  EXPECT_EQ(data_->shell, 4500);
  EXPECT_FALSE(popup->gameObject->activeSelf());
  EXPECT_TRUE(main()->_btnBack->interactable());
}

TEST_F(GachaponTest, WithoutTheConfiguredPriceADuplicatePaysNothing) {
  servertest::ScriptedPeer peer;
  UsePeer(peer);
  peer.ScriptData("gachapon/gacha", "[" + Prize("accessory", 502, 1, "Chef's Bandana", true) + "]");
  peer.ScriptData("me/profile", R"({"shell": 1000, "pearl": 0, "gachapon_token": 0})");
  // Without the price entry the duplicate has no worth in shells. The closing sequence must still
  // run to its end and hide the pop-up.
  data_->configs.clear();
  Hold(1, 0, 0, 0);
  data_->shell = 1000;
  main()->Draw(GachaponMainView::NUMBER_SINGLE_DRAW);
  Settle();
  GachaponDrawRewardPopup* popup = AwaitPrizes(main()->_oneDraw.get());
  popup->_close->onClick.Invoke();
  Seconds(4);
  EXPECT_EQ(data_->shell, 1000);
  EXPECT_FALSE(popup->gameObject->activeSelf());
}

TEST_F(GachaponTest, AnAnswerOfAnotherSizeIsAnErrorAndLeavesTheButtonsUsable) {
  servertest::ScriptedPeer peer;
  UsePeer(peer);
  // An empty answer and one prize for ten draws. The first element is spelled out as a std::string
  // because a braced list in a range-for needs elements of one type.
  for (const std::string& answer : {std::string("[]"), "[" + Prize("shell", 221, 500, "Shell") + "]"}) {
    SCOPED_TRACE(answer);
    peer.ScriptData("gachapon/gacha", answer);
    // Gives the working copy its ten tokens again, so the second round also passes the local check
    // and reaches the peer.
    Hold(10, 0, 0, 0);
    main()->Draw(GachaponMainView::NUMBER_MULTIPLE_DRAW);
    Settle();
    EXPECT_EQ(NoticeText(), GachaponMainView::kWrongAnswer);
    EXPECT_FALSE(main()->_tenDraw->gameObject->activeSelf());
    EXPECT_FALSE(main()->drawing());
    EXPECT_TRUE(main()->_btnBack->interactable());
    frame()->HideAllPopups();
  }
  bool refreshed = false;
  for (const auto& r : peer.received()) refreshed = refreshed || r.target.find("me/profile") != std::string::npos;
  EXPECT_TRUE(refreshed) << "the balances are read again";
}

TEST_F(GachaponTest, TheLineNamesThePrizeAndItsAmount) {
  struct Case {
    const char* type;
    int id, quantity;
    const char* name;
    const char* text;
  };
  const Case cases[] = {
      {"gachapon_token", 224, 1, "Gachapon Token", "You have received 1 Gachapon Token!"},
      {"pearl", 222, 5, "Pearl", "You have received 5 Pearls!"},
      {"shell", 221, 2500, "Shell", "You have received 2.5K Shells!"},
  };
  // The name takes an "s" for more than one, and large amounts are shortened, as 2500 becomes
  // "2.5K". The prize is filled in field by field, without any scene objects.
  for (const Case& c : cases) {
    GachaponItem prize;
    prize.item_id = c.id;
    prize.type = c.type;
    prize.quantity = c.quantity;
    prize.item.name = c.name;
    EXPECT_EQ(GachaponDrawRewardPopup::YouHaveText(prize), c.text);
  }
  GachaponItem byItem;
  byItem.item.id = 504;
  EXPECT_EQ(GachaponDrawRewardPopup::PrizeId(byItem), 504) << "no item_id: the item's id";
}

TEST_F(GachaponTest, AnAdDrawIsDrawnAsWatchedAndAMissingAdSaysSoAndGivesTheScreenBack) {
  // No tokens and today's free draw used on the server too, so its balances
  // read after a draw agree with the working copy below.
  SetServerColumn("gachapon_token", 0);
  // ExecOnServer binds ?1 to the player. The day is the number of whole days since the epoch on
  // the test clock, so a time of 172805 seconds falls on day 2.
  ExecOnServer("INSERT INTO daily_use (player_id, name, day, used) VALUES (?1, 'free_gachapon_token', " +
               std::to_string(now_.load() / 86400) + ", 1)");
  ASSERT_TRUE(PumpUntil([this] { return ads_->Ad_WasLoaded(); }));
  // No ad to show.
  Hold(0, 0, 3, 0);
  // There are two counts of ad draws: Hold sets the one in the profile, this line sets the other.
  // A watched ad must lower both, from 3 to 2.
  data_->adWatchGachaponTokenTimeLeft = 3;
  main()->Draw(GachaponMainView::NUMBER_SINGLE_DRAW);
  ASSERT_TRUE(PopupOpen(PopupType::POPUP_BUY_TOKEN));
  auto* offer = Popup<Gachapon::UIPopupFreeGacha>(PopupType::POPUP_BUY_TOKEN);
  Seconds(0.6f);
  // The outcome has to be scripted before the tap, since the tap is what shows the ad.
  engine::ads::AdService::ScriptShow(engine::ads::ShowOutcome::Fail);
  offer->_btnAd->onClick.Invoke();
  ASSERT_TRUE(PumpUntil([this] { return !main()->drawing(); }));
  EXPECT_EQ(NoticeText(), GachaponMainView::kAdsNotFound);
  EXPECT_TRUE(main()->_btnDrawOne->interactable());
  EXPECT_EQ(main()->adWatchGachaponTokenTimeLeft, 3);
  frame()->HideAllPopups();

  // "Not now": the screen is back.
  main()->Draw(GachaponMainView::NUMBER_SINGLE_DRAW);
  Seconds(0.6f);
  // The pop-up is the same object each time it opens, so the pointer taken at the first offer
  // stays usable here and below.
  offer->_btnBack->onClick.Invoke();
  EXPECT_FALSE(main()->drawing());
  EXPECT_TRUE(main()->_btnDrawOne->interactable());

  // Watched to the end: the draw, and each count of ad draws once lower.
  ASSERT_TRUE(PumpUntil([this] { return ads_->Ad_WasLoaded(); }));
  server_.ClearReceived();
  main()->Draw(GachaponMainView::NUMBER_SINGLE_DRAW);
  Seconds(0.6f);
  engine::ads::AdService::ScriptShow(engine::ads::ShowOutcome::WatchToTheEnd);
  offer->_btnAd->onClick.Invoke();
  // The draw is sent only after the ad has ended, so the test first waits for it to reach the
  // server. Settle then lets the answer be handled.
  ASSERT_TRUE(PumpUntil([this] { return !Draws().empty(); }, 2000));
  Settle();
  EXPECT_EQ(Draws(), (std::vector<std::pair<std::string, std::string>>{{"1", "watched_ad"}}));
  EXPECT_EQ(main()->adWatchGachaponTokenTimeLeft, 2);
  EXPECT_EQ(data_->profileData.numberWatchAdToMakeUpForFreeGachapon, 2);
  EXPECT_EQ(data_->adWatchGachaponTokenTimeLeft, 2);
  AwaitPrizes(main()->_oneDraw.get());
}

TEST_F(GachaponTest, BackLeavesForTheRestaurantWithoutReopeningTheMiniGameList) {
  engine::Assets::RegisterPrefab("test.loading.recording", [](engine::GameObject& root) {
    root.AddComponent<RecordingLoadingView>();
  });
  views_->viewAssets->views.push_back({ViewId::Loading_MiniGameToRestaurant, "test.loading.recording"});
  main()->_btnBack->onClick.Invoke();
  Frames(2);
  auto* loading = dynamic_cast<RecordingLoadingView*>(views_->GetView(ViewId::Loading_MiniGameToRestaurant));
  ASSERT_NE(loading, nullptr);
  EXPECT_EQ(GetViewParam<bool>(loading->lastParams, "ShowMiniGame"), false);
}

}  // namespace
}  // namespace minigametest
