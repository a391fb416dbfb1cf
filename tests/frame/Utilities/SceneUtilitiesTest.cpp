#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/Object.h"
#include "frame/DDOL.h"
#include "frame/Utilities/ServiceLocator.h"
#include "frame/Utilities/Temp.h"
#include "server/DataManager.h"
#include "server/ShellChecker.h"
#include "tests/support/EngineFixture.h"

namespace {

using Utilities::NotImplementedError;
using Utilities::ServiceLocator;
using Utilities::ShellChecker;

namespace services {
class AudioService : public engine::Component {};
}  // namespace services

class ServiceLocatorTest : public testsupport::EngineTest {
 protected:
  ServiceLocatorTest() { ServiceLocator::Clear(); }
  ~ServiceLocatorTest() override { ServiceLocator::Clear(); }
};

TEST_F(ServiceLocatorTest, MissingServiceRaisesNotImplemented) {
  try {
    ServiceLocator::GetService<services::AudioService>(false);
    ADD_FAILURE() << "no error";
  } catch (const NotImplementedError& e) {
    EXPECT_STREQ(e.what(), "Can't find requested service, and create new one is set to False");
  }
  EXPECT_EQ(engine::Object::FindObjectOfType<services::AudioService>(), nullptr);
}

TEST_F(ServiceLocatorTest, FindsRegistersAndCreatesServices) {
  auto* existing = engine::GameObject::Create("Audio")->AddComponent<services::AudioService>();
  EXPECT_EQ(ServiceLocator::GetService<services::AudioService>(), existing);

  // A destroyed registration is dropped and looked up again.
  engine::Object::Destroy(existing->gameObject);
  eng().RunFrames(1);
  auto* created = ServiceLocator::GetService<services::AudioService>(true);
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->gameObject->name, "AudioService");
  EXPECT_EQ(ServiceLocator::GetService<services::AudioService>(false), created);
  EXPECT_EQ(engine::Object::FindObjectsOfType<services::AudioService>().size(), 1u);
}

class TempTest : public testsupport::EngineTest {};

TEST_F(TempTest, ListsTheChildNames) {
  auto* root = engine::GameObject::Create("Sounds");
  engine::GameObject::Create("Click", root->transform);
  engine::GameObject::Create("Earn shell", root->transform);
  auto* temp = engine::GameObject::Create("Temp")->AddComponent<Utilities::Temp>();
  temp->target = root;
  temp->GetListAudioName();
  EXPECT_TRUE(Logged("a: Click\nEarn shell\n", engine::LogType::Log));
}

class ShellCheckerTest : public testsupport::EngineTest {
 protected:
  ShellCheckerTest() : wasDebug_(engine::Application::isDebugBuild()) {}
  ~ShellCheckerTest() override { engine::Application::SetDebugBuild(wasDebug_); }

  DataManager* MakeServices(std::int64_t shells) {
    auto* go = engine::GameObject::Create("DDOL");
    auto* ddol = go->AddComponent<DDOL>();
    auto* data = go->AddComponent<DataManager>();
    data->shell = shells;
    ddol->DataManager = data;
    return data;
  }

 private:
  bool wasDebug_;
};

TEST_F(ShellCheckerTest, ComparesTheBalanceWithThePrice) {
  engine::Application::SetDebugBuild(true);
  MakeServices(100);
  EXPECT_TRUE(ShellChecker::IsEnoughMoney(100));
  EXPECT_TRUE(ShellChecker::IsEnoughMoney(-5));
  EXPECT_TRUE(Lines(engine::LogType::Warning).empty());
  EXPECT_FALSE(ShellChecker::IsEnoughMoney(101));
  const auto warnings = Lines(engine::LogType::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].text, "=== ShellYouHave: 100, - price: 101 shells");
}

TEST_F(ShellCheckerTest, BalancesBeyond32BitsCount) {
  MakeServices(5'000'000'000LL);
  EXPECT_TRUE(ShellChecker::IsEnoughMoney(std::numeric_limits<int>::max()));
}

TEST_F(ShellCheckerTest, ReleaseBuildsStayQuiet) {
  engine::Application::SetDebugBuild(false);
  MakeServices(3);
  EXPECT_FALSE(ShellChecker::IsEnoughMoney(4));
  EXPECT_FALSE(Logged("ShellYouHave"));
}

TEST_F(ShellCheckerTest, WithoutPlayerDataTheBalanceIsZero) {
  engine::Application::SetDebugBuild(true);
  engine::GameObject::Create("DDOL")->AddComponent<DDOL>();  // no data manager set
  EXPECT_TRUE(ShellChecker::IsEnoughMoney(0));
  EXPECT_FALSE(ShellChecker::IsEnoughMoney(1));
  EXPECT_TRUE(Logged("=== ShellYouHave: 0, - price: 1 shells", engine::LogType::Warning));
}

}  // namespace
