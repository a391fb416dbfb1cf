/*
 * Checks a window that spreads reward lines over a fixed set of cells and turns itself off after a
 * delay. The fixture builds one window and puts its own function in place of the picture lookup,
 * so sprites have predictable names. Tests call ShowRewards, or fill a single cell, and then read
 * the active cells, the grids, the recorded sounds and the callback that runs on closing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/Widgets/RewardWindow.h"
#include "tests/frame/Widgets/WidgetsFixture.h"

using GameView::GameSettingView::RewardItem;

namespace {

class RewardWindowTest : public widgetstest::WidgetsTest {
 protected:
  RewardWindowTest() {
    // Puts both the id and the size asked for into the name: 75 in large gives "item_75_big", so a
    // wrong picture shows up in the comparison.
    Widgets::PlayerReaders::itemImage = [](int id, bool big) {
      return "item_" + std::to_string(id) + (big ? "_big" : "");
    };
    window = BuildRewardWindow(root->transform);
  }

  static std::vector<RewardItemData> Lines(int n) {
    std::vector<RewardItemData> out;
    for (int i = 1; i <= n; ++i) out.emplace_back(60 + i, "item " + std::to_string(i), i);
    return out;
  }
  // The names of the active cells, in the order of the lines they hold.
  std::vector<std::string> ActiveCells() const {
    std::vector<std::string> out;
    // The fourth line has two possible cells, 4A in the one-row layout and 4B in the two-row one,
    // so both stand between cells 3 and 5.
    for (RewardItem* cell : {window->redemptionUIItem1.get(), window->redemptionUIItem2.get(),
                             window->redemptionUIItem3.get(), window->redemptionUIItem4A.get(),
                             window->redemptionUIItem4B.get(), window->redemptionUIItem5.get(),
                             window->redemptionUIItem6.get()}) {
      if (cell->gameObject->activeSelf()) out.push_back(cell->gameObject->name + "=" + cell->amountText->text());
    }
    return out;
  }

  RewardWindow* window = nullptr;
};

TEST_F(RewardWindowTest, LinesFillTheCellsOfOneRowOrTwo) {
  ASSERT_NE(window, nullptr);
  struct Case {
    int lines;
    std::vector<std::string> cells;
    int columns;  // of the first row
    bool secondRow;
  };
  const Case cases[] = {
      {1, {"Item1=x1"}, 4, false},
      {3, {"Item1=x1", "Item2=x2", "Item3=x3"}, 4, false},
      {4, {"Item1=x1", "Item2=x2", "Item3=x3", "Item4A=x4"}, 4, false},
      {5, {"Item1=x1", "Item2=x2", "Item3=x3", "Item4B=x4", "Item5=x5"}, 3, true},
      {6, {"Item1=x1", "Item2=x2", "Item3=x3", "Item4B=x4", "Item5=x5", "Item6=x6"}, 3, true},
      // More lines than cells: the first six, in the two-row layout.
      {8, {"Item1=x1", "Item2=x2", "Item3=x3", "Item4B=x4", "Item5=x5", "Item6=x6"}, 3, true},
  };
  // The same window serves all cases, so the step from 4 lines to 5 also checks that Item4A goes
  // off when Item4B comes on.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    window->ShowRewards(Lines(c.lines));
    EXPECT_EQ(ActiveCells(), c.cells);
    EXPECT_EQ(window->gridLayout1->constraint, engine::GridLayoutGroup::Constraint::FixedColumnCount);
    EXPECT_EQ(window->gridLayout1->constraintCount, c.columns);
    EXPECT_TRUE(window->gridLayout1->gameObject->activeSelf());
    EXPECT_EQ(window->gridLayout2->gameObject->activeSelf(), c.secondRow);
    EXPECT_TRUE(window->isOn());
  }
  EXPECT_TRUE(Logged("RewardWindow: 8 reward lines, only the first 6 are shown.", engine::LogType::Warning));
  // Six cases give six sounds: one for each showing, however many lines it has.
  EXPECT_EQ(PlayedCount("Earn shell"), 6);
}

TEST_F(RewardWindowTest, NoLinesOnlyClearsTheCells) {
  window->ShowRewards(Lines(2));
  // Lets the first showing run out after its 2 s, so that its sound and its closing do not count
  // below.
  eng().RunSeconds(2.5f);
  engine::Audio::ClearRecorded();
  int closed = 0;
  window->OnTurnOffAfterClaimReward = [&] { ++closed; };
  window->ShowRewards({});
  EXPECT_TRUE(ActiveCells().empty());
  eng().RunSeconds(2.5f);
  EXPECT_FALSE(window->isOn());
  EXPECT_EQ(PlayedCount("Earn shell"), 0);
  // An empty list starts no timer either: after 2.5 s the callback has still not run.
  EXPECT_EQ(closed, 0);
}

TEST_F(RewardWindowTest, CellShowsNameAmountAndTheLargeOpaquePicture) {
  RewardItem* cell = window->redemptionUIItem1.get();
  // Made nearly transparent beforehand, to check that filling the cell brings the alpha back to 1.
  cell->image->SetAlpha(0.2f);
  struct Case {
    RewardItemData line;
    std::string amount;
    bool nameShown;
    std::string sprite;
  };
  // Item 221 has 1500 shortened to x1.5K but 999 left whole, while item 222 shows 1500 in full. An
  // empty name turns the name text off.
  const Case cases[] = {
      {RewardItemData(221, "Shells", 1500), "x1.5K", true, "item_221_big"},
      {RewardItemData(222, "", 1500), "x1500", false, "item_222_big"},
      {RewardItemData(221, "", 999), "x999", false, "item_221_big"},
      {RewardItemData(75, "Tuna", 12), "x12", true, "item_75_big"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    cell->ShowThisItemWithData(c.line);
    EXPECT_TRUE(cell->gameObject->activeSelf());
    EXPECT_EQ(cell->amountText->text(), c.amount);
    EXPECT_EQ(cell->nameText->gameObject->activeSelf(), c.nameShown);
    if (c.nameShown) EXPECT_EQ(cell->nameText->text(), c.line.rewardName);
    EXPECT_TRUE(cell->image->gameObject->activeSelf());
    EXPECT_EQ(cell->image->alpha(), 1.0f);
    EXPECT_EQ(cell->image->sprite, c.sprite);
  }
}

TEST_F(RewardWindowTest, EachShowingClosesTwoSecondsAfterItself) {
  int closed = 0;
  window->OnTurnOffAfterClaimReward = [&] { ++closed; };
  window->ShowRewards(Lines(1));
  // The first showing ends at 2 s and the second, started at 1 s, at 3 s. The checks fall at 2.05
  // s and 3.05 s, just after each.
  eng().RunSeconds(1.0f);
  window->ShowRewards(Lines(2));
  EXPECT_EQ(ActiveCells().size(), 2u);
  eng().RunSeconds(1.05f);
  EXPECT_EQ(closed, 1);  // the first call's timer
  EXPECT_NE(window->state(), RewardWindow::State::On);
  eng().RunSeconds(1.0f);
  EXPECT_EQ(closed, 2);
  // The callback runs when the window begins to turn off; this leaves time for it to finish
  // closing.
  eng().RunSeconds(0.5f);
  EXPECT_FALSE(window->isOn());
}

TEST_F(RewardWindowTest, TheTimerRunsOnGameTime) {
  int closed = 0;
  window->OnTurnOffAfterClaimReward = [&] { ++closed; };
  window->ShowRewards(Lines(1));
  // With the scale at 0 the frames go on but game time stands still, so after 3 s the full 2 s are
  // still to run, and the 2.1 s below cover them.
  engine::Time::SetTimeScale(0.0f);
  eng().RunSeconds(3.0f);
  EXPECT_EQ(closed, 0);
  engine::Time::SetTimeScale(1.0f);
  eng().RunSeconds(2.1f);
  EXPECT_EQ(closed, 1);
}

}  // namespace
