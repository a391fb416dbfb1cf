/*
 * Brings up the mini-game against the local test server and gives tests short ways to play and
 * inspect it. The constructor prepares the engine, sign-in, sounds and views; BuildScene must
 * follow before any helper that uses game_. StillRound then leaves an empty board without gravity,
 * on which Icon, Row and Place put pieces and Link plays them. Frames advances the game in fixed
 * steps, so waits are counted in game time. The remaining helpers read recorded sounds, requests
 * and toasts, or change the server's records.
 */
#include "tests/prep_rumble/RumbleFixture.h"
#include "tests/support/FrameBudget.h"

#include <algorithm>
#include <ctime>

#include "engine/Assets.h"
#include "engine/Random.h"
#include "engine/audio/Audio.h"
#include "engine/net/Http.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/Toast.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "frame/Sound/AudioConstant.h"
#include "frame/Sound/SoundManager.h"
#include "frame/Views/ViewBuilder.h"
#include "local_server/Database.h"
#include "prep_rumble/FrameItem.h"
#include "prep_rumble/PrepRumbleScene.h"
#include "prep_rumble/RumbleContent.h"
#include "tests/support/server/ServerEdits.h"

namespace rumbletest {

namespace {

// Adds nothing to the base view; it just gives the loading prefab a view component to carry.
class LoadingStandIn : public Utilities::UI_Manager_System::BaseView {};

// The constructor makes one sound item for each name here. A sound that a test wants to count with
// Played needs its entry in this list.
const char* const kSounds[] = {
    Sound::AudioConstant::PrepRumble_An_Order_Done, Sound::AudioConstant::PrepRumble_Clearance_Sweep_Appear,
    Sound::AudioConstant::PrepRumble_Clearance_Sweep_Explode, Sound::AudioConstant::PrepRumble_Item_Turn_Into_Ice,
    Sound::AudioConstant::PrepRumble_Fever_Mode_Active, Sound::AudioConstant::PrepRumble_Fever_Mode_End,
    Sound::AudioConstant::PrepRumble_Potato_Destroyed, Sound::AudioConstant::PrepRumble_Caramel_Destroyed,
    Sound::AudioConstant::PrepRumble_Butter_Destroyed, Sound::AudioConstant::PrepRumble_Jelly_Destroyed,
    Sound::AudioConstant::PrepRumble_Ice_Destroyed, Sound::AudioConstant::PrepRumble_Obstacle_Spawn,
    Sound::AudioConstant::PrepRumble_Item_Link, Sound::AudioConstant::PrepRumble_Item_Unlink,
    Sound::AudioConstant::PrepRumble_Item_Destroyed, Sound::AudioConstant::PrepRumble_Combo_1,
    Sound::AudioConstant::PrepRumble_Combo_2, Sound::AudioConstant::PrepRumble_Combo_3,
    Sound::AudioConstant::PrepRumble_Combo_4, Sound::AudioConstant::PrepRumble_Combo_5,
    Sound::AudioConstant::PrepRumble_Combo_6, Sound::AudioConstant::Common_Clock_Tick,
    Sound::AudioConstant::Common_Star_0, Sound::AudioConstant::Common_Star_1_2, Sound::AudioConstant::Common_Star_3,
    Sound::AudioConstant::Sfx_ShowWinPopup, Sound::AudioConstant::Sfx_Earn_Shell,
};

}  // namespace

RumbleTest::RumbleTest() {
  // A fixed seed makes the random draws repeat from run to run.
  engine::Random::InitState(26);
  engine::Screen::SetSize(1080, 1920);
  // Recorded sounds are kept engine-wide, so those of an earlier test must go before Played counts
  // this one's.
  engine::Audio::ClearRecorded();
  engine::Toast::SetPresenter(nullptr);
  SignIn("chef@example.org");
  EXPECT_TRUE(ReadCurrencies());
  {
    engine::BuildBatch batch;
    auto* sounds = serviceObject_->AddComponent<Sound::SoundManager>();
    ddol_->SoundManager = sounds;
    auto* holder = engine::GameObject::Create("Sounds", serviceObject_->transform);
    for (const char* name : kSounds) {
      auto* item = engine::GameObject::Create(name, holder->transform)->AddComponent<Sound::SoundItem>();
      // The clip carries the sound's own name, which is what Played compares against.
      item->audioClip = std::make_shared<engine::AudioClip>(engine::AudioClip{name, "", 0.1f});
      sounds->soundItems.emplace_back(item);
    }
  }
  constexpr const char* kLoadingPrefab = "test.loading.rumble-to-restaurant";
  engine::Assets::RegisterPrefab(kLoadingPrefab, [](engine::GameObject& root) { root.AddComponent<LoadingStandIn>(); });
  views_->viewAssets->views.push_back({ViewId::Loading_MiniGameToRestaurant, kLoadingPrefab});
  // The loading layer on a canvas of its own, so its views take taps as in the game.
  auto* layer = engine::GameObject::CreateWith<engine::RectTransform>("ViewCanvas", serviceObject_->transform);
  layer->AddComponent<engine::Canvas>()->sortingOrder = 10;
  auto* scaler = layer->AddComponent<engine::CanvasScaler>();
  scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  // The reference size equals the screen size set above, so the canvas scale is 1 and one canvas
  // unit is one pixel.
  scaler->referenceResolution = {1080.0f, 1920.0f};
  layer->AddComponent<engine::GraphicRaycaster>();
  views_->parentViewLoading = ViewBuilder::Stretch("Loading", layer->transform)->transform;
  PrepRumble::RegisterPrepRumbleViews(*views_->viewAssets);
  input_ = std::make_unique<engine::InputDriver>(eng());
}

// Gravity and time scale belong to the engine, not to the fixture. StillRound sets gravity to
// zero, and the next test would inherit that without this reset.
RumbleTest::~RumbleTest() {
  engine::Time::SetTimeScale(1.0f);
  engine::Physics2D::SetGravity({0, -9.81f});
}

void RumbleTest::BuildScene() {
  PrepRumble::RegisterPrepRumbleScene();
  {
    engine::BuildBatch batch;
    PrepRumble::BuildPrepRumbleScene();
  }
  game_ = PrepRumble::RumbleGameManager::Current();
  // A failed ASSERT leaves BuildScene at once, so no frame is run without a game.
  ASSERT_NE(game_, nullptr);
  Frames(1);
}

void RumbleTest::Frames(int n) {
  for (int i = 0; i < n; ++i) {
    // Requests are answered in real time while frames run faster than that. A short wait while one
    // is open keeps a frame limit from being used up before the answer arrives.
    if (engine::HttpClient::Exists() && engine::HttpClient::Current().activeCount() > 0) {
      engine::HttpClient::WaitForActivity(5);
    }
    // Each step is 1/60 s of game time whatever the machine's speed, so 60 frames make one second.
    eng().Step(1.0f / 60.0f);
  }
}

// The condition is tested before each frame, so one that already holds costs no frames, and once
// more at the end to count the last frame. It can run twice on the same state and should have no
// side effects.
bool RumbleTest::FramesUntil(const std::function<bool()>& done, int maxFrames) {
  for (testsupport::FrameBudget budget(maxFrames); budget.Left() && !done(); budget.AfterFrame()) {
    budget.BeforeFrame();
    Frames(1);
  }
  return done();
}

void RumbleTest::StillRound(std::vector<PrepRumble::RoundData::OrderData> orderData, bool clock,
                            PrepRumble::FrameType frame) {
  engine::Physics2D::SetGravity({0, 0});
  PrepRumble::RoundData round;
  // This must agree with the index selected below. The list holds a single round, so its position
  // could not identify it as round 1.
  round.roundIndex = 1;
  round.frameType = frame;
  round.maxItem = 4;
  round.orders = std::move(orderData);
  game_->roundManager->rounds = {round.Make()};
  selector()->selectingRoundIdStartsFrom0 = 1;
  game_->tutorialWasPlayed = true;
  game_->DoRetryGame();
  // An empty board: the fill and the starting obstacles are not wanted here.
  Frames(2);
  // Routines are stopped before the board is cleared; a fill still in progress would otherwise put
  // icons back on it.
  engine::Routines::StopAllOwnedBy(spawner());
  spawner()->DestroyAllItemsAndObstacles();
  // Without the clock a test can wait as long as it likes and the round does not run out of time.
  if (!clock) ui()->KillTimeCo();
  Frames(1);
}

// Does by hand what a spawned icon needs: a position, the game manager and an entry in the
// spawner's list, without which the counts would miss it.
PrepRumble::IngredientItem* RumbleTest::Icon(IngredientType type, engine::Vector2 at) {
  engine::GameObject* go =
      engine::Assets::Instantiate(PrepRumble::PrepRumblePrefabs::Icon(type), spawner()->itemParent.get());
  EXPECT_NE(go, nullptr);
  go->transform->SetPosition({at.x, at.y, 0});
  auto* item = go->GetComponent<PrepRumble::IngredientItem>();
  item->gameManager = game_;
  go->name = std::string(PrepRumble::IngredientName(type));
  spawner()->AddToListOfAllItem(item);
  return item;
}

std::vector<PrepRumble::IngredientItem*> RumbleTest::Row(IngredientType type, engine::Vector2 from, int count,
                                                         float step) {
  std::vector<PrepRumble::IngredientItem*> row;
  // Icons run to the right from the first: three from x = -1 with a step of 1 stand at -1, 0 and
  // 1.
  for (int i = 0; i < count; ++i) row.push_back(Icon(type, {from.x + step * static_cast<float>(i), from.y}));
  return row;
}

PrepRumble::ObstacleItem* RumbleTest::Place(ObstacleType type, engine::Vector2 at) {
  engine::GameObject* go =
      engine::Assets::Instantiate(PrepRumble::PrepRumblePrefabs::Obstacle(type), spawner()->itemParent.get());
  EXPECT_NE(go, nullptr);
  go->transform->SetPosition({at.x, at.y, 0});
  auto* obstacle = go->GetComponent<PrepRumble::ObstacleItem>();
  // The obstacle is not added to a list here; after InitManager it is found in the spawner's
  // allObstacles.
  obstacle->InitManager(game_, spawner());
  return obstacle;
}

// Calls the game's own handlers in the order of a drag: down on the first icon, enter on each of
// the others, then up. An empty list returns early because front() needs an element.
void RumbleTest::Link(const std::vector<PrepRumble::IngredientItem*>& icons) {
  if (icons.empty()) return;
  game_->ItemDown(icons.front());
  for (std::size_t i = 1; i < icons.size(); ++i) game_->ItemEnter(icons[i]);
  game_->ItemUp();
}

// Searches depth first, starting with the root itself, and returns the first match; of several
// objects with one name, the earliest in child order wins. A null root gives null.
engine::GameObject* RumbleTest::Find(engine::GameObject* root, const std::string& name) {
  if (root == nullptr) return nullptr;
  if (root->name == name) return root;
  for (engine::Transform* child : root->transform->children()) {
    if (engine::GameObject* found = Find(child->gameObject, name)) return found;
  }
  return nullptr;
}

void RumbleTest::Tap(engine::GameObject* root, const std::string& name) {
  engine::GameObject* target = Find(root, name);
  ASSERT_NE(target, nullptr) << name;
  input_->Tap(target);
  // Twelve frames are 0.2 s, twice the length of the feedback.
  Frames(12);  // the press feedback runs 0.1 s before the action
}

int RumbleTest::Played(const std::string& sound) const {
  int n = 0;
  for (const auto& e : engine::Audio::recorded()) n += e.kind == engine::AudioEvent::Play && e.clip == sound ? 1 : 0;
  return n;
}

std::vector<localserver::ReceivedRequest> RumbleTest::Received(const std::string& fragment) const {
  std::vector<localserver::ReceivedRequest> out;
  for (const auto& r : server_.received()) {
    if (r.path.find(fragment) != std::string::npos) out.push_back(r);
  }
  return out;
}

void RumbleTest::StartOnServer() {
  // Success and failure both set the flag, so the check below means that an answer came within 300
  // frames, or 5 s of game time, not that the play was accepted.
  bool done = false;
  api_->PlayMiniGame(PrepRumble::kPrepRumbleGameId, "ticket", [&done] { done = true; },
                     [&done](int, const std::string&) { done = true; });
  EXPECT_TRUE(FramesUntil([&done] { return done; }, 300));
  // The test's rounds are short; the server sees a shift's whole minute pass.
  const std::int64_t ended = static_cast<std::int64_t>(std::time(nullptr)) + 60;
  // The clock is held at one moment, 60 s after now, and does not advance from there.
  server_.SetClock([ended] { return ended; });
}

std::vector<std::string> RumbleTest::Submitted() const {
  std::vector<std::string> stars;
  for (const auto& r : server_.received()) {
    // Star results are PATCH requests to a level's path. Their values are returned in the order
    // the server received them.
    if (r.method != "PATCH" || r.path.find("/level/") == std::string::npos) continue;
    for (const auto& [key, value] : r.fields) {
      if (key == "star") stars.push_back(value);
    }
  }
  return stars;
}

std::vector<std::string> RumbleTest::Toasts() const {
  auto* memory = dynamic_cast<engine::MemoryToastPresenter*>(&engine::Toast::Presenter());
  // Messages can be read back only from the in-memory presenter; with any other, the list is
  // empty.
  return memory != nullptr ? memory->messages() : std::vector<std::string>{};
}

void RumbleTest::SetServerTickets(int tickets) {
  testsupport::WithServerRecords(server_, [tickets](localserver::Database& db) {
    db.Prepare("UPDATE players SET ticket = ? WHERE id = 1").Bind(tickets).Run();
  });
}

void RumbleTest::SetServerStars(int level, int stars) {
  testsupport::WithServerRecords(server_, [level, stars](localserver::Database& db) {
    db.Prepare(
          "INSERT INTO minigame_levels (player_id, game_id, level, star) VALUES (1, 1, ?1, ?2) "
          "ON CONFLICT (player_id, game_id, level) DO UPDATE SET star = ?2")
        .Bind(level, stars)
        .Run();
  });
}

}  // namespace rumbletest
