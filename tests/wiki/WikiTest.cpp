// The wiki against the local game server: opening on the staff list, the
// tab switch, paging, rest badges, the not-met window, raising wages (and
// its refusals), the detail's attributes and rest countdown, accessories
// worn only once the server wears them, and the customer pages with the
// special customers locked until their comic was seen on this device.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/MessageBus.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/window/ToggleWindow.h"
#include "frame/Animation/Staff_AutoAnim.h"
#include "frame/BroadCastEvent.h"
#include "frame/Views/ViewBuilder.h"
#include "frame/Widgets/StateView.h"
#include "staff/AccessoriesSkin.h"
#include "staff/StaffController.h"
#include "server/APICaller.h"
#include "server/Saver.h"
#include "shops/FurnitureInfoWindow.h"
#include "shops/FurnitureShop.h"
#include "tests/wiki/WikiFixture.h"
#include "tutorial/IntroController.h"

namespace wikitest {
namespace {

using Wiki::AccessoriesDetailPanel;
using Wiki::AllPagePanel_ButtonData;
using Wiki::AllStaffPanel;
using Wiki::ItemType;
using Wiki::StaffViewType;

// The texts under test carry this tag in plain sight, before the amount in a price and after it in
// offline earnings. It is a bare char pointer, so the expectations wrap it in std::string before
// joining it to a literal.
constexpr const char* kShell = "<sprite name=\"shell\">";

// Builds members with ids from 1 to count, so a page's expected content can be written as plain id
// numbers and paging can be tested without asking the server for a list.
std::vector<AllPagePanel_ButtonData> Members(int count) {
  std::vector<AllPagePanel_ButtonData> list;
  for (int i = 1; i <= count; ++i) list.push_back({.id = i, .name = "Bear " + std::to_string(i), .star = 1});
  return list;
}

// ---------------------------------------------------------------- opening and tabs

TEST_F(WikiTest, OpeningShowsTheStaffListFromTheServerEveryTime) {
  Wiki::WikiView* view = OpenWiki();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(Mapping(view).currentView, StaffViewType::Staff_All);
  EXPECT_TRUE(Shown(view->allStaffPanel.get()));
  // Eight members on one page; the chef is hired, the others are not yet.
  EXPECT_EQ(ShownIds(view->allStaffPanel.get()), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_FALSE(CellOf(view->allStaffPanel.get(), 1)->lockIcon->activeSelf());
  EXPECT_TRUE(CellOf(view->allStaffPanel.get(), 2)->lockIcon->activeSelf());
  EXPECT_EQ(CellOf(view->allStaffPanel.get(), 1)->bearImage->sprite, "chef idle 1") << "the plain look";
  EXPECT_TRUE(data_->isShowingUI);

  views_->Hide(ViewId::WikiView);
  Settle();
  EXPECT_FALSE(data_->isShowingUI);
  // Cleared once the hide has settled, so the single list request counted below belongs to the
  // second opening alone.
  server_.ClearReceived();
  view = OpenWiki();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(Received("staff").size(), 1u) << "the list is asked anew at each opening";
  EXPECT_EQ(Mapping(view).currentView, StaffViewType::Staff_All);
  EXPECT_TRUE(Shown(view->allStaffPanel.get()));
}

TEST_F(WikiTest, TabsSwitchPanelsAndTheBackButtonReturnsToTheList) {
  Wiki::WikiView* view = OpenWiki();
  // Fetched before the tab is touched, so the same panel can be checked both when it comes up and
  // after the repeated tap.
  auto* normal = PanelOf<Wiki::AllWikiNormalCustomer>(view, StaffViewType::Wiki_Normal_Customer);
  engine::Toggle* customers = Part(view->gameObject, "TabCustomers")->GetComponent<engine::Toggle>();
  engine::Toggle* staff = Part(view->gameObject, "TabStaff")->GetComponent<engine::Toggle>();
  // Only the customers toggle is set here. The staff toggle must go off by itself, which is what
  // the last check of this step looks at.
  customers->SetIsOn(true);
  EXPECT_EQ(Mapping(view).currentView, StaffViewType::Wiki_Normal_Customer);
  EXPECT_TRUE(Shown(normal));
  EXPECT_FALSE(Shown(view->allStaffPanel.get()));
  EXPECT_FALSE(staff->isOn());

  // A tap on the tab already selected changes nothing, and the tab stays selected.
  server_.ClearReceived();
  // A tap flips a toggle, so a tap on the selected tab is played as a switch to off. The page has
  // to put the toggle back on, and must do so without sending a request.
  customers->SetIsOn(false);
  EXPECT_EQ(Mapping(view).currentView, StaffViewType::Wiki_Normal_Customer);
  EXPECT_TRUE(Shown(normal));
  EXPECT_TRUE(customers->isOn());
  EXPECT_TRUE(server_.received().empty());

  staff->SetIsOn(true);
  EXPECT_EQ(Mapping(view).currentView, StaffViewType::Staff_All);
  ASSERT_NE(OpenDetail(view, 1), nullptr);
  EXPECT_EQ(Mapping(view).currentView, StaffViewType::Staff_Detail);
  EXPECT_EQ(view->staffIDCurrent, 1);
  EXPECT_TRUE(Part(view->gameObject, "MemberBar")->activeSelf()) << "the member's bar shows with the detail";
  EXPECT_EQ(view->allStaffPanel->cg->alpha, 0.0f);
  Click(view->gameObject, "BtnBack");
  EXPECT_EQ(Mapping(view).currentView, StaffViewType::Staff_All);
  EXPECT_TRUE(Shown(view->allStaffPanel.get()));
  EXPECT_FALSE(Part(view->gameObject, "MemberBar")->activeSelf());
  // An unknown type only logs.
  Mapping(view).Show(static_cast<StaffViewType>(42));
  // The mapping does not fall back to the page it was on: Staff_All was current before the call,
  // and None is current after it.
  EXPECT_EQ(Mapping(view).currentView, StaffViewType::None);
}

// ---------------------------------------------------------------- paging

TEST_F(WikiTest, PagesOfEightWithTheirArrows) {
  Wiki::WikiView* view = OpenWiki();
  AllStaffPanel* list = view->allStaffPanel.get();
  // One row of the walk through the pages. All rows act on the same list and each starts from the
  // page the row before it left, so their order matters: "next on the last page" only tests the
  // end because "next" has already moved to page 1.
  struct Step {
    const char* what;
    // A null move means the row only looks at the state it finds. The first row uses this to check
    // what ShowAll_StaffButton itself leaves on screen.
    void (Wiki::AllPagePanel::*move)();
    // Pages count from 0, while totalPage is a plain count, so with two pages the last index is 1.
    int page;
    std::vector<int> ids;
    bool prev, next;
  };
  // Nine is the smallest list that needs a second page: eight ids fill page 0 and id 9 stands
  // alone on page 1.
  list->ShowAll_StaffButton(Members(9));
  EXPECT_EQ(list->totalPage, 2);
  const std::vector<int> first{1, 2, 3, 4, 5, 6, 7, 8};
  const std::vector<Step> steps{
      {"the first page", nullptr, 0, first, false, true},
      {"next", &Wiki::AllPagePanel::GoToNextPage, 1, {9}, true, false},
      {"next on the last page", &Wiki::AllPagePanel::GoToNextPage, 1, {9}, true, false},
      {"previous", &Wiki::AllPagePanel::GoToPreviousPage, 0, first, false, true},
      {"previous on the first page", &Wiki::AllPagePanel::GoToPreviousPage, 0, first, false, true},
      {"the last page", &Wiki::AllPagePanel::ShowTheLastPage, 1, {9}, false, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    if (s.move != nullptr) (list->*s.move)();
    EXPECT_EQ(list->currentPage, s.page);
    EXPECT_EQ(ShownIds(list), s.ids);
    EXPECT_EQ(list->backPageBtn->activeSelf(), s.prev);
    EXPECT_EQ(list->nextPageBtn->activeSelf(), s.next);
  }
  // The arrows are buttons the player presses.
  list->ShowTheFirstPage();
  // The walk above called the paging methods directly. This click checks that the button is wired
  // to them, and it starts from the first page because only there is a further page left to go to.
  Click(view->gameObject, "BtnNextPage");
  EXPECT_EQ(ShownIds(list), std::vector<int>{9});

  // An empty list must clear the cells of the list shown before it, not just leave them standing,
  // and offers no page in either direction.
  list->ShowAll_StaffButton({});
  EXPECT_TRUE(ShownIds(list).empty());
  EXPECT_FALSE(list->backPageBtn->activeSelf());
  EXPECT_FALSE(list->nextPageBtn->activeSelf());
}

// ---------------------------------------------------------------- cells

TEST_F(WikiTest, RestBadgesFollowTheRestMessage) {
  Wiki::WikiView* view = OpenWiki();
  AllStaffPanel* list = view->allStaffPanel.get();
  data_->sweeperIsWorking = false;  // the sweeper rests now
  data_->gusTheServerIsWorking = true;
  // The working flags are set before this call because the first badges are drawn from them: the
  // sweeper is not working and gets a badge, Gus is working and gets none.
  list->ShowAll_StaffButton({{.id = 1, .name = "Chef"}, {.id = 3, .name = "Gus"}, {.id = 4, .name = "Sweeper"}});
  // Looks the cell up anew at each call, so it reads the current state. The cast is unchecked and
  // holds only for cells of the staff list, which are ShowStaffDetail_Button objects.
  auto badge = [&](int id) {
    return static_cast<Wiki::ShowStaffDetail_Button*>(CellOf(list, id))->restAttributeGo->activeSelf();
  };
  EXPECT_TRUE(badge(4));
  EXPECT_FALSE(badge(3));
  // The second argument says whether the member rests, so false takes the badge away. This goes
  // through the cell's own helper, while the messages below are broadcast directly; the cells must
  // follow both.
  Wiki::AllPagePanel_Button::SendEventStaff_ChangeToRestState(4, false);
  EXPECT_FALSE(badge(4));
  Utilities::BroadCastEvent::EventStaffRestStateChanged(3, true);
  EXPECT_TRUE(badge(3));
  EXPECT_FALSE(badge(4)) << "a message for another member";
  Utilities::BroadCastEvent::EventStaffRestStateChanged(1, true);
  EXPECT_FALSE(badge(1)) << "the chef takes no breaks";
}

TEST_F(WikiTest, AMemberNotHiredYetOpensTheNotMetWindow) {
  Wiki::WikiView* view = OpenWiki();
  server_.ClearReceived();
  // Member 4 has not been hired in this test, so the same tap that opens a detail for the chef
  // must stop at the window and leave the list as the current view.
  Click(CellOf(view->allStaffPanel.get(), 4)->_btn.get());
  Settle();
  EXPECT_TRUE(view->notMetBearWindow->isOn());
  EXPECT_EQ(view->tmpStaffName->text(), "Sweeper Bear");
  EXPECT_EQ(Mapping(view).currentView, StaffViewType::Staff_All);
  EXPECT_TRUE(Received("staff/4").empty()) << "no detail is asked for";
}

// PictureWearing is a plain function, so no wiki is opened. The equipped ids are one list for all
// members, and ids that are not in the member's own record are passed over: 501 leaves the sweeper
// plain.
TEST_F(WikiTest, PicturesWearTheLastEquippedAccessoryOfTheMembersRecordFoundById) {
  // Records out of staff-id order still give each member its own.
  std::vector<Wiki::AccesoriesStaffData> records{
      {4, {0, 503}, {"", "cap"}, {"sweeper", "sweeper cap"}},
      {1, {0, 501, 502}, {"", "toque", "bandana"}, {"chef", "chef toque", "chef bandana"}},
  };
  struct Case {
    int staff;
    // The order of these ids does not decide the picture; the order inside the record does. For
    // the chef, {502, 501} still gives the bandana, because 502 stands after 501 in the record. A
    // member with no record, such as 2, gets an empty picture name.
    std::vector<int> equipped;
    std::string picture;
  };
  const std::vector<Case> cases{
      {1, {}, "chef"},          {1, {502}, "chef bandana"}, {1, {502, 501}, "chef bandana"},
      {4, {501}, "sweeper"},    {4, {503}, "sweeper cap"},  {2, {501}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.staff);
    EXPECT_EQ(Wiki::PictureWearing(records, c.staff, c.equipped), c.picture);
  }
}

// ---------------------------------------------------------------- raising wages

TEST_F(WikiTest, RaisingWagesPaysTheRatioOnceTheServerTookIt) {
  Wiki::WikiView* view = OpenWiki();
  Wiki::StaffDetailPanel* detail = OpenDetail(view, 1);
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->staffNameText->text(), "Chef Bear");
  EXPECT_EQ(detail->currentStarTxtInUpgrade->text(), "1");
  EXPECT_EQ(detail->nextStarTxtInUpgrade->text(), "2");
  EXPECT_EQ(detail->priceTxtInUpgrade->text(), std::string(kShell) + "7.5K");  // trunc(5000 x 1.5)
  EXPECT_FALSE(detail->replayIntroButton->gameObject->activeSelf()) << "the chef has no intro to replay";
  EXPECT_FALSE(FurnitureView::IsInProcessing);

  // The balance is remembered and the checks below compare against it, so the test does not depend
  // on how many shells the fixture hands out.
  const std::int64_t shells = data_->shell;
  server_.ClearReceived();
  Click(detail->raiseWagesButton.get());
  Settle();
  // An assertion that stops the test, since the yes button pressed further down only makes sense
  // while the question is showing.
  ASSERT_TRUE(view->confirmWindow->confirmShown());
  EXPECT_EQ(view->confirmWindow->text(), std::string("Upgrade Chef Bear for ") + kShell + "7.5K?");
  EXPECT_TRUE(Received("staff/1/upgrade").empty()) << "nothing before the yes";
  EXPECT_EQ(data_->shell, shells);

  Click(view->confirmWindow->yesButton.get());
  Settle();
  EXPECT_EQ(Received("staff/1/upgrade").size(), 1u);
  // The cost is checked in both places that keep a balance: the device's own count and the
  // server's database. Both must drop by the same 7500, or the two would drift apart.
  EXPECT_EQ(data_->shell, shells - 7500);
  EXPECT_EQ(ServerShells(), shells - 7500);
  EXPECT_EQ(detail->detailData.star, 2) << "the page reloaded";
  // The next raise is priced from the same base with the ratio for the third star: 5000 x 2 =
  // 10000, written as 10K.
  EXPECT_EQ(detail->priceTxtInUpgrade->text(), std::string(kShell) + "10K");
  // The log was cleared after the wiki opened, so this one request is the reload after the raise
  // and not the opening's own.
  EXPECT_EQ(Received("staff").size(), 1u) << "the list reloaded";
  // The star is optional in the list's data. With value_or a list entry without one reads as 0 and
  // fails the comparison cleanly.
  EXPECT_EQ(view->allStaffPanel->dataStaffs.front().star.value_or(0), 2);
  EXPECT_FALSE(FurnitureView::IsInProcessing);
}

TEST_F(WikiTest, ARefusedRaiseLeavesTheShellsAndFreesThePage) {
  Wiki::WikiView* view = OpenWiki();
  Wiki::StaffDetailPanel* detail = OpenDetail(view, 1);
  ASSERT_NE(detail, nullptr);
  // The server holds fewer shells than this device believes.
  OnServer([](localserver::Database& db) { db.Prepare("UPDATE players SET shell = 100").Run(); });
  // Read after the database was changed: that change does not touch the device's count, so the
  // device still lets the raise through and the refusal has to come from the server.
  const std::int64_t shells = data_->shell;
  Click(detail->raiseWagesButton.get());
  Settle();
  Click(view->confirmWindow->yesButton.get());
  Settle();
  EXPECT_EQ(Received("staff/1/upgrade").size(), 1u);
  EXPECT_EQ(data_->shell, shells) << "nothing is taken for a refused raise";
  EXPECT_EQ(detail->detailData.star, 1);
  EXPECT_FALSE(FurnitureView::IsInProcessing) << "the busy flag is released";
  // A refusal for want of shells has its own window. Other refusals, like the one injected next,
  // go to the message window with the server's text.
  EXPECT_TRUE(view->notEnoughShellWindow->isOn()) << "the server's reason";

  // Another refusal shows the server's own words.
  server_.InjectFailure("staff/1/upgrade", {.status = 400, .message = "Come back later."});
  view->notEnoughShellWindow->SetOnInstantly(false);
  // Well above the 7500 of this raise, so the device's own check lets the tap reach the confirm
  // window and the request is sent to meet the injected answer.
  data_->shell = 1'000'000;
  Click(detail->raiseWagesButton.get());
  Settle();
  Click(view->confirmWindow->yesButton.get());
  Settle();
  EXPECT_EQ(view->messageWindow->text(), "Come back later.");
  EXPECT_TRUE(view->messageWindow->isOpen());
  EXPECT_FALSE(FurnitureView::IsInProcessing);
  EXPECT_TRUE(detail->raiseWagesButton->interactable());
}

TEST_F(WikiTest, ARaiseIsNotOfferedWithoutTheShellsOrAPrice) {
  Wiki::WikiView* view = OpenWiki();
  Wiki::StaffDetailPanel* detail = OpenDetail(view, 1);
  ASSERT_NE(detail, nullptr);
  server_.ClearReceived();
  // One shell short of the 7500 the raise costs, the nearest balance that must be turned down. The
  // device decides this alone: the confirm window does not open.
  data_->shell = 7499;
  Click(detail->raiseWagesButton.get());
  Settle();
  EXPECT_TRUE(view->notEnoughShellWindow->isOn());
  EXPECT_FALSE(view->confirmWindow->isOpen());
  view->notEnoughShellWindow->SetOnInstantly(false);

  // Without the configured ratio the price is not known: no price, no raise.
  data_->shell = 1'000'000;
  // A member with one star is priced with the ratio for the second star, so removing this one
  // entry is enough to leave the chef without a price.
  std::erase_if(data_->configs, [](const ConfigDataChild& c) { return c.name == "STAFF_UPGRADE_RATIO_2_STAR"; });
  // The price text is written when the attributes are set, so the panel has to be set again before
  // the removed ratio shows.
  detail->Attribute_Setting();
  EXPECT_EQ(detail->priceTxtInUpgrade->text(), "-");
  Click(detail->raiseWagesButton.get());
  Settle();
  EXPECT_EQ(view->messageWindow->text(), furnitureshop::kNoPrice);
  EXPECT_FALSE(view->confirmWindow->isOpen());
  // The log has not been cleared since before the first tap, so this covers both halves of the
  // test: neither the short balance nor the unknown price sent a raise.
  EXPECT_TRUE(Received("staff/1/upgrade").empty());
}

TEST_F(WikiTest, AFailedDetailLoadFreesTheBusyFlagAndSaysWhy) {
  Wiki::WikiView* view = OpenWiki();
  // Injected after the wiki is open, so it meets the request for the detail and leaves the opening
  // alone.
  server_.InjectFailure("staff/1", {.status = 500, .message = "The kitchen is closed."});
  // The panel still opens when its load fails. What must not happen is that the busy flag stays
  // set, as it would then hold up later actions.
  ASSERT_NE(OpenDetail(view, 1), nullptr);
  EXPECT_FALSE(FurnitureView::IsInProcessing);
  EXPECT_EQ(view->messageWindow->text(), "The kitchen is closed.");
}

// ---------------------------------------------------------------- the detail

TEST_F(WikiTest, AtFiveStarsTheUpgradeControlsHide) {
  // Changed in the database before the wiki opens, so the star arrives through the normal load and
  // not by setting the panel's fields.
  OnServer([](localserver::Database& db) { db.Prepare("UPDATE player_staff SET star = 5 WHERE staff_id = 1").Run(); });
  Wiki::WikiView* view = OpenWiki();
  Wiki::StaffDetailPanel* detail = OpenDetail(view, 1);
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->detailData.star, 5);
  EXPECT_FALSE(Part(detail->gameObject, "Upgrade")->activeSelf());
  // The attribute row stays although the upgrade part is gone. With no further star to compare
  // with, it shows the present value alone, without an arrow or a change.
  const Wiki::StaffAttributeCell* row = detail->attributeCells[0].get();
  EXPECT_TRUE(row->gameObject->activeSelf());
  EXPECT_EQ(row->attValueCurrentToNewTxt->text(), "2s");
  EXPECT_EQ(row->changeOfAttValueTxt->text(), "");
  EXPECT_EQ(std::count_if(detail->starListGroup.begin(), detail->starListGroup.end(),
                          [](const auto& s) { return s->activeSelf(); }),
            5);
}

TEST_F(WikiTest, AttributeTexts) {
  using Attr = Staff::DetailAttribute;
  // One comparison of an attribute at the present star with the same attribute at the next. The
  // key picks the unit: seconds, percent or shells. An unknown key yields no values at all, so
  // only the arrow between them is left.
  struct Case {
    const char* what;
    Attr current;
    std::optional<Attr> next;
    // The change carries its sign and is rounded to one decimal, with halves going to the even
    // digit: 0.75 - 0.5 = 0.25 becomes +0.2, not +0.3. Equal values give an empty text.
    std::string value, change;
    // Tells whether there is a next star to compare with, not whether the values differ: 30 to 30
    // has an empty change text and still expects true.
    bool hasChange;
  };
  auto a = [](const char* key, const char* value) { return Attr(1, key, value); };
  const std::vector<Case> cases{
      {"seconds, halves to even", a("decrease_cooking_time", "0.5"), a("decrease_cooking_time", "0.75"),
       "0.5s -> 0.75s", "+0.2s", true},
      {"a fall in percent", a("increase_luck", "10"), a("increase_luck", "5"), "10% -> 5%", "-5%", true},
      {"no change", a("increase_work_time", "30"), a("increase_work_time", "30"), "30s -> 30s", "", true},
      {"offline earnings in short shells", a("increase_offline_earning_rate", "1500"),
       a("increase_offline_earning_rate", "2000"), std::string("1.5K") + kShell + " -> 2K" + kShell,
       std::string("+500") + kShell, true},
      {"an unknown key", a("increase_tip", "1"), a("increase_tip", "2"), " -> ", "", true},
      {"no next star", a("decrease_rest_time", "20"), std::nullopt, "20s", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // TextsOf takes the next attribute by pointer, and null means there is none. The pointer leads
    // into the row itself, which outlives the call.
    const auto texts = Wiki::StaffAttributeCell::TextsOf(c.current, c.next ? &*c.next : nullptr);
    EXPECT_EQ(texts.value, c.value);
    EXPECT_EQ(texts.change, c.change);
    EXPECT_EQ(texts.hasChange, c.hasChange);
  }
}

TEST_F(WikiTest, TheAttributeBoxFitsOneOrTwoRows) {
  Wiki::WikiView* view = OpenWiki();
  // The panel is used without opening a detail, so the test can fill in detailData by hand and
  // choose exactly how many attributes there are.
  Wiki::StaffDetailPanel* detail = view->staffDetailPanel.get();
  Staff::Detail d;
  d.id = 3;
  d.star = 2;
  d.upgradePrice = 100;
  d.unlockedAt = "2026-01-01";
  d.attributes.currentAttributes = {{3, "increase_work_time", "40"}};
  d.attributes.nextAttribute = {{3, "increase_work_time", "50"}};
  detail->detailData = d;
  detail->Attribute_Setting();
  // The box is moved down by half its height, which keeps its top edge in place as it grows: 250
  // goes with -125, and 350 with -175. The second row adds 100.
  EXPECT_EQ(detail->attRectContainer->sizeDelta().y, 250.0f);
  EXPECT_EQ(detail->attRectContainer->anchoredPosition().y, -125.0f);
  EXPECT_TRUE(detail->attributeCells[0]->gameObject->activeSelf());
  EXPECT_FALSE(detail->attributeCells[1]->gameObject->activeSelf());

  d.attributes.currentAttributes.push_back({4, "decrease_rest_time", "5"});
  // A third attribute, one more than the box has room for. The height checked below must stay that
  // of two rows.
  d.attributes.currentAttributes.push_back({5, "increase_luck", "1"});
  d.attributes.nextAttribute.push_back({4, "decrease_rest_time", "10"});
  detail->detailData = d;
  detail->Attribute_Setting();
  EXPECT_EQ(detail->attRectContainer->sizeDelta().y, 350.0f);
  EXPECT_EQ(detail->attRectContainer->anchoredPosition().y, -175.0f);
  EXPECT_TRUE(detail->attributeCells[1]->gameObject->activeSelf()) << "two rows at most";
  EXPECT_EQ(detail->attributeCells[1]->attValueCurrentToNewTxt->text(), "5s -> 10s");
  EXPECT_EQ(detail->priceTxtInUpgrade->text(), std::string(kShell) + "200");  // 100 x 2 for the third star

  // The price is the whole part of the product.
  for (ConfigDataChild& c : data_->configs) {
    // 1000 x 1.2349 = 1234.9, a product that tells cutting off from rounding: the price must be
    // 1234, where rounding would give 1235.
    if (c.name == "STAFF_UPGRADE_RATIO_3_STAR") c.value = "1.2349";
  }
  d.upgradePrice = 1000;
  // The price is worked out from the configs at the moment of the call, so the changed ratio
  // counts at once, without setting the panel again.
  EXPECT_EQ(Wiki::StaffDetailPanel::UpgradePrice(d), 1234);
}

TEST_F(WikiTest, TheRestCountdownCountsOnceASecondAndHidesAtZero) {
  Wiki::WikiView* view = OpenWiki();
  Wiki::RestTimeCountdown* countdown = view->staffDetailPanel->restTimeCountdown.get();
  // No detail is opened in this test, so the object above the countdown is switched on by hand.
  countdown->gameObject->transform->parent()->gameObject->SetActive(true);
  // The fraction is dropped for display, so 10.3 seconds start at 10 and the text then falls by
  // one for each full wait.
  countdown->StartCountDown(10.3f, "Sweeper");
  EXPECT_EQ(countdown->countdownText->text(), "Resting 10s");
  EXPECT_TRUE(countdown->gameObject->activeSelf());
  // Slightly more than a second, to leave room for the frame on which the wait ends.
  eng().RunSeconds(1.02f);
  EXPECT_EQ(countdown->countdownText->text(), "Resting 9s");
  // Each wait ends on the first frame after its second.
  eng().RunSeconds(8.2f);
  // 1.02 + 8.2 = 9.22 seconds have passed, enough for nine waits and not for ten, so 10 - 9 = 1 is
  // left.
  EXPECT_EQ(countdown->countdownText->text(), "Resting 1s");
  EXPECT_TRUE(countdown->gameObject->activeSelf());
  // This brings the total to 10.22 seconds. The 0.22 above ten makes up for the small delay each
  // of the ten waits may have picked up by ending on a frame.
  eng().RunSeconds(1.0f);
  EXPECT_FALSE(countdown->gameObject->activeSelf());
  EXPECT_EQ(countdown->countdownText->text(), "");

  // A restart replaces the running countdown instead of running two.
  countdown->StartCountDown(10.3f, "Sweeper");
  // Stopping halfway through a second puts the two countdowns out of step: if the old one were
  // still running, it would write its own number half a second after the restart.
  eng().RunSeconds(0.5f);
  countdown->StartCountDown(20.3f, "Sweeper");
  EXPECT_EQ(countdown->countdownText->text(), "Resting 20s");
  eng().RunSeconds(1.02f);
  EXPECT_EQ(countdown->countdownText->text(), "Resting 19s");
  // 1.02 + 2.1 = 3.12 seconds since the restart, so three waits are over and 20 - 3 = 17 remains.
  eng().RunSeconds(2.1f);
  EXPECT_EQ(countdown->countdownText->text(), "Resting 17s");
}

// A view that counts its showings, standing in for a staff intro.
class IntroStandIn : public Utilities::UI_Manager_System::BaseView {
 public:
  // Static because the view is created from the prefab by the view manager and the test never
  // holds the object. The count therefore outlives a single view and is set back to 0 before use.
  static inline int shown = 0;
  void OnStartShowing() override { ++shown; }
};

TEST_F(WikiTest, TheReplayButtonShowsTheMembersIntroAgain) {
  ddol_->IntroController = serviceObject_->AddComponent<IntroController>();
  // The view is made findable in two steps: this registers a prefab built in code under a name,
  // and the entry added to the view list ties the intro's id to that same name. The two strings
  // must match.
  engine::Assets::RegisterPrefabWith<engine::RectTransform>("test.intro.sweeper", [](engine::GameObject& root) {
    ViewBuilder::AddView<IntroStandIn>(root);
  });
  views_->viewAssets->views.push_back({ViewId::IntroStaffView_Sweeper, "test.intro.sweeper"});
  IntroStandIn::shown = 0;
  // Hired before the wiki opens, because a member not yet hired would bring up the not-met window
  // in place of the detail.
  Hire(4, 1);
  Wiki::WikiView* view = OpenWiki();
  Wiki::StaffDetailPanel* detail = OpenDetail(view, 4);
  ASSERT_NE(detail, nullptr);
  ASSERT_TRUE(detail->replayIntroButton->gameObject->activeSelf());
  Click(detail->replayIntroButton.get());
  Settle();
  EXPECT_EQ(IntroStandIn::shown, 1) << "shown again, seen or not";
  EXPECT_TRUE(detail->replayIntroButton->interactable());
}

// ---------------------------------------------------------------- accessories

class WikiAccessoryTest : public WikiTest {
 protected:
  // The base setup runs first, since hiring and owning rely on what it prepares. Owning 503
  // concerns the server's records; each test sets the device's own lists of unlocked and equipped
  // accessories itself, so the two sides can be made to disagree.
  void SetUp() override {
    WikiTest::SetUp();
    Hire(4, 1);
    Own(503);
    // The restaurant's sweeper, as its roster holds it.
    engine::BuildBatch batch;
    auto* go = engine::GameObject::Create("Roster");
    roster_ = go->AddComponent<Manager::StaffController>();
    auto* bear = engine::GameObject::Create("Sweeper");
    anim_ = bear->AddComponent<GameController::StaffController::Staff_AutoAnim>();
    // The same frames as the skin with id 0 below, so taking an accessory off brings the bear back
    // to exactly the look it started with.
    anim_->idleSpriteList = {"sweeper idle 1", "sweeper idle 2"};
    auto* skin = bear->AddComponent<GameController::StaffController::AccessoriesSkin>();
    skin->_autoAnim = anim_;
    skin->_skin = {{0, {"sweeper idle 1", "sweeper idle 2"}, {}, {}, {}},
                   {503, {"sweeper cap idle 1", "sweeper cap idle 2"}, {}, {}, {}}};
    roster_->_sweeperSkin = skin;
  }

  // The detail has to come first, since the accessories tab acts on the member whose detail is
  // open. Gives null when the detail does not open, which the callers check before using the
  // panel.
  AccessoriesDetailPanel* OpenAccessories(Wiki::WikiView* view, int staffId) {
    if (OpenDetail(view, staffId) == nullptr) return nullptr;
    Part(view->gameObject, "TabAccessories")->GetComponent<engine::Toggle>()->SetIsOn(true);
    Settle();
    EXPECT_EQ(Mapping(view).currentView, StaffViewType::Staff_Accessory);
    return PanelOf<AccessoriesDetailPanel>(view, StaffViewType::Staff_Accessory);
  }
  // Slot 0 is the one for no accessory, and the member's accessories follow in order: slot 1 is
  // 503 for the sweeper, while the chef has 501 and 502 in slots 1 and 2. An index past the end
  // gives null.
  static Wiki::AccessoriesDetailItem* Slot(AccessoriesDetailPanel* panel, std::size_t i) {
    return i < panel->_items.size() ? panel->_items[i].get() : nullptr;
  }

  Manager::StaffController* roster_ = nullptr;
  // The bear in the restaurant, apart from the picture on the wiki page. Its first idle sprite
  // tells the tests which skin it wears.
  GameController::StaffController::Staff_AutoAnim* anim_ = nullptr;
};

TEST_F(WikiAccessoryTest, EquippingWaitsForTheServerThenReskinsTheBear) {
  data_->accessoryUnlock = {503};
  data_->accessoryEquip = {};
  Wiki::WikiView* view = OpenWiki();
  AccessoriesDetailPanel* panel = OpenAccessories(view, 4);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->staffNameText->text(), "Sweeper Bear");
  EXPECT_EQ(panel->bearImage->sprite, "sweeper idle 1");
  ASSERT_EQ(panel->_items.size(), 2u);
  EXPECT_EQ(Slot(panel, 0)->noneState->currentStateIndex, 1);
  EXPECT_FALSE(Slot(panel, 1)->_isLock);

  server_.ClearReceived();
  // Only a delay is given, so the request still succeeds, just late. The count of 1 confines it to
  // the first equip; the second one further down is answered at the usual speed.
  server_.InjectFailure("gachapon/accessory/503/equip", {.delayMs = 1500, .count = 1});  // a slow answer
  // No settling after this tap: the checks that follow have to run while the answer is still on
  // its way.
  Click(Slot(panel, 1)->_btnEquip.get());
  // Nothing shows before the server's answer.
  EXPECT_TRUE(data_->accessoryEquip.empty());
  EXPECT_EQ(panel->bearImage->sprite, "sweeper idle 1");
  EXPECT_FALSE(Slot(panel, 1)->_isEquipped);
  EXPECT_EQ(anim_->idleSpriteList.front(), "sweeper idle 1");
  // Waits for the equipped list to change, as that is the first sign of the delayed answer.
  // Settling afterwards lets the picture and the bear catch up.
  ASSERT_TRUE(PumpUntil([this] { return !data_->accessoryEquip.empty(); }));
  Settle();
  const auto sent = Received("gachapon/accessory/503/equip");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(Field(sent[0], "staff_id"), "4");
  EXPECT_EQ(data_->accessoryEquip, std::vector<int>{503});
  EXPECT_EQ(panel->bearImage->sprite, "sweeper cap idle 1");
  EXPECT_TRUE(Slot(panel, 1)->_isEquipped);
  EXPECT_EQ(anim_->idleSpriteList.front(), "sweeper cap idle 1") << "the bear in the restaurant wears it";
  EXPECT_FALSE(FurnitureView::IsInProcessing);

  // Wearing it again sends it again and keeps one id of the member.
  Click(Slot(panel, 1)->_btnEquip.get());
  Settle();
  EXPECT_EQ(Received("gachapon/accessory/503/equip").size(), 2u);
  // A repeated equip must not append, or the list would grow to {503, 503} with each tap.
  EXPECT_EQ(data_->accessoryEquip, std::vector<int>{503});

  // The no-accessory slot takes it off.
  data_->accessoryEquip = {501, 503};
  Click(Slot(panel, 0)->_btnEquip.get());
  Settle();
  EXPECT_EQ(Received("gachapon/accessory/unequip").size(), 1u);
  // The list is shared by all members. The sweeper's 503 turns into 0 in its own position and is
  // not erased, while the 501 beside it stays untouched.
  EXPECT_EQ(data_->accessoryEquip, (std::vector<int>{501, 0})) << "the member's id replaced, the chef's kept";
  EXPECT_EQ(panel->bearImage->sprite, "sweeper idle 1");
  EXPECT_FALSE(Slot(panel, 1)->_isEquipped);
  EXPECT_EQ(anim_->idleSpriteList.front(), "sweeper idle 1");
}

TEST_F(WikiAccessoryTest, ARefusedEquipChangesNothingAndSaysWhy) {
  // This device believes the cap is owned; the server knows better.
  OnServer([](localserver::Database& db) { db.Prepare("DELETE FROM player_accessories").Run(); });
  // With 503 in the device's list the slot is unlocked and takes the tap, so it is the server that
  // has to refuse.
  data_->accessoryUnlock = {503};
  data_->accessoryEquip = {};
  Wiki::WikiView* view = OpenWiki();
  AccessoriesDetailPanel* panel = OpenAccessories(view, 4);
  ASSERT_NE(panel, nullptr);
  Click(Slot(panel, 1)->_btnEquip.get());
  Settle();
  EXPECT_EQ(Received("gachapon/accessory/503/equip").size(), 1u);
  EXPECT_TRUE(data_->accessoryEquip.empty());
  EXPECT_EQ(panel->bearImage->sprite, "sweeper idle 1");
  EXPECT_FALSE(Slot(panel, 1)->_isEquipped);
  EXPECT_EQ(anim_->idleSpriteList.front(), "sweeper idle 1");
  EXPECT_EQ(view->messageWindow->text(), "You do not own that accessory.");
  EXPECT_FALSE(FurnitureView::IsInProcessing);
  EXPECT_FALSE(panel->equipping) << "the slots take taps again";
}

TEST_F(WikiAccessoryTest, AnEquipThatNeverReachedTheServerSaysWhyAndTheSlotsTakeTapsAgain) {
  data_->accessoryUnlock = {503};
  Wiki::WikiView* view = OpenWiki();
  AccessoriesDetailPanel* panel = OpenAccessories(view, 4);
  ASSERT_NE(panel, nullptr);
  for (servertest::Unreachable how : servertest::kUnreachableWays) {
    SCOPED_TRACE(ToString(how));
    // Each round ends with the cap equipped, so the list is emptied before the next way of losing
    // the server is tried.
    data_->accessoryEquip = {};
    view->messageWindow->TurnOff();
    // Emptying the list does not redraw the slot: it is unequipped in the first round but still
    // marked as worn in later ones. The check after the failure therefore compares with this value
    // and not with false.
    const bool wornBefore = Slot(panel, 1)->_isEquipped;
    LoseTheServer(how);
    Click(Slot(panel, 1)->_btnEquip.get());
    // Waits for the flag because the ways of losing the server may take different times to be
    // noticed. While it is set the slots take no taps, so a flag left on would block the page.
    ASSERT_TRUE(PumpUntil([panel] { return !panel->equipping; })) << "the page is not left dead";
    Settle();
    EXPECT_EQ(view->messageWindow->text(), APICaller::MESSAGE_NO_CONNECTION);
    EXPECT_TRUE(data_->accessoryEquip.empty());
    EXPECT_EQ(Slot(panel, 1)->_isEquipped, wornBefore) << "nothing changed";
    EXPECT_FALSE(FurnitureView::IsInProcessing);

    // The player closes the message and makes the same tap once the server can be reached again.
    Click(view->messageWindow->gameObject, "BtnNo");
    // Undoes the same kind of loss as above, so each round begins with a server that answers.
    RegainTheServer(how);
    Click(Slot(panel, 1)->_btnEquip.get());
    ASSERT_TRUE(PumpUntil([this] { return !data_->accessoryEquip.empty(); }));
    Settle();
    EXPECT_TRUE(Slot(panel, 1)->_isEquipped);
    EXPECT_EQ(anim_->idleSpriteList.front(), "sweeper cap idle 1");
  }
}

TEST_F(WikiAccessoryTest, SlotsAreLockedUntilOwned) {
  // The locks follow this device list: of the chef's two accessories only 502 is in it, so slot 1
  // is locked and slot 2 is open and worn.
  data_->accessoryUnlock = {502};
  data_->accessoryEquip = {502};
  Wiki::WikiView* view = OpenWiki();
  AccessoriesDetailPanel* panel = OpenAccessories(view, 1);
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->_items.size(), 3u);
  EXPECT_TRUE(Slot(panel, 1)->_isLock);
  EXPECT_FALSE(Slot(panel, 1)->_btnEquip->interactable());
  EXPECT_EQ(Slot(panel, 1)->lockState->currentStateIndex, 1);
  EXPECT_FALSE(Slot(panel, 2)->_isLock);
  EXPECT_TRUE(Slot(panel, 2)->_isEquipped);
  EXPECT_EQ(panel->bearImage->sprite, "chef bandana idle 1");
  EXPECT_EQ(view->staffDetailPanel->bearImage->sprite, "chef bandana idle 1") << "the detail's picture too";

  // The sweeper's page reuses the first two slots and hides the third.
  Click(view->gameObject, "BtnBack");
  ASSERT_NE(OpenAccessories(view, 4), nullptr);
  // Slots are kept for reuse, so the count stays at the chef's three even though the sweeper needs
  // two. Code that walks this list has to look at which slots are active, not at its size.
  EXPECT_EQ(panel->_items.size(), 3u);
  EXPECT_FALSE(Slot(panel, 2)->gameObject->activeSelf());
  EXPECT_TRUE(Slot(panel, 1)->_isLock) << "the cap is not owned here";
}

// ---------------------------------------------------------------- customers

TEST_F(WikiTest, ASpecialCustomerStaysLockedUntilItsComicWasSeenHere) {
  Wiki::WikiView* view = OpenWiki();
  auto* normal = PanelOf<Wiki::AllWikiNormalCustomer>(view, StaffViewType::Wiki_Normal_Customer);
  auto* special = PanelOf<Wiki::AllWikiSpecialCustomer>(view, StaffViewType::Wiki_Special_Customer);
  ASSERT_FALSE(normal->customerWikiData.special_customers.empty()) << "both pages come from GET customer";
  ASSERT_FALSE(normal->customerWikiData.normal_customers.empty());
  // A copy, not a reference, because the wiki is closed and loaded again further down and the
  // panel's data may be replaced by then.
  const Staff::StaffData customer = normal->customerWikiData.special_customers.front();
  // The two locks are separate: the server counts this customer as met, yet the cell below is
  // still locked, because the comic has not been seen on this device.
  ASSERT_FALSE(customer.is_locked) << "the server reports it met";
  Part(view->gameObject, "TabSpecials")->GetComponent<engine::Toggle>()->SetIsOn(true);
  Settle();
  EXPECT_TRUE(Shown(special));

  Wiki::AllPagePanel_Button* cell = CellOf(special, customer.id);
  ASSERT_NE(cell, nullptr);
  EXPECT_TRUE(cell->lockIcon->activeSelf());
  EXPECT_FALSE(cell->bearImage->gameObject->activeSelf());
  Click(cell->_btn.get());
  Settle();
  EXPECT_TRUE(special->popup.window->isOn());
  EXPECT_EQ(special->popup._popupTitle->text(), customer.name);
  EXPECT_EQ(special->popup._popupDescription->text(), Wiki::kServeToUnlock);
  EXPECT_EQ(special->popup._popupImage->sprite, special->_imgeDefault);
  EXPECT_EQ(special->_popupEffectDescription->text(), customer.special_effect_description);
  EXPECT_EQ(special->_stateView->currentStateIndex, 0) << "no replay";

  // The comic shown once on this device.
  GameData::Saver::Save(customer.id,
                        GameData::Saver::MAP_SUFFIX.at(GameData::Saver::Suffix::CustomerIntroComic));
  // The wiki is closed and opened again so that its cells are drawn after the comic was saved as
  // seen.
  views_->Hide(ViewId::WikiView);
  Settle();
  view = OpenWiki();
  ASSERT_NE(view, nullptr);
  // The panel and the cell are both looked up again after the reopening, so that no pointer from
  // the first showing is used.
  special = PanelOf<Wiki::AllWikiSpecialCustomer>(view, StaffViewType::Wiki_Special_Customer);
  Part(view->gameObject, "TabSpecials")->GetComponent<engine::Toggle>()->SetIsOn(true);
  Settle();
  cell = CellOf(special, customer.id);
  ASSERT_NE(cell, nullptr);
  EXPECT_FALSE(cell->lockIcon->activeSelf());
  EXPECT_EQ(cell->bearImage->sprite, Wiki::CustomerPicture(customer.id));
  Click(cell->_btn.get());
  Settle();
  EXPECT_EQ(special->popup._popupDescription->text(), customer.description);
  EXPECT_EQ(special->_stateView->currentStateIndex, 1) << "the replay is offered";
}

TEST_F(WikiTest, ANormalCustomersPopupFollowsItsLock) {
  Wiki::WikiView* view = OpenWiki();
  auto* normal = PanelOf<Wiki::AllWikiNormalCustomer>(view, StaffViewType::Wiki_Normal_Customer);
  // A copy of the server's answer that the test can alter. It must live until the end of the test,
  // since the cases below refer to customers inside it.
  CustomerWiki::CustomerWikiData answer = normal->customerWikiData;
  ASSERT_GE(answer.normal_customers.size(), 2u);
  // The lock is set by hand and the altered answer handed to the panel as if it had just been
  // loaded, which gives one met and one locked customer side by side.
  answer.normal_customers[1].is_locked = true;
  normal->OnCustomersLoaded(answer);
  Mapping(view).Show(StaffViewType::Wiki_Normal_Customer);
  struct Case {
    // A reference into the answer, so the list of customers must not be resized while the cases
    // are in use.
    const Staff::StaffData& customer;
    std::string description, picture;
  };
  const Staff::StaffData& met = answer.normal_customers[0];
  const Staff::StaffData& unmet = answer.normal_customers[1];
  for (const Case& c : {Case{met, met.description, Wiki::CustomerPicture(met.id)},
                        Case{unmet, Wiki::kServeToUnlock, normal->_imgeDefault}}) {
    SCOPED_TRACE(c.customer.name);
    Click(CellOf(normal, c.customer.id)->_btn.get());
    EXPECT_EQ(normal->popup._popupTitle->text(), c.customer.name);
    EXPECT_EQ(normal->popup._popupDescription->text(), c.description);
    EXPECT_EQ(normal->popup._popupImage->sprite, c.picture);
    // Closed again before the next cell can be tapped.
    Click(normal->popup.window->gameObject, "BtnClose");
    // The window may need some frames to close, so the loop waits for it before the next
    // customer's cell is tapped.
    ASSERT_TRUE(PumpUntil([&] { return !normal->popup.window->isOn(); }));
  }
  EXPECT_TRUE(CellOf(normal, unmet.id)->lockIcon->activeSelf());
}

}  // namespace
}  // namespace wikitest
