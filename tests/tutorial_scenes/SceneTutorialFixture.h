#pragma once
// The tutorials that walk through the scenes, on the world fixture (the
// service object, the local game server, the world's views and scenes) with
// the real tutorial views in the catalogue in place of its stand-ins.
#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/window/ToggleWindow.h"
#include "frame/ViewManager.h"
#include "tests/world/WorldFixture.h"
#include "tutorial/DialogView.h"
#include "tutorial/UnlockRecipeTutorial.h"
#include "tutorial_scenes/HarvestTutorial.h"
#include "tutorial_scenes/IslandTravelTutorial.h"

namespace scenetutorialtest {

class SceneTutorialTest : public worldtest::WorldTest {
 protected:
  SceneTutorialTest() {
    RegisterHarvestTutorialView(*views_->viewAssets);
    RegisterIslandTravelTutorialView(*views_->viewAssets);
    RegisterUnlockRecipeTutorialView(*views_->viewAssets);
    Intro::TutorialView_Harvesting::islandHarvestSent = false;
    Intro::TutorialView_IslandTraveling::stepIndex = 0;
  }

  // The view of this id while it is on screen, else null.
  template <class V>
  V* Showing(ViewId id) {
    auto* view = dynamic_cast<V*>(views_->GetView(id));
    return view != nullptr && view->gameObject->activeInHierarchy() && (!view->window || view->window->isOn()) ? view
                                                                                                               : nullptr;
  }

  // Whether a step window is on.
  static bool On(engine::ToggleWindow* window) {
    return window != nullptr && window->gameObject->activeInHierarchy() && window->isOn();
  }
  // The windows of a view that are on, as "31 38" (the skip question as "skip").
  template <class Map>
  static std::string OnWindows(const Map& dialogs, engine::ToggleWindow* skip) {
    std::string out;
    for (const auto& [step, window] : dialogs) {
      if (On(window.get())) out += (out.empty() ? "" : " ") + std::to_string(step);
    }
    if (On(skip)) out += (out.empty() ? "" : " ") + std::string("skip");
    return out;
  }

  // A tap on a window's button, then the press effect's time.
  void Press(engine::ToggleWindow* window, const std::string& button = "BtnClose") {
    ASSERT_NE(window, nullptr);
    engine::Button* b = ButtonIn(window->gameObject, button);
    ASSERT_NE(b, nullptr) << button;
    b->onClick.Invoke();
    eng().RunSeconds(0.15f);
  }
  void PressIn(engine::GameObject* root, const std::string& button) {
    engine::Button* b = ButtonIn(root, button);
    ASSERT_NE(b, nullptr) << button;
    b->onClick.Invoke();
    eng().RunSeconds(0.15f);
  }
  // The text a window's typewriter shows in full.
  static std::string TextOf(engine::ToggleWindow* window) {
    engine::GameObject* label = Part(window->gameObject, "Text");
    auto* text = label != nullptr ? label->GetComponent<engine::Text>() : nullptr;
    return text != nullptr ? text->text() : std::string();
  }
  // Types the window's text to its end.
  void FinishTyping(engine::ToggleWindow* window) {
    engine::GameObject* label = Part(window->gameObject, "Text");
    auto* writer = label != nullptr ? label->GetComponent<Intro::TextTypewriter>() : nullptr;
    ASSERT_NE(writer, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return !writer->isTyping(); }));
  }
  bool Typing(engine::ToggleWindow* window) {
    engine::GameObject* label = Part(window->gameObject, "Text");
    auto* writer = label != nullptr ? label->GetComponent<Intro::TextTypewriter>() : nullptr;
    return writer != nullptr && writer->isTyping();
  }

  // Tutorial keys the server holds for the player.
  std::string ServerTutorials() {
    bool done = false;
    data_->profileData.tutorialsShowed = "<not read>";
    api_->GetProfile_All([&] { done = true; }, [&] { done = true; });
    if (!PumpUntil([&] { return done; })) return "<no answer>";
    return data_->profileData.tutorialsShowed;
  }
  std::size_t Count(const std::string& method, const std::string& path) const { return Received(method, path).size(); }
};

}  // namespace scenetutorialtest
