#pragma once
// The whole program against the local game server, headless: the service
// object as the program assembles it, the launch scene, and a local server
// on loopback with its own data folder. A journey drives frames (waiting
// for the network in between) and reads views, scenes and what the server
// received. Restart() ends the engine and starts the program again on the
// same data folders, as a second launch of the game would.
#include <functional>
#include <string>

#include "engine/Object.h"
#include "frame/ViewId.h"
#include "local_server/Server.h"
#include "tests/support/EngineFixture.h"

namespace engine {
class Button;
}
class DataManager;
class ViewManager;
class APICaller;
namespace Utilities::UI_Manager_System {
class BaseView;
}
using Utilities::UI_Manager_System::BaseView;

namespace journey {

class JourneyTest : public testsupport::EngineTest {
 protected:
  JourneyTest();
  ~JourneyTest() override;

  // Registers the program's content and loads the launch scene.
  void Launch();
  // Ends this run of the program and launches it again.
  void Restart();

  // Frames until done() holds, waiting for the network in between.
  bool PumpUntil(const std::function<bool()>& done, int maxFrames = 1200);
  void Frames(int n);

  // A finger's tap on an object (a button, a world collider).
  void Tap(engine::GameObject* target);
  void Tap(const engine::Ref<engine::Button>& button);
  // A click as a player's hand makes it: the button stays down for a tenth
  // of a second, long enough for the screen to change under it.
  void Click(engine::GameObject* target);
  // Frames until the sign-in choice shows with the splash gone.
  bool ReachSignIn();
  bool InRestaurantWithHud();
  // From the sign-in choice through the e-mail and the mailed code.
  void SignInByEmail(const std::string& email);
  // A first start and a sign-in all the way to the restaurant.
  void ReachRestaurant(const std::string& email);

  // The view of this id when it is active (shown or showing), else null.
  BaseView* ActiveView(ViewId id);
  bool IsActive(ViewId id) { return ActiveView(id) != nullptr; }
  std::string ActiveSceneName() const;

  DataManager& data();
  ViewManager& views();
  APICaller& api();

  // The paths (after "/api/") the server received, in order, with their verb: "GET me/profile".
  std::vector<std::string> ReceivedCalls() const;

  std::string serverDir() const;
  localserver::Server server_;
  // Launch with the opening story, the first-day tutorial and the staff hints, as the program has them.
  bool guidance_ = false;
  // Called after every frame PumpUntil and Frames run (a drawing of it, say).
  std::function<void()> afterFrame_;
};

}  // namespace journey
