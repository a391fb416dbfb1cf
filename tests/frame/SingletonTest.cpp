/*
 * Covers the two singleton bases and the DebugUtil log lines. Instance() is followed through its
 * cases: nothing in the scene, one instance, duplicates, a destroyed instance and a quitting
 * application. Most outcomes are read from the engine's log, where the exact text and level count,
 * so rewording a message breaks these tests. Steps of the engine are run after a Destroy, before
 * the tests look at what is left.
 */
#include <gtest/gtest.h>

#include "engine/CrashReporter.h"
#include "engine/Object.h"
#include "frame/DebugUtil.h"
#include "frame/SceneSingleton.h"
#include "frame/Singleton.h"
#include "tests/support/EngineFixture.h"

using engine::GameObject;
using engine::LogType;
using engine::Ref;

namespace test_singletons {
// The type's qualified name appears in the expected object names and log texts as
// "test_singletons.Service", so renaming the class or its namespace changes those strings. The
// counter shows how often OnAwake ran.
class Service : public Singleton<Service> {
 public:
  int awakened = 0;

 protected:
  void OnAwake() override { ++awakened; }
};
class Master : public Utilities::Utils::Behaviours::SceneSingleton<Master> {};
}  // namespace test_singletons

namespace {

using test_singletons::Master;
using test_singletons::Service;

class SingletonTest : public testsupport::EngineTest {};

TEST_F(SingletonTest, MissingInstanceIsCreatedOnANamedObjectWithAnInfoLine) {
  Service* s = Service::Instance();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->gameObject->name, "(Singleton)test_singletons.Service");
  EXPECT_EQ(s->awakened, 1);
  EXPECT_TRUE(Logged("[Singleton<test_singletons.Service>] An instance is needed in the scene and no existing "
                     "instances were found, so a new instance will be created.",
                     LogType::Log));
  EXPECT_EQ(Service::Instance(), s);  // cached
}

TEST_F(SingletonTest, DuplicatesKeepTheFirstAndDestroyTheRest) {
  auto* first = GameObject::Create("one")->AddComponent<Service>();
  auto* second = GameObject::Create("two")->AddComponent<Service>();
  // The raw pointer must not be used once the component is destroyed; the Ref turns false instead
  // and can still be tested.
  Ref<Service> secondRef(second);
  EXPECT_EQ(Service::Instance(), first);
  const auto warnings = Lines(LogType::Warning);
  // One warning in total for two components and one Instance() call, so the duplicate is reported
  // once and not per component.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].text,
            "[Singleton<test_singletons.Service>] There should never be more than one Singleton of type "
            "test_singletons.Service in the scene, but 2 were found. The first instance found will be used, and all "
            "others will be destroyed.");
  eng().Step(1.0f / 60);
  EXPECT_FALSE(secondRef);
  EXPECT_NE(GameObject::Find("two"), nullptr);  // only the component goes
}

TEST_F(SingletonTest, QuittingReturnsNoneWithAWarningEvenThoughTheInstanceExists) {
  auto* s = GameObject::Create("svc")->AddComponent<Service>();
  EXPECT_EQ(Service::Instance(), s);
  // Called directly to stand for the application quitting. The component itself stays alive, so
  // the null result comes from the quitting state and not from a missing instance.
  s->OnApplicationQuit();
  EXPECT_EQ(Service::Instance(), nullptr);
  EXPECT_TRUE(Logged("[Singleton<test_singletons.Service>] Instance will not be returned because the application is "
                     "quitting.",
                     LogType::Warning));
}

TEST_F(SingletonTest, DestroyedInstanceIsFoundOrMadeAgain) {
  auto* s = Service::Instance();
  // Instance() has already cached s, so the next call must notice that the cached object is gone.
  // After the step s is dangling and is not touched again.
  GameObject::Destroy(s->gameObject);
  eng().Step(1.0f / 60);
  auto* again = Service::Instance();
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again->GetInstanceID(), 0u);
}

TEST_F(SingletonTest, ExceptionsReachTheCrashReporterOnceAsTextAndStackTrace) {
  GameObject::Create("a")->AddComponent<Service>();
  GameObject::Create("b")->AddComponent<Service>();  // a second singleton must not add a second forwarder
  engine::Log::Warning("not an exception");
  engine::Log::Exception("Exception: boom", "at Something()");
  // One exception gives two entries, its text and its stack trace. A forwarder for each of the two
  // components would give four, and a forwarded warning would add its own.
  EXPECT_EQ(engine::CrashReporter::recorded(), (std::vector<std::string>{"Exception: boom", "at Something()"}));
}

TEST_F(SingletonTest, SceneSingletonReportsDuplicatesAndCreatesWhenMissing) {
  Master* made = Master::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->gameObject->name, "[SceneSingleton] test_singletons.Master");
  EXPECT_EQ(Master::Instance(), made);

  // The instance made above has to go first, otherwise it would compete with m1 for being the
  // first one found.
  GameObject::Destroy(made->gameObject);
  eng().Step(1.0f / 60);
  auto* first = GameObject::Create("m1")->AddComponent<Master>();
  GameObject::Create("m2")->AddComponent<Master>();
  EXPECT_EQ(Master::Instance(), first);
  // Duplicates are an error here, whereas Singleton only warns about them.
  EXPECT_TRUE(Logged("test_singletons.Master was instantiated more than once.", LogType::Error));
}

// A channel number and the whole line expected for it. Channel 0 drops the bracketed number but
// keeps the spaces on both sides, hence the two spaces in "[Kavra]  hello" against "[Kavra] (4)
// hello".
struct LogCase {
  int type;
  const char* expected;
};

class DebugUtilTest : public testsupport::EngineTest, public ::testing::WithParamInterface<LogCase> {};

TEST_P(DebugUtilTest, InfoLineCarriesColourTagAndChannel) {
  Utilities::DebugUtil::Log("hello", GetParam().type);
  ASSERT_EQ(Lines(LogType::Log).size(), 1u);
  EXPECT_EQ(Lines(LogType::Log)[0].text, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Channels, DebugUtilTest,
                         ::testing::Values(LogCase{0, "<color=#8ad4ff>[Kavra]  hello</color>"},
                                           LogCase{10, "<color=#8ad4ff>[Kavra] (10) hello</color>"},
                                           LogCase{4, "<color=#8ad4ff>[Kavra] (4) hello</color>"}),
                         [](const ::testing::TestParamInfo<LogCase>& info) {
                           // The result becomes part of the test's name, such as "channel10", so
                           // it must be unique among the cases and hold only letters, digits and
                           // underscores.
                           return "channel" + std::to_string(info.param.type);
                         });

TEST_F(SingletonTest, WarningsAndDevelopmentOnlyLines) {
  Utilities::DebugUtil::LogWarning("careful", 4);
  Utilities::DebugUtil::LogError("broken");
  EXPECT_TRUE(Logged("[Kavra] (4) careful", LogType::Warning));
  EXPECT_TRUE(Logged("[Kavra]  broken", LogType::Error));

  engine::Application::SetDebugBuild(false);
  Utilities::DebugUtil::LogW("dev only");
  // Checked before the second LogW, which writes the same text and would hide whether the first
  // was dropped.
  EXPECT_FALSE(Logged("dev only"));
  engine::Application::SetDebugBuild(true);
  Utilities::DebugUtil::LogW("dev only");
  EXPECT_TRUE(Logged("dev only", LogType::Warning));
}

}  // namespace
