// The tasks and achievements view against the local game server: rows in
// their three states, claiming, the tabs and their red dots, and the poll
// that keeps going after a failed reading.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "frame/Widgets/RewardWindow.h"
#include "frame/Widgets/WidgetParts.h"
#include "server/DataManager.h"
#include "missions/MissionView.h"
#include "tests/shops/ShopsFixture.h"

namespace shopstest {
namespace {

// The claim paths below spell these ids out again, as task/3/reward and achievement/102/reward, so
// an id changed here has to be changed there too.
constexpr int kSpotless = 3;        // clean up 5 pieces of trash, 500 shells
constexpr int kWordOfMouth = 102;   // promote 200 times (an achievement)

class MissionViewTest : public ShopsTest {
 protected:
  // Returns only after both lists have been waited for, because the rows and red dots are judged
  // against them. The null check is an EXPECT since gtest's fatal assertions cannot be used in a
  // function that returns a value.
  MissionView* OpenTasks() {
    auto* view = Open<MissionView>(ViewId::MissionView);
    EXPECT_NE(view, nullptr);
    EXPECT_TRUE(PumpUntil([view] { return !view->viewData().dailys.empty() && !view->viewData().achievements.empty(); }));
    return view;
  }
  // Finds the shown row of a task or achievement, or null. Inactive rows are passed over because
  // rows are reused between the tabs, and a hidden one may still hold the data of the other list.
  // The view keeps ownership, so look the row up again after a reading.
  static MissionItemView* RowOf(MissionView* view, int taskId) {
    for (const auto& row : view->rows()) {
      if (row->gameObject->activeSelf() && row->data().taskId == taskId) return row.get();
    }
    return nullptr;
  }
  // Counts the requests for a list since the last ClearReceived, failed ones included.
  int Readings(const std::string& list) const { return static_cast<int>(Received(list).size()); }
};

TEST_F(MissionViewTest, RowsShowTheirStateAndOnlyAClaimableOneCanBeClaimed) {
  SignInAndRead();
  // Five pieces meet the target of 5 exactly, which gives "5/5" and makes this the one claimable
  // row.
  CleanUpTrash(5);
  MissionView* view = OpenTasks();
  EXPECT_EQ(view->_tmpTitle->text(), "Daily Task");
  ASSERT_EQ(view->rows().size(), view->viewData().dailys.size());
  MissionItemView* spotless = RowOf(view, kSpotless);
  ASSERT_NE(spotless, nullptr);
  // State 1 is claimable and state 2 is received; the reward widget's index is expected to follow
  // the same numbers.
  EXPECT_EQ(spotless->state(), 1);
  EXPECT_EQ(spotless->_rewardState->currentStateIndex, 1);
  EXPECT_TRUE(spotless->_btnMain->interactable());
  EXPECT_EQ(spotless->_tmpProcess->text(), "5/5");
  EXPECT_EQ(spotless->_tmpReward->text(), "+ 500 ");
  for (const auto& row : view->rows()) {
    if (row.get() != spotless) EXPECT_FALSE(row->_btnMain->interactable()) << row->data().taskId;
  }
  EXPECT_EQ(view->_btnTaskReddot->currentStateIndex, 1);

  // Taken before the click, so the check after the claim tests a gain of exactly 500 whatever the
  // player started with.
  const std::int64_t shells = data_->shell;
  server_.ClearReceived();
  // Without the poll, the lists come back by the claim's own reading.
  view->CancelInvoke(MissionView::PollKey);
  Click(spotless->_btnMain.get());
  ASSERT_TRUE(PumpUntil([view] { return view->rewardWindow->isOn(); }));
  EXPECT_EQ(Received("task/3/reward").size(), 1u);
  // The row is searched for anew on each try, as the reading may fill the rows again. The first
  // call guards the second against a moment without that row.
  ASSERT_TRUE(PumpUntil([&] { return RowOf(view, kSpotless) && RowOf(view, kSpotless)->state() == 2; }));
  ASSERT_TRUE(PumpUntilIdle());
  spotless = RowOf(view, kSpotless);
  EXPECT_EQ(spotless->_rewardState->currentStateIndex, 2) << "received";
  EXPECT_FALSE(spotless->_btnMain->interactable());
  EXPECT_EQ(data_->shell, shells + 500) << "the server's shells, read after the claim";
  // The dot goes out because the only claimable task has now been received.
  EXPECT_EQ(view->_btnTaskReddot->currentStateIndex, 0);

  // Pressing a received row sends nothing.
  server_.ClearReceived();
  // Calls the row's action directly, past the disabled button, so the action itself has to turn
  // down a received row.
  spotless->OnClickAction();
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_TRUE(Received("task/3/reward").empty());
}

TEST_F(MissionViewTest, ARowSaysItsTargetReplacesThePlaceholderAndHidesAMissingIcon) {
  MissionView* view = Open<MissionView>(ViewId::MissionView);
  ASSERT_NE(view, nullptr);
  // The row is made from the prefab by hand, so its texts can be checked against chosen data
  // without the server's lists.
  engine::GameObject* made = engine::Assets::Instantiate(MissionView::RowPrefab, view->_trContent.get());
  auto* row = made->GetComponent<MissionItemView>();
  struct Case {
    const char* name;
    MissionItemViewData data;
    bool icon;
    std::string description, progress, reward;
  };
  // In the first case 7 of 5 is shown as "5/5", both placeholders become 5, and 1500 shortens to
  // "1.5K". In the second the target 5000 shortens to "5K" while the small numbers 2 and 3 stay as
  // they are.
  const Case cases[] = {
      {"over its target", {1, "Serve {?} guests, {?} today", 7, 5, {221, 1500, {}}, true, false}, false,
       "Serve 5 guests, 5 today", "5/5", "+ 1.5K "},
      {"no sprite for the item", {2, "Plain", 2, 5000, {999999, 3, {}}, false, false}, false, "Plain", "2/5K", "+ 3 "},
  };
  // Replaces the image lookup so that only item 221 has a sprite; item 999999 gets none and its
  // icon has to be hidden.
  Widgets::PlayerReaders::itemImage = [](int id, bool) { return id == 221 ? std::string("shell_small") : ""; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    row->Init(c.data);
    EXPECT_EQ(row->_tmpDescription->text(), c.description);
    EXPECT_EQ(row->_tmpProcess->text(), c.progress);
    EXPECT_EQ(row->_tmpReward->text(), c.reward);
    EXPECT_EQ(row->_imgIcon->gameObject->activeSelf(), c.data.reward.item_id == 221);
  }
  // The lookup is shared static state, so the replacement has to be taken out again or later tests
  // would read it.
  Widgets::PlayerReaders::Reset();
}

TEST_F(MissionViewTest, TheTabsSwitchListsAndEachPollSetsBothRedDots) {
  SignInAndRead();
  MissionView* view = OpenTasks();
  EXPECT_EQ(view->_btnTaskState->currentStateIndex, 1);
  EXPECT_EQ(view->_btnAchivementState->currentStateIndex, 0);
  EXPECT_EQ(view->_btnAchivementReddot->currentStateIndex, 0);

  // An achievement completes while the tasks tab is shown.
  Promote(200);
  // One interval makes the next poll due. The view learns of the 200 presses only from that
  // reading, as nothing in the test asks for the lists directly.
  eng().RunSeconds(MissionView::kInterval);
  ASSERT_TRUE(PumpUntilIdle());
  eng().RunFrames(2);
  // The dot of the tab that is not shown lights up too, and the tasks dot beside it stays dark.
  EXPECT_EQ(view->_btnAchivementReddot->currentStateIndex, 1);
  EXPECT_EQ(view->_btnTaskReddot->currentStateIndex, 0);

  Click(view->gameObject, "BtnAchievements");
  EXPECT_EQ(view->_tmpTitle->text(), "Achievements");
  EXPECT_EQ(view->_btnTaskState->currentStateIndex, 0);
  EXPECT_EQ(view->_btnAchivementState->currentStateIndex, 1);
  int shown = 0;
  for (const auto& row : view->rows()) shown += row->gameObject->activeSelf() ? 1 : 0;
  // The pool does not shrink for the shorter achievements list: the surplus rows stay in rows()
  // but are inactive, which is why the shown ones are counted separately.
  EXPECT_EQ(view->rows().size(), view->viewData().dailys.size()) << "the rows made for the longer list are reused";
  EXPECT_EQ(shown, static_cast<int>(view->viewData().achievements.size()));
  MissionItemView* promote = RowOf(view, kWordOfMouth);
  ASSERT_NE(promote, nullptr);
  // 200 presses reach the target of 200, so the row is claimable and the click below claims it.
  EXPECT_EQ(promote->state(), 1);

  server_.ClearReceived();
  Click(promote->_btnMain.get());
  ASSERT_TRUE(PumpUntil([view] { return view->rewardWindow->isOn(); }));
  EXPECT_EQ(Received("achievement/102/reward").size(), 1u);
}

TEST_F(MissionViewTest, ThePollGoesOnAfterAFailedReadingAndStopsWhenTheViewHides) {
  SignInAndRead();
  ASSERT_NE(OpenTasks(), nullptr);
  server_.ClearReceived();
  // Limited to one GET of the list, so later readings succeed and only the poll's own persistence
  // is tested.
  server_.InjectFailure("task", {.status = 500, .count = 1, .method = "GET"});
  ASSERT_TRUE(PumpUntil([this] { return Readings("task") >= 1; }));
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_TRUE(Logged("Injected failure.")) << "the first reading failed";
  // Three readings mean the poll ran on past the failed one at least twice, not just a single
  // retry.
  ASSERT_TRUE(PumpUntil([this] { return Readings("task") >= 3; })) << "and the poll went on";

  views_->Hide(ViewId::MissionView);
  // Lets the hiding take effect before the record is cleared, so a reading from the closing
  // moments is not counted against the hidden view.
  eng().RunSeconds(0.3f);
  server_.ClearReceived();
  // Two whole intervals, long enough for a poll still running to show itself.
  eng().RunSeconds(MissionView::kInterval * 2);
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_EQ(Readings("task"), 0);
}

TEST_F(MissionViewTest, ARowTakesNoTapsWhileItsClaimIsOnItsWayEvenWhenThePollSaysClaimable) {
  SignInAndRead();
  CleanUpTrash(5);
  MissionView* view = OpenTasks();
  MissionItemView* spotless = RowOf(view, kSpotless);
  ASSERT_NE(spotless, nullptr);
  // The claim's answer is held back; a reading of the lists comes meanwhile.
  server_.InjectFailure("task/{missionId}/reward", {.delayMs = 3000, .count = 1});
  server_.ClearReceived();
  Click(spotless->_btnMain.get());
  // True while a request for the task list is under way. Matching the end of the url keeps the
  // held claim out, whose path goes on after "task".
  const auto readingOnItsWay = [this] {
    return std::any_of(api_->connectionDatas.begin(), api_->connectionDatas.end(),
                       [](const auto& d) { return d.url.ends_with("/api/task"); });
  };
  // Asks for the lists directly, so a reading surely overlaps the claim, which is held for 3000
  // ms.
  view->GetDataByApi();
  ASSERT_TRUE(PumpUntil([&] { return !readingOnItsWay(); }));
  spotless = RowOf(view, kSpotless);
  ASSERT_NE(spotless, nullptr);
  EXPECT_EQ(spotless->state(), 1) << "the reading still says claimable";
  // The state alone must not open the button: it still reads 1 here, and the claim under way has
  // to block the row on its own.
  EXPECT_FALSE(spotless->_btnMain->IsInteractable());

  // A second tap on the row sends nothing; the one claim succeeds and says nothing else.
  engine::InputDriver(eng()).Tap(spotless->_btnMain->gameObject);
  // The claim's answer is held back for 3000 ms, so this wait sets a limit of its own.
  ASSERT_TRUE(PumpUntil([view] { return view->rewardWindow->isOn(); }, 2000));
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_EQ(Received("task/3/reward").size(), 1u);
  // A refused claim shows a toast, as the next test checks, so an empty list also means that no
  // second claim was turned down.
  EXPECT_TRUE(toasts_->messages().empty());
}

TEST_F(MissionViewTest, ARefusedClaimSaysWhyAndTheRowStaysClaimable) {
  SignInAndRead();
  CleanUpTrash(5);
  MissionView* view = OpenTasks();
  // The message given here is the text expected in the toast, so the player sees the server's own
  // reason and not a general one.
  server_.InjectFailure("task/{missionId}/reward", {.status = 400, .message = "Come back later.", .count = 1});
  Click(RowOf(view, kSpotless)->_btnMain.get());
  ASSERT_TRUE(PumpUntil([this] { return Toasted("Come back later."); }));
  ASSERT_TRUE(PumpUntilIdle());
  // Gives the view two more frames, so a reward window opened late or a button left blocked would
  // show in the checks below.
  eng().RunFrames(2);
  EXPECT_FALSE(view->rewardWindow->isOn());
  MissionItemView* spotless = RowOf(view, kSpotless);
  EXPECT_EQ(spotless->state(), 1);
  EXPECT_TRUE(spotless->_btnMain->interactable()) << "it can be claimed again";
}

}  // namespace
}  // namespace shopstest
