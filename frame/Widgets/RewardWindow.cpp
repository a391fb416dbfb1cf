/*
 * Lays reward lines out over seven fixed cells, of which at most six are used at a time.
 * ShowRewards hides them all, sets the grids for one or two rows, asks CellsFor which cells to use
 * and has each fill itself from the line with the same index; then it plays the sound, opens the
 * window and registers the timer that closes it. The fourth line has two possible cells, 4A in the
 * single row and 4B in the second row, so both are hidden before a new layout.
 */
#include "frame/Widgets/RewardWindow.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/Log.h"
#include "engine/Timers.h"
#include "frame/Pictures/UrlImageLoader.h"
#include "frame/Services.h"
#include "frame/Sound/AudioConstant.h"
#include "frame/Sound/SoundManager.h"
#include "frame/Utilities/AssetUtil.h"
#include "frame/Utilities/Formatter.h"
#include "frame/Widgets/WidgetParts.h"

namespace GameView::GameSettingView {

void RewardItem::ShowThisItemWithData(const RewardItemData& item) {
  gameObject->SetActive(true);
  if (nameText) {
    const bool hasName = !item.rewardName.empty();
    nameText->gameObject->SetActive(hasName);
    if (hasName) nameText->SetText(item.rewardName);
  }
  if (amountText) {
    amountText->SetText(Utilities::AssetUtil::IsShell(item.id)
                            ? "x" + Utilities::Formatter::ShortenNumber(static_cast<float>(item.quantity))
                            : fmt::format("x{0}", item.quantity));
  }
  if (image) {
    image->gameObject->SetActive(true);
    ImageUtil::ChangeAlpha(image.get(), 1.0f);
    image->sprite = Widgets::PlayerReaders::ItemImage(item.id, true);
  }
}

}  // namespace GameView::GameSettingView

using GameView::GameSettingView::RewardItem;

std::vector<RewardItem*> RewardWindow::CellsFor(std::size_t n) const {
  if (n == 0) return {};
  if (n <= 4) {
    std::vector<RewardItem*> row = {redemptionUIItem1.get(), redemptionUIItem2.get(), redemptionUIItem3.get(),
                                    redemptionUIItem4A.get()};
    // Keeps the first n cells: n = 2 leaves items 1 and 2.
    row.resize(n);
    return row;
  }
  std::vector<RewardItem*> rows = {redemptionUIItem1.get(),  redemptionUIItem2.get(), redemptionUIItem3.get(),
                                   redemptionUIItem4B.get(), redemptionUIItem5.get(), redemptionUIItem6.get()};
  // n = 5 gives items 1, 2, 3, 4B and 5; n = 9 is cut to kMaxLines, so 6 cells.
  rows.resize(std::min<std::size_t>(n, kMaxLines));
  return rows;
}

void RewardWindow::ShowRewards(const std::vector<RewardItemData>& rewards) {
  // Runs before the empty check, so an empty list also clears the cells of an earlier call.
  for (RewardItem* cell : {redemptionUIItem1.get(), redemptionUIItem2.get(), redemptionUIItem3.get(),
                           redemptionUIItem4A.get(), redemptionUIItem4B.get(), redemptionUIItem5.get(),
                           redemptionUIItem6.get()}) {
    if (cell != nullptr) cell->gameObject->SetActive(false);
  }
  const std::size_t n = rewards.size();
  if (n == 0) return;

  const bool oneRow = n <= 4;
  if (gridLayout1) {
    gridLayout1->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    gridLayout1->constraintCount = oneRow ? 4 : 3;
    gridLayout1->gameObject->SetActive(true);
  }
  if (gridLayout2) gridLayout2->gameObject->SetActive(!oneRow);
  if (n > static_cast<std::size_t>(kMaxLines)) {
    engine::Log::Warning(fmt::format("RewardWindow: {0} reward lines, only the first {1} are shown.", n, kMaxLines),
                         this);
  }

  const std::vector<RewardItem*> cells = CellsFor(n);
  // Bounded by the cells, which are never more than the rewards, so both indexes stay in range. A
  // missing cell drops its line instead of moving it to the next cell.
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (cells[i] != nullptr) cells[i]->ShowThisItemWithData(rewards[i]);
  }

  if (Sound::SoundManager* sounds = Sounds()) sounds->Play(Sound::AudioConstant::Sfx_Earn_Shell);
  TurnOn();
  engine::Timers::Register(
      DELAY_BEFORE_HIDE,
      [this] {
        TurnOff();
        // Called after TurnOff, so the callback runs once the window has been told to close.
        if (OnTurnOffAfterClaimReward) OnTurnOffAfterClaimReward();
      },
      this);
}
