/*
 * Checks the registry that maps tutorial names to game objects: who wins a name, what is announced
 * and logged, and how a dead entry is replaced. Objects enter by AddMapper, directly or through a
 * TutorialListener component, and an accepted entry is broadcast as MappingViewDone, which the
 * tests collect in announced. Lookups then go by exact name. The last test covers the name
 * constants themselves.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/MessageBus.h"
#include "frame/Events.h"
#include "tests/support/EngineFixture.h"
#include "frame/DDOL.h"
#include "tutorial/TutorialViewName.h"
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
  // Without a name argument the object's own name, here "BtnShop", becomes the key.
  registry->AddMapper(first);
  registry->AddMapper(second, "BtnShop");
  registry->AddMapper(second, "BtnMap");
  // A part naming its object again (the HUD and a tutorial both name the menu button).
  registry->AddMapper(second, "BtnMap");
  EXPECT_EQ(registry->GetTarget("BtnShop"), first);
  EXPECT_EQ(registry->GetTarget("BtnMap"), second);
  // Four calls leave two entries: the second object is refused under "BtnShop", and repeating it
  // under "BtnMap" changes nothing.
  EXPECT_EQ(registry->buttonMappers.size(), 2u);
  EXPECT_EQ(announced, (std::vector<std::string>{"BtnShop", "BtnMap"}));
  // Naming the same object again is silent, so the count of one also shows that the repeated
  // "BtnMap" logged no error.
  ASSERT_EQ(Lines(engine::LogType::Error).size(), 1u);  // only the second object under "BtnShop"
  EXPECT_EQ(Lines(engine::LogType::Error)[0].text, "AddIfNotExist, duplicated item: BtnShop");
  engine::Messenger::RemoveListener(TutorialEvent::MappingViewDone, token);
}

}  // namespace

namespace {

class TargetRegistryTest : public testsupport::EngineTest {
 protected:
  TargetRegistryTest() {
    registry = engine::GameObject::Create("registry")->AddComponent<ViewTutorialMappingController>();
    token = engine::Messenger::AddListener<std::string>(TutorialEvent::MappingViewDone,
                                                        [this](std::string n) { announced.push_back(n); });
    eng().RunFrames(1);  // the registry starts empty
  }
  // The listener writes into announced through this, so it must not outlive the fixture.
  ~TargetRegistryTest() override { engine::Messenger::RemoveListener(TutorialEvent::MappingViewDone, token); }

  ViewTutorialMappingController* registry = nullptr;
  std::vector<std::string> announced;
  engine::ListenerToken token;
};

TEST_F(TargetRegistryTest, AGoneTargetGivesWayToItsNextRegistrationAfterASceneReload) {
  const std::string name = TutorialViewName::BUTTON_SELECT_LEVEL_1;
  auto* first = engine::GameObject::Create("cell");
  registry->AddMapper(first, name);
  engine::Object::Destroy(first);
  // A frame runs after Destroy so that the lookup below meets an object that is already gone.
  eng().RunFrames(1);
  // The old entry answers nothing once its object is gone.
  EXPECT_EQ(registry->GetTutorialViewByName(name), nullptr);
  auto* again = engine::GameObject::Create("cell");
  // The key is the name passed in, not the object's name "cell", so the new object takes over the
  // dead one's entry.
  registry->AddMapper(again, name);
  ASSERT_NE(registry->GetTutorialViewByName(name), nullptr);
  EXPECT_EQ(registry->GetGameObjectByName(name), again);
  // Still one entry per name, announced at each live registration.
  EXPECT_EQ(registry->buttonMappers.size(), 1u);
  EXPECT_EQ(announced, (std::vector<std::string>{name, name}));
  // While the second lives, a third is refused and logged.
  registry->AddMapper(engine::GameObject::Create("third"), name);
  EXPECT_EQ(registry->GetGameObjectByName(name), again);
  EXPECT_TRUE(Logged("AddIfNotExist, duplicated item: " + name, engine::LogType::Error));
}

TEST_F(TargetRegistryTest, TheFingerIsTheFirstDirectChildMarkedForIt) {
  // The object is registered under its own name, so this text must equal TutorialViewName::SHELL
  // to the letter.
  auto* target = engine::GameObject::Create("[tutorial-view] [button] Shell");
  auto* plain = engine::GameObject::Create("Icon", target->transform);
  // This marked object sits one level too deep and is created before the others, so a search
  // through all descendants could pick it wrongly. Of the two direct children, "a" comes before
  // "b" and wins.
  engine::GameObject::Create("deep [tutorial-finger-anim]", plain->transform);
  auto* finger = engine::GameObject::Create("a [tutorial-finger-anim]", target->transform);
  engine::GameObject::Create("b [tutorial-finger-anim]", target->transform);
  registry->AddMapper(target);
  const TutorialViewMapper* entry = registry->GetTutorialViewByName(TutorialViewName::SHELL);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->animFinger.get(), finger);

  // A child without the mark yields an entry with a null finger; the target is still registered.
  auto* bare = engine::GameObject::Create("[tutorial-view] Timer");
  engine::GameObject::Create("Deeper", bare->transform);
  registry->AddMapper(bare);
  EXPECT_EQ(registry->GetTutorialViewByName(TutorialViewName::CHIRASHI_TIMER_VIEW)->animFinger.get(), nullptr);
}

TEST_F(TargetRegistryTest, NamesMatchExactlyAndAListenerRegistersItsObject) {
  DDOL* ddol = engine::GameObject::Create("DDOL")->AddComponent<DDOL>();
  // The listeners are handed no registry, so it is set on the DDOL object before the first of them
  // is added.
  ddol->viewTutorialMappingController = registry;
  auto* shop = engine::GameObject::Create("[tutorial-view] Cabin Shop All Themes");  // one blank: not the name
  shop->AddComponent<TutorialListener>();
  auto* themes = engine::GameObject::Create(TutorialViewName::CABIN_SHOP_ALL_THEMES);
  eng().RunFrames(1);
  // An object with the right name exists by now but has no listener, so null shows two things: the
  // one-blank name did not match, and existing alone does not register an object.
  EXPECT_EQ(registry->GetGameObjectByName(TutorialViewName::CABIN_SHOP_ALL_THEMES), nullptr);
  themes->AddComponent<TutorialListener>();
  eng().RunFrames(1);
  EXPECT_EQ(registry->GetGameObjectByName(TutorialViewName::CABIN_SHOP_ALL_THEMES), themes);
  EXPECT_TRUE(Logged("TutorialListener, add view to mapp: [tutorial-view]  Cabin Shop All Themes"));
}

TEST(TutorialViewNameTest, NinetyEightDistinctNames) {
  // A set keeps one of each equal name, so its size counts distinct names.
  std::set<std::string_view> names(TutorialViewName::All.begin(), TutorialViewName::All.end());
  EXPECT_EQ(names.size(), 98u);
  // The constant and its text are spelled differently. Lookups compare the text, so it is pinned
  // here as it stands.
  EXPECT_EQ(std::string_view(TutorialViewName::FISHRACE_PLAYER_LANE), "FISHRACE_PLAYR_LAND");
}

}  // namespace
