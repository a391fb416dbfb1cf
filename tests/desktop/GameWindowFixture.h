#pragma once
// The whole program in a real window on a (virtual) display, against a
// local game server of its own: the launch scene loaded, frames driven
// with the network waited for in between, and the views found through the
// service object. A test may prepare the server or the device in
// BeforeLaunch (the server runs then, the program does not yet).
#include <functional>
#include <memory>
#include <string>

#include "engine/desktop/Picture.h"
#include "engine/desktop/Window.h"
#include "frame/ViewId.h"
#include "local_server/Server.h"
#include "tests/desktop/DesktopTestSupport.h"

class DDOL;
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

  static DDOL* Ddol();
  static Utilities::UI_Manager_System::BaseView* View(ViewId id);
  // The view of this id is active (shown or showing).
  static bool Active(ViewId id);

  // A real mouse click in the middle of the part, then frames for its press feedback.
  void ClickOn(engine::GameObject* part, int frames = 15);
  // The window's picture now, saved as testing::TempDir() + "kavra-" + name + ".png".
  engine::desktop::Picture Shot(const std::string& name);

  localserver::Server server_;
  std::unique_ptr<engine::desktop::Window> window_;
};

}  // namespace desktoptest
