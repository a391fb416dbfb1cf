// The cost of drawing one frame of the cabin with both rooms furnished: the
// first room and the bought second one, each with its bed, chairs, table,
// chest and wall pieces, the bear roaming, the buttons over them; the rooms
// come from the embedded local game server as the game loads them. The game
// shows one room at a time, its camera panning between the two as the
// player drags it; the frame drawn is the camera halfway, where both rooms
// are seen side by side (the most a player sees at once). Drawn by the
// desktop renderer on SDL's software renderer into memory, beside plain SDL
// drawing the same textures (DrawReplay.h).
#include <benchmark/benchmark.h>

#include <httplib.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bench/DrawReplay.h"
#include "cabin/CabinGameManager.h"
#include "cabin/Cameras.h"
#include "engine/ui/Camera.h"
#include "cabin/CabinScene.h"
#include "cabin/Decoration.h"
#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/desktop/Picture.h"
#include "engine/JsonRecord.h"
#include "engine/net/Http.h"
#include "engine/net/Reachability.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Screen.h"
#include "frame/DDOL.h"
#include "frame/Pictures/GameArt.h"
#include "frame/ViewManager.h"
#include "frame/Views/ViewAssets.h"
#include "local_server/Database.h"
#include "local_server/Outbox.h"
#include "local_server/Server.h"
#include "server/APICaller.h"
#include "server/ConstAPI.h"
#include "server/DataManager.h"
#include "server/Records/CabinRecords.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr float kFrame = 1.0f / 60.0f;
constexpr const char* kEmail = "bench-cabin@example.org";

// A piece placed at a cell of a room's floor or wall (cells from its lower left).
struct Piece {
  int id;
  bool wall;
  int x, y;
  int direction;
};
const Piece kPieces[] = {{321, false, 0, 0, 0}, {322, false, 3, 0, 1}, {355, false, 5, 0, 0}, {354, false, 7, 0, 2},
                         {343, false, 0, 2, 0}, {334, false, 3, 3, 0}, {323, false, 4, 2, 0}, {324, false, 6, 3, 0},
                         {325, true, 0, 1, 0},  {326, true, 3, 1, 0},  {336, true, 5, 1, 0}};

class FurnishedCabin {
 public:
  ~FurnishedCabin() {
    engine_.reset();
    server_.Stop();
    engine::PlayerPrefs::Close();
    engine::Reachability::ClearForce();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  bool Open(std::string& why) {
    engine_ = std::make_unique<engine::Engine>();
    engine::Random::InitState(21);
    GameArt::Install();
    engine::Screen::SetSize(kWidth, kHeight);
    std::string pattern = (std::filesystem::temp_directory_path() / "kavra-bench-cabin-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return Fail(why, "no temporary folder");
    dir_ = pattern;
    engine::Application::SetPersistentDataPath(dir_.string());
    engine::PlayerPrefs::Open((dir_ / "prefs.sqlite").string());
    engine::Reachability::Force(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    if (server_.Start(0, dir_ / "server") <= 0) return Fail(why, "the local server did not start: " + server_.lastError());
    ConstAPI::SetBaseUrl(server_.baseUrl());
    const std::string token = SignIn();
    if (token.empty()) return Fail(why, "the player could not sign in");
    // The cabin is set up on the first look at it; then every piece is
    // owned, twice, the second room bought, with the shells for it.
    if (Request(token, "Get", "cabin/room") != 200) return Fail(why, "no cabin");
    if (!OnServer([](localserver::Database& db) {
          db.Prepare("UPDATE players SET shell = 10000000").Run();
          for (const Piece& p : kPieces) {
            db.Prepare(
                  "INSERT INTO cabin_items (player_id, item_id, quantity) SELECT id, ?, 2 FROM players WHERE true "
                  "ON CONFLICT (player_id, item_id) DO UPDATE SET quantity = 2")
                .Bind(p.id)
                .Run();
          }
        })) {
      return Fail(why, "the server's records could not be changed");
    }
    if (Request(token, "Patch", "cabin/room/unlock") != 200) return Fail(why, "the second room could not be bought");

    {
      engine::BuildBatch batch;
      auto* services = engine::GameObject::Create("DDOL");
      engine::Object::DontDestroyOnLoad(services);
      auto* ddol = services->AddComponent<DDOL>();
      auto* data = services->AddComponent<DataManager>();
      ddol->DataManager = data;
      data->bearerTokenSaved = token;
      auto* views = services->AddComponent<ViewManager>();
      views->viewAssets = services->AddComponent<Utilities::UI_Manager_System::ViewAssets>();
      views->parentViewImportantAlert = engine::GameObject::Create("ImportantAlerts", services->transform)->transform;
      views->parentViewUnknown = engine::GameObject::Create("Views", services->transform)->transform;
      ddol->ViewManager = views;
      auto* api = services->AddComponent<APICaller>();
      api->dataManager = data;
      ddol->ApiCaller = api;
    }
    Cabin::RegisterCabinScene();
    {
      engine::BuildBatch batch;
      Cabin::BuildCabinScene();
    }
    cabin_ = Cabin::CabinGameManager::Current();
    if (cabin_ == nullptr) return Fail(why, "no cabin scene");
    if (!Pump([this] { return cabin_->roomsBuilt() || cabin_->startUpFailed(); }) || !cabin_->roomsBuilt()) {
      return Fail(why, "the rooms were not built");
    }
    if (!cabin_->_rooms.rooms[1].owned) return Fail(why, "the second room is not owned");

    // Both rooms furnished on the server, where the rooms are now, and loaded again.
    Cabin::DecorRoomData rooms[2];
    for (int r = 0; r < 2; ++r) {
      const Cabin::RoomInfo& room = cabin_->_rooms.rooms[static_cast<std::size_t>(r)];
      for (const Piece& p : kPieces) {
        const engine::Vector3 o = (p.wall ? room.groupWallLv : room.groupFloorLv)->transform->position();
        Cabin::DecorItemData item;
        item.id = p.id;
        item.roomId = room.roomId;
        item.pos = {o.x + static_cast<float>(p.x), o.y + static_cast<float>(p.y), 0};
        item.direction = p.direction;
        item.decorMark = p.wall ? Cabin::DecorMask::Wall : Cabin::DecorMask::Floor;
        rooms[r].items.push_back(item);
      }
    }
    if (!OnServer([&](localserver::Database& db) {
          int index = 0;
          for (const Cabin::RoomInfo& room : cabin_->_rooms.rooms) {
            if (index > 1) break;
            db.Prepare("UPDATE cabin_rooms SET decoration = ? WHERE id = ?")
                .Bind(engine::json::Write(rooms[index]), room.roomId)
                .Run();
            ++index;
          }
        })) {
      return Fail(why, "the rooms could not be furnished");
    }
    cabin_->GetCabinRoomData();
    const std::size_t expected = std::size(kPieces) * 2;
    if (!Pump([&] { return Standing() >= expected; })) {
      return Fail(why, "only " + std::to_string(Standing()) + " of " + std::to_string(expected) + " pieces stand");
    }
    pieces_ = static_cast<int>(Standing());
    // Halfway between the rooms, as a drag from one to the other passes.
    Cabin::CameraHorizontalController* pan = cabin_->cameraController.get();
    if (pan == nullptr) return Fail(why, "the cabin has no camera");
    pan->currentTargetX = pan->pointBetweenRooms.x;
    for (int i = 0; i < 120; ++i) Step();  // the camera glides there, the bear starts roaming, the views settle
    if (std::fabs(pan->camera->transform->position().x - pan->pointBetweenRooms.x) > 0.05f) {
      return Fail(why, "the camera did not reach the rooms' meeting point");
    }
    return true;
  }
  void Step() {
    if (engine::HttpClient::Exists() && engine::HttpClient::Current().activeCount() > 0) engine::HttpClient::WaitForActivity(5);
    engine_->Step(kFrame);
  }
  int pieces() const { return pieces_; }

 private:
  static bool Fail(std::string& why, std::string reason) {
    why = std::move(reason);
    return false;
  }
  static std::size_t Standing() {
    std::size_t n = 0;
    for (Cabin::DecorationObject* d : engine::Object::FindObjectsOfType<Cabin::DecorationObject>()) {
      n += d->gameObject->activeInHierarchy() ? 1 : 0;
    }
    return n;
  }
  bool Pump(const std::function<bool()>& done, int frames = 1200) {
    for (int i = 0; i < frames && !done(); ++i) {
      engine::HttpClient::WaitForActivity(10);
      engine_->Step(kFrame);
    }
    return done();
  }
  std::string SignIn() {
    httplib::Client client("127.0.0.1", server_.port());
    auto sent = client.Post("/api/auth/send-email-otp", httplib::Params{{"email", kEmail}});
    if (!sent || sent->status != 200) return {};
    const auto code = localserver::LatestOutboxCode(server_.dataDir(), kEmail);
    if (!code) return {};
    auto verified = client.Post("/api/auth/verify-email-otp", httplib::Params{{"email", kEmail}, {"otp_token", *code}});
    if (!verified || verified->status != 200) return {};
    const auto answer = nlohmann::json::parse(verified->body, nullptr, false);
    return answer.is_object() && answer.contains("data") ? answer["data"].value("accessToken", std::string()) : std::string();
  }
  int Request(const std::string& token, const std::string& method, const std::string& path) {
    httplib::Client client("127.0.0.1", server_.port());
    client.set_bearer_token_auth(token);
    const auto answer = method == "Get" ? client.Get("/api/" + path) : client.Patch("/api/" + path);
    return answer ? answer->status : 0;
  }
  // Changes the server's records, the server stopped around the change.
  bool OnServer(const std::function<void(localserver::Database&)>& change) {
    const int port = server_.port();
    server_.Stop();
    {
      localserver::Database db;
      db.Open((dir_ / "server" / "kavra.db").string());
      change(db);
    }
    return server_.Start(port, dir_ / "server") == port;
  }

  std::filesystem::path dir_;
  localserver::Server server_;
  std::unique_ptr<engine::Engine> engine_;
  Cabin::CabinGameManager* cabin_ = nullptr;
  int pieces_ = 0;
};

void BM_CabinFurnishedFrameDrawn(benchmark::State& state) {
  FurnishedCabin cabin;
  std::string why;
  if (!cabin.Open(why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  engine::desktop::OffscreenTarget target(kWidth, kHeight);
  target.Draw();  // the pictures are made once, outside the timing
  bench::DrawBesideItsReplay(state, target, [&] { cabin.Step(); });
  state.counters["sprites"] = target.renderer().lastFrame().sprites;
  state.counters["pieces"] = cabin.pieces();
}
BENCHMARK(BM_CabinFurnishedFrameDrawn)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
