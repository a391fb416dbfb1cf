/*
 * Runs the developer test scenes' scripts without their scene files: a countdown, scripts that
 * need a setting, an image download and a restaurant queue prototype. Each fixture builds the
 * objects a scene would hold, steps frames and then reads labels, sprites, queue state or the log.
 * The image tests talk to a local server whose address replaces the game's base URL, so fixture
 * setup and teardown must save and restore that URL. Scene settings, the base URL and the picture
 * store are shared state, and are reset when the fixture that uses them ends.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "devtools/TestScenes.h"
#include "engine/Log.h"
#include "engine/net/Http.h"
#include "engine/render/SpritePixels.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "frame/Pictures/Picture.h"
#include "server/ConstAPI.h"
#include "tests/frame/Pictures/PictureServer.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UiTestSupport.h"

namespace {

using namespace ::Test::RestaurantTestingServe;

// Base fixture that records log texts, because several scripts report their outcome in the log and
// the tests look for fragments of it.
class TestScenesTest : public testsupport::UiTest {
 protected:
  TestScenesTest() {
    logId = engine::Log::Subscribe([this](const std::string& text, const std::string&, engine::LogType) {
      log.push_back(text);
    });
  }
  ~TestScenesTest() override {
    engine::Log::Unsubscribe(logId);
    // The settings are shared between tests, so values loaded by one test would otherwise still be
    // there when a later one expects a scene without its setting.
    DevTools::TestSceneSettings::Current() = {};
  }
  bool Logged(const std::string& part) const {
    for (const std::string& line : log)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
  int logId = 0;
  std::vector<std::string> log;
};

TEST_F(TestScenesTest, TheCountdownShowsTheHoursOfTheDayOnlyAndStopsAtZero) {
  // One day less an instant is 23:59:59. Two days less an instant is 47:59:59, yet the label must
  // read the same, since whole days are left out of the hours.
  for (int days : {1, 2}) {
    auto* go = MakeCanvas();
    auto* timer = go->AddComponent<::Test::Timer_>();
    timer->givenDay = days;
    timer->timeText = MakeRect("Time", go, 0, 0, 300, 100)->gameObject->AddComponent<engine::Text>();
    eng().RunFrames(2);
    EXPECT_EQ(timer->timeText->text(), "23:59:59") << days;
  }
  auto* go = MakeCanvas();
  auto* timer = go->AddComponent<::Test::Timer_>();
  // Runs before the time is overwritten, so that anything the timer sets up on its first frame
  // cannot replace the short time given next.
  eng().RunFrames(1);
  // At 60 frames a second, 0.05 s is used up after about three frames, and the six below run past
  // it. The remaining time must then be exactly 0, not a small negative number.
  timer->timeRemainingInSecond = 0.05f;
  eng().RunFrames(6);
  EXPECT_FALSE(timer->timerIsRunning);
  EXPECT_EQ(timer->timeRemainingInSecond, 0);
  EXPECT_TRUE(Logged("Time has run out!"));
}

TEST_F(TestScenesTest, ScenesWithoutTheirSettingSendNothingAndSayWhatTheyNeed) {
  struct Case {
    // A plain function pointer is enough because the lambdas in the table capture nothing; it lets
    // one loop add a different script type per case.
    void (*add)(engine::GameObject*);
    const char* needs;
  };
  const Case cases[] = {
      {[](engine::GameObject* go) { go->AddComponent<::Test::TestClaimShellBunch>(); }, "set shellClaimToken"},
      {[](engine::GameObject* go) { go->AddComponent<::Test::LoadSpriteFromUrl>(); }, "set imageUrl"},
  };
  for (const Case& c : cases) {
    auto* go = MakeCanvas();
    // Added before the script under test, which finds its status line by type and writes its
    // message there.
    auto* status = go->AddComponent<DevTools::TestSceneStatus>();
    status->label = MakeRect("Status", go, 0, 0, 900, 300)->gameObject->AddComponent<engine::Text>();
    c.add(go);
    eng().RunFrames(2);
    EXPECT_NE(status->label->text().find(c.needs), std::string::npos) << status->label->text();
    // The rest of the sentence depends on the scene, so only the shared beginning is checked.
    EXPECT_NE(status->label->text().find("Nothing was"), std::string::npos);
    EXPECT_TRUE(Logged(c.needs));
    // The old status line must be gone before the next pass, or the next script could find it
    // instead of its own.
    engine::Object::Destroy(go);
    eng().RunFrames(1);
  }
}

TEST_F(TestScenesTest, TheSettingsComeFromTheirFileAndAreEmptyWithoutIt) {
  testsupport::TempFolder folder;
  const std::string path = folder.path() + "/developer-test-scenes.json";
  // The folder is new and the file has not been written yet, so this covers loading from a missing
  // file.
  DevTools::TestSceneSettings::LoadFrom(path);
  EXPECT_TRUE(DevTools::TestSceneSettings::Current().shellClaimToken.empty());
  // The stream is a temporary and closes at the end of this statement, so the text is on disk
  // before LoadFrom reads it.
  std::ofstream(path) << R"({"imageUrl": "http://127.0.0.1:1/a.png", "shellClaimToken": "1|secret"})";
  DevTools::TestSceneSettings::LoadFrom(path);
  EXPECT_EQ(DevTools::TestSceneSettings::Current().imageUrl, "http://127.0.0.1:1/a.png");
  EXPECT_EQ(DevTools::TestSceneSettings::Current().shellClaimToken, "1|secret");
  // Reopening the stream replaces the earlier contents. An unreadable file must leave the settings
  // empty instead of keeping the token loaded just before.
  std::ofstream(path) << "not json";
  DevTools::TestSceneSettings::LoadFrom(path);
  EXPECT_TRUE(DevTools::TestSceneSettings::Current().shellClaimToken.empty());
  EXPECT_TRUE(Logged("cannot be read"));
  // Covers every line logged since the fixture was built, so neither the good load nor the failed
  // one may print the token.
  EXPECT_FALSE(Logged("secret"));
}

// The image download against a loopback server that stands for the game
// server's host.
class ImageDownloadTest : public TestScenesTest {
 protected:
  // The old base URL is saved in the initializer list, before the body replaces it; the destructor
  // needs that value to put things back.
  ImageDownloadTest() : oldBase(ConstAPI::URL()) {
    ConstAPI::SetBaseUrl(server.Url("/api/"));
    Utilities::Pictures::Clear();
    server.Route("/picture.bmp", {200, picturetest::Bmp(30, 20, 200, 40, 160), "image/bmp"});
    server.Route("/text", {200, "hello, not a picture", "text/plain"});
    // Past the size limit in bytes (1500 x 1000 x 3), and past the side limit in pixels.
    server.Route("/heavy.bmp", {200, picturetest::Bmp(1500, 1000, 0, 0, 255), "image/bmp"});
    // One pixel too wide but a single row high, about 12 KB, so only the side limit can refuse it.
    server.Route("/wide.bmp", {200, picturetest::Bmp(4097, 1, 0, 255, 0), "image/bmp"});
  }
  ~ImageDownloadTest() override {
    ConstAPI::SetBaseUrl(oldBase);
    Utilities::Pictures::Clear();
  }
  // The scene's parts with the address; the sprite shows "before" until a picture comes.
  void Load(const std::string& url) {
    if (status != nullptr) {  // one scene at a time: the script finds its status line by type
      engine::Object::Destroy(status->gameObject);
      engine::Object::Destroy(sprite->gameObject);
      eng().RunFrames(1);
    }
    auto* go = MakeCanvas();
    status = go->AddComponent<DevTools::TestSceneStatus>();
    status->label = MakeRect("Status", go, 0, 0, 900, 300)->gameObject->AddComponent<engine::Text>();
    sprite = engine::GameObject::Create("Picture")->AddComponent<engine::SpriteRenderer>();
    // A marker name: as long as the renderer still has it, no download has replaced the sprite.
    sprite->sprite = "before";
    auto* load = go->AddComponent<::Test::LoadSpriteFromUrl>();
    // The address and the renderer are set before the first step, so the script has both when it
    // starts.
    load->_url = url;
    load->_spriteRenderer = sprite;
    // This step lets the script start its request. Without it the loop below could find no active
    // request and end at once.
    eng().Step(1 / 60.0f);
    // Exists is asked before Current, as a refused address may mean that no client was made. The
    // round limit ends the wait if a request never finishes, so the test fails instead of hanging.
    for (int i = 0; i < 500 && engine::HttpClient::Exists() && engine::HttpClient::Current().activeCount() > 0; ++i) {
      engine::HttpClient::WaitForActivity(10);
      eng().Step(1 / 60.0f);
    }
    eng().RunFrames(2);
  }
  std::string Said() const { return status->label->text(); }

  picturetest::PictureServer server;
  std::string oldBase;
  DevTools::TestSceneStatus* status = nullptr;
  engine::SpriteRenderer* sprite = nullptr;
};

TEST_F(ImageDownloadTest, TheDownloadedPictureBecomesTheSpriteOverTheWholePictureWithItsPivotInTheMiddle) {
  Load(server.Url("/picture.bmp"));
  EXPECT_EQ(Said(), "Loaded a 30 x 20 image.");
  ASSERT_NE(sprite->sprite, "before");
  // The renderer holds a name, not the picture. The same name must lead to the sprite's rectangle
  // and pivot here and to its pixels further down.
  const Utilities::Sprite* shown = Utilities::Pictures::Find(sprite->sprite);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->rect, engine::Rect(0, 0, 30, 20));
  EXPECT_EQ(shown->pivot, (engine::Vector2{0.5f, 0.5f}));
  // 30 x 20 pixels become 0.3 x 0.2 units, which is 100 pixels to the unit.
  EXPECT_EQ(sprite->size, (engine::Vector2{0.3f, 0.2f}));
  // Its pixels are there for the window to draw, rows from the top.
  const engine::SpritePixels* pixels = engine::SpritePictures::Find(sprite->sprite);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(pixels->width, 30);
  // The first three bytes are the red, green and blue that the served picture was made with, so
  // swapped channels would show here.
  EXPECT_EQ(pixels->rgba.get()[0], 200);
  EXPECT_EQ(pixels->rgba.get()[1], 40);
  EXPECT_EQ(pixels->rgba.get()[2], 160);
  EXPECT_FALSE(Logged("Error loading image"));
}

TEST_F(ImageDownloadTest, AFailedDownloadSaysWhyAndLeavesTheSpriteAsItWas) {
  const struct {
    const char* path;
    const char* said;
  } cases[] = {
      {"/missing.png", "Error loading image: the server answered 404."},
      {"/text", "Error loading image: the answer is not an image ("},
      {"/heavy.bmp", "Error loading image: the image is larger than 4 MB."},
      {"/wide.bmp", "Error loading image: the image is 4097 x 1 pixels, larger than 4096 x 4096."},
  };
  for (const auto& c : cases) {
    // Otherwise the error logged for an earlier case would satisfy the log check of this one.
    log.clear();
    Load(server.Url(c.path));
    // A search from the end limited to position 0 is a prefix test, which leaves room for details
    // after the given text, as in the case that ends with an open bracket.
    EXPECT_EQ(Said().rfind(c.said, 0), 0u) << c.path << ": " << Said();
    EXPECT_EQ(sprite->sprite, "before") << c.path;
    EXPECT_TRUE(Logged("Error loading image: ")) << c.path;
  }
  EXPECT_EQ(Utilities::Pictures::Count(), 0u);
}

TEST_F(ImageDownloadTest, OnlyHttpsOrTheGameServersOwnHostIsFetched) {
  // Cutting the scheme, host and colon off the server's address leaves its port number, used below
  // to build an address that starts like the real server's but names another host.
  const std::string port = server.Url("").substr(std::string("http://127.0.0.1:").size());
  // Scheme and host case do not matter, and the game server's host is accepted on a different
  // port. Refused are a longer host name that merely begins with the server's, text before an @
  // sign (the real host follows it), an empty host, other schemes, a missing scheme, and line
  // breaks that could add a header to the request.
  const struct {
    std::string url;
    bool fetched;
  } cases[] = {
      {"https://images.example.org/item.png", true},
      {"HTTPS://Images.Example.org/item.png", true},
      {server.Url("/picture.bmp"), true},
      {"http://127.0.0.1:1/another-port.png", true},
      {"http://example.org/item.png", false},
      {"http://127.0.0.1.example.org/item.png", false},
      {"http://127.0.0.1:" + port + "@example.org/item.png", false},
      {"https://user@images.example.org/item.png", false},
      {"https:///item.png", false},
      {"file:///etc/passwd", false},
      {"ftp://127.0.0.1/item.png", false},
      {"127.0.0.1/item.png", false},
      {"http://127.0.0.1/item.png\r\nX-Forged: 1", false},
  };
  for (const auto& c : cases) EXPECT_EQ(::Test::LoadSpriteFromUrl::IsFetchable(c.url), c.fetched) << c.url;

  // A refused address sends nothing and says what is fetched.
  Load("http://127.0.0.1.example.org/item.png");
  EXPECT_NE(Said().find("Use an https address, or plain http only to the game server's own host"), std::string::npos)
      << Said();
  EXPECT_NE(Said().find("Nothing was fetched."), std::string::npos);
  // Checked along with the served count, because the local server would not notice a request that
  // went to another host.
  EXPECT_FALSE(engine::HttpClient::Exists() && engine::HttpClient::Current().activeCount() > 0);
  EXPECT_EQ(server.served(), 0);
  EXPECT_EQ(sprite->sprite, "before");
}

// The queue, table and stove prototype on a line of places 1 apart.
class PrototypeTest : public TestScenesTest {
 protected:
  // Twelve places are more than the ten customers the queue takes, so the queue limit is reached
  // before the places run out. Tables and stoves are left to each test, which adds just what its
  // case needs.
  PrototypeTest() {
    auto* root = engine::GameObject::Create("Prototype");
    spawner = root->AddComponent<CustomerSpawner>();
    spawner->tableManager = root->AddComponent<TableManager>();
    spawner->stoveManager = root->AddComponent<StoveManager>();
    spawner->spawnPoint = engine::GameObject::Create("Spawn", root->transform)->transform;
    for (int i = 0; i < 12; ++i) {
      auto* place = engine::GameObject::Create("Line" + std::to_string(i), root->transform);
      place->transform->SetPosition({0.5f, 0, 0});  // every place near the door: a quarter second's walk
      spawner->linePositions.emplace_back(place->transform);
    }
    root_ = root;
  }
  TableControl* AddTable(float x) {
    auto* go = engine::GameObject::Create("Table", root_->transform);
    go->transform->SetPosition({x, 0, 0});
    auto* table = go->AddComponent<TableControl>();
    spawner->tableManager->tables.emplace_back(table);
    return table;
  }
  // A stove created busy stays out of use in these tests, since nothing here ever frees it.
  StoveControl* AddStove(bool busy) {
    auto* stove = engine::GameObject::Create("Stove", root_->transform)->AddComponent<StoveControl>();
    stove->isServing = busy;
    spawner->stoveManager->stoves.emplace_back(stove);
    return stove;
  }
  CustomerSpawner* spawner = nullptr;
  engine::GameObject* root_ = nullptr;
};

TEST_F(PrototypeTest, ATenthWaitingCustomerStopsSpawnsUntilOneLeavesTheQueue) {
  // Far line places: the customers stay in the queue while they walk.
  for (auto& place : spawner->linePositions) place->SetPosition({100, 0, 0});
  // Twelve calls leave ten in the queue: the last two must do nothing.
  for (int i = 0; i < 12; ++i) spawner->SpawnCustomer();
  EXPECT_EQ(spawner->line.size(), 10u);
  spawner->line.pop_front();
  spawner->SpawnCustomer();
  EXPECT_EQ(spawner->line.size(), 10u);
  // This counter is not the queue's size: with ten customers waiting it reads 9.
  EXPECT_EQ(spawner->lineQueueCount, 9);
}

TEST_F(PrototypeTest, ACustomerReachingTheLineWithEveryTableTakenStaysThereOutOfTheQueue) {
  AddTable(3)->isServing = true;
  spawner->SpawnCustomer();
  ASSERT_EQ(spawner->line.size(), 1u);
  // The queue drops the customer when it reaches its place, so the reference is kept here first.
  // It tests false once the customer is destroyed.
  engine::Ref<Customer> customer = spawner->line.front();
  eng().RunSeconds(1);
  EXPECT_TRUE(spawner->line.empty());
  ASSERT_TRUE(customer);
  // The customer is still at its line place, within about a tenth of a unit, and has not gone on
  // to the taken table at 3.
  EXPECT_NEAR(customer->transform->position().x, 0.5f, 0.11f);
}

TEST_F(PrototypeTest, WithEveryStoveBusyASeatedCustomerLeavesAfterFifteenSecondsAndFreesItsTable) {
  TableControl* table = AddTable(1);
  AddStove(true);
  spawner->SpawnCustomer();
  engine::Ref<Customer> first = spawner->line.front();
  eng().RunSeconds(2);  // seated
  ASSERT_TRUE(table->isServing);
  // 14 seconds have passed in total, less than the 15 the customer waits even if it had sat down
  // at once. The next two seconds bring the total to 16, which is past the limit.
  eng().RunSeconds(12);
  EXPECT_TRUE(table->isServing) << "still waiting";
  EXPECT_TRUE(first);
  eng().RunSeconds(2);
  EXPECT_FALSE(first) << "left";
  // Its leaving sends the next customer (a new one: the queue was empty), who takes the table.
  eng().RunSeconds(2);
  // The table is in use again by the replacement, as the first customer's reference is already
  // empty.
  EXPECT_TRUE(table->isServing);
  EXPECT_FALSE(Logged("WaitForFood() | stoveIndex"));
}

TEST_F(PrototypeTest, AFreeStoveCooksForTenSecondsThenTheCustomerLeaves) {
  AddTable(1);
  StoveControl* stove = AddStove(false);
  // The only stove is at index 0 in the list, so 7 in the log shows that the message prints the
  // stove's own id.
  stove->stoveID = 7;
  spawner->SpawnCustomer();
  engine::Ref<Customer> first = spawner->line.front();
  eng().RunSeconds(2);
  EXPECT_TRUE(stove->isServing);
  EXPECT_TRUE(Logged("WaitForFood() | stoveIndex = 7"));
  // 11 seconds in total: the walk to the table and ten seconds of cooking have to fit in that
  // time.
  eng().RunSeconds(9);
  EXPECT_FALSE(first) << "served and gone after 10 s";
}

}  // namespace
