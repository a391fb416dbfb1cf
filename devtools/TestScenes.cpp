/*
 * Builds small scenes for trying out single features, reachable from the developer console.
 * RegisterTestScenes turns each entry of one table into a scene and a console command; loading the
 * scene runs the entry's builder, which sets up what the scene shows and attaches the components
 * under test. Many of these report through TestSceneStatus, which writes to both the label and the
 * log. Scenes that need addresses or tokens read them from TestSceneSettings, which LoadFrom must
 * fill beforehand. Web answers come back later, so their callbacks hold references they check
 * before use.
 */
#include "devtools/TestScenes.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "devtools/DeveloperConsole.h"
#include "devtools/TestScripts.h"
#include "devtools/WorldTestScenes.h"
#include "engine/JsonRecord.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Engine.h"
#include "engine/net/Http.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/tween/Tween.h"
#include "frame/Pictures/Picture.h"
#include "frame/Views/ViewBuilder.h"
#include "frame/Services.h"
#include "frame/ViewManager.h"
#include "server/ConstAPI.h"
#include "server/DataManager.h"

namespace DevTools {

TestSceneSettings& TestSceneSettings::Current() {
  static TestSceneSettings settings;
  return settings;
}

namespace {
struct SettingsFile {
  std::string imageUrl, shellClaimToken, websocketHost, websocketAppKey, documentPath;
  static auto Fields() {
    using engine::json::Field;
    return std::tuple{Field("imageUrl", &SettingsFile::imageUrl), Field("shellClaimToken", &SettingsFile::shellClaimToken),
                      Field("websocketHost", &SettingsFile::websocketHost),
                      Field("websocketAppKey", &SettingsFile::websocketAppKey),
                      Field("documentPath", &SettingsFile::documentPath)};
  }
};
}  // namespace

void TestSceneSettings::LoadFrom(const std::string& path) {
  // Cleared first, so that a missing or unreadable file cannot leave values from an earlier load.
  // A missing file is accepted quietly, while a malformed one is logged.
  Current() = {};
  std::ifstream in(path);
  if (!in) return;
  std::stringstream text;
  text << in.rdbuf();
  try {
    const auto file = engine::json::ReadPlain<SettingsFile>(text.str());
    // Filled by position: the order here must match the member order of TestSceneSettings. All
    // five are strings, so a swapped pair would still compile.
    Current() = {file.imageUrl, file.shellClaimToken, file.websocketHost, file.websocketAppKey, file.documentPath};
  } catch (const std::exception& e) {
    engine::Log::Error(fmt::format("Test scenes: the settings file {0} cannot be read ({1}); fix it or remove it. "
                                   "Every test scene setting stays empty.",
                                   path, e.what()));
  }
}

void TestSceneStatus::Say(const std::string& text, bool problem) {
  if (label) label->SetText(text);
  if (problem) {
    engine::Log::Warning("Test scene: " + text);
  } else {
    engine::Log::Info("Test scene: " + text);
  }
}

}  // namespace DevTools

namespace Test {

namespace {
DevTools::TestSceneStatus* StatusOf(engine::GameObject* go) {
  // The scene's screen normally made one already, with its label set. One added here has no label,
  // so its messages reach just the log.
  auto* found = engine::Object::FindObjectOfType<DevTools::TestSceneStatus>();
  return found != nullptr ? found : go->AddComponent<DevTools::TestSceneStatus>();
}
}  // namespace

// ---------------------------------------------------------------- countdown

std::string Timer_::Format(float seconds) {
  // Rounds down and treats negative time as zero. Hours wrap at 24: 90061 seconds gives 25 hours,
  // 1 minute and 1 second and shows as 01:01:01, and a full day shows as 00:00:00.
  const long total = static_cast<long>(std::floor(std::max(0.0f, seconds)));
  return fmt::format("{0:02}:{1:02}:{2:02}", (total / 3600) % 24, (total / 60) % 60, total % 60);
}

void Timer_::Start() { timeRemainingInSecond = static_cast<float>(givenDay) * 86400.0f; }

void Timer_::Update() {
  if (!timerIsRunning) return;
  if (timeRemainingInSecond > 0) {
    // The last step may go below zero. Format shows that as zero, and the next Update takes the
    // path below, which warns once and stops the timer.
    timeRemainingInSecond -= engine::Time::deltaTime();
    if (timeText) timeText->SetText(Format(timeRemainingInSecond));
    return;
  }
  engine::Log::Warning("Time has run out!");
  timeRemainingInSecond = 0;
  timerIsRunning = false;
}

void TestWaitRoutine::Start() {
  // Keep this lambda free of captures: it is a temporary that ends with the statement, while the
  // coroutine resumes two seconds later and would read captures that no longer exist.
  StartCoroutine([]() -> engine::Routine {
    co_await engine::WaitForSeconds{2};
    engine::Log::Warning("Wait done");
  }());
}

// ---------------------------------------------------------------- raw shell claim

void TestClaimShellBunch::Start() {
  const std::string& token = DevTools::TestSceneSettings::Current().shellClaimToken;
  DevTools::TestSceneStatus* status = StatusOf(gameObject);
  if (token.empty()) {
    status->Say("The raw shell claim needs a game-server bearer token: set shellClaimToken in "
                "developer-test-scenes.json in the data folder. Nothing was sent.",
                true);
    return;
  }
  auto request = engine::HttpRequest::Create(engine::HttpVerb::Patch, ConstAPI::UrlClaimBunchOfShells());
  request->SetHeader("Accept", "application/json");
  request->SetHeader("Content-Type", "application/x-www-form-urlencoded");
  request->SetBearerAuth(token);
  for (const char* field : {"trash", "recipe_ids", "table_ids", "customer_ids"}) request->AddField(field, "0");
  // Leaving the scene can destroy the status before the server answers, so the callback checks
  // this reference.
  engine::Ref<DevTools::TestSceneStatus> said(status);
  request->SetOnComplete([said](engine::HttpRequest& answer) {
    engine::Log::Warning("ClaimBunchOfShells() resp.DataAsText: " + answer.responseText());
    if (said) said->Say(fmt::format("The shell claim answered {0}.", answer.statusCode()), answer.statusCode() != 200);
  });
  // Said before Send, so that a quick answer is not overwritten by this line.
  status->Say("Sending the raw shell claim...", false);
  request->Send();
}

// ---------------------------------------------------------------- image download

namespace {
// "scheme://authority" split off an address, lower-cased; empty parts when it has none.
struct Origin {
  std::string scheme, authority;
};
// The authority runs from behind "://" to the first slash, question mark or hash, or to the end,
// and keeps its port. Lower-casing both parts lets callers compare them directly.
Origin OriginOf(const std::string& url) {
  Origin o;
  const std::size_t colon = url.find("://");
  if (colon == std::string::npos) return o;
  const std::size_t end = url.find_first_of("/?#", colon + 3);
  o.scheme = url.substr(0, colon);
  o.authority = url.substr(colon + 3, end == std::string::npos ? std::string::npos : end - colon - 3);
  for (std::string* part : {&o.scheme, &o.authority})
    for (char& ch : *part) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return o;
}
// The host of an authority without a port; empty when it carries a user part
// (an address like "http://game-host@elsewhere/" goes elsewhere).
std::string HostOf(const std::string& authority) {
  if (authority.find('@') != std::string::npos) return {};
  // A bracketed IPv6 host contains colons itself, so it is cut behind the bracket: "[a:b]:80"
  // becomes "[a:b]". Without a closing bracket, npos + 1 wraps to 0 and the result is empty, which
  // IsFetchable refuses.
  if (!authority.empty() && authority.front() == '[') return authority.substr(0, authority.find(']') + 1);
  return authority.substr(0, authority.find(':'));
}
bool Successful(const engine::HttpRequest& r) { return r.statusCode() >= 200 && r.statusCode() < 300; }
}  // namespace

void PictureFrame::LateUpdate() {
  if (!camera || !picture || picture->sprite.empty()) return;
  // The picture fills at most 40% of the height and 90% of the width, centred
  // between the status line and the Back button (13% of the height below the middle).
  const engine::Vector2 size = picture->size;
  // The view is 2 * half high, so 40% of it is 0.8 * half, and 90% of its width is 1.8 * half *
  // aspect; the larger need wins. A 4 x 4 picture at aspect 0.5 needs 5 for height and about 4.44
  // for width, so half is 5. The small floors prevent a division by zero and an empty view.
  const float half = std::max({size.y / 0.8f, size.x / (1.8f * std::max(0.1f, camera->aspect())), 0.01f});
  camera->orthographicSize = half;
  // Raising the camera by 13% of the view height, 0.26 * half, makes a picture at the origin
  // appear that much lower. With half at 5 the camera sits at 1.3.
  camera->transform->SetPosition({0, 0.26f * half, -10});
}

// Https may go to any host that HostOf accepts. Plain http passes only when the game server's own
// address is http with the same host name; ports are not compared. Whitespace, a user part or a
// missing host is refused.
bool LoadSpriteFromUrl::IsFetchable(const std::string& url) {
  if (url.find_first_of(" \t\r\n") != std::string::npos) return false;
  const Origin to = OriginOf(url);
  const std::string host = HostOf(to.authority);
  if (host.empty()) return false;
  if (to.scheme == "https") return true;
  if (to.scheme != "http") return false;
  const Origin game = OriginOf(ConstAPI::URL());
  return game.scheme == "http" && HostOf(game.authority) == host;
}

void LoadSpriteFromUrl::Start() {
  if (_url.empty()) _url = DevTools::TestSceneSettings::Current().imageUrl;
  DevTools::TestSceneStatus* status = StatusOf(gameObject);
  if (_url.empty()) {
    status->Say("The image download needs an address: set imageUrl in developer-test-scenes.json in the data "
                "folder. Nothing was fetched.",
                true);
    return;
  }
  if (!IsFetchable(_url)) {
    // The address itself is not repeated: it may carry a user name or a key.
    status->Say("Error loading image: imageUrl is not an address this scene fetches. Use an https address, or plain "
                "http only to the game server's own host. Nothing was fetched.",
                true);
    return;
  }
  auto request = engine::HttpRequest::Create(engine::HttpVerb::Get, _url);
  request->settings().maxResponseBytes = kMaxImageBytes;
  engine::Ref<DevTools::TestSceneStatus> said(status);
  engine::Ref<LoadSpriteFromUrl> self(this);
  request->SetOnComplete([said, self](engine::HttpRequest& answer) {
    // Each failing branch fills why and falls through to the shared report at the end; the success
    // branch returns before it. The order matters: the status code means something only for a
    // finished request, and the dimensions only for a decoded texture.
    std::string why;
    std::shared_ptr<Utilities::Texture2D> texture;
    if (answer.state() != engine::HttpRequestState::Finished) {
      why = answer.error() == engine::kAnswerTooLarge
                ? fmt::format("the image is larger than {0} MB", kMaxImageBytes / (1024 * 1024))
                : fmt::format("the download ended {0}{1}", engine::ToString(answer.state()),
                              answer.error().empty() ? std::string() : " (" + answer.error() + ")");
    } else if (!Successful(answer)) {
      why = fmt::format("the server answered {0}", answer.statusCode());
    } else if (texture = Utilities::Texture2D::Decode(answer.responseText(), &why); !texture) {
      why = "the answer is not an image (" + why + ")";
    } else if (texture->width > kMaxImageSide || texture->height > kMaxImageSide) {
      why = fmt::format("the image is {0} x {1} pixels, larger than {2} x {2}", texture->width, texture->height,
                        kMaxImageSide);
    } else if (self && self->_spriteRenderer) {
      // Reached only while the component and its renderer still exist; if they were destroyed
      // during the download, the last branch reports it.
      Utilities::Sprite sprite;
      sprite.rect = engine::Rect(0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height));
      sprite.pivot = {0.5f, 0.5f};
      sprite.texture = texture;
      // Read before the sprite is moved into Pictures, because a moved-from sprite no longer has
      // dependable contents.
      const engine::Vector2 size = sprite.worldSize();
      self->_spriteRenderer->sprite = Utilities::Pictures::Add(std::move(sprite), "download");
      self->_spriteRenderer->size = size;
      if (said) said->Say(fmt::format("Loaded a {0} x {1} image.", texture->width, texture->height), false);
      return;
    } else {
      why = "the scene has no sprite to show it on";
    }
    engine::Log::Error("Error loading image: " + why);
    if (said) said->Say("Error loading image: " + why + ".", true);
  });
  status->Say("Downloading the image...", false);
  request->Send();
}

// ---------------------------------------------------------------- the prototype

namespace RestaurantTestingServe {

namespace {
template <class T>
T* FirstFree(const std::vector<engine::Ref<T>>& list) {
  // Returns the first free entry without marking it. Despite the names of the two getters below,
  // the caller has to set isServing itself, before another customer asks, or both get the same
  // one.
  for (const auto& item : list) {
    if (item && !item->isServing) return item.get();
  }
  return nullptr;
}
}  // namespace

TableControl* TableManager::GetAvailableStoveAndSetTo_NotAvailable() const { return FirstFree(tables); }
StoveControl* StoveManager::GetAvailableStoveAndSetTo_NotAvailable() const { return FirstFree(stoves); }

void CustomerSpawner::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::Space)) SpawnCustomer();
}

void CustomerSpawner::SpawnCustomer() {
  lineQueueCount = static_cast<int>(line.size());
  if (lineQueueCount >= MaxLineLength) return;
  auto* go = engine::GameObject::Create("PrototypeCustomer");
  if (spawnPoint) go->transform->SetPosition(spawnPoint->position());
  auto* customer = go->AddComponent<Customer>();
  customer->customerSpawner = this;
  customer->tableManager = tableManager;
  customer->stoveManager = stoveManager;
  line.emplace_back(customer);
  const std::size_t place = line.size() - 1;
  // A customer beyond the configured places, or at an empty one, gets its own position as target
  // and so counts as arrived on its next Update.
  const engine::Vector3 at = place < linePositions.size() && linePositions[place] ? linePositions[place]->position()
                                                                                 : go->transform->position();
  customer->MoveInLine(at);
}

// Drops customers that were destroyed while waiting, then sends the first living one to a table.
// With nobody waiting it spawns a new customer, who walks to the line and from there to a table.
void CustomerSpawner::SendNextCustomer() {
  while (!line.empty() && !line.front()) line.pop_front();
  if (line.empty()) {
    SpawnCustomer();
    return;
  }
  engine::Ref<Customer> next = line.front();
  line.pop_front();
  next->MoveToTable_();
}

void Customer::MoveInLine(engine::Vector3 position) {
  MoveToPosition(position, [this] { MoveToTable_DequeueFromLine(); });
}

void Customer::MoveToTable_DequeueFromLine() {
  if (customerSpawner && !customerSpawner->line.empty()) customerSpawner->line.pop_front();
  MoveToTable_();
}

void Customer::MoveToTable_() {
  TableControl* table = tableManager ? tableManager->GetAvailableStoveAndSetTo_NotAvailable() : nullptr;
  if (table == nullptr) return;
  // Taken before the walk starts, so that no other customer picks this table in the meantime.
  table->isServing = true;
  servingTableControl = table;
  MoveToPosition(table->transform->position(), [this] { PlaceOrder(); });
}

void Customer::PlaceOrder() { StartCoroutine(WaitForFood()); }

// A coroutine, so the waits do not block the frame. With a free stove the meal takes 10 seconds
// and the stove is occupied for that time; without one the customer waits 15 seconds and then pays
// all the same.
engine::Routine Customer::WaitForFood() {
  StoveControl* stove = stoveManager ? stoveManager->GetAvailableStoveAndSetTo_NotAvailable() : nullptr;
  if (stove != nullptr) {
    engine::Log::Warning(fmt::format("WaitForFood() | stoveIndex = {0}", stove->stoveID));
    // The stove may be destroyed during the wait, so it is freed through a checked reference and
    // not the raw pointer.
    engine::Ref<StoveControl> kept(stove);
    stove->isServing = true;
    co_await engine::WaitForSeconds{10};
    if (kept) kept->isServing = false;
  } else {
    co_await engine::WaitForSeconds{15};
  }
  // The table must be free before PayAndLeave, which sends the next customer looking for one at
  // once.
  if (servingTableControl) servingTableControl->isServing = false;
  PayAndLeave();
}

void Customer::PayAndLeave() {
  if (customerSpawner) customerSpawner->SendNextCustomer();
  engine::Object::Destroy(gameObject, 0.1f);
}

void Customer::MoveToPosition(engine::Vector3 target, std::function<void()> arrived) {
  // A new target replaces the old one, and the old arrival action is dropped without running.
  targetPosition = target;
  arrived_ = std::move(arrived);
  moving_ = true;
}

void Customer::Update() {
  if (!moving_) return;
  const engine::Vector3 at = transform->position();
  const engine::Vector3 to = targetPosition - at;
  const float distance = std::sqrt(to.x * to.x + to.y * to.y + to.z * to.z);
  if (distance > 0.1f) {
    // Capping the step at the remaining distance prevents overshooting. With 5 units left, speed 2
    // and a frame of 0.5 s, the step is 1, a fifth of the way. Within 0.1 units the customer
    // counts as arrived and is not moved further.
    const float step = std::min(distance, moveSpeed * engine::Time::deltaTime());
    transform->SetPosition(at + to * (step / distance));
    return;
  }
  // Arrived: the action runs once, and may send the customer on.
  moving_ = false;
  // Moved out first, because the action may call MoveToPosition and store a new one; clearing the
  // member after the call would erase it.
  auto arrived = std::move(arrived_);
  arrived_ = nullptr;
  if (arrived) arrived();
}

}  // namespace RestaurantTestingServe

}  // namespace Test

namespace DevTools {

namespace {

using namespace ViewBuilder;

// The scene the console left for a test scene.
std::string& SceneBefore() {
  static std::string name;
  return name;
}

// Back to the game: the restaurant through its loading view for a signed-in
// player, else the scene the test scene was opened from.
void LeaveTestScene() {
  DataManager* data = Data();
  ViewManager* views = Views();
  if (data != nullptr && data->userID != 0 && views != nullptr) {
    views->HideAllAndShow(ViewId::Loading_MiniGameToRestaurant, std::nullopt, {}, 0, false);
    return;
  }
  // Stays empty when the test scene was not opened from the console, and then Back has no effect.
  if (!SceneBefore().empty()) engine::SceneManager::LoadScene(SceneBefore());
}

}  // namespace

// Builds the frame shared by the test scenes and returns its status, on whose object callers can
// hang their components. Positions are in a 1080 x 1920 reference that scales with the screen.
// With overWorld the dark backdrop is left out, so that what a camera draws stays visible.
TestSceneStatus* TestSceneScreen(const std::string& title, bool overWorld) {
  auto* canvas = engine::GameObject::CreateWith<engine::RectTransform>("TestCanvas");
  canvas->AddComponent<engine::Canvas>();
  auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
  scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1080.0f, 1920.0f};
  scaler->matchWidthOrHeight = 0.5f;
  canvas->AddComponent<engine::GraphicRaycaster>();
  if (!overWorld) AddPicture(canvas, "", false)->SetColor({0.1f, 0.12f, 0.16f, 1});
  Label("Title", canvas->transform, {0, 800}, {1000, 100}, 56, title);
  auto* status = canvas->AddComponent<TestSceneStatus>();
  status->label = Label("Status", canvas->transform, {0, 400}, {1000, 400}, 40, "");
  OnClick(MakeButton("BtnBack", canvas->transform, {0, -800}, {360, 130}, "Back"), status, LeaveTestScene);
  return status;
}

namespace {

TestSceneStatus* Screen(const std::string& title) { return TestSceneScreen(title, false); }

// The last lines of the log on a test scene's status line, for the scripts
// that only tell what they do in the log.
class LogTail : public engine::Component {
 public:
  engine::Ref<engine::Text> label;
  std::string prefix;
  void Awake() override {
    // Lines beginning with "Test scene: " come from TestSceneStatus::Say, which has already
    // written them to its label, so they are skipped. The subscription captures this and must end
    // in OnDestroy.
    id_ = engine::Log::Subscribe([this](const std::string& text, const std::string&, engine::LogType) {
      // A line said every frame ("Doing task 2") shows once, so the steps around it stay on screen.
      if (text.rfind("Test scene: ", 0) == 0 || (!lines_.empty() && lines_.back() == text)) return;
      lines_.push_back(text);
      if (lines_.size() > 6) lines_.pop_front();
      std::string shown = prefix;
      for (const std::string& line : lines_) shown += (shown.empty() ? "" : "\n") + line;
      if (label) label->SetText(shown);
    });
  }
  void OnDestroy() override { engine::Log::Unsubscribe(id_); }

 private:
  int id_ = 0;
  std::deque<std::string> lines_;
};

// A dot on a test scene's canvas, at a place in canvas units from its centre.
engine::Transform* Dot(TestSceneStatus* status, const char* name, Vector2 at, float size, engine::Color color) {
  engine::Image* dot = Picture(name, status->transform, at, {size, size});
  dot->SetColor(color);
  return dot->transform;
}

// The flyer starts from the left and flies through three marks.
void FlyThroughTheMarks(engine::GameObject* flyer, const std::vector<engine::Ref<engine::Transform>>& marks,
                        engine::Vector3 home) {
  if (auto* old = flyer->GetComponent<Test::TestFlyingInPath>()) engine::Object::Destroy(old);
  // A tween left from the previous flight would keep pulling the flyer away from home, so it is
  // ended before the position is reset.
  engine::Tweens::Kill(flyer->transform);
  flyer->transform->SetPosition(home);
  auto* fly = flyer->AddComponent<Test::TestFlyingInPath>();
  fly->pointsList = marks;
}

struct SceneEntry {
  std::string name;
  std::function<void()> build;
};

const std::vector<SceneEntry>& Scenes() {
  // Built once. The names serve both TestSceneNames and RegisterTestScenes, so an entry added here
  // appears in both; a builder runs when its scene loads, not when the table is made.
  static const std::vector<SceneEntry> scenes = {
      {"Timer",
       [] {
         TestSceneStatus* status = Screen("Countdown");
         auto* timer = status->gameObject->AddComponent<Test::Timer_>();
         timer->timeText = Label("Time", status->transform, {0, 0}, {600, 160}, 96, "");
         status->Say("One day, counting down.", false);
       }},
      {"WaitRoutine",
       [] {
         TestSceneStatus* status = Screen("Waiting routine");
         status->gameObject->AddComponent<Test::TestWaitRoutine>();
         status->Say("Warns \"Wait done\" after two seconds.", false);
       }},
      {"ClaimShellBunch",
       [] { Screen("Raw shell claim")->gameObject->AddComponent<Test::TestClaimShellBunch>(); }},
      {"LoadSpriteFromUrl",
       [] {
         TestSceneStatus* status = Screen("Image download");
         // The picture is drawn in the world, below the canvas: the canvas lets it show through.
         if (auto* backdrop = status->GetComponent<engine::Image>()) backdrop->SetEnabled(false);
         auto* camera = engine::GameObject::Create("Main Camera");
         camera->tag = "MainCamera";
         auto* frame = camera->AddComponent<Test::PictureFrame>();
         frame->camera = camera->AddComponent<engine::Camera>();
         frame->picture = engine::GameObject::Create("Picture")->AddComponent<engine::SpriteRenderer>();
         auto* load = status->gameObject->AddComponent<Test::LoadSpriteFromUrl>();
         load->_spriteRenderer = frame->picture;
       }},
      {"WebsocketConnect",
       [] {
         const TestSceneSettings& s = TestSceneSettings::Current();
         Screen("Websocket client")
             ->Say(s.websocketHost.empty() || s.websocketAppKey.empty()
                       ? "The websocket test needs websocketHost and websocketAppKey in developer-test-scenes.json, "
                         "and this build has no websocket client: it cannot run here. Nothing was sent."
                       : "This build has no websocket client: the websocket test cannot run here. Nothing was sent.",
                   true);
       }},
      {"TaskLoop",
       [] {
         TestSceneStatus* status = Screen("Task loop");
         auto* tail = status->gameObject->AddComponent<LogTail>();
         // The tail shares the status label. The introduction given through Say stays visible
         // until another log line arrives and replaces it.
         tail->label = status->label;
         auto* script = status->gameObject->AddComponent<Test::MyScript>();
         engine::Ref<Test::MyScript> kept(script);
         OnClick(MakeButton("BtnAdjust", status->transform, {0, -500}, {520, 130}, "Run the loop"), status,
                 [kept] {
                   if (kept) kept->Adjust();
                 });
         status->Say("Runs one task a second for -1, -1, -1, 2 and stops after the first non-negative result.", false);
       }},
      {"FlyingPath",
       [] {
         TestSceneStatus* status = Screen("Flying path");
         std::vector<engine::Ref<engine::Transform>> marks;
         for (Vector2 at : {Vector2{200, -100}, Vector2{300, 200}, Vector2{-300, 150}})
           marks.emplace_back(Dot(status, "Mark", at, 40, {0.9f, 0.8f, 0.2f, 1}));
         engine::Transform* flyer = Dot(status, "Flyer", {-400, -200}, 70, {0.3f, 0.8f, 1, 1});
         // Read back as a position from the transform, because FlyThroughTheMarks resets with
         // SetPosition, whereas Dot takes canvas units.
         const engine::Vector3 home = flyer->position();
         FlyThroughTheMarks(flyer->gameObject, marks, home);
         engine::Ref<engine::GameObject> kept(flyer->gameObject);
         OnClick(MakeButton("BtnFly", status->transform, {0, -500}, {420, 130}, "Fly again"), status,
                 [kept, marks, home] {
                   if (kept) FlyThroughTheMarks(kept.get(), marks, home);
                 });
         status->Say("Flies through the three yellow marks in two seconds.", false);
       }},
      {"SplineJunction",
       [] {
         TestSceneStatus* status = Screen("Spline junction");
         auto line = [status](const char* name, Vector2 from, Vector2 step, engine::Color color) {
           auto* path = engine::GameObject::CreateWith<engine::RectTransform>(name, status->transform)
                            ->AddComponent<engine::SplinePath>();
           // Lays nine points, 0 to 8, and draws a dot at each. Main runs from x -400 in steps of
           // 100 up to 400.
           for (int i = 0; i < 9; ++i) {
             const Vector2 at = from + step * static_cast<float>(i);
             Dot(status, "Point", at, 24, color);
             path->points.push_back(engine::Vector3{at.x, at.y, 0});
           }
           return path;
         };
         engine::SplinePath* main = line("Main", {-400, -200}, {100, 0}, {0.8f, 0.8f, 0.8f, 1});
         engine::SplinePath* red = line("Red", {0, -200}, {0, 60}, {0.9f, 0.2f, 0.2f, 1});
         engine::SplinePath* green = line("Green", {0, -200}, {50, -30}, {0.2f, 0.8f, 0.3f, 1});
         auto* node = status->gameObject->AddComponent<SplineNode>();
         // Point 4 of the main line is at -400 + 4 * 100 = 0, exactly where red and green begin
         // with their point 0. Moving or respacing a line means changing these indices too.
         node->connections = {{main, 4}, {red, 0}, {green, 0}};
         engine::Transform* ship = Dot(status, "Ship", {-400, -200}, 60, {0.3f, 0.8f, 1, 1});
         auto* follower = ship->gameObject->AddComponent<engine::SplineFollower>();
         follower->followDuration = 6;
         follower->spline = main;
         auto* junction = ship->gameObject->AddComponent<Test::ShipJunctionTest>();
         junction->splineFollower = follower;
         junction->splineToRed = red;
         junction->splineToGreen = green;
         junction->nodes = {node};
         engine::Ref<engine::SplineFollower> kept(follower);
         OnClick(MakeButton("BtnAgain", status->transform, {0, -500}, {420, 130}, "Sail again"), status,
                 [kept, main] {
                   if (!kept) return;
                   // The ship may have ended on a branch, so the main line is put back before
                   // rewinding; SetPercent alone would restart the branch.
                   kept->spline = main;
                   kept->SetPercent(0);
                 });
         status->Say("The ship sails right and turns onto the red line at the junction.", false);
       }},
      {"FollowCamera", BuildFollowCameraScene},
      {"ScrollingBackdrop", BuildScrollingBackdropScene},
      {"Platformer", BuildPlatformerScene},
      {"Navigation", BuildNavigationScene},
      {"FirestoreListener",
       [] {
         Screen("Document listener")
             ->Say("The document listener cannot run here: it followed another player's document, and the local "
                   "server's document feed gives each player only their own. Nothing was read.",
                   true);
       }},
  };
  return scenes;
}

}  // namespace

const std::vector<std::string>& TestSceneNames() {
  // The prefix has to match the one in RegisterTestScenes, or these names would not load.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const SceneEntry& scene : Scenes()) out.push_back("Test_" + scene.name);
    return out;
  }();
  return names;
}

void RegisterTestScenes() {
  for (const SceneEntry& scene : Scenes()) {
    const std::string sceneName = "Test_" + scene.name;
    engine::SceneManager::RegisterScene(sceneName, [build = scene.build](engine::Scene&) { build(); });
    ConsoleCommands::Register("Test scene: " + scene.name, "",
                              [sceneName] {
                                // Remembered before loading, while the active scene is still the
                                // one that LeaveTestScene may have to return to.
                                SceneBefore() = engine::SceneManager::GetActiveScene().name;
                                engine::SceneManager::LoadScene(sceneName);
                              });
  }
}

}  // namespace DevTools
