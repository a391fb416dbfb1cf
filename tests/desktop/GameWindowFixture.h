#pragma once
// The whole program in a real window on a (virtual) display, against a
// local game server of its own: the launch scene loaded, frames driven
// with the network waited for in between, and the views found through the
// service object. A test may prepare the server or the device in
// BeforeLaunch (the server runs then, the program does not yet).
#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/desktop/Picture.h"
#include "engine/desktop/Window.h"
#include "engine/ui/Selectable.h"
#include "frame/ViewId.h"
#include "local_server/Database.h"
#include "local_server/Server.h"
#include "restaurant/CustomerController.h"
#include "server/Records/IslandId.h"
#include "tests/desktop/DesktopTestSupport.h"

class DDOL;
namespace GameView {
class ListMiniGameView;
}
namespace PrepRumble {
class LoadingRumbleGame;
class RoundSelectorItemCellView;
}
namespace Map {
class IslandController;
}
namespace engine {
class GameObject;
}
namespace Utilities::UI_Manager_System {
class BaseView;
}

namespace desktoptest {

class GameWindowTest : public testsupport::EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  virtual void BeforeLaunch() {}

  // Window frames until done() holds, waiting for the network in between.
  bool FramesUntil(const std::function<bool()>& done, int maxFrames = 1800);
  void Frames(int n);
  // Signs a player in over plain HTTP, as the e-mail sign-in does; the
  // session token (empty on failure). Saved before the launch, the game
  // starts as a returning player.
  std::string SignInDirect(const std::string& email);
  // Changes the server's records while it runs (testsupport::WithServerRecords).
  void OnServer(const std::function<void(localserver::Database&)>& change);
  // The program ends and the player starts it again, in the same window, on
  // the same device and server data.
  void Relaunch();
  // A request of the signed-in player straight to the server (its status, 0 without an answer).
  int ServerPatch(const std::string& token, const std::string& path);
  // The signed-in player past its first day and the level-2 intro, with the
  // first table and stove, at a level from which a test's purchases and
  // serves bring no level-up over the screen.
  void PastTheFirstDay(const std::string& token, int level = 2);

  // The active part of that name below root (null: none), or null.
  static engine::GameObject* Part(engine::GameObject* root, const std::string& name);
  void ClickOn(engine::GameObject* root, const std::string& name);
  // Signs in with the stand-in social account from the sign-in view.
  void SignInWithTheSocialStandIn();
  // Signs in with the stand-in social account, up to the restaurant's HUD.
  void SignInToTheRestaurant();
  // From the HUD through the left menu to the mini-game list, shown and settled.
  void OpenTheMiniGameList();
  // From the restaurant's HUD through the left menu and travel to the world
  // map, loaded with its HUD.
  void TravelToTheWorldMap();
  static GameView::ListMiniGameView* MiniGameList();
  // From the HUD through the mini-game list to Prep Rumble's shift list; the
  // first shift's card once the list shows it (null, with a failure, if not).
  PrepRumble::RoundSelectorItemCellView* OpenThePrepRumbleShifts();
  // The card's shift paid for with a ticket; its curtain once it invites a
  // tap (null, with a failure, if the shift did not load).
  PrepRumble::LoadingRumbleGame* PlayToTheCurtain(PrepRumble::RoundSelectorItemCellView* card);
  // The curtain tapped and the first shift's tutorial skipped with its own
  // Skip button, as a player who knows the game would.
  void PastTheCurtainAndTheTutorial(PrepRumble::LoadingRumbleGame* curtain);
  // A real mouse click in the middle of the part, then frames for its press feedback.
  void ClickOn(engine::GameObject* part, int frames = 15);
  // A key pressed and released.
  void Key(SDL_Keycode key);
  // A mouse drag: press at from, `steps` moves of one frame each to to, release there.
  void MouseDrag(engine::Vector2 from, engine::Vector2 to, int steps = 5);
  // A mouse swipe across the room at height y (screen points): to the left
  // brings the kitchen, to the right the dining room. A swipe that did not
  // take (a customer or a shell under the pointer takes the press) is swiped
  // again, as a player would, and reported; the third fails.
  void SwipeTo(bool kitchen, float y);
  // The window's picture now, the pointer moved out of the way first (so no
  // button is drawn hovered), saved as testing::TempDir() + "kavra-" + name + ".png".
  engine::desktop::Picture Shot(const std::string& name);
  // The picture of a button in its normal state at its rectangle's corners.
  void ExpectButtonDrawn(const engine::desktop::Picture& shot, const engine::Button* button, const char* sprite);
  // A named picture drawn near the corners of its rectangle (its middle carries the name).
  void ExpectPictureDrawn(const engine::desktop::Picture& shot, const engine::RectTransform* rect, const std::string& sprite);
  // With pictures_: no name the renderer drew for the last Shot(`name`) can
  // be read on it (tesseract-ocr), save the screen's own texts.
  void ExpectNoAssetNamesOn(const std::string& name);
  // A region of the screen (engine screen points) shows a picture: at least
  // `colours` distinct colours (ScreenChecks.h), not a flat fill.
  static void ExpectPictureIn(const engine::desktop::Picture& shot, const engine::Rect& region, int colours, const char* what);

  // A world point as the main camera puts it on the screen, in pixels.
  static engine::Vector2 OnScreen(engine::Vector3 world);
  // A point of a rectangle on a world canvas (its corners are world points),
  // by fractions of the rectangle (0, 0 the lower left), on the screen.
  static engine::Vector2 OnScreenIn(const engine::RectTransform* worldRect, float fx, float fy);
  // A real mouse click on a world object's tap area where it is now, at
  // the height fy of it, then frames for its press feedback.
  void ClickWorld(const engine::Component* tapArea, int frames, float fy = 0.5f);
  // Whether the colour is drawn within `reach` pixels of a screen point: a
  // small placeholder carries its name in its middle, and a sprite may be turned.
  static bool DrawnNear(const engine::desktop::Picture& shot, engine::Vector2 at, engine::Color colour, int reach);

  // Waits for the restaurant with its HUD up, the entry video and the
  // offline earnings' offer gone, then lets it settle.
  void WaitForTheRestaurant();
  // Waits for the restaurant to open its doors: what a new player is bought
  // first is paid and the profile read again (the shells are the server's),
  // and the HUD's counter has counted to them.
  void WaitUntilTheRestaurantOpens();
  // Empties the room of customers of type C: the clock brings no more, and
  // for eight seconds each one present goes back to its pool as it comes (the
  // first crowd of a freshly opened restaurant comes in a second apart, six
  // at most). Going back to the pools matters: emptying the controller's
  // lists alone would leave them standing about the room, untended.
  template <class C>
  void EmptyTheRoomOf(CustomerController& clock) {
    clock.DisableSpawningCustomer();
    for (int i = 0; i < 60 * 8; ++i) {
      for (C* customer : engine::Object::FindObjectsOfType<C>()) customer->OnDeSpawn();
      Frames(1);
    }
  }

  static engine::GameObject* Named(const char* name) { return engine::GameObject::Find(name); }
  // The world map's card of an island, when the map is loaded.
  static Map::IslandController* IslandCard(Map::IslandId id);
  static DDOL* Ddol();
  static Utilities::UI_Manager_System::BaseView* View(ViewId id);
  // The view of this id is active (shown or showing).
  static bool Active(ViewId id);

  localserver::Server server_;
  std::unique_ptr<engine::desktop::Window> window_;
  // Launch with the opening story, the first-day tutorial and the staff hints, as the program has them.
  bool guidance_ = false;
  // The ad network and the missions' counts start afresh before the launch and are reset after the test.
  bool freshAds_ = false;
  // The window shows the art's pictures; without, every name is its named placeholder (OpenTestWindow).
  bool pictures_ = false;
};

}  // namespace desktoptest
