// Ten minutes of restaurant play against the local game server, with the
// customer clock bringing special customers often: a player who collects
// every shell on the floor, taps the litter, the ink and every special
// customer, answers Owlbert's quiz and takes Gully's parcel. Every shell the
// game credited on the device, the server paid, and nothing more.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/MessageBus.h"
#include "frame/ChangeActions.h"
#include "frame/Events.h"
#include "floor/FloorScene.h"
#include "floor/ShellOnGround.h"
#include "floor/Trash.h"
#include "specials/InkOnGroundItem.h"
#include "specials/SpecialScene.h"
#include "staff/InkAndTrashController.h"
#include "visitors/OwlbertView.h"
#include "visitors/PostBirdView.h"
#include "visitors/SkipperTheMusicianView.h"
#include "visitors/Visitors.h"
#include "server/Saver.h"
#include "tests/visitors/VisitorsFixture.h"
#include "tutorial/DialogView.h"

namespace restauranttest {
namespace {

using GameController::StaffController::InkAndTrashController;
using GameData::Saver;

// Wednesday 2023-11-15 12:00:00 UTC.
constexpr std::int64_t kStart = 1'700'049'600;

class PaidInFullTest : public VisitorsTest {
 protected:
  PaidInFullTest() {
    RegisterRestaurantFloor();
    RegisterVisitorKinds();
    specials_ = RegisterRestaurantSpecials();
    // The server's clock runs with the game's.
    server_.SetClock([this] { return kStart + static_cast<std::int64_t>(gameSeconds_.load()); });
    credits_ = engine::Messenger::AddListener(BuyItemEvent::ShellChanged, [this](Listener::ShellChangeAction action) {
      if (action == Listener::ShellChangeAction::Earning) credited_ += data_->shell - data_->oldShell;
    });
  }
  ~PaidInFullTest() override {
    engine::Messenger::RemoveListener(BuyItemEvent::ShellChanged, credits_);
    engine::SceneManager::RemoveSceneLoaded(specials_);
    server_.SetClock(nullptr);
  }

  // Game time, waiting for the network between frames.
  void Play(float seconds) {
    const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      gameSeconds_ = gameSeconds_.load() + 1 / 60.0;
    }
  }

  // The server's odds of a special customer in a period of the clock.
  void OddsOfASpecialCustomer(int rate) {
    OnServer([rate](localserver::Database& db) {
      db.Prepare("UPDATE players SET rare_customer_spawn_rate = ?").Bind(rate).Run();
    });
  }

  // What a player does now: taps what is on the floor, every special
  // customer ready for a tap (a trouble-maker once it has been in a while,
  // so the ink it throws lies about first), and works the visitors' views.
  void PlayerTaps() {
    for (int taps = 0; taps < 12 && !Floor()->LiveShells().empty(); ++taps) {
      ShellOnGroundItem* shell = Floor()->LiveShells().front();
      if (!shell->button) break;
      shell->button->onClick.Invoke();
    }
    if (auto* spawner = engine::Object::FindObjectOfType<TrashSystem::TrashSpawner>()) {
      const auto litter = spawner->spawnedTrash;
      for (const auto& item : litter) {
        if (item) item->OnTap();
      }
    }
    if (InkAndTrashController* dirt = InkAndTrashController::Instance()) {
      const auto inks = dirt->inks;
      for (const auto& ink : inks) {
        auto* blot = ink ? ink->GetComponent<InkOnGroundItem>() : nullptr;
        if (blot != nullptr && blot->button) blot->button->onClick.Invoke();
      }
    }
    for (const auto& c : Special()->customers) {
      if (!c || !c->button || c->visitPending() || c->currentState == State::LeaveRestaurant) continue;
      visits_.insert(c->visitId);
      const int id = static_cast<int>(c->id);
      met_.insert(id);
      const double since = gameSeconds_ - firstSeen_.try_emplace(c->visitId, gameSeconds_.load()).first->second;
      if (Customer::IsBadCustomer(c->id) && since < 25) continue;
      if (c->canClick) c->button->onClick.Invoke();
    }
    if (Active(ViewId::OwlbertView)) {
      auto* quiz = dynamic_cast<GameView::OwlbertView*>(views_->GetView(ViewId::OwlbertView));
      if (!quiz->_dialogFirstIntroClosed) quiz->CloseDialog_FirstIntro();
      if (quiz->_dialogIntroPlayedDone) quiz->_btnDialogFirstIntro->onClick.Invoke();
      if (quiz->correctAnswer >= 0 && static_cast<std::size_t>(quiz->correctAnswer) < quiz->answerBoxes.size()) {
        auto& box = quiz->answerBoxes[static_cast<std::size_t>(quiz->correctAnswer)];
        if (box->gameObject->activeSelf() && !box->locked()) box->_btnClick->onClick.Invoke();
      }
    }
    if (Active(ViewId::PostBirdView)) {
      auto* parcel = dynamic_cast<GameView::PostBirdView*>(views_->GetView(ViewId::PostBirdView));
      if (parcel->dialogView && parcel->dialogView->gameObject->activeSelf()) {
        parcel->dialogView->btnNextDialog->onClick.Invoke();
      }
    }
    if (Active(ViewId::SkipperTheMusicianView)) {
      auto* offer = dynamic_cast<GameView::SkipperTheMusicianView*>(views_->GetView(ViewId::SkipperTheMusicianView));
      offer->noThanksBtn->onClick.Invoke();
    }
  }

  // Besides the clock's own, the player brings each special customer in
  // turn with the developer console's spawn, ten seconds after the last one
  // left: every kind comes within the ten minutes.
  void BringTheNextSpecialCustomer() {
    static constexpr CustomerID kTurns[] = {CustomerID::TomDravsy,       CustomerID::CrankyInky,
                                            CustomerID::OwlbertBrainwick, CustomerID::GullyThePostBird,
                                            CustomerID::BrutusTheBully,   CustomerID::GreedyCrowley,
                                            CustomerID::SkipperTheMusician, CustomerID::xXDivaDaisyXx};
    if (!Special()->customers.empty()) {
      lastPresent_ = gameSeconds_;
      return;
    }
    if (gameSeconds_ - lastPresent_ < 10) return;
    Special()->SpawnCustomer(kTurns[turn_++ % std::size(kTurns)]);
    lastPresent_ = gameSeconds_;
  }

  static ShellOnGroundPoolManager* Floor() { return ShellOnGroundPoolManager::Instance(); }

  // The special customers' shells the game claimed, by customer.
  std::map<std::string, int> ClaimedSpecialShells() const {
    std::map<std::string, int> shells;
    for (const auto& r : server_.received()) {
      if (r.path != "/api/v2/shell/claim") continue;
      const std::string ids = Field(r, "customer_ids");
      if (ids == "0") continue;
      std::string id;
      for (char ch : ids + ",") {
        if (ch != ',') {
          id += ch;
          continue;
        }
        ++shells[id];
        id.clear();
      }
    }
    return shells;
  }

  int specials_ = 0;
  std::atomic<double> gameSeconds_{0};
  std::int64_t credited_ = 0;
  engine::ListenerToken credits_;
  std::set<std::int64_t> visits_;
  std::set<int> met_;
  std::map<std::int64_t, double> firstSeen_;
  double lastPresent_ = 0;
  std::size_t turn_ = 0;
};

TEST_F(PaidInFullTest, TenMinutesOfPlayWithSpecialCustomersArePaidAsTheGameCredited) {
  SignInWithTableAndStove();
  // The server hands out visits as to a restaurant where half the periods
  // bring a special customer; the game's clock keeps the odds it read, and
  // the player brings the rest.
  OddsOfASpecialCustomer(50);
  for (const CustomerData& c : data_->profileData.customers) {
    if (!c.IsSpecialCustomer()) continue;
    for (auto suffix : {Saver::Suffix::CustomerIntroComic, Saver::Suffix::CustomerIntroDialog}) {
      Saver::Save(c.id, Saver::MAP_SUFFIX.at(suffix));
    }
  }
  const std::int64_t start = ServerShells();
  ASSERT_EQ(data_->shell, start);
  OpenRestaurant();

  for (int step = 0; step < 10 * 60 * 2; ++step) {
    BringTheNextSpecialCustomer();
    PlayerTaps();
    Play(0.5f);
  }
  // The last shells collected and every answer in.
  for (int i = 0; i < 20; ++i) {
    PlayerTaps();
    Play(0.5f);
  }
  ASSERT_TRUE(PumpUntilIdle());

  EXPECT_GT(credited_, 0);
  EXPECT_EQ(ServerShells() - start, credited_) << "the server paid every shell the game credited, and no more";
  EXPECT_FALSE(Logged("Error api returns:")) << "no claim, visit or report was refused";

  // The ten minutes held what they are about.
  const std::map<std::string, int> special = ClaimedSpecialShells();
  EXPECT_GT(special.count("26") ? special.at("26") : 0, 0) << "Tom Dravsy's shells";
  EXPECT_GT(special.count("24") ? special.at("24") : 0, 0) << "Cranky Inky's ink";
  EXPECT_GT(Received("customer/28/reward"), 0) << "Owlbert's reward";
  EXPECT_GT(Received("customer/30/reward"), 0) << "Gully's parcel";
  for (int id = 23; id <= 30; ++id) EXPECT_EQ(met_.count(id), 1u) << "special customer " << id << " came";
  EXPECT_EQ(visits_.count(0), 0u) << "each with its visit";
}

}  // namespace
}  // namespace restauranttest
