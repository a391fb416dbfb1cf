#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "devtools/TestScenes.h"
#include "engine/Log.h"
#include "engine/ui/Text.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UiTestSupport.h"

namespace {

using namespace ::Test::RestaurantTestingServe;

class TestScenesTest : public testsupport::UiTest {
 protected:
  TestScenesTest() {
    logId = engine::Log::Subscribe([this](const std::string& text, const std::string&, engine::LogType) {
      log.push_back(text);
    });
  }
  ~TestScenesTest() override {
    engine::Log::Unsubscribe(logId);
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
  eng().RunFrames(1);
  timer->timeRemainingInSecond = 0.05f;
  eng().RunFrames(6);
  EXPECT_FALSE(timer->timerIsRunning);
  EXPECT_EQ(timer->timeRemainingInSecond, 0);
  EXPECT_TRUE(Logged("Time has run out!"));
}

TEST_F(TestScenesTest, ScenesWithoutTheirSettingSendNothingAndSayWhatTheyNeed) {
  struct Case {
    void (*add)(engine::GameObject*);
    const char* needs;
  };
  const Case cases[] = {
      {[](engine::GameObject* go) { go->AddComponent<::Test::TestClaimShellBunch>(); }, "set shellClaimToken"},
      {[](engine::GameObject* go) { go->AddComponent<::Test::LoadSpriteFromUrl>(); }, "set imageUrl"},
  };
  for (const Case& c : cases) {
    auto* go = MakeCanvas();
    auto* status = go->AddComponent<DevTools::TestSceneStatus>();
    status->label = MakeRect("Status", go, 0, 0, 900, 300)->gameObject->AddComponent<engine::Text>();
    c.add(go);
    eng().RunFrames(2);
    EXPECT_NE(status->label->text().find(c.needs), std::string::npos) << status->label->text();
    EXPECT_NE(status->label->text().find("Nothing was"), std::string::npos);
    EXPECT_TRUE(Logged(c.needs));
    engine::Object::Destroy(go);
    eng().RunFrames(1);
  }
}

TEST_F(TestScenesTest, TheSettingsComeFromTheirFileAndAreEmptyWithoutIt) {
  testsupport::TempFolder folder;
  const std::string path = folder.path() + "/developer-test-scenes.json";
  DevTools::TestSceneSettings::LoadFrom(path);
  EXPECT_TRUE(DevTools::TestSceneSettings::Current().shellClaimToken.empty());
  std::ofstream(path) << R"({"imageUrl": "http://127.0.0.1:1/a.png", "shellClaimToken": "1|secret"})";
  DevTools::TestSceneSettings::LoadFrom(path);
  EXPECT_EQ(DevTools::TestSceneSettings::Current().imageUrl, "http://127.0.0.1:1/a.png");
  EXPECT_EQ(DevTools::TestSceneSettings::Current().shellClaimToken, "1|secret");
  std::ofstream(path) << "not json";
  DevTools::TestSceneSettings::LoadFrom(path);
  EXPECT_TRUE(DevTools::TestSceneSettings::Current().shellClaimToken.empty());
  EXPECT_TRUE(Logged("cannot be read"));
  EXPECT_FALSE(Logged("secret"));
}

// The queue, table and stove prototype on a line of places 1 apart.
class PrototypeTest : public TestScenesTest {
 protected:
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
  for (int i = 0; i < 12; ++i) spawner->SpawnCustomer();
  EXPECT_EQ(spawner->line.size(), 10u);
  spawner->line.pop_front();
  spawner->SpawnCustomer();
  EXPECT_EQ(spawner->line.size(), 10u);
  EXPECT_EQ(spawner->lineQueueCount, 9);
}

TEST_F(PrototypeTest, ACustomerReachingTheLineWithEveryTableTakenStaysThereOutOfTheQueue) {
  AddTable(3)->isServing = true;
  spawner->SpawnCustomer();
  ASSERT_EQ(spawner->line.size(), 1u);
  engine::Ref<Customer> customer = spawner->line.front();
  eng().RunSeconds(1);
  EXPECT_TRUE(spawner->line.empty());
  ASSERT_TRUE(customer);
  EXPECT_NEAR(customer->transform->position().x, 0.5f, 0.11f);
}

TEST_F(PrototypeTest, WithEveryStoveBusyASeatedCustomerLeavesAfterFifteenSecondsAndFreesItsTable) {
  TableControl* table = AddTable(1);
  AddStove(true);
  spawner->SpawnCustomer();
  engine::Ref<Customer> first = spawner->line.front();
  eng().RunSeconds(2);  // seated
  ASSERT_TRUE(table->isServing);
  eng().RunSeconds(12);
  EXPECT_TRUE(table->isServing) << "still waiting";
  EXPECT_TRUE(first);
  eng().RunSeconds(2);
  EXPECT_FALSE(first) << "left";
  // Its leaving sends the next customer (a new one: the queue was empty), who takes the table.
  eng().RunSeconds(2);
  EXPECT_TRUE(table->isServing);
  EXPECT_FALSE(Logged("WaitForFood() | stoveIndex"));
}

TEST_F(PrototypeTest, AFreeStoveCooksForTenSecondsThenTheCustomerLeaves) {
  AddTable(1);
  StoveControl* stove = AddStove(false);
  stove->stoveID = 7;
  spawner->SpawnCustomer();
  engine::Ref<Customer> first = spawner->line.front();
  eng().RunSeconds(2);
  EXPECT_TRUE(stove->isServing);
  EXPECT_TRUE(Logged("WaitForFood() | stoveIndex = 7"));
  eng().RunSeconds(9);
  EXPECT_FALSE(first) << "served and gone after 10 s";
}

}  // namespace
