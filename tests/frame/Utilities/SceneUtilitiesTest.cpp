/*
 * Tests service lookup and the child name listing against live scene objects. ServiceLocator is
 * asked in turn for a service that is missing, one that is already in the scene and one that it
 * has to create. Its registrations outlive a single test, so the fixture clears them before and
 * after. The listing is checked through the line it logs.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/Object.h"
#include "frame/Utilities/ServiceLocator.h"
#include "frame/Utilities/Temp.h"
#include "tests/support/EngineFixture.h"

namespace {

using Utilities::NotImplementedError;
using Utilities::ServiceLocator;

namespace services {
// An empty component that only gives the lookup a type to search for.
class AudioService : public engine::Component {};
}  // namespace services

class ServiceLocatorTest : public testsupport::EngineTest {
 protected:
  ServiceLocatorTest() { ServiceLocator::Clear(); }
  ~ServiceLocatorTest() override { ServiceLocator::Clear(); }
};

TEST_F(ServiceLocatorTest, MissingServiceRaisesNotImplemented) {
  // The exception is caught by hand so that its message can be compared; ADD_FAILURE covers the
  // case where nothing is thrown.
  try {
    ServiceLocator::GetService<services::AudioService>(false);
    ADD_FAILURE() << "no error";
  } catch (const NotImplementedError& e) {
    EXPECT_STREQ(e.what(), "Can't find requested service, and create new one is set to False");
  }
  // The failed request must not leave a new service behind in the scene.
  EXPECT_EQ(engine::Object::FindObjectOfType<services::AudioService>(), nullptr);
}

TEST_F(ServiceLocatorTest, FindsRegistersAndCreatesServices) {
  auto* existing = engine::GameObject::Create("Audio")->AddComponent<services::AudioService>();
  // The component was never registered, so it can only have been found by searching the scene.
  EXPECT_EQ(ServiceLocator::GetService<services::AudioService>(), existing);

  // A destroyed registration is dropped and looked up again.
  engine::Object::Destroy(existing->gameObject);
  // The frame lets the destruction take effect before the next lookup.
  eng().RunFrames(1);
  auto* created = ServiceLocator::GetService<services::AudioService>(true);
  ASSERT_NE(created, nullptr);
  // The new object is named after the class, without its namespace.
  EXPECT_EQ(created->gameObject->name, "AudioService");
  EXPECT_EQ(ServiceLocator::GetService<services::AudioService>(false), created);
  // Asking again returned the registered instance instead of adding a second one.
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
  // Each child name is followed by a line break, the last one included.
  EXPECT_TRUE(Logged("a: Click\nEarn shell\n", engine::LogType::Log));
}

}  // namespace
