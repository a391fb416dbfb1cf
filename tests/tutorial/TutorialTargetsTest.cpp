#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/MessageBus.h"
#include "frame/Events.h"
#include "tests/support/EngineFixture.h"
#include "tutorial/ViewTutorialMappingController.h"

namespace {

class TutorialTargetsTest : public testsupport::EngineTest {};

TEST_F(TutorialTargetsTest, FirstObjectKeepsTheNameAndOnlyNewEntriesAreAnnounced) {
  std::vector<std::string> announced;
  auto token = engine::Messenger::AddListener<std::string>(TutorialEvent::MappingViewDone,
                                                           [&](std::string n) { announced.push_back(n); });
  auto* registry = engine::GameObject::Create("registry")->AddComponent<ViewTutorialMappingController>();
  auto* first = engine::GameObject::Create("BtnShop");
  auto* second = engine::GameObject::Create("other");
  registry->AddMapper(first);
  registry->AddMapper(second, "BtnShop");
  registry->AddMapper(second, "BtnMap");
  EXPECT_EQ(registry->GetTarget("BtnShop"), first);
  EXPECT_EQ(registry->GetTarget("BtnMap"), second);
  EXPECT_EQ(announced, (std::vector<std::string>{"BtnShop", "BtnMap"}));
  engine::Messenger::RemoveListener(TutorialEvent::MappingViewDone, token);
}

}  // namespace
