/*
 * Runs mini-game scenes against a local server on a clock the test controls. The constructor ties
 * server and client to that clock, signs a player in and reads the balances; Build then creates a
 * scene and looks up its frame. Frames and Settle move the engine on until requests and their
 * follow-ups are done. The server helpers edit the database directly while the server is stopped,
 * and the client sees such a change only after reading it again.
 */
#include "tests/minigames/MiniGameFixture.h"

#include <algorithm>
#include <ctime>

#include <fmt/format.h>

#include "engine/net/Http.h"
#include "local_server/Database.h"
#include "tests/support/server/ServerEdits.h"

namespace minigametest {

namespace {
constexpr const char* kLoadingPrefab = "test.loading.minigame-to-restaurant";
}

EventRecorder::EventRecorder(std::vector<std::string> names) : names_(std::move(names)) {
  for (const std::string& name : names_) {
    // The listener captures this, so the destructor has to remove it. The address of key_ together
    // with the name identifies it.
    MiniGame::EventDispatcher::Subscribe(
        name, MiniGame::EventListener::Keyed(&key_, name, [this, name](const MiniGame::Payload& p) { Record(name, p); }));
  }
}

EventRecorder::~EventRecorder() {
  for (const std::string& name : names_) {
    // The callback may be null here, because the key and the name are enough to find the listener
    // again.
    MiniGame::EventDispatcher::Unsubscribe(name, MiniGame::EventListener::Keyed(&key_, name, nullptr));
  }
}

void EventRecorder::Record(const std::string& name, const MiniGame::Payload& payload) {
  // Both lists grow together, so payloads[i] belongs to events[i].
  events.push_back(name);
  payloads.push_back(payload);
}

int EventRecorder::Count(const std::string& name) const {
  return static_cast<int>(std::count(events.begin(), events.end(), name));
}

MiniGameSceneTest::MiniGameSceneTest(const char* email) {
  engine::Random::InitState(24);
  engine::Screen::SetSize(1080, 1920);
  // Server and client read the same now_, so AdvanceClock moves both at once. The clocks are set
  // before SignIn so that it already runs on test time.
  server_.SetClock([this] { return now_.load(); });
  Utilities::TimeUtils::SetClock(
      [this] { return Utilities::DateTimeOffset{std::chrono::seconds{now_.load()}}; });
  token_ = SignIn(email);
  EXPECT_TRUE(ReadCurrencies());
  engine::Assets::RegisterPrefab(kLoadingPrefab, [](engine::GameObject& root) { root.AddComponent<LoadingStandIn>(); });
  views_->viewAssets->views.push_back({ViewId::Loading_MiniGameToRestaurant, kLoadingPrefab});
  views_->parentViewLoading = engine::GameObject::Create("Loading", serviceObject_->transform)->transform;
}

MiniGameSceneTest::~MiniGameSceneTest() {
  // The server outlives this part of the fixture: its clock must not read now_ after it.
  server_.SetClock(nullptr);
  Utilities::TimeUtils::SetClock(nullptr);
}

void MiniGameSceneTest::Build(void (*builder)()) {
  {
    // The batch must close before the frame is looked up, hence the inner scope.
    engine::BuildBatch batch;
    builder();
  }
  frame_ = MiniGame::CurrentFrame();
  ASSERT_NE(frame_, nullptr);
}

void FishRaceTest::BuildScene() {
  FishRace::RegisterFishRaceScene();
  Build(&FishRace::BuildFishRaceScene);
  game_ = FishRace::GameManager::Current();
  ASSERT_NE(game_, nullptr);
  Frames(1);
}

void MiniGameSceneTest::Frames(int n) {
  for (int i = 0; i < n; ++i) {
    // Waits briefly only while a request is open; otherwise the frames would run through before
    // the server could answer.
    if (engine::HttpClient::Exists() && engine::HttpClient::Current().activeCount() > 0) {
      engine::HttpClient::WaitForActivity(5);
    }
    eng().Step(1.0f / 60.0f);
  }
}

void MiniGameSceneTest::Settle() {
  // Handling one answer can start another request, so being idle once is not enough.
  for (int round = 0; round < 3; ++round) {
    EXPECT_TRUE(PumpUntilIdle());
    Frames(3);
  }
}

void MiniGameSceneTest::AdvanceClock(std::chrono::seconds by) { now_ += by.count(); }

std::string MiniGameSceneTest::ServerTime() const {
  const std::time_t t = static_cast<std::time_t>(now_.load());
  std::tm tm{};
  gmtime_r(&t, &tm);
  // tm_year counts from 1900 and tm_mon from 0, so 125 and 0 print as 2025-01. The time is in UTC.
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                     tm.tm_min, tm.tm_sec);
}

std::vector<int> FishRaceTest::GiveFish(const std::vector<int>& kinds) {
  std::vector<int> ids;
  EXPECT_TRUE(testsupport::WithServerStopped(server_, [&](localserver::Database& db) {
    for (int kind : kinds) {
      db.Prepare("INSERT INTO player_fish (player_id, item_id, star, created_at) VALUES (1, ?, 0, ?)")
          .Bind(kind, now_.load())
          .Run();
      ids.push_back(static_cast<int>(db.LastInsertId()));
    }
  }));
  return ids;
}

void MiniGameSceneTest::SetServerColumn(const char* column, std::int64_t value) {
  EXPECT_TRUE(testsupport::WithServerStopped(server_, [&](localserver::Database& db) {
    // A column name cannot be a bound parameter, so it is formatted into the statement; the value
    // is bound.
    db.Prepare(fmt::format("UPDATE players SET {} = ? WHERE id = 1", column)).Bind(value).Run();
  }));
}

void MiniGameSceneTest::ExecOnServer(const std::string& sql) {
  // The statement needs one parameter, which receives player id 1.
  EXPECT_TRUE(testsupport::WithServerStopped(server_, [&](localserver::Database& db) { db.Prepare(sql).Bind(1).Run(); }));
}

bool MiniGameSceneTest::PopupOpen(MiniGame::PopupType type) const {
  MiniGame::UIPopupBase* popup = frame_ ? frame_->GetPopupBase(type) : nullptr;
  return popup != nullptr && popup->gameObject->activeSelf();
}

std::string MiniGameSceneTest::NoticeText() const {
  auto* notice = Popup<MiniGame::UIPopupNoti>(MiniGame::PopupType::POPUP_NOTI);
  // A hidden notice gives an empty string, so the text of an earlier one is not mistaken for a new
  // message.
  if (notice == nullptr || !notice->gameObject->activeSelf() || !notice->text) return {};
  return notice->text->text();
}

}  // namespace minigametest
