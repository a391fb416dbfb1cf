/*
 * These helpers drive a complete game, with its own local server and SDL window, the way a player
 * would: they push real mouse and key events, run frames and look at the results. SetUp starts the
 * server before the program, because the launch needs the server's address and key, and TearDown
 * takes them down in the reverse direction. The multi-step helpers are built on FramesUntil,
 * Frames and ClickOn, and find their targets afresh through the DDOL object or by object name.
 * Many steps use fatal assertions, which leave only the function they stand in, so callers that
 * depend on a step must check it or wrap it.
 */
#include "tests/desktop/GameWindowFixture.h"

#include "engine/ui/Text.h"
#include "tests/desktop/ScreenChecks.h"

#include <httplib.h>

#include <filesystem>
#include <iostream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Program.h"
#include "engine/storage/KeyValueStore.h"
#include "tests/support/GameGlobals.h"
#include "tests/support/FrameBudget.h"
#include "tests/support/LevelUpNews.h"
#include "tests/support/server/ServerEdits.h"
#include "engine/Scene.h"
#include "engine/ads/AdService.h"
#include "engine/desktop/Palette.h"
#include "engine/input/EventSystem.h"
#include "engine/net/Http.h"
#include "engine/net/Reachability.h"
#include "engine/signin/Identity.h"
#include "engine/ui/Camera.h"
#include "engine/ui/RectTransform.h"
#include "frame/DDOL.h"
#include "frame/Singleton.h"
#include "frame/ViewManager.h"
#include "frame/Views/BaseView.h"
#include "local_server/Outbox.h"
#include "minigames/ListMiniGameView.h"
#include "prep_rumble/InRoundTutorial.h"
#include "prep_rumble/LoadingRumbleGame.h"
#include "prep_rumble/RoundSelector.h"
#include "prep_rumble/RumbleGameManager.h"
#include "restaurant/RestaurantSceneMaster.h"
#include "frame/Utilities/Formatter.h"
#include "server/DataManager.h"
#include "world/IslandCards.h"
#include "server/ConstAPI.h"
#include "missions/MissionEventHandler.h"

namespace desktoptest {

void GameWindowTest::SetUp() {
  DESKTOP_REQUIRE_DISPLAY();
  // Cleared here and again in TearDown, so that a flag left set by one test does not reach the
  // next.
  Singleton<>::Quitting = false;
  engine::Reachability::Force(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  // The address and identity key below are read from the running server, so it has to start first.
  // A failed start ends SetUp here, before any window or program exists.
  ASSERT_GT(server_.Start(0, std::filesystem::path(dataDir()) / "server"), 0) << server_.lastError();
  ConstAPI::SetBaseUrl(server_.baseUrl());
  // The social sign-in stand-ins speak to the server's identity service with its key, as the program's do.
  engine::signin::IdentityService::SetKey(server_.identityKey());
  // freshAds_ is read before BeforeLaunch runs, so a test has to set it earlier, for instance in
  // its constructor.
  if (freshAds_) {
    engine::ads::AdService::Reset();
    MissionEventHandler::Reset();
  }
  // Comes after the resets, so what a test prepares here is not wiped by them. guidance_ and
  // pictures_ are read only below and can still be changed in it.
  BeforeLaunch();

  std::string why;
  window_ = OpenTestWindow("kavra test", why, pictures_);
  ASSERT_TRUE(window_) << why;
  // ExpectNoAssetNamesOn depends on this record of drawn names; without it its list would have
  // nothing to compare.
  if (pictures_) window_->renderer().SetRecordNames(true);
  app::RegisterContent({}, guidance_);
  app::Launch();
}

void GameWindowTest::TearDown() {
  // The engine goes while the window and the server still exist, since both serve it during
  // frames.
  engine_.reset();
  window_.reset();
  server_.Stop();
  ConstAPI::SetBaseUrl("");
  engine::signin::IdentityService::SetKey({});
  engine::Reachability::ClearForce();
  Singleton<>::Quitting = false;
  if (freshAds_) {
    engine::ads::AdService::Reset();
    MissionEventHandler::Reset();
  }
}

// The condition is tested before each frame and once more on return, so it runs at least once and
// again after it has held: it must bear repeated calls. Helpers that capture a pointer by
// reference rely on that last call leaving it current. A window that refuses a frame ends the wait
// with false, whatever the condition says.
bool GameWindowTest::FramesUntil(const std::function<bool()>& done, int maxFrames) {
  for (testsupport::FrameBudget budget(maxFrames); budget.Left() && !done(); budget.AfterFrame()) {
    budget.BeforeFrame();
    engine::HttpClient::WaitForActivity(2);
    // The step is fixed, so game time follows the number of frames and not the clock: the default
    // 1800 frames are 30 seconds of game time, 300 are 5.
    if (!window_->Frame(eng(), 1.0f / 60)) return false;
  }
  return done();
}

// Runs exactly n frames whatever the window answers; zero or less runs none.
void GameWindowTest::Frames(int n) {
  for (int i = 0; i < n; ++i) {
    engine::HttpClient::WaitForActivity(1);
    window_->Frame(eng(), 1.0f / 60);
  }
}

// Goes through both steps of the e-mail sign-in without the game: ask for a code, then trade it
// for a token. The code is read from the server's outbox on disk, so the first request must have
// been answered before the lookup.
std::string GameWindowTest::SignInDirect(const std::string& email) {
  httplib::Client client("127.0.0.1", server_.port());
  client.set_read_timeout(30, 0);  // a loaded machine may take long to answer
  auto sent = client.Post("/api/auth/send-email-otp", httplib::Params{{"email", email}});
  EXPECT_TRUE(sent && sent->status == 200);
  const auto code = localserver::LatestOutboxCode(server_.dataDir(), email);
  // With no code in the outbox the request is still sent, with an empty one, and the refusal shows
  // up as a failed expectation below.
  auto verified =
      client.Post("/api/auth/verify-email-otp", httplib::Params{{"email", email}, {"otp_token", code.value_or("")}});
  EXPECT_TRUE(verified && verified->status == 200);
  // The last argument turns parse exceptions off: a missing or malformed body gives a discarded
  // value, which is not an object, and so an empty token.
  const auto answer = nlohmann::json::parse(verified ? verified->body : "", nullptr, false);
  return answer.is_object() ? answer["data"].value("accessToken", std::string()) : std::string();
}

// The path is relative and takes no leading slash: "furniture/178/unlock" is sent to
// /api/furniture/178/unlock.
int GameWindowTest::ServerPatch(const std::string& token, const std::string& path) {
  httplib::Client client("127.0.0.1", server_.port());
  client.set_read_timeout(30, 0);  // a loaded machine may take long to answer
  client.set_bearer_token_auth(token);
  const auto answer = client.Patch("/api/" + path);
  return answer ? answer->status : 0;
}

// The unlocks go through the server's own requests, as the player of the token; the level and the
// seen tutorials are written straight into the records.
void GameWindowTest::PastTheFirstDay(const std::string& token, int level) {
  for (const char* unlock : {"furniture/178/unlock", "furniture/201/unlock"}) {
    EXPECT_EQ(ServerPatch(token, unlock), 200) << unlock;
  }
  OnServer([level](localserver::Database& db) {
    // There is no WHERE clause: every player in the database gets this level, not just the token's
    // owner.
    db.Prepare("UPDATE players SET level = ?").Bind(level).Run();
    for (const char* seen : {"buying-furniture-ingredient", "prep-rumble-intro"}) {
      // The SELECT yields one row per player, and OR IGNORE skips a row that clashes with one
      // already there, so a tutorial seen before does not make the statement fail.
      db.Prepare("INSERT OR IGNORE INTO tutorials_seen (player_id, tutorial, seen_at) SELECT id, ?, 0 FROM players")
          .Bind(seen)
          .Run();
    }
  });
}

void GameWindowTest::OnServer(const std::function<void(localserver::Database&)>& change) {
  testsupport::WithServerRecords(server_, change);
}

// The old engine must be gone before the stored preferences are closed and the globals reset, and
// the new one must exist before content is registered. BeforeLaunch is not called again. Objects
// and views found earlier belong to the ended program and have to be looked up anew.
void GameWindowTest::Relaunch() {
  engine_.reset();
  engine::PlayerPrefs::Close();
  testsupport::ResetGameGlobals();
  engine_.emplace();
  app::RegisterContent({}, guidance_);
  app::Launch();
}

// A null root gives null, so lookups can be nested without a check between them, as
// WaitUntilTheRestaurantOpens does. Inactive objects of the same name are passed over.
engine::GameObject* GameWindowTest::Part(engine::GameObject* root, const std::string& name) {
  if (root == nullptr) return nullptr;
  engine::Transform* t = root->transform->FindDeep([&name](engine::Transform* c) {
    return c->gameObject->name == name && c->gameObject->activeInHierarchy();
  });
  return t != nullptr ? t->gameObject : nullptr;
}

// Looks the part up once, now; a part that appears later has to be waited for first.
void GameWindowTest::ClickOn(engine::GameObject* root, const std::string& name) {
  engine::GameObject* part = Part(root, name);
  ASSERT_NE(part, nullptr) << name;
  ClickOn(part);
}

void GameWindowTest::SignInWithTheSocialStandIn() {
  ASSERT_TRUE(FramesUntil([] { return Active(ViewId::LoginSignUpView) && !Active(ViewId::Loading_Splash); }));
  Frames(60);
  ClickOn(Named("BtnLoginBy_Facebook"), 20);
  ASSERT_TRUE(FramesUntil([] { return Named("BtnSignIn") != nullptr; }, 300));
  // A player taps again on a button that did nothing.
  for (int tap = 0; tap < 3 && Named("BtnSignIn") != nullptr; ++tap) {
    ClickOn(Named("BtnSignIn"), 20);
    // The result is not needed: the loop condition looks for the button again, and the assertion
    // after the loop decides. Each of the three taps gets up to 300 frames to make the button go.
    FramesUntil([] { return Named("BtnSignIn") == nullptr; }, 300);
  }
  ASSERT_EQ(Named("BtnSignIn"), nullptr) << "the stand-in's sign-in button took no tap";
}

void GameWindowTest::SignInToTheRestaurant() {
  // A fatal failure in the helper would only return from the helper; the wrapper stops this
  // function too.
  ASSERT_NO_FATAL_FAILURE(SignInWithTheSocialStandIn());
  ASSERT_TRUE(FramesUntil([] { return Active(ViewId::ShipMenuView); }, 3600)) << "the HUD after the sign-in";
  // A first day with its tutorial opens the restaurant only as it ends.
  if (!guidance_) ASSERT_NO_FATAL_FAILURE(WaitUntilTheRestaurantOpens());
  Frames(90);
}

void GameWindowTest::OpenTheMiniGameList() {
  ClickOn(Named("BtnLeftMenu"), 20);
  ClickOn(Named("BtnMiniGames"), 20);
  // Finding the view is not enough: its inner list object must be active as well before the
  // buttons on it are used.
  ASSERT_TRUE(FramesUntil([] {
    auto* list = MiniGameList();
    return list != nullptr && list->vListMinigames && list->vListMinigames->activeInHierarchy();
  }));
  Frames(30);
}

PrepRumble::RoundSelectorItemCellView* GameWindowTest::OpenThePrepRumbleShifts() {
  OpenTheMiniGameList();
  // OpenTheMiniGameList may have failed and returned early, so its outcome is checked again here
  // before anything is dereferenced.
  if (MiniGameList() == nullptr || !MiniGameList()->btnPrepRumble) {
    ADD_FAILURE() << "no Prep Rumble in the mini-game list";
    return nullptr;
  }
  ClickOn(MiniGameList()->btnPrepRumble->gameObject, 20);
  PrepRumble::RoundSelectorItemCellView* first = nullptr;
  const bool shown = FramesUntil([&first] {
    auto* game = PrepRumble::RumbleGameManager::Current();
    if (game == nullptr || !game->roundSelector->window->isFullyOn()) return false;
    // Only cells the scroller currently holds are listed, so the first card can be absent for some
    // frames even when the window is fully on; the wait goes on until index 0 is there.
    for (const auto& [index, go] : game->roundSelector->rumbleRoundScroller->scroller->activeCells()) {
      if (index == 0) first = go->GetComponent<PrepRumble::RoundSelectorItemCellView>();
    }
    return first != nullptr;
  });
  EXPECT_TRUE(shown) << "no shift list";
  return shown ? first : nullptr;
}

PrepRumble::LoadingRumbleGame* GameWindowTest::PlayToTheCurtain(PrepRumble::RoundSelectorItemCellView* card) {
  ClickOn(card->button->gameObject, 20);
  PrepRumble::RumbleRoundSelector* selector = PrepRumble::RumbleGameManager::Current()->roundSelector.get();
  // The ticket question must be fully on before BtnPlay is looked up, because that lookup does not
  // wait.
  if (!FramesUntil([selector] { return selector->playMinusTicketWindow->isFullyOn(); }, 120)) {
    ADD_FAILURE() << "no question to pay a ticket";
    return nullptr;
  }
  ClickOn(selector->gameObject, "BtnPlay");
  PrepRumble::LoadingRumbleGame* curtain = nullptr;
  const bool loaded = FramesUntil([&curtain] {
    // The cast gives null for a missing view and for one of another type, and both count as not
    // loaded yet.
    curtain = dynamic_cast<PrepRumble::LoadingRumbleGame*>(View(ViewId::Loading_RumbleGame));
    return curtain != nullptr && curtain->tapToContinue->activeInHierarchy();
  });
  EXPECT_TRUE(loaded) << "the shift did not load";
  return loaded ? curtain : nullptr;
}

void GameWindowTest::PastTheCurtainAndTheTutorial(PrepRumble::LoadingRumbleGame* curtain) {
  ClickOn(curtain->tapToContinueBig->gameObject, 20);
  PrepRumble::TutorialUIManager* tutorial = nullptr;
  ASSERT_TRUE(FramesUntil([&tutorial] {
    tutorial = engine::Object::FindObjectOfType<PrepRumble::TutorialUIManager>();
    return tutorial != nullptr && Part(tutorial->gameObject, "BtnSkip") != nullptr;
  })) << "no tutorial to skip";
  Frames(30);
  ClickOn(tutorial->gameObject, "BtnSkip");
  // Skipping takes two taps: BtnSkip opens a question, and BtnYes is tapped only once that window
  // is fully on.
  ASSERT_TRUE(FramesUntil([tutorial] { return tutorial->skipWindow->isFullyOn(); }, 120));
  ClickOn(tutorial->skipWindow->gameObject, "BtnYes");
}

GameView::ListMiniGameView* GameWindowTest::MiniGameList() {
  return engine::Object::FindObjectOfType<GameView::ListMiniGameView>();
}

Map::IslandController* GameWindowTest::IslandCard(Map::IslandId id) {
  for (auto* card : engine::Object::FindObjectsOfType<Map::IslandController>(true)) {
    if (card->id == id) return card;
  }
  return nullptr;
}

void GameWindowTest::TravelToTheWorldMap() {
  // View can return a view that is not active, so this yields it only while it is active and null
  // otherwise.
  const auto shown = [](ViewId id) { return Active(id) ? View(id) : nullptr; };
  ASSERT_NE(shown(ViewId::ShipMenuView), nullptr);
  ClickOn(shown(ViewId::ShipMenuView)->gameObject, "BtnLeftMenu");
  Frames(20);
  ClickOn(shown(ViewId::ShipMenuView)->gameObject, "BtnTravel");
  ASSERT_TRUE(FramesUntil([&] { return shown(ViewId::PopupTravel) != nullptr; }));
  Frames(30);
  ClickOn(shown(ViewId::PopupTravel)->gameObject, "BtnWorldMap");
  // The scene name alone would come too early: the HUD must be back and the loading view gone
  // before the map can be tapped.
  ASSERT_TRUE(FramesUntil([&] {
    return engine::SceneManager::GetActiveScene().name == "WorldMap" && shown(ViewId::ShipMenuView) != nullptr &&
           !Active(ViewId::Loading_RestaurantToIslandMap);
  }));
}

void GameWindowTest::ClickOn(engine::GameObject* part, int frames) {
  ASSERT_NE(part, nullptr);
  const auto* rect = dynamic_cast<const engine::RectTransform*>(part->transform);
  ASSERT_NE(rect, nullptr) << part->name;
  // Gives level-up news up to 600 frames, ten seconds of game time, to clear the part. The result
  // is ignored, so the click is made even if the news still covers it. The part must stay alive
  // through this wait, and its position is taken only afterwards.
  FramesUntil([part] { return !testsupport::LevelUpNewsCovers(part); }, 60 * 10);
  std::string why;
  ASSERT_TRUE(ClickAt(*window_, ScreenPointIn(rect, 0.5f, 0.5f), why)) << why;
  Frames(frames);
}

void GameWindowTest::Key(SDL_Keycode key) {
  std::string why;
  SDL_Event down{};
  down.type = SDL_KEYDOWN;
  down.key.keysym.sym = key;
  down.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  ASSERT_TRUE(PushEvent(*window_, down, why)) << why;
  // Frames run between press and release so that the game meets the key held down, not both events
  // in one frame.
  Frames(2);
  SDL_Event up = down;
  up.type = SDL_KEYUP;
  ASSERT_TRUE(PushEvent(*window_, up, why)) << why;
  Frames(2);
}

void GameWindowTest::SwipeTo(bool kitchen, float y) {
  // The swipe spans 70% of the width: on a screen 1000 wide it goes from 850 to 150 for the
  // kitchen and from 150 to 850 for the dining room.
  const float left = desktoptest::kScreenW * 0.15f, right = desktoptest::kScreenW * 0.85f;
  const engine::Vector2 from{kitchen ? right : left, y}, to{kitchen ? left : right, y};
  const DataManager* data = Ddol()->DataManager.get();
  ASSERT_NE(data, nullptr);
  const char* room = kitchen ? "kitchen" : "dining room";
  for (int swipe = 1;; ++swipe) {
    // Noted before the drag, since the swipe itself may change what lies under the starting point.
    std::string reaches = "the press reaches:";
    for (const engine::RaycastResult& hit : engine::EventSystem::RaycastAll(from)) {
      if (hit.gameObject) reaches += " " + hit.gameObject->name;
    }
    ASSERT_NO_FATAL_FAILURE(MouseDrag(from, to, 8));
    // The room flag is read only after a swipe, so one swipe is made even if the player is already
    // in the wanted room.
    if (FramesUntil([&] { return data->isAtKitchen == kitchen; }, 60)) return;
    // The loop has no end condition of its own: swipes 1 and 2 are reported and repeated, and the
    // third failure returns here.
    ASSERT_LT(swipe, 3) << "three swipes did not bring the " << room << "; " << reaches;
    std::cout << "a swipe did not bring the " << room << "; " << reaches << "\n";
  }
}

void GameWindowTest::MouseDrag(engine::Vector2 from, engine::Vector2 to, int steps) {
  std::string why;
  // Screen points count y from the bottom, SDL from the top. In a window 720 pixels high h is 719,
  // so y 0 becomes 719 and y 719 becomes 0.
  const int h = window_->pixelHeight() - 1;
  auto motion = [&](engine::Vector2 p) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = static_cast<int>(p.x);
    e.motion.y = h - static_cast<int>(p.y);
    ASSERT_TRUE(PushEvent(*window_, e, why)) << why;
  };
  auto button = [&](Uint32 type, engine::Vector2 p) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = static_cast<int>(p.x);
    e.button.y = h - static_cast<int>(p.y);
    ASSERT_TRUE(PushEvent(*window_, e, why)) << why;
  };
  // The pointer is moved to the start first, so the press does not come from wherever it was left.
  motion(from);
  button(SDL_MOUSEBUTTONDOWN, from);
  Frames(1);
  for (int i = 1; i <= steps; ++i) {
    // Runs from 1/steps to exactly 1, so the last move lands on the end point: five steps from x
    // 100 to 200 give 120, 140, 160, 180, 200. With no steps the button is released at the end
    // point without a move.
    const float f = static_cast<float>(i) / static_cast<float>(steps);
    motion({from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
    Frames(1);
  }
  button(SDL_MOUSEBUTTONUP, to);
  Frames(2);
}

// A failed save is a non-fatal failure, so the caller goes on with an empty picture.
engine::desktop::Picture GameWindowTest::Shot(const std::string& name) {
  SDL_Event away{};
  away.type = SDL_MOUSEMOTION;
  away.motion.x = 1;
  away.motion.y = 1;
  std::string moved;
  EXPECT_TRUE(PushEvent(*window_, away, moved)) << moved;
  // Cleared just before the two frames, so the recorded names belong to this shot and not to
  // earlier screens.
  window_->renderer().ClearDrawnNames();
  Frames(2);
  std::string why;
  engine::desktop::Picture shot = desktoptest::SaveShot(*window_, name, why);
  EXPECT_FALSE(shot.empty()) << why;
  return shot;
}

void GameWindowTest::ExpectButtonDrawn(const engine::desktop::Picture& shot, const engine::Button* button,
                                       const char* sprite) {
  ASSERT_NE(button, nullptr);
  // The expected colour is worked out from the sprite's name and the normal state's tint, so a
  // hovered or pressed button would not match.
  const engine::Color colour = engine::desktop::Multiply(engine::desktop::StableColor(sprite),
                                                         engine::desktop::StateTint(engine::SelectionState::Normal));
  const auto* rect = button->targetGraphic->rectTransform();
  // Three points just inside the corners; the upper left is not sampled. On a button of 200 by 50
  // they are (10, 5), (190, 5) and (190, 45) from its lower left.
  for (engine::Vector2 f : {engine::Vector2{0.05f, 0.1f}, engine::Vector2{0.95f, 0.1f}, engine::Vector2{0.95f, 0.9f}}) {
    const engine::Vector2 at = ScreenPointIn(rect, f.x, f.y);
    EXPECT_TRUE(Near(shot.AtScreen(at.x, at.y), colour, 12))
        << button->gameObject->name << " " << Describe(shot.AtScreen(at.x, at.y));
  }
}

void GameWindowTest::ExpectPictureDrawn(const engine::desktop::Picture& shot, const engine::RectTransform* rect,
                                        const std::string& sprite) {
  ASSERT_NE(rect, nullptr);
  const engine::Color colour = engine::desktop::StableColor(sprite);
  // Two opposite corners are enough to show the fill spans the rectangle; no state tint is applied
  // here, unlike for a button.
  for (engine::Vector2 f : {engine::Vector2{0.12f, 0.15f}, engine::Vector2{0.88f, 0.85f}}) {
    const engine::Vector2 at = ScreenPointIn(rect, f.x, f.y);
    EXPECT_TRUE(Near(shot.AtScreen(at.x, at.y), colour, 12))
        << rect->gameObject->name << " (" << sprite << ") " << Describe(shot.AtScreen(at.x, at.y));
  }
}

// Needs a main camera; ClickWorld asserts one before it gets here.
engine::Vector2 GameWindowTest::OnScreen(engine::Vector3 world) {
  const engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint(world);
  return {s.x, s.y};
}

engine::Vector2 GameWindowTest::OnScreenIn(const engine::RectTransform* worldRect, float fx, float fy) {
  // For a world canvas ScreenPointIn gives world coordinates, which still have to pass through the
  // camera. The depth is taken as 0, so the rectangle is treated as lying in that plane.
  const engine::Vector2 world = ScreenPointIn(worldRect, fx, fy);
  return OnScreen({world.x, world.y, 0});
}

// Unlike ClickOn, this does not wait for level-up news to leave the screen. The point is worked
// out right before the click, because the target may be moving.
void GameWindowTest::ClickWorld(const engine::Component* tapArea, int frames, float fy) {
  ASSERT_NE(tapArea, nullptr);
  const auto* rect = dynamic_cast<const engine::RectTransform*>(tapArea->transform);
  ASSERT_NE(rect, nullptr) << tapArea->gameObject->name;
  ASSERT_NE(engine::Camera::main(), nullptr);
  std::string why;
  ASSERT_TRUE(ClickAt(*window_, OnScreenIn(rect, 0.5f, fy), why)) << why;
  Frames(frames);
}

// Tries the square of pixels around the point and stops at the first match: a reach of 2 looks at
// up to 25 pixels, 0 at the point alone.
bool GameWindowTest::DrawnNear(const engine::desktop::Picture& shot, engine::Vector2 at, engine::Color colour,
                               int reach) {
  for (int dy = -reach; dy <= reach; ++dy) {
    for (int dx = -reach; dx <= reach; ++dx) {
      if (Near(shot.AtScreen(at.x + static_cast<float>(dx), at.y + static_cast<float>(dy)), colour, 12)) return true;
    }
  }
  return false;
}

void GameWindowTest::WaitForTheRestaurant() {
  ASSERT_TRUE(FramesUntil([] {
    // The scene can be active while the entry video or the earnings offer still lies over it, so
    // each is waited out before the doors are checked.
    return engine::SceneManager::GetActiveScene().name == "Restaurant" && Active(ViewId::ShipMenuView) &&
           !Active(ViewId::EnterGameVideo) && !Active(ViewId::OfflineEarningsView);
  }));
  ASSERT_NO_FATAL_FAILURE(WaitUntilTheRestaurantOpens());
  Frames(30);
}

void GameWindowTest::WaitUntilTheRestaurantOpens() {
  ASSERT_TRUE(FramesUntil([] {
    auto* master = engine::Object::FindObjectOfType<RestaurantSceneMaster>();
    DDOL* ddol = Ddol();
    auto* hud = View(ViewId::ShipMenuView);
    // Any piece still missing means not yet, not a failure, since the objects come up over several
    // frames.
    if (master == nullptr || !master->opened() || ddol == nullptr || !ddol->DataManager || hud == nullptr) return false;
    engine::GameObject* amount = Part(Part(hud->gameObject, "Shell"), "Amount");
    const auto* counter = amount != nullptr ? amount->GetComponent<engine::Text>() : nullptr;
    // The text is compared with the formatted total, so a counter still running towards it does
    // not pass.
    return counter != nullptr &&
           counter->text() == Utilities::Formatter::AddNumberGroupdSeparator(ddol->DataManager->shell);
  })) << "the restaurant opens and the HUD shows the player's shells";
}

// Searched for on every call and not kept, because Relaunch replaces the object.
DDOL* GameWindowTest::Ddol() { return engine::Object::FindObjectOfType<DDOL>(); }

Utilities::UI_Manager_System::BaseView* GameWindowTest::View(ViewId id) {
  DDOL* ddol = Ddol();
  return ddol != nullptr && ddol->ViewManager ? ddol->ViewManager->GetView(id) : nullptr;
}

bool GameWindowTest::Active(ViewId id) {
  auto* view = View(id);
  return view != nullptr && view->gameObject->activeInHierarchy();
}

// Call it right after Shot with the same name: the picture is read from its file, but the drawn
// names and the active texts come from the running program, so a later shot or a changed screen
// would not match the file.
void GameWindowTest::ExpectNoAssetNamesOn(const std::string& name) {
  ASSERT_TRUE(pictures_) << "the named placeholders carry their names";
  std::string why;
  const std::string text = ReadScreenText(desktoptest::ShotPath(name), why);
  // Failure is told by the message and not by empty text, because a screen may have nothing
  // readable on it.
  ASSERT_TRUE(why.empty()) << why;
  std::vector<std::string> drawn, shown;
  for (const auto& [sprite, pictured] : window_->renderer().drawnNames()) drawn.push_back(sprite);
  // With no recorded names the check below would pass without having tested anything.
  ASSERT_FALSE(drawn.empty()) << "the shot drew no names";
  for (const engine::Text* t : engine::Object::FindObjectsOfType<engine::Text>()) {
    if (t->gameObject->activeInHierarchy()) shown.push_back(t->text());
  }
  std::string found;
  // The screen's own texts are passed along so that a word it rightly shows is not reported just
  // because an asset shares it.
  for (const std::string& n : LeftoverNames(text, drawn, shown)) found += " \"" + n + "\"";
  EXPECT_TRUE(found.empty()) << name << " shows asset names:" << found << "\nread:\n" << text;
}

void GameWindowTest::ExpectPictureIn(const engine::desktop::Picture& shot, const engine::Rect& region, int colours,
                                     const char* what) {
  const int got = DistinctColours(shot, region);
  // The bound is inclusive: with 20 asked for, 20 distinct colours pass and 19 fail.
  EXPECT_GE(got, colours) << what << " is a flat fill, not a picture (" << got << " colours)";
}

}  // namespace desktoptest
