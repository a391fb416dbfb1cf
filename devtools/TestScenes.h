#pragma once
// The developer test scenes: small scenes that each try one mechanism. They
// are reached only from the developer console (so only with the developer
// setting on) and nothing in the game refers to them.
//
// Every connection target a scene would use (an image address, a game-server
// token, a websocket host and app key, a document path) is a setting that is
// empty by default: a scene whose setting is empty sends nothing and says on
// screen and in the log what it needs. The settings are read from the file
// developer-test-scenes.json in the data folder, never from the command line,
// and the token is never logged.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class Text;
}

namespace DevTools {

struct TestSceneSettings {
  std::string imageUrl;        // the image the download scene fetches
  std::string shellClaimToken;  // a game-server bearer token for the raw shell claim
  std::string websocketHost;
  std::string websocketAppKey;
  std::string documentPath;    // the document the listener scene would follow

  static TestSceneSettings& Current();
  // Reads the settings file; a missing file leaves everything empty, a bad
  // one is logged and leaves everything empty.
  static void LoadFrom(const std::string& path);
};

// What a test scene says on screen and logs, once.
class TestSceneStatus : public engine::Component {
 public:
  engine::Ref<engine::Text> label;
  void Say(const std::string& text, bool problem);
};

}  // namespace DevTools

namespace engine {
class Camera;  // the image download's
class SpriteRenderer;
}

namespace Test {

// A countdown of `givenDay` days shown as HH:MM:SS, the hours of the day only.
class Timer_ : public engine::Component {
 public:
  engine::Ref<engine::Text> timeText;
  int givenDay = 1;
  float timeRemainingInSecond = 0;
  bool timerIsRunning = true;

  void Start() override;
  void Update() override;
  // "{0:D2}:{1:D2}:{2:D2}" of the hours part (0-23), minutes and seconds.
  static std::string Format(float seconds);
};

// Waits two seconds and warns "Wait done".
class TestWaitRoutine : public engine::Component {
 public:
  void Start() override;
};

// The raw shell claim: one PATCH of the shell-claim endpoint with the token setting.
class TestClaimShellBunch : public engine::Component {
 public:
  std::vector<int> recipeIds;
  void Start() override;
};

// Downloads the image of the address setting and shows it on its sprite
// renderer: a sprite over the whole picture, its pivot at the centre. Only
// https addresses and plain http to the game server's own host are fetched;
// a refused address, a failed download, an answer that is not a picture or
// one too large shows why and leaves the sprite as it was.
class LoadSpriteFromUrl : public engine::Component {
 public:
  static constexpr std::size_t kMaxImageBytes = 4 * 1024 * 1024;
  static constexpr int kMaxImageSide = 4096;

  std::string _url;
  engine::Ref<engine::SpriteRenderer> _spriteRenderer;
  void Start() override;

  // Whether the address may be fetched: https with a host, or http to the
  // host of the game server's base URL (ConstAPI::URL()), whatever its port.
  static bool IsFetchable(const std::string& url);
};

// The image download scene's camera: keeps the downloaded picture in view.
class PictureFrame : public engine::Component {
 public:
  engine::Ref<engine::Camera> camera;
  engine::Ref<engine::SpriteRenderer> picture;
  void LateUpdate() override;
};

// ---- the queue, table and stove prototype

namespace RestaurantTestingServe {

class Customer;

class TableControl : public engine::Component {
 public:
  bool isServing = false;
  int tableID = 0;
  bool IsServing() const { return isServing; }
};

class StoveControl : public engine::Component {
 public:
  bool isServing = false;
  int stoveID = 0;
  bool IsServing() const { return isServing; }
};

class TableManager : public engine::Component {
 public:
  std::vector<engine::Ref<TableControl>> tables;
  // The first free table in list order; it marks nothing itself.
  TableControl* GetAvailableStoveAndSetTo_NotAvailable() const;
};

class StoveManager : public engine::Component {
 public:
  std::vector<engine::Ref<StoveControl>> stoves;
  StoveControl* GetAvailableStoveAndSetTo_NotAvailable() const;
};

class CustomerSpawner : public engine::Component {
 public:
  static constexpr int MaxLineLength = 10;
  engine::Ref<engine::Transform> spawnPoint;
  std::vector<engine::Ref<engine::Transform>> linePositions;
  int lineQueueCount = 0;
  std::deque<engine::Ref<Customer>> line;
  engine::Ref<TableManager> tableManager;
  engine::Ref<StoveManager> stoveManager;

  void Update() override;  // Space spawns
  void SpawnCustomer();
  void SendNextCustomer();
};

class Customer : public engine::Component {
 public:
  engine::Ref<CustomerSpawner> customerSpawner;
  float moveSpeed = 2;
  engine::Vector3 targetPosition;
  engine::Ref<TableControl> servingTableControl;
  engine::Ref<StoveManager> stoveManager;
  engine::Ref<TableManager> tableManager;

  void MoveInLine(engine::Vector3 position);
  void MoveToTable_DequeueFromLine();
  void MoveToTable_();
  void PlaceOrder();
  void PayAndLeave();
  void ServeFood() { PayAndLeave(); }
  // Walks towards the target by moveSpeed a second; within 0.1 of it the
  // arrival action runs once.
  void Update() override;

 private:
  void MoveToPosition(engine::Vector3 target, std::function<void()> arrived);
  engine::Routine WaitForFood();
  std::function<void()> arrived_;
  bool moving_ = false;
};

}  // namespace RestaurantTestingServe

}  // namespace Test

namespace DevTools {
// Registers the test scenes ("Test_Timer", ...) and a console command that
// loads each ("Test scene: Timer", ...).
void RegisterTestScenes();
// A test scene's screen: a canvas with its title, the status line and the
// way back; over a world it leaves out its backdrop so the world shows.
TestSceneStatus* TestSceneScreen(const std::string& title, bool overWorld);
// The scene names, in the console's order.
const std::vector<std::string>& TestSceneNames();
}  // namespace DevTools
