// The wiki on a portrait phone screen: on every panel, with long texts in
// it, each label holds its text and the buttons a player can press sit
// apart. Panels hide by their canvas group, so a hidden panel's buttons are
// not on the screen and are left out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "shops/FurnitureInfoWindow.h"
#include "tests/support/LayoutChecks.h"
#include "tests/wiki/WikiFixture.h"

namespace wikitest {
namespace {

using Wiki::StaffViewType;
using testsupport::BoxOf;
using testsupport::ExpectTextsFit;
using testsupport::ScreenBox;

// The buttons that show and take taps now: visible, under no hidden canvas group.
std::vector<ScreenBox> PressableBoxes(engine::GameObject* root) {
  std::vector<ScreenBox> boxes;
  for (engine::Button* b : root->GetComponentsInChildren<engine::Button>()) {
    if (!testsupport::Visible(b->gameObject)) continue;
    if (engine::CanvasGroup::EffectiveAlpha(b->gameObject) == 0.0f) continue;
    ScreenBox box;
    if (testsupport::Reachable(b, box)) boxes.push_back(box);
  }
  return boxes;
}

void ExpectApart(const std::vector<ScreenBox>& boxes) {
  EXPECT_GE(boxes.size(), 1u);
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const ScreenBox& a = boxes[i];
    EXPECT_TRUE(a.minX >= 0 && a.minY >= 0 && a.maxX <= 1080 && a.maxY <= 1920) << a.name << " off the screen";
    for (std::size_t j = i + 1; j < boxes.size(); ++j) {
      const ScreenBox& b = boxes[j];
      EXPECT_TRUE(a.maxX <= b.minX || b.maxX <= a.minX || a.maxY <= b.minY || b.maxY <= a.minY)
          << a.name << " overlaps " << b.name;
    }
  }
}

class WikiLayoutTest : public WikiTest {};

TEST_F(WikiLayoutTest, EveryPanelFitsTheScreen) {
  Hire(4, 2);
  Own(503);
  data_->accessoryUnlock = {503};
  Wiki::WikiView* view = OpenWiki();
  ASSERT_NE(view, nullptr);
  view->allStaffPanel->ShowAll_StaffButton(std::vector<Wiki::AllPagePanel_ButtonData>(9, {.id = 4, .star = 5}));
  view->allStaffPanel->GoToNextPage();
  view->allStaffPanel->ShowTheFirstPage();
  view->allStaffPanel->GoToPreviousPage();
  for (StaffViewType type : {StaffViewType::Staff_All, StaffViewType::Wiki_Normal_Customer,
                             StaffViewType::Wiki_Special_Customer}) {
    SCOPED_TRACE(static_cast<int>(type));
    Mapping(view).Show(type);
    Settle();
    ExpectTextsFit(view->gameObject);
    ExpectApart(PressableBoxes(view->gameObject));
  }
  Mapping(view).Show(StaffViewType::Staff_All);
  Wiki::StaffDetailPanel* detail = OpenDetail(view, 4);
  ASSERT_NE(detail, nullptr);
  detail->restIconGroup->SetActive(true);
  detail->restTimeCountdown->countdownText->SetText("Resting 9999s");
  detail->priceTxtInUpgrade->SetText("<sprite name=\"shell\">999.99K");
  ExpectTextsFit(view->gameObject);
  ExpectApart(PressableBoxes(view->gameObject));
  Mapping(view).Show(StaffViewType::Staff_Accessory);
  Settle();
  ExpectTextsFit(view->gameObject);
  ExpectApart(PressableBoxes(view->gameObject));

  // The windows, each over the wiki.
  view->ShowingConfirm_WithAction("Upgrade Influencer Bear for <sprite name=\"shell\">999.99K?", [] {});
  view->ShowWindow_NotMetBear("Influencer Bear");
  view->ShowWindow_NotEnoughShell();
  Settle();
  ExpectTextsFit(view->gameObject);
  for (engine::GameObject* w : {view->confirmWindow->gameObject, view->notMetBearWindow->gameObject,
                                view->notEnoughShellWindow->gameObject}) {
    SCOPED_TRACE(w->name);
    ExpectApart(PressableBoxes(w));
  }
}

}  // namespace
}  // namespace wikitest
