// The drawn-names walk (DrawnNamesWalk.h) through Prep Rumble, the cabin and
// the developer test scenes: every sprite or image name drawn on the way
// must have a picture in the art catalogue.
//
// The player has played the first 63 shifts (so the shift list opens on a
// late one, with obstacles) and has the shells to furnish both rooms. Prep
// Rumble: the shift list and its star rewards, a shift's curtain, the
// in-round tutorial tapped through, a shift with links, a Clearance Sweep,
// fever mode and the pause, its end, and a late shift whose board holds
// every icon and every obstacle in each of its stages. The cabin: its
// loading view and the bear, the shop's every style, the storage bar, pieces
// placed and turned through their directions, opened, a postcard, every
// floor and wallpaper, and the second room bought. The developer scenes:
// the follow camera, the scrolling backdrop, the platformer and the
// navigation agent, each loaded from the console.
#include <cmath>
#include <ctime>
#include <string>
#include <vector>

#include "cabin/CabinGameManager.h"
#include "cabin/CabinViews.h"
#include "cabin/Cameras.h"
#include "cabin/Decoration.h"
#include "devtools/DeveloperConsole.h"
#include "engine/Assets.h"
#include "engine/Scene.h"
#include "engine/input/InputDriver.h"
#include "engine/physics/Physics2D.h"
#include "engine/pool/ObjectPool.h"
#include "engine/ui/Camera.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "frame/Buttons/Clickable.h"
#include "frame/DDOL.h"
#include "frame/DeveloperSettings.h"
#include "frame/Widgets/StateView.h"
#include "local_server/Database.h"
#include "minigames/ListMiniGameView.h"
#include "minigames/UIGameManager.h"
#include "prep_rumble/BoardItems.h"
#include "prep_rumble/InRoundTutorial.h"
#include "prep_rumble/LoadingRumbleGame.h"
#include "prep_rumble/Obstacles.h"
#include "prep_rumble/PrepRumbleScene.h"
#include "prep_rumble/RoundSelector.h"
#include "prep_rumble/RoundWindows.h"
#include "prep_rumble/RumbleGameManager.h"
#include "prep_rumble/RumbleSpawningManager.h"
#include "prep_rumble/RumbleUIManager.h"
#include "server/DataManager.h"
#include "server/Saver.h"
#include "tests/app/DrawnNamesWalk.h"
#include "tutorial/IntroController.h"
#include "tutorial_scenes/CabinTutorial.h"
#include "tests/support/server/ServerEdits.h"

namespace journey {
namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using Stop = DrawnNamesWalk::Stop;
using PrepRumble::IngredientItem;
using PrepRumble::IngredientType;
using PrepRumble::ObstacleType;

// The account ReturningPlayer signs in with. The edits made to the server's records afterwards do
// not look it up: they touch each row of the players table.
constexpr const char* kEmail = "rumble-and-cabin@example.org";
// Shifts already played, each with three stars: the list opens on the next.
constexpr int kShiftsPlayed = 63;

// ---------------------------------------------------------------- taps on what is shown

// The active part of that name below root (or anywhere), or null.
GameObject* Shown(GameObject* root, const std::string& name) {
  // Without a root, the one object that Find returns is tested, and null comes back if it is not
  // active in the hierarchy. Below a root the test is part of the search itself, so an inactive
  // part of the same name is passed over and the search goes on to the next.
  if (root == nullptr) {
    GameObject* go = GameObject::Find(name);
    return go != nullptr && go->activeInHierarchy() ? go : nullptr;
  }
  engine::Transform* t = root->transform->FindDeep(
      [&name](engine::Transform* c) { return c->gameObject->name == name && c->gameObject->activeInHierarchy(); });
  return t != nullptr ? t->gameObject : nullptr;
}

// The part must be shown at the moment of the call, as it is looked up once. What is waited for is
// that a tap reaches it. Where a window is still to come, the caller polls for that window first.
void TapShown(DrawnNamesWalk& w, GameObject* root, const std::string& name, int frames = 30) {
  GameObject* part = Shown(root, name);
  ASSERT_NE(part, nullptr) << name << " is not shown";
  // As a player waits for a button to take taps (a round's controls wait for its start).
  ASSERT_TRUE(w.PumpUntil([&] { return DrawnNamesWalk::TapReaches(part); }, 600))
      << name << " takes no tap; " << DrawnNamesWalk::WhatAPressReaches(engine::InputDriver::ScreenPointOf(part));
  // The frames run after the tap give its effect time to play. Callers that pass 5 go on to poll
  // with PumpUntil for what the tap brings, so they need no longer wait here.
  w.Tap(part);
  w.Frames(frames);
}

// The point holds for the main camera as it stands at the call. Once the camera has moved, the
// same world position has to be converted again.
Vector2 OnScreen(Vector3 world) {
  const Vector3 p = engine::Camera::main()->WorldToScreenPoint(world);
  return {p.x, p.y};
}

Vector2 MiddleOf(const GameObject* part) { return engine::InputDriver::ScreenPointOf(part); }

// A finger pressed at `from`, moved in steps to `to` and lifted there.
void Drag(DrawnNamesWalk& w, Vector2 from, Vector2 to, int steps = 12) {
  // The finger rests for 0.05 after the press and again before the lift, so that press, movement
  // and release come as separate moments. With the default of 12 steps, a drag of 240 pixels moves
  // 20 at a time.
  engine::InputDriver finger(w.engine());
  finger.Press(from);
  finger.Hold(0.05f);
  finger.MoveTo(to, steps);
  finger.Hold(0.05f);
  finger.Release();
  w.Frames(10);
}

// ---------------------------------------------------------------- Prep Rumble

PrepRumble::RumbleGameManager* Rumble() { return PrepRumble::RumbleGameManager::Current(); }
// Null until a Prep Rumble manager exists, which lets ShiftCell be polled while the scene is still
// loading. Code that goes through Selector() directly runs after such a poll has succeeded.
PrepRumble::RumbleRoundSelector* Selector() { return Rumble() != nullptr ? Rumble()->roundSelector.get() : nullptr; }

// The shift list's cell of that shift (from 1), once the list shows it.
PrepRumble::RoundSelectorItemCellView* ShiftCell(int shift) {
  // Returns null while the window is not fully on, so a caller polling for a cell also waits for
  // the window to finish opening.
  PrepRumble::RumbleRoundSelector* selector = Selector();
  if (selector == nullptr || !selector->window->isFullyOn() || !selector->rumbleRoundScroller) return nullptr;
  // The scroller counts from 0 and shifts from 1: shift 64 is the cell at index 63. Just the
  // scroller's active cells are looked through, so a shift scrolled out of reach gives null, and
  // so does a locked one.
  for (const auto& [index, go] : selector->rumbleRoundScroller->scroller->activeCells()) {
    if (index + 1 != shift || !go->activeInHierarchy()) continue;
    if (auto* cell = go->GetComponent<PrepRumble::RoundSelectorItemCellView>(); cell != nullptr && cell->isUnlocked)
      return cell;
  }
  return nullptr;
}

// From the shift list: the shift for a ticket, through its curtain, onto the board.
void PlayShift(DrawnNamesWalk& w, int shift) {
  // Set by the poll itself, so the cell tapped below is the one found on its last pass and not one
  // looked up earlier.
  PrepRumble::RoundSelectorItemCellView* cell = nullptr;
  ASSERT_TRUE(w.PumpUntil([&] { return (cell = ShiftCell(shift)) != nullptr; }, 600)) << "no cell for shift " << shift;
  w.Frames(20);
  w.Tap(cell->button->gameObject);
  ASSERT_TRUE(w.PumpUntil([] { return Selector()->playMinusTicketWindow->isFullyOn(); }, 300));
  w.Frames(10);
  TapShown(w, Selector()->gameObject, "BtnPlay", 5);
  // A shift with a tutorial loads behind its curtain; any other starts with the paw.
  PrepRumble::LoadingRumbleGame* curtain = nullptr;
  // Either sign ends the wait: the curtain with its prompt to tap, or the paw faded in past half.
  // The curtain is looked up afresh on each pass and becomes null when its view is not the active
  // one.
  ASSERT_TRUE(w.PumpUntil([&] {
    curtain = dynamic_cast<PrepRumble::LoadingRumbleGame*>(w.ActiveView(ViewId::Loading_RumbleGame));
    return (curtain != nullptr && curtain->tapToContinue->activeInHierarchy()) ||
           Rumble()->uiManager->pawHandCg->alpha > 0.5f;
  }, 1200)) << "the shift did not load";
  w.Frames(30);
  // Tested again because the wait may have ended on the paw, in which case there is no curtain to
  // tap. The prompt tells whether the curtain is ready; the tap itself goes to tapToContinueBig.
  if (curtain != nullptr && curtain->tapToContinue->activeInHierarchy()) w.Tap(curtain->tapToContinueBig->gameObject);
}

// A finger drawn through the icons, a few frames from one to the next.
void DragThrough(DrawnNamesWalk& w, const std::vector<IngredientItem*>& icons) {
  ASSERT_FALSE(icons.empty());
  engine::InputDriver finger(w.engine());
  finger.Press(OnScreen(icons.front()->transform->position()));
  finger.Hold(0.05f);
  // Each position is read just before the finger sets off for that icon, so an icon that has moved
  // since the press is still met. The first icon took the press, so the loop begins at the second.
  for (std::size_t i = 1; i < icons.size(); ++i) finger.MoveTo(OnScreen(icons[i]->transform->position()), 4);
  finger.Hold(0.05f);
  finger.Release();
}

// Icons of one kind in a row on the board, one unit apart (the board's own prefab).
std::vector<IngredientItem*> Row(IngredientType type, Vector2 from, int count) {
  // The row runs to the right from its first icon: seven icons from {-3, -3} stand at x = -3 to 3.
  // The positions are world positions, set after the icon has been put under the board's item
  // parent.
  std::vector<IngredientItem*> row;
  PrepRumble::RumbleSpawningManager* board = Rumble()->spawningManager.get();
  for (int i = 0; i < count; ++i) {
    GameObject* go = engine::Assets::Instantiate(PrepRumble::PrepRumblePrefabs::Icon(type), board->itemParent.get());
    go->transform->SetPosition({from.x + static_cast<float>(i), from.y, 0});
    auto* item = go->GetComponent<IngredientItem>();
    // The board's own spawning is not run for these icons, so the manager and the entry in the
    // board's item list are given to each one here.
    item->gameManager = Rumble();
    board->AddToListOfAllItem(item);
    row.push_back(item);
  }
  return row;
}

// Like Row, for a single obstacle at a world position; its managers come through InitManager. The
// obstacle is returned so that a caller can move it on to another stage, as is done for the halved
// butter.
PrepRumble::ObstacleItem* PlaceObstacle(ObstacleType type, Vector2 at) {
  PrepRumble::RumbleSpawningManager* board = Rumble()->spawningManager.get();
  GameObject* go = engine::Assets::Instantiate(PrepRumble::PrepRumblePrefabs::Obstacle(type), board->itemParent.get());
  go->transform->SetPosition({at.x, at.y, 0});
  auto* obstacle = go->GetComponent<PrepRumble::ObstacleItem>();
  obstacle->InitManager(Rumble(), board);
  return obstacle;
}

// The list is built at the first call and kept. Its order matters: each stop begins on the screen
// where the one before it ended, so a stop cannot be moved or left out without changing its
// neighbours.
const std::vector<Stop>& RumbleStops() {
  static const std::vector<Stop> stops = {
      {"Prep Rumble's shift list and its star rewards",
       [](DrawnNamesWalk& w) {
         TapShown(w, nullptr, "BtnLeftMenu", 30);
         TapShown(w, nullptr, "BtnMiniGames", 5);
         GameView::ListMiniGameView* list = nullptr;
         // The list view may not exist yet, so it is searched for on each pass. The wait ends with
         // a pointer that is set and a button that is both shown and open to taps.
         ASSERT_TRUE(w.PumpUntil([&] {
           list = engine::Object::FindObjectOfType<GameView::ListMiniGameView>();
           return list != nullptr && list->btnPrepRumble && list->btnPrepRumble->gameObject->activeInHierarchy() &&
                  list->btnPrepRumble->IsInteractable();
         }));
         w.Frames(40);
         w.Tap(list->btnPrepRumble->gameObject);
         ASSERT_TRUE(w.PumpUntil([] { return ShiftCell(kShiftsPlayed + 1) != nullptr; }, 2400)) << "no shift list";
         w.Frames(60);
         TapShown(w, Selector()->gameObject, "BtnStarRewards", 5);
         ASSERT_TRUE(w.PumpUntil([] { return Selector()->starRewardWindow->isFullyOn(); }, 300));
         w.Frames(60);
       }},
      {"a late shift's curtain and its board of every icon and obstacle",
       [](DrawnNamesWalk& w) {
         // The star reward window is still open from the stop before and has to be closed before a
         // shift's cell can be tapped.
         TapShown(w, Selector()->starRewardWindow->gameObject, "BtnClose", 30);
         // An ASSERT_ that fails in a helper leaves that helper alone. The wrapper makes the stop
         // end there too, instead of going on without a board.
         ASSERT_NO_FATAL_FAILURE(PlayShift(w, kShiftsPlayed + 1));
         ASSERT_TRUE(w.PumpUntil([] { return Rumble()->uiManager->gamePlayCg->alpha > 0.99f; }, 1200)) << "no board";
         w.Frames(120);
         // Beside the shift's own icons and obstacles, a row of each other kind
         // and each obstacle in each of its stages, on the board's middle.
         engine::Physics2D::SetGravity({0, 0});
         // The spawning manager's routines are stopped before the board is emptied, so that none
         // goes on working on a board being cleared. With gravity at zero, what is placed below
         // keeps its place instead of falling.
         engine::Routines::StopAllOwnedBy(Rumble()->spawningManager.get());
         Rumble()->spawningManager->DestroyAllItemsAndObstacles();
         w.Frames(2);
         std::vector<IngredientItem*> icons;
         for (int i = 0; i < PrepRumble::kIngredientCount; ++i) {
           // Seven kinds to a row: kinds 0 to 6 at y = 2, the rest at y = 1, with x from -3 to 3.
           // Kind 9, for example, stands at x = -3 + 2 = -1 on the lower row. The two rows have
           // room for fourteen kinds; one more would land on the place of kind 7.
           const auto row = Row(static_cast<IngredientType>(i), {-3.0f + static_cast<float>(i % 7), i < 7 ? 2.0f : 1.0f}, 1);
           icons.insert(icons.end(), row.begin(), row.end());
         }
         // Three jellies take x = -3 to -1 and two frozen icons x = 0 and 1, all at y = 0, between
         // the rows of kinds above and the obstacles at y = -1. Anything added here needs a free
         // place of its own.
         const auto jellies = Row(IngredientType::Salmon, {-3, 0}, 3);
         for (IngredientItem* j : jellies) j->BecomeJellyItem(Rumble()->spawningManager->JellySpriteOf(j->ingredientType));
         const auto frozen = Row(IngredientType::Rice, {0, 0}, 2);
         for (IngredientItem* f : frozen) f->ice->SetActive(true);
         PlaceObstacle(ObstacleType::Potato, {-3, -1});
         PlaceObstacle(ObstacleType::Caramel, {-2, -1});
         PlaceObstacle(ObstacleType::Ice, {-1, -1});
         PlaceObstacle(ObstacleType::Butter, {0, -1});
         // The second butter is there for its half sprite, while the one beside it stays whole, so
         // both stages are drawn in the same frames.
         PrepRumble::ObstacleItem* halved = PlaceObstacle(ObstacleType::Butter, {1, -1});
         if (halved->butter) halved->butter->ChangeToHalfSprite();
         w.Frames(60);
         // A link of three, its line drawn while the finger is down.
         const auto beef = Row(IngredientType::Beef, {-2, -3}, 3);
         // The finger is led by hand here and not by DragThrough, which lifts it right after the
         // last icon. The 20 frames before the release are what get the link's line drawn.
         engine::InputDriver finger(w.engine());
         finger.Press(OnScreen(beef[0]->transform->position()));
         finger.MoveTo(OnScreen(beef[1]->transform->position()), 4);
         finger.MoveTo(OnScreen(beef[2]->transform->position()), 4);
         w.Frames(20);
         finger.Release();
         w.Frames(30);
       }},
      {"a link of seven, its Clearance Sweep and the sweep's blast",
       [](DrawnNamesWalk& w) {
         w.Frames(200);  // the combo window closes
         // Seven in a row, from x = -3 to 3 at y = -3, below the icons and obstacles laid in the
         // stop before.
         const auto udon = Row(IngredientType::Udon, {-3, -3}, 7);
         w.Frames(3);
         DragThrough(w, udon);
         w.Frames(70);
         // Exactly one sweep must be out before the first of the spawned list is taken: on an
         // empty list front() would have nothing to return, and with two it would be unclear which
         // one the link had made.
         engine::ObjectPool* sweeps = Rumble()->spawningManager->clearancePool.get();
         ASSERT_EQ(sweeps->spawnedCount(), 1) << "a link of seven leaves a sweep";
         GameObject* sweep = sweeps->spawned().front().get();
         w.Frames(30);
         w.Tap(sweep);
         w.Frames(40);
       }},
      {"fever mode",
       [](DrawnNamesWalk& w) {
         w.Frames(200);
         // The fever is raised by hand so that the single link of three that follows is enough to
         // start the mode. It is set after the 200 frames of waiting, right before the link.
         Rumble()->SetCurrentFever(99.5f);
         const auto squid = Row(IngredientType::Squid, {-1, -3}, 3);
         w.Frames(3);
         DragThrough(w, squid);
         ASSERT_TRUE(w.PumpUntil([] { return Rumble()->IsFeverMode; }, 60)) << "no fever";
         w.Frames(90);
       }},
      {"the pause and its leave question",
       [](DrawnNamesWalk& w) {
         // Quit brings up the question, Stay answers it and Resume closes the menu. The round has
         // to be running again at the end, since the next stop waits for its clock to run out.
         TapShown(w, Rumble()->uiManager->gameObject, "BtnPause", 30);
         ASSERT_TRUE(w.PumpUntil([] { return Rumble()->uiManager->pauseMenu->pauseWindow->isFullyOn(); }, 120));
         TapShown(w, Rumble()->uiManager->pauseMenu->gameObject, "BtnQuit", 30);
         TapShown(w, Rumble()->uiManager->pauseMenu->gameObject, "BtnStay", 30);
         TapShown(w, Rumble()->uiManager->pauseMenu->gameObject, "BtnResume", 30);
       }},
      {"the five-second warning, time's up and the shift's end window",
       [](DrawnNamesWalk& w) {
         // To the server the shift took as long as a player's would.
         testsupport::SetServerClockAhead(w.server_, 120);
         // The longest wait of the walk, 60 * 70 = 4200, because the round is left to run out by
         // itself.
         ASSERT_TRUE(w.PumpUntil([] { return Rumble()->isTimeUp; }, 60 * 70)) << "the clock did not run out";
         PrepRumble::RumbleUIManager* ui = Rumble()->uiManager.get();
         // How the round scores is not steered, so either end window will do. The next stop tells
         // the two apart by the same test.
         ASSERT_TRUE(w.PumpUntil([ui] {
           return ui->successWindowController->thisWindow->isFullyOn() || ui->failedWindowController->failedWindow->isFullyOn();
         }, 900)) << "no end window";
         w.Frames(120);
       }},
      {"the first shift's in-round tutorial, tapped through",
       [](DrawnNamesWalk& w) {
         PrepRumble::RumbleUIManager* ui = Rumble()->uiManager.get();
         // The end window that is up decides both where the button is looked for and what it is
         // called: BtnContinue after a success, BtnBack after a failure.
         GameObject* window = ui->successWindowController->thisWindow->isFullyOn()
                                  ? ui->successWindowController->gameObject
                                  : ui->failedWindowController->gameObject;
         TapShown(w, window, ui->successWindowController->thisWindow->isFullyOn() ? "BtnContinue" : "BtnBack", 5);
         ASSERT_TRUE(w.PumpUntil([] { return ShiftCell(1) != nullptr || ShiftCell(kShiftsPlayed + 2) != nullptr; }, 1200));
         w.Frames(30);
         // Back along the list to the first shift.
         for (int i = 0; i < 80 && ShiftCell(1) == nullptr; ++i) {
           GameObject* list = Selector()->rumbleRoundScroller->scroller->gameObject;
           const Vector2 middle = MiddleOf(list);
           // The finger goes 240 pixels to the right in six steps of 40, which pulls earlier
           // shifts into view. The loop stops as soon as shift 1 has a cell; if 80 drags do not
           // get there, PlayShift reports the missing cell.
           Drag(w, middle - Vector2{120, 0}, middle + Vector2{120, 0}, 6);
         }
         ASSERT_NO_FATAL_FAILURE(PlayShift(w, 1));
         PrepRumble::TutorialUIManager* tutorial = nullptr;
         // The tutorial's manager may be there before its first dialog, so the wait goes on until
         // its tap area is shown as well.
         ASSERT_TRUE(w.PumpUntil([&] {
           tutorial = engine::Object::FindObjectOfType<PrepRumble::TutorialUIManager>();
           return tutorial != nullptr && Shown(tutorial->gameObject, "TapArea") != nullptr;
         }, 1200)) << "no tutorial";
         // Each dialog: a tap ends its typing, the next moves on.
         for (int i = 0; i < 60; ++i) {
           // The frames come before the look-up, so a tap area that goes away after the last tap
           // has time to do so. At two taps a dialog, 60 rounds are enough for 30 dialogs.
           w.Frames(40);
           GameObject* tap = Shown(tutorial->gameObject, "TapArea");
           if (tap == nullptr) break;
           w.Tap(tap);
         }
         EXPECT_EQ(Shown(tutorial->gameObject, "TapArea"), nullptr) << "the tutorial did not end";
         w.Frames(120);
       }},
      {"the shift after the tutorial, left from the pause",
       [](DrawnNamesWalk& w) {
         // The pause button serves as the sign that play has begun. Leaving from the pause ends
         // this stop on the shift list, where the test then looks for its way back to the
         // restaurant.
         ASSERT_TRUE(w.PumpUntil([] { return Shown(Rumble()->uiManager->gameObject, "BtnPause") != nullptr; }, 1200));
         w.Frames(120);
         TapShown(w, Rumble()->uiManager->gameObject, "BtnPause", 30);
         TapShown(w, Rumble()->uiManager->pauseMenu->gameObject, "BtnQuit", 30);
         TapShown(w, Rumble()->uiManager->pauseMenu->gameObject, "BtnLeave", 5);
         ASSERT_TRUE(w.PumpUntil([] { return Selector()->window->isFullyOn(); }, 1200)) << "no shift list";
         w.Frames(60);
       }},
  };
  return stops;
}

// ---------------------------------------------------------------- the cabin

Cabin::CabinGameManager* CabinManager() { return Cabin::CabinGameManager::Current(); }
MiniGame::UIGameManager* CabinFrame() { return MiniGame::CurrentFrame(); }
// Null as long as there is no mini-game frame, or when the frame's game play view is of another
// kind, so it can be polled while the cabin loads.
Cabin::UIGameView* CabinView() {
  return CabinFrame() != nullptr
             ? dynamic_cast<Cabin::UIGameView*>(CabinFrame()->GetViewBase(MiniGame::ViewType::GamePlay))
             : nullptr;
}
template <class P>
P* CabinPopup(MiniGame::PopupType type) {
  // A popup that is found need not be on screen. Where that matters, callers also test
  // activeInHierarchy, as is done for the postcard and the purchase of the room.
  return CabinFrame() != nullptr ? dynamic_cast<P*>(CabinFrame()->GetPopupBase(type)) : nullptr;
}
Cabin::UIShopView* Shop() { return CabinPopup<Cabin::UIShopView>(MiniGame::PopupType::POPUP_SHOP_CABIN); }
Cabin::UIPopupStorage* Storage() { return CabinPopup<Cabin::UIPopupStorage>(MiniGame::PopupType::POPUP_STORAGE); }

// The centre of a cell of a room's floor or wall (room 0 or 1).
Vector3 Cell(int room, bool wall, int x, int y) {
  // A cell is one unit wide and the group's position is the corner of cell (0, 0), so the halves
  // lead to the middle: cell (3, 0) lies 3.5 to the right of that corner and 0.5 above it. Rooms
  // count from 0 here, while the camera controller's GetCurrentRoom gives 2 for the second one.
  const Cabin::RoomInfo& r = CabinManager()->_rooms.rooms[static_cast<std::size_t>(room)];
  const Vector3 o = (wall ? r.groupWallLv : r.groupFloorLv)->transform->position();
  return {o.x + static_cast<float>(x) + 0.5f, o.y + static_cast<float>(y) + 0.5f, 0};
}

Cabin::DragDropButton* StorageButton(int id) {
  if (Storage() == nullptr) return nullptr;
  // Only the bar's active buttons are searched, so the tab that holds the piece has to be open.
  // Null means that no active button is bound to that id.
  for (Cabin::DragDropButton* b : Storage()->ActiveButtons()) {
    if (b->boundId == id) return b;
  }
  return nullptr;
}

// Buys every piece of the shop's open tab, a tile at a time, page by page.
void BuyTheTab(DrawnNamesWalk& w) {
  Cabin::UIShopView* shop = Shop();
  for (int page = 0; page < 4; ++page) {
    // The same tiles are gone through again on each page. A page that is not full leaves some
    // without data, and those are skipped.
    for (const auto& tile : shop->_itemViews) {
      if (!tile->hasData || !tile->gameObject->activeInHierarchy()) continue;
      w.Tap(tile->_btnItem->gameObject);
      w.Frames(40);
      // A piece that cannot be bought still has its details opened and closed, which is enough to
      // have them drawn.
      if (shop->_btnBuy->gameObject->activeInHierarchy() && shop->_btnBuy->IsInteractable()) {
        w.Tap(shop->_btnBuy->gameObject);
        // The details cannot be closed while this lock is set, so the tap on the close button
        // below has to wait until the purchase has released it.
        ASSERT_TRUE(w.PumpUntil([shop] { return !shop->_isLockInfoClose; }, 300));
        w.Frames(10);
      }
      w.Tap(shop->_btnInfoClose->gameObject);
      w.Frames(30);
    }
    // The last page is known by its right button being hidden or taking no taps. The limit of four
    // pages ends the loop in any case.
    if (!shop->_btnRight->gameObject->activeInHierarchy() || !shop->_btnRight->IsInteractable()) break;
    w.Tap(shop->_btnRight->gameObject);
    w.Frames(30);
  }
}

// A piece dragged out of the storage bar onto a cell; false when it is not in storage.
bool PlaceFromStorage(DrawnNamesWalk& w, int id, Vector3 cell) {
  Cabin::DragDropButton* button = StorageButton(id);
  if (button == nullptr) return false;
  // True says that the button was found and the drag made, not that the piece was accepted at that
  // cell. Both callers check the placing for themselves afterwards: one by the selected object,
  // the other by the tutorial's next step.
  Drag(w, MiddleOf(button->gameObject), OnScreen(cell));
  w.Frames(20);
  return true;
}

const std::vector<Stop>& CabinStops() {
  static const std::vector<Stop> stops = {
      {"the cabin's loading view, its first room and the roaming bear",
       [](DrawnNamesWalk& w) {
         TapShown(w, nullptr, "BtnLeftMenu", 30);
         TapShown(w, nullptr, "BtnTravel", 5);
         ASSERT_TRUE(w.PumpUntil([] { return Shown(nullptr, "BtnCabin") != nullptr; }, 300));
         w.Frames(30);
         TapShown(w, nullptr, "BtnCabin", 5);
         // The manager, the built rooms and the game play view are all waited for, as the stops
         // that follow use each of them without another check.
         ASSERT_TRUE(w.PumpUntil([] { return CabinManager() != nullptr && CabinManager()->roomsBuilt() && CabinView() != nullptr; },
                                 2400));
         w.Frames(360);
       }},
      {"the cabin shop: every style's pieces, their details, each bought",
       [](DrawnNamesWalk& w) {
         w.Tap(CabinView()->_btnFurnitureShop->gameObject);
         w.Frames(40);
         ASSERT_NE(Shop(), nullptr);
         // These purchases also stock the storage: the pieces, floors and wallpapers that later
         // stops place are bought here.
         for (const auto& tab : Shop()->_btnTab) {
           w.Tap(tab->_btnTab->gameObject);
           w.Frames(30);
           ASSERT_NO_FATAL_FAILURE(BuyTheTab(w));
         }
         w.Tap(Shop()->_btnClose->gameObject);
         w.Frames(40);
       }},
      {"the storage bar's tabs and pieces placed and turned through their directions",
       [](DrawnNamesWalk& w) {
         w.Tap(CabinView()->_btnStorage->gameObject);
         w.Frames(40);
         ASSERT_TRUE(CabinManager()->isEditorMode);
         for (const auto& tab : Storage()->_btnTab) {
           w.Tap(tab->_btnTab->gameObject);
           w.Frames(30);
         }
         // The loop above leaves the last tab open. The pieces below are dragged out of the first
         // one, so it has to be opened again.
         w.Tap(Storage()->_btnTab.front()->_btnTab->gameObject);
         w.Frames(30);
         // Floor pieces along the room, wall pieces on the wall; each turned
         // through every direction it has.
         struct Piece {
           int id;
           bool wall;
           int x, y;
         };
         // Each entry gives an id, whether it hangs on the wall, and its cell in the first room.
         // The entry {326, true, 2, 1} is dropped 2.5 to the right of the wall's corner and 1.5
         // above it. The cells are spread out so that the pieces do not get in each other's way.
         const Piece pieces[] = {{322, false, 0, 0}, {321, false, 1, 2}, {323, false, 3, 0}, {324, false, 6, 0},
                                 {327, false, 6, 3}, {325, true, 0, 1}, {326, true, 2, 1}};
         for (const Piece& p : pieces) {
           SCOPED_TRACE(p.id);
           ASSERT_TRUE(PlaceFromStorage(w, p.id, Cell(0, p.wall, p.x, p.y))) << "not in storage";
           // A piece just dropped is the selected one, and the rotation button works on the
           // selection. Without this check a drop that failed would show up only as turns that do
           // nothing.
           Cabin::DecorationObject* placed = CabinManager()->GetSelectedObject();
           ASSERT_NE(placed, nullptr) << "not placed";
           // Counting starts at 1 because the piece already shows one direction when it is
           // dropped: with four directions it takes three taps, with one none at all.
           for (int turn = 1; turn < placed->GetMaxDirectionIndex(); ++turn) {
             w.Tap(CabinView()->_btnRotation->gameObject);
             w.Frames(20);
           }
         }
         w.Frames(30);
       }},
      {"the room in use: pieces opened and a postcard revealed",
       [](DrawnNamesWalk& w) {
         w.Tap(CabinView()->_btnExitEditorMode->gameObject);
         w.Frames(60);
         ASSERT_FALSE(CabinManager()->isEditorMode);
         // The pieces are collected once, before the first tap. Those not active in the hierarchy
         // are skipped, as there is nothing of them on screen to tap.
         for (Cabin::DecorationObject* piece : engine::Object::FindObjectsOfType<Cabin::DecorationObject>()) {
           if (!piece->gameObject->activeInHierarchy()) continue;
           w.Tap(piece->_tapCollider->gameObject);
           w.Frames(40);
           auto* postcard = CabinPopup<Cabin::UIPopupShowSpecialItem>(MiniGame::PopupType::POPUP_SPECIAL_POSTCARD);
           // Any of the taps may have brought up the postcard, so it is looked for after each one
           // and closed before the next piece is tapped.
           if (postcard != nullptr && postcard->gameObject->activeInHierarchy()) {
             w.Frames(40);
             w.Tap(postcard->_btnClose->gameObject);
             w.Frames(40);
           }
         }
         w.Frames(150);
       }},
      {"the second room: its lock, bought, and every style's floor and wallpaper laid",
       [](DrawnNamesWalk& w) {
         // Both ends are turned into screen points once, before the camera moves, so each try is
         // the same swipe from right to left. Worked out again after a swipe, the cells of the
         // first room could lie off the screen.
         const Vector2 from = OnScreen(Cell(0, false, 7, 4)), to = OnScreen(Cell(0, false, 0, 4));
         for (int i = 0; i < 6 && CabinManager()->cameraController->GetCurrentRoom() != 2; ++i) Drag(w, from, to, 8);
         ASSERT_TRUE(w.PumpUntil([] { return CabinManager()->cameraController->GetCurrentRoom() == 2; }, 200));
         w.Frames(60);
         w.Tap(CabinManager()->_btnBuyRoom2->gameObject);
         w.Frames(30);
         auto* buy = CabinPopup<Cabin::UIPopupBuyRoom>(MiniGame::PopupType::POPUP_BUY_ROOM);
         ASSERT_NE(buy, nullptr);
         ASSERT_TRUE(buy->gameObject->activeInHierarchy());
         w.Frames(30);
         w.Click(buy->_btnYes->gameObject);
         // Ownership is read from the room itself and not from the popup closing, since the floors
         // and wallpapers below are meant for a room that is owned.
         ASSERT_TRUE(w.PumpUntil([] { return CabinManager()->_rooms.rooms[1].owned; }, 300));
         w.Frames(60);
         w.Tap(CabinView()->_btnStorage->gameObject);
         w.Frames(40);
         // A floor or a wallpaper in storage is laid in the room by a tap.
         const auto& room = CabinManager()->_rooms.rooms[1];
         // Each id comes with the tab its button is under, because StorageButton finds only what
         // the open tab shows. Two ids belong to each style.
         const std::pair<int, Cabin::TabType> styles[] = {{331, Cabin::TabType::SCI_FI}, {332, Cabin::TabType::SCI_FI},
                                                          {341, Cabin::TabType::FRUITS}, {342, Cabin::TabType::FRUITS},
                                                          {351, Cabin::TabType::SPOOKY}, {352, Cabin::TabType::SPOOKY}};
         for (const auto& [id, style] : styles) {
           SCOPED_TRACE(id);
           // The bar lowered by the last tap comes up again for its tabs.
           w.Tap(Storage()->_btnShow->gameObject);
           w.Frames(30);
           for (const auto& tab : Storage()->_btnTab) {
             if (tab->GetTabType() == style) w.Tap(tab->_btnTab->gameObject);
           }
           w.Frames(30);
           // Both indices are read before the first tap. A change in either counts as laid, so the
           // table above need not say which id is a floor and which a wallpaper.
           const int floorWas = room._floorStyleState->currentStateIndex;
           const int wallWas = room._wallpaperStyleState->currentStateIndex;
           const auto laid = [&] {
             return room._floorStyleState->currentStateIndex != floorWas ||
                    room._wallpaperStyleState->currentStateIndex != wallWas;
           };
           // A press lowers the bar; a tap on the lowered bar lays it.
           for (int tap = 0; tap < 3 && !laid(); ++tap) {
             // The button is looked up again for each tap, since the bar moves between them and
             // the 40 frames may change what it shows.
             Cabin::DragDropButton* button = StorageButton(id);
             ASSERT_NE(button, nullptr) << "not in storage";
             w.Tap(button->gameObject);
             w.Frames(40);
           }
           // An EXPECT_ and not an ASSERT_, so that one style that fails does not keep the
           // remaining ones from being laid and drawn.
           EXPECT_TRUE(laid()) << "nothing was laid";
         }
         w.Tap(CabinView()->_btnExitEditorMode->gameObject);
         w.Frames(120);
       }},
  };
  return stops;
}

// ---------------------------------------------------------------- the cabin tutorial

Intro::TutorialCabin* CabinTutorial(DrawnNamesWalk& w) {
  return dynamic_cast<Intro::TutorialCabin*>(w.ActiveView(ViewId::Tutorial_Cabin));
}
int TutorialStep(DrawnNamesWalk& w) {
  // -1 stands for a tutorial that is not the active view. It differs from each real step, so a
  // wait for a given step simply goes on while the tutorial is away.
  Intro::TutorialCabin* tutorial = CabinTutorial(w);
  return tutorial != nullptr ? tutorial->currentStepIndex : -1;
}
// A tap on the target of a tap step, once its highlight is in place (the
// step's routine has run to its end, which takes the next step's index, and
// the blocker is down: a hole that waits for the server's list comes late on
// a loaded machine); then the next step.
void TapTarget(DrawnNamesWalk& w, const engine::Component* target, int next) {
  ASSERT_NE(target, nullptr);
  ASSERT_TRUE(w.PumpUntil(
      [&] {
        const Intro::TutorialCabin* t = CabinTutorial(w);
        return t != nullptr && t->stepIdx() > t->currentStepIndex && !(t->blocker && t->blocker->activeSelf());
      },
      600))
      << "the highlight before step " << next;
  w.Frames(20);
  w.Tap(target->gameObject);
  ASSERT_TRUE(w.PumpUntil([&] { return TutorialStep(w) == next; }, 600)) << "to step " << next << ", at " << TutorialStep(w);
}
// Taps on the step's next button until the step after it shows.
void NextDialog(DrawnNamesWalk& w) {
  const int at = TutorialStep(w);
  // The step says which dialog box it speaks through, and the button tapped below is that box's
  // own. The pointer is taken once, for the step that is showing now.
  const Intro::StepTutorial* step = CabinTutorial(w)->currentStep();
  ASSERT_NE(step, nullptr);
  Intro::DialogView* box = CabinTutorial(w)->dialogViews.at(static_cast<std::size_t>(step->DialogStateNumber)).get();
  ASSERT_TRUE(w.PumpUntil([box] { return box->btnNextDialog->gameObject->activeInHierarchy(); }, 300));
  // One tap may do no more than finish the text, so taps are repeated, up to twelve. The step is
  // checked before each, so none falls on the dialog after it.
  for (int i = 0; i < 12 && TutorialStep(w) == at; ++i) {
    w.Tap(box->btnNextDialog->gameObject);
    w.Frames(20);
  }
  ASSERT_NE(TutorialStep(w), at) << "the next button did not move on from step " << at;
  w.Frames(40);
}

const std::vector<Stop>& CabinTutorialStops() {
  static const std::vector<Stop> stops = {
      {"the cabin tutorial's highlights from the HUD to the cabin",
       [](DrawnNamesWalk& w) {
         DataManager& data = w.data();
         // The level and the intros marked as seen have to be in place before
         // ShowIntroByStartLevel is called, so that the cabin's tutorial is the one it shows. The
         // wait for step 0 confirms this.
         data.profileData.level = 25;
         for (const char* seen : {"buying-furniture-ingredient", "mini-game", "harvest", "travel", "fish-race-mini-game"})
           data.profileData.UpdateIntroShowedLocally(seen);
         GameData::Saver::Save(static_cast<int>(ViewId::IntroStaffView_Sailor),
                               GameData::Saver::MAP_SUFFIX.at(GameData::Saver::Suffix::StaffComic));
         auto* ddol = engine::Object::FindObjectOfType<DDOL>();
         ASSERT_NE(ddol, nullptr);
         dynamic_cast<IntroController*>(ddol->IntroController.get())->ShowIntroByStartLevel();
         ASSERT_TRUE(w.PumpUntil([&] { return TutorialStep(w) == 0; }, 600)) << "no cabin tutorial";
         w.Frames(60);
         ASSERT_NO_FATAL_FAILURE(NextDialog(w));
         ASSERT_NO_FATAL_FAILURE(TapTarget(w, Shown(nullptr, "BtnLeftMenu")->transform, 2));
         ASSERT_NO_FATAL_FAILURE(TapTarget(w, Shown(nullptr, "BtnTravel")->transform, 3));
         ASSERT_TRUE(w.PumpUntil([] { return Shown(nullptr, "BtnCabin") != nullptr; }, 300));
         ASSERT_NO_FATAL_FAILURE(TapTarget(w, Shown(nullptr, "BtnCabin")->transform, 4));
         // The step count reaches 4 with the tap on the cabin button, while the cabin is still to
         // load. The next stop uses the cabin's view and this dialog box at once, so both are
         // waited for here.
         ASSERT_TRUE(w.PumpUntil([&] {
           return CabinView() != nullptr && CabinTutorial(w)->dialogViews[1]->gameObject->activeInHierarchy();
         }, 2400));
         w.Frames(60);
       }},
      {"the tutorial's highlights in the shop, the bed bought",
       [](DrawnNamesWalk& w) {
         ASSERT_NO_FATAL_FAILURE(NextDialog(w));  // 4
         ASSERT_NO_FATAL_FAILURE(NextDialog(w));  // 5
         ASSERT_NO_FATAL_FAILURE(TapTarget(w, CabinView()->_btnFurnitureShop.get(), 7));
         ASSERT_NO_FATAL_FAILURE(NextDialog(w));  // 7
         ASSERT_NO_FATAL_FAILURE(NextDialog(w));  // 8
         // Stays null when no tile with data holds id 321, and TapTarget then fails on its null
         // check. The last stop drags this same id out of storage.
         engine::Button* bed = nullptr;
         for (const auto& tile : Shop()->_itemViews) {
           if (tile->hasData && tile->_data.id == 321) bed = tile->_btnItem.get();
         }
         ASSERT_NO_FATAL_FAILURE(TapTarget(w, bed, 10));
         ASSERT_NO_FATAL_FAILURE(TapTarget(w, Shop()->_btnBuy.get(), 11));
         ASSERT_TRUE(w.PumpUntil([&] { return CabinTutorial(w)->dialogViews[1]->gameObject->activeInHierarchy(); }, 600));
         w.Frames(60);
       }},
      {"the tutorial's highlights on the storage bar, the bed placed, to its end",
       [](DrawnNamesWalk& w) {
         ASSERT_NO_FATAL_FAILURE(NextDialog(w));  // 11
         ASSERT_NO_FATAL_FAILURE(TapTarget(w, Shop()->_btnClose.get(), 13));
         ASSERT_NO_FATAL_FAILURE(TapTarget(w, CabinView()->_btnStorage.get(), 14));
         // Three dialogs lead from step 14 to step 17, which is not answered by a tap: there the
         // player has to drag the bed into the room.
         for (int i = 0; i < 3; ++i) ASSERT_NO_FATAL_FAILURE(NextDialog(w));  // 14 to 16
         ASSERT_EQ(TutorialStep(w), 17);
         w.Frames(60);
         ASSERT_TRUE(PlaceFromStorage(w, 321, Cell(0, false, 3, 3))) << "the bed is not in storage";
         // PlaceFromStorage reports only that the drag was made. That the tutorial goes on to step
         // 18 shows that the bed was taken at cell (3, 3).
         ASSERT_TRUE(w.PumpUntil([&] { return TutorialStep(w) == 18; }, 300)) << "the bed was not placed";
         w.Frames(40);
         for (int i = 0; i < 5; ++i) ASSERT_NO_FATAL_FAILURE(NextDialog(w));  // 18 to 22
         ASSERT_NO_FATAL_FAILURE(TapTarget(w, CabinView()->_btnExitEditorMode.get(), 24));
         ASSERT_NO_FATAL_FAILURE(NextDialog(w));  // 24
         ASSERT_NO_FATAL_FAILURE(NextDialog(w));  // 25
         Intro::DialogView* last = CabinTutorial(w)->dialogViews.at(1).get();
         // No step follows the last dialog, so NextDialog has nothing to wait for and the taps go
         // on until the view is no longer active. The box is tapped only while the tutorial is
         // still there.
         for (int i = 0; i < 12 && w.IsActive(ViewId::Tutorial_Cabin); ++i) {
           w.Tap(last->btnNextDialog->gameObject);
           w.Frames(20);
         }
         ASSERT_TRUE(w.PumpUntil([&] { return !w.IsActive(ViewId::Tutorial_Cabin); }, 300)) << "the tutorial did not end";
         w.Frames(60);
       }},
  };
  return stops;
}

// ---------------------------------------------------------------- the developer scenes

void LoadTestScene(DrawnNamesWalk& w, const std::string& scene) {
  // Switched on before the console's key is pressed. It stays on for the rest of the test, until
  // the fixture's destructor switches it off.
  DeveloperSettings::enabled = true;
  engine::InputDriver keys(w.engine());
  auto* console = engine::Object::FindObjectOfType<DevTools::DeveloperConsole>();
  ASSERT_NE(console, nullptr);
  // The key opens a closed console and closes an open one, so it is pressed only when the console
  // is closed.
  if (!console->isOpen()) keys.PressKey(DevTools::DeveloperConsole::kToggleKey);
  w.Frames(5);
  ASSERT_TRUE(console->isOpen());
  w.Tap(console->input->gameObject);
  // The name is used twice: "FollowCamera" is typed as "Test scene: FollowCamera" and has to bring
  // up the scene named "Test_FollowCamera". The tap on the input field comes first, so that the
  // text goes there.
  keys.TypeText("Test scene: " + scene);
  w.Frames(2);
  keys.PressKey(engine::KeyCode::Return);
  ASSERT_TRUE(w.PumpUntil([&] { return w.ActiveSceneName() == "Test_" + scene; }, 600)) << scene;
  // Closes the console again, so that it neither covers the scene nor takes the arrow keys pressed
  // by the stops.
  keys.PressKey(DevTools::DeveloperConsole::kToggleKey);
  w.Frames(5);
}

// Each of these stops loads its own scene through the console, so unlike the stops of the game
// they do not lean on what the one before left behind.
const std::vector<Stop>& DeveloperStops() {
  static const std::vector<Stop> stops = {
      {"the follow camera's scene, walked", [](DrawnNamesWalk& w) {
         ASSERT_NO_FATAL_FAILURE(LoadTestScene(w, "FollowCamera"));
         engine::InputDriver keys(w.engine());
         // The key stays down while the 90 frames run, so the walk lasts that long. The driver has
         // to live until KeyUp lets go of it.
         keys.KeyDown(engine::KeyCode::RightArrow);
         w.Frames(90);
         keys.KeyUp(engine::KeyCode::RightArrow);
         w.Frames(10);
       }},
      {"the scrolling backdrop's scene", [](DrawnNamesWalk& w) {
         ASSERT_NO_FATAL_FAILURE(LoadTestScene(w, "ScrollingBackdrop"));
         engine::InputDriver keys(w.engine());
         keys.KeyDown(engine::KeyCode::UpArrow);
         w.Frames(60);
         keys.KeyUp(engine::KeyCode::UpArrow);
         w.Frames(10);
       }},
      {"the platformer's scene", [](DrawnNamesWalk& w) {
         ASSERT_NO_FATAL_FAILURE(LoadTestScene(w, "Platformer"));
         w.Frames(60);
       }},
      {"the navigation agent's scene", [](DrawnNamesWalk& w) {
         ASSERT_NO_FATAL_FAILURE(LoadTestScene(w, "Navigation"));
         w.Frames(120);
       }},
  };
  return stops;
}

// ---------------------------------------------------------------- the walk

class DrawnNamesRumbleCabinWalk : public DrawnNamesWalk {
 protected:
  // Gravity and the developer setting belong to the whole program and not to one fixture. A
  // destructor also runs after a failed assertion, so the next test starts with both set back,
  // however far this one came.
  ~DrawnNamesRumbleCabinWalk() override {
    DeveloperSettings::enabled = false;
    engine::Physics2D::SetGravity({0, -9.81f});
  }
  // The player signed in once, then given the shifts and the shells on the
  // server, and the program started again as a returning player would.
  void ReturningPlayer() {
    // The first start is needed because the account has to exist on the server before its records
    // can be edited. The HUD being up shows that signing in is complete.
    Launch();
    ASSERT_TRUE(ReachSignIn());
    SignInByEmail(kEmail);
    ASSERT_TRUE(PumpUntil([&] { return InRestaurantWithHud(); }, 2400));
    Frames(60);
    testsupport::WithServerRecords(serverDir(), [](localserver::Database& db) {
      // There is no WHERE clause, so each player in the database gets the shells and the tickets.
      // The walk's own sign-in is what puts a player there.
      db.Prepare("UPDATE players SET shell = 5000000, ticket = 20").Run();
      for (int level = 1; level <= kShiftsPlayed; ++level) {
        // The SELECT supplies the player's id, so one run adds a row for each player. With a
        // single player the loop leaves 63 rows, levels 1 to 63 with three stars each, and shift
        // 64 is the next to play.
        db.Prepare("INSERT INTO minigame_levels (player_id, game_id, level, star) SELECT id, ?, ?, 3 FROM players")
            .Bind(PrepRumble::kPrepRumbleGameId, level)
            .Run();
      }
    });
    // The running program still holds what it loaded at sign-in. Starting again makes it read the
    // edited records, and the wait below shows that it comes up without another sign-in.
    Restart();
    ASSERT_TRUE(PumpUntil([&] { return InRestaurantWithHud(); }, 2400));
    Frames(120);
    TakeDrawnNames();  // the restaurant is the main walk's
  }
  // From a scene of the game back to the restaurant with the HUD.
  void BackToTheRestaurant(GameObject* root, const char* button) {
    TapShown(*this, root, button, 5);
    // The restaurant can count as reached while the loading view still lies over it, so that view
    // has to be gone as well.
    ASSERT_TRUE(PumpUntil([&] { return InRestaurantWithHud() && !IsActive(ViewId::Loading_MiniGameToRestaurant); }, 2400));
    Frames(60);
    // Names drawn on the way back are taken here and dropped, so that they are not counted to the
    // first stop of the next walk.
    TakeDrawnNames();
  }
};

// The three walks share one run of the program. After each of the first two, the game goes back to
// the restaurant, where the next one starts. The developer scenes come last, as they leave the
// game's own scenes and nothing leads back from them.
TEST_F(DrawnNamesRumbleCabinWalk, EveryNameDrawnInPrepRumbleTheCabinAndTheDeveloperScenesHasAPicture) {
  ASSERT_NO_FATAL_FAILURE(ReturningPlayer());
  Walk(RumbleStops());
  // A fatal failure inside a stop returns from that stop and not from this test, so it is asked
  // for here before going on from a screen that may not have been reached.
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NO_FATAL_FAILURE(BackToTheRestaurant(Selector()->window->gameObject, "BtnBack"));
  Walk(CabinStops());
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NO_FATAL_FAILURE(BackToTheRestaurant(CabinView()->gameObject, "BtnBack"));
  Walk(DeveloperStops());
}

// The tutorial starts when the cabin's level is reached.
TEST_F(DrawnNamesRumbleCabinWalk, EveryNameDrawnInTheCabinTutorialHasAPicture) {
  // A start of its own, so that the tutorial finds a cabin where nothing has been bought or
  // placed. The shells given here are also there when it has the bed bought.
  ASSERT_NO_FATAL_FAILURE(ReturningPlayer());
  Walk(CabinTutorialStops());
}

}  // namespace
}  // namespace journey
