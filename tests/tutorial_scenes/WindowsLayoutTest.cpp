// The hand-built tutorials' windows on the portrait screen: each holds its
// text, none of them lies under the skip button, which shows over them, and
// one that says what to tap while its own button is the way on names that
// button (nothing else it could mean is on the screen then).
#include "tests/support/LayoutChecks.h"
#include "tests/tutorial_scenes/SceneTutorialFixture.h"

namespace scenetutorialtest {
namespace {

class WindowsLayoutTest : public SceneTutorialTest {};

TEST_F(WindowsLayoutTest, NoStepWindowLiesUnderTheSkipButtonAndEachHoldsItsText) {
  engine::Screen::SetSize(1080, 1920);
  views_->parentViewIntro = testsupport::PortraitViewLayer();
  struct Case {
    ViewId id;
    std::function<std::map<int, engine::Ref<engine::ToggleWindow>>(Utilities::UI_Manager_System::BaseView*)> windows;
    std::function<engine::Button*(Utilities::UI_Manager_System::BaseView*)> skip;
  };
  const Case cases[] = {
      {ViewId::TutorialHarvesting,
       [](auto* v) { return dynamic_cast<Intro::TutorialView_Harvesting*>(v)->dialogs; },
       [](auto* v) { return dynamic_cast<Intro::TutorialView_Harvesting*>(v)->skipButton.get(); }},
      {ViewId::TutorialIslandTraveling,
       [](auto* v) { return dynamic_cast<Intro::TutorialView_IslandTraveling*>(v)->dialogs; },
       [](auto* v) { return dynamic_cast<Intro::TutorialView_IslandTraveling*>(v)->skipButton.get(); }},
      {ViewId::TutorialUnlockingRecipe,
       [](auto* v) { return dynamic_cast<Intro::TutorialView_UnlockingRecipe*>(v)->dialogs; },
       [](auto* v) { return dynamic_cast<Intro::TutorialView_UnlockingRecipe*>(v)->skipButton.get(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.id));
    views_->Show(c.id, {{"StepID", 0}});
    eng().RunSeconds(0.3f);
    auto* view = views_->GetView(c.id);
    ASSERT_NE(view, nullptr);
    engine::Button* skip = c.skip(view);
    ASSERT_NE(skip, nullptr);
    const testsupport::ScreenBox s = testsupport::BoxOf(skip->transform);
    for (const auto& [step, window] : c.windows(view)) {
      SCOPED_TRACE("window " + std::to_string(step));
      const testsupport::ScreenBox w = testsupport::BoxOf(window->transform);
      const bool apart = s.maxX <= w.minX || w.maxX <= s.minX || s.maxY <= w.minY || w.maxY <= s.minY;
      EXPECT_TRUE(apart) << "the skip button lies over the window";
      EXPECT_GE(w.minY, 0.0f);
      EXPECT_LE(w.maxY, 1920.0f);
    }
    testsupport::ExpectTextsFit(view->gameObject);
    for (const Intro::StepWindowText& text : Intro::StepWindowsOf(c.id)) {
      if (text.button.empty() || text.text.find("Tap ") == std::string::npos) continue;
      EXPECT_NE(text.text.find(text.button), std::string::npos)
          << "window " << text.step << " says \"" << text.text << "\" over its button \"" << text.button << "\"";
    }
    views_->Hide(c.id);
    eng().RunSeconds(0.3f);
  }
}

}  // namespace
}  // namespace scenetutorialtest
