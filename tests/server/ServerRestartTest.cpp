// The game server keeps the player's state in its data folder: after a
// restart on the same folder the client reads back exactly what it changed
// before, and its sign-in still holds.
#include <gtest/gtest.h>

#include <ctime>

#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/JsonRecord.h"
#include "local_server/Database.h"
#include "server/APICaller.h"
#include "tests/support/server/ServerFixture.h"

namespace {

// Everything the client reads of the player, in one record so that two
// readings compare as their plain texts.
struct Snapshot {
  int shell = 0;
  int pearl = 0;
  int miniGameTicket = 0;
  int gachaponToken = 0;
  int skipAdTicket = 0;
  int freeGachaponToken = 0;
  std::vector<Cabin::ApiCabinRoomData> rooms;
  std::vector<Cabin::ApiCabinBoughtFurnitureData> bought;
  std::vector<FishRace::ApiFishData> stable;
  MiniGameData::GameLevelData levels;
  std::vector<RewardByStarData> starRewards;
  std::vector<AccessoryItemDetail> accessories;

  static auto Fields() {
    using engine::json::Field;
    using S = Snapshot;
    return std::tuple{Field("shell", &S::shell),
                      Field("pearl", &S::pearl),
                      Field("miniGameTicket", &S::miniGameTicket),
                      Field("gachaponToken", &S::gachaponToken),
                      Field("skipAdTicket", &S::skipAdTicket),
                      Field("freeGachaponToken", &S::freeGachaponToken),
                      Field("rooms", &S::rooms),
                      Field("bought", &S::bought),
                      Field("stable", &S::stable),
                      Field("levels", &S::levels),
                      Field("starRewards", &S::starRewards),
                      Field("accessories", &S::accessories)};
  }
};

constexpr int kPrepRumble = 1;
constexpr int kFishRace = 2;

class ServerRestartTest : public servertest::ServerTest {
 protected:
  // Runs a call that takes success and error callbacks; true when it succeeded.
  bool Succeeds(const std::function<void(APICaller::Action, APICaller::OnError)>& call) {
    const CallOutcome out = Await(call);
    if (out.failed) ADD_FAILURE() << out.message;
    return out.succeeded;
  }

  // Runs a reading whose answer the given setter stores.
  template <class T>
  void Read(const std::function<void(APICaller::OnSuccess<T>)>& call, T& into) {
    bool done = false;
    call([&](T answer) {
      into = std::move(answer);
      done = true;
    });
    EXPECT_TRUE(PumpUntil([&] { return done; }));
  }

  Snapshot TakeSnapshot() {
    Snapshot s;
    EXPECT_TRUE(Succeeds([&](APICaller::Action ok, APICaller::OnError) { api_->GetProfile_All(ok, nullptr); }));
    s.shell = data_->shell;
    s.pearl = data_->pearl;
    s.miniGameTicket = data_->miniGameTicket;
    s.gachaponToken = data_->gachaponToken;
    s.skipAdTicket = data_->skipAdTicket;
    s.freeGachaponToken = data_->freeGachaponToken;
    Read<std::vector<Cabin::ApiCabinRoomData>>([&](auto ok) { api_->GetCabinRoom(ok, nullptr); }, s.rooms);
    Read<std::vector<Cabin::ApiCabinBoughtFurnitureData>>([&](auto ok) { api_->GetCabinBoughtFurniture(ok, nullptr); },
                                                          s.bought);
    Read<std::vector<FishRace::ApiFishData>>([&](auto ok) { api_->GetListFish(ok, nullptr); }, s.stable);
    Read<MiniGameData::GameLevelData>([&](auto ok) { api_->GetListLevel(kPrepRumble, ok, nullptr); }, s.levels);
    Read<std::vector<RewardByStarData>>([&](auto ok) { api_->GetListStarRewards(kPrepRumble, ok); }, s.starRewards);
    Read<std::vector<AccessoryItemDetail>>([&](auto ok) { api_->GetListAccessory(ok, nullptr); }, s.accessories);
    return s;
  }

  void Restart() {
    const std::filesystem::path dir = server_.dataDir();
    server_.Stop();
    ASSERT_GT(server_.Start(0, dir), 0) << server_.lastError();
    UseLocalServer();
  }
};

TEST_F(ServerRestartTest, ThePlayersStateAndSignInOutliveARestartOfTheServer) {
  SignIn();
  // Enough shells for the second cabin room.
  server_.Stop();
  {
    localserver::Database db;
    db.Open((server_.dataDir() / "kavra.db").string());
    db.Prepare("UPDATE players SET shell = 200000").Run();
  }
  Restart();
  // Changes made through the client: a room and a piece bought, a room
  // decorated, a fish given and raced, a round won, a capsule drawn.
  ASSERT_TRUE(Succeeds([&](auto ok, auto error) { api_->UnlockRoomCabin(ok, error); }));
  ASSERT_TRUE(Succeeds([&](auto ok, auto error) { api_->BuyCabinShopItem(322, 1322, ok, error); }));
  std::vector<Cabin::ApiCabinRoomData> rooms;
  Read<std::vector<Cabin::ApiCabinRoomData>>([&](auto ok) { api_->GetCabinRoom(ok, nullptr); }, rooms);
  ASSERT_EQ(rooms.size(), 2u);
  Cabin::DecorRoomData decoration;
  decoration.rooms.push_back({rooms[1].id, 0, 313});
  Cabin::DecorItemData chest;
  chest.id = 322;
  chest.roomId = rooms[1].id;
  chest.pos = engine::Vector3(2.5f, 1.0f, 0);
  chest.decorMark = Cabin::DecorMask::Floor;
  decoration.items.push_back(chest);
  decoration.specialUnlock = {327};
  ASSERT_TRUE(Succeeds([&](auto ok, auto error) { api_->SubmitCabin(decoration, ok, error); }));

  api_->GetFishReward_Tutorial();
  ASSERT_TRUE(PumpUntilIdle());
  std::vector<FishRace::ApiFishData> stable;
  Read<std::vector<FishRace::ApiFishData>>([&](auto ok) { api_->GetListFish(ok, nullptr); }, stable);
  ASSERT_EQ(stable.size(), 1u);
  ASSERT_TRUE(Succeeds([&](auto ok, auto error) {
    api_->PlayMiniGame(kFishRace, PlayMiniGameType::TYPE_AD, ok, error, stable[0].id);
  }));
  ASSERT_TRUE(Succeeds([&](auto ok, auto error) {
    api_->PlayMiniGame(kPrepRumble, PlayMiniGameType::TYPE_MINI_GAME_TICKET, ok, error);
  }));
  // The shift is played for its minute before its stars go in.
  const std::int64_t played = static_cast<std::int64_t>(std::time(nullptr)) + 60;
  server_.SetClock([played] { return played; });
  ASSERT_TRUE(Succeeds([&](auto ok, auto error) {
    api_->SubmitEndGame(kPrepRumble, kPrepRumble * 1000 + 1, 3, [ok](auto) { ok(); }, error);  // a level record id
  }));
  ASSERT_TRUE(Succeeds([&](auto ok, auto error) { api_->DrawGachapon(1, "", [ok](auto) { ok(); }, error); }));

  const Snapshot before = TakeSnapshot();
  EXPECT_EQ(before.rooms.at(1).decoration, engine::json::Write(decoration));
  EXPECT_NE(before.stable.at(0).last_raced_at, "") << "the fish rests";
  EXPECT_EQ(before.levels.totalStars, 3);
  EXPECT_EQ(before.miniGameTicket, 4);
  EXPECT_EQ(before.freeGachaponToken, 0) << "the day's free draw is used";

  const int oldPort = server_.port();
  Restart();
  ASSERT_NE(server_.port(), 0);
  const Snapshot after = TakeSnapshot();
  EXPECT_EQ(engine::json::Write(after), engine::json::Write(before));
  EXPECT_EQ(Shown(ViewId::UnauthenticatedView), 0) << "the token is still valid (port " << oldPort << " before)";

  // What was given once stays given, and balances go on from where they were.
  api_->GetFishReward_Tutorial();
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_TRUE(Logged("Error api returns: The tutorial fish was already given."));
  ASSERT_TRUE(Succeeds([&](auto ok, auto error) { api_->BuyCabinShopItem(322, 1322, ok, error); }));
  const Snapshot later = TakeSnapshot();
  EXPECT_EQ(later.shell, before.shell - 1200);
  EXPECT_EQ(later.stable.size(), 1u);
}

}  // namespace
