/*
 * Shows the star milestones as a recycled list of cells and runs the claim of a reward from tap to
 * pop-up. InitScroller copies the list into _rewards, and GetCellView binds cells from that copy
 * as the list view asks for them. A tap sends the claim to the server, and its success callback
 * updates the round selector, the scroller's copy and the cell before the pop-up opens. Cells are
 * reused while a claim is under way, so the callbacks match on userMiniGameRewardID rather than on
 * the cell itself.
 */
#include "prep_rumble/StarRewards.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/platform/Toast.h"
#include "frame/Buttons/Button_.h"
#include "frame/Services.h"
#include "frame/Sound/AudioConstant.h"
#include "frame/Utilities/AssetUtil.h"
#include "frame/Utilities/Formatter.h"
#include "prep_rumble/RoundSelector.h"
#include "prep_rumble/RumbleSound.h"
#include "prep_rumble/RumbleTypes.h"
#include "server/APICaller.h"
#include "server/Catalogues/AssetCatalogues.h"
#include "server/DataManager.h"

namespace PrepRumble {

namespace {

// An empty string stands for "no picture" when the data manager or the ingredient catalogue is not
// there.
std::string Picture(int itemId, bool big) {
  DataManager* data = Data();
  if (data == nullptr || !data->allIngredientAsset) return {};
  return data->allIngredientAsset->GetImage(itemId, big);
}

// Only the alpha is forced to 1; the image's own tint is kept. The object is activated too, so an
// image hidden earlier shows again.
void ShowOpaque(engine::Image* image, const std::string& sprite) {
  if (image == nullptr) return;
  image->sprite = sprite;
  engine::Color c = image->color();
  c.a = 1.0f;
  image->SetColor(c);
  image->gameObject->SetActive(true);
}

}  // namespace

// ---------------------------------------------------------------- a milestone's cell

std::string Rumble_RewardByStarCellView::QuantityText(const RewardByStarData& milestone) {
  const int id = milestone.rewardData.id;
  const int amount = milestone.rewardData.quantity;
  return Utilities::AssetUtil::IsShell(id) ? "x" + Utilities::Formatter::ShortenNumber(static_cast<float>(amount))
                                           : fmt::format("x{0}", amount);
}

void Rumble_RewardByStarCellView::Awake() {
  if (!button) return;
  engine::Ref<Rumble_RewardByStarCellView> self(this);
  // The listener holds a Ref and tests it at press time, so a press after the cell is gone does
  // nothing.
  button->onClick.AddListener(this, [self] {
    if (self) self->Press_GetRewardBtn(self->button->transform);
  });
}

void Rumble_RewardByStarCellView::SetData(Rumble_RewardByStarScroller* scroller, const RewardByStarData& milestone) {
  // A claim under way blocks the cell only for the reward it was sent for. Binding reward 5 again
  // while its claim is pending keeps the block; binding reward 6 lifts it.
  if (rw.userMiniGameRewardID != milestone.userMiniGameRewardID) claiming = false;
  rw = milestone;
  _rewardByStarScroller = scroller;
  if (starNumberTxt) starNumberTxt->SetText(fmt::format("{0}", milestone.star));
  if (rewardQuantityTxt) rewardQuantityTxt->SetText(QuantityText(milestone));
  ShowOpaque(rewardIcon.get(), Picture(milestone.rewardData.id, false));
  // One condition drives both the red dot and the press, so a cell without the dot ignores taps.
  btnCanPress = milestone.ShouldShowNoti();
  if (redDot) redDot->SetActive(btnCanPress);
  if (tickIcon) tickIcon->SetActive(milestone.WasClaimed());
  if (fillStar) fillStar->SetActive(milestone.canClaim);
}

void Rumble_RewardByStarCellView::Press_GetRewardBtn(engine::Transform* rect) {
  if (!btnCanPress || claiming) return;
  APICaller* api = Api();
  if (api == nullptr) return;
  // Set only once the API is known to be there; set earlier, a missing API would leave the cell
  // blocked with no callback to free it.
  claiming = true;
  Button_::Press_(rect);
  engine::Ref<Rumble_RewardByStarCellView> self(this);
  engine::Ref<Rumble_RewardByStarScroller> scroller = _rewardByStarScroller;
  // The callbacks work from this copy, because rw may hold another milestone by the time the
  // server answers.
  const RewardByStarData milestone = rw;
  const int id = milestone.userMiniGameRewardID;
  // Nothing is marked claimed before the server has granted the reward.
  api->ClaimMiniGameStarReward(
      kPrepRumbleGameId, id,
      [self, scroller, milestone, id] {
        // The selector and the list are updated by ID whatever the cell shows now, so the claim is
        // recorded even if the cell has been reused.
        if (scroller && scroller->roundSelector) scroller->roundSelector->RewardReceive_UpdateClaimAt(id);
        if (scroller) scroller->MarkClaimed(id);
        // Without the ID test, a cell since bound to another milestone would get this one's tick.
        if (self && self->rw.userMiniGameRewardID == id) {
          self->claiming = false;
          if (self->redDot) self->redDot->SetActive(false);
          if (self->tickIcon) self->tickIcon->SetActive(true);
          self->rw.claimedAt = "claimed";
          self->btnCanPress = false;
        }
        if (scroller) scroller->ShowReward(milestone);
      },
      [self, id](int, const std::string& message) {
        // btnCanPress is left as it was, so after a failure the same cell can be tapped again.
        if (self && self->rw.userMiniGameRewardID == id) self->claiming = false;
        engine::Toast::Show("The reward could not be claimed: " + message);
      });
}

// ---------------------------------------------------------------- the list

void Rumble_RewardByStarScroller::InitScroller(const std::vector<RewardByStarData>& list) {
  // A pop-up still open from an earlier claim is closed at once, before the new list appears.
  if (rewardWindow && rewardWindow->isOn()) rewardWindow->SetOnInstantly(false);
  // The copy must be in place before ReloadData, since the delegate methods read their count and
  // cells from _rewards.
  _rewards = list;
  if (!scroller) return;
  scroller->ClearAll();
  scroller->SetDelegate(this, this);
  scroller->ReloadData();
}

int Rumble_RewardByStarScroller::GetNumberOfCells(engine::RecyclingListView&) {
  return static_cast<int>(_rewards.size());
}

float Rumble_RewardByStarScroller::GetCellViewSize(engine::RecyclingListView&, int) { return cellHeight; }

engine::GameObject* Rumble_RewardByStarScroller::GetCellView(engine::RecyclingListView& list, int dataIndex, int) {
  engine::GameObject* go = list.GetCellView(cellViewPrefab);
  // An index outside the list gives back the cell unbound instead of reading past the end.
  if (go == nullptr || dataIndex < 0 || static_cast<std::size_t>(dataIndex) >= _rewards.size()) return go;
  if (auto* cell = go->GetComponent<Rumble_RewardByStarCellView>()) {
    cell->SetData(this, _rewards[static_cast<std::size_t>(dataIndex)]);
  }
  return go;
}

// Cells are bound from _rewards, so without this a claimed milestone would look unclaimed when it
// scrolls back into view.
void Rumble_RewardByStarScroller::MarkClaimed(int userMiniGameRewardId) {
  for (RewardByStarData& milestone : _rewards) {
    if (milestone.userMiniGameRewardID == userMiniGameRewardId) milestone.claimedAt = "claimed";
  }
}

void Rumble_RewardByStarScroller::ShowReward(const RewardByStarData& milestone) {
  PlaySound(Sound::AudioConstant::Sfx_Earn_Shell);
  if (rewardQuantityTxt) rewardQuantityTxt->SetText(Rumble_RewardByStarCellView::QuantityText(milestone));
  ShowOpaque(rewardIcon.get(), Picture(milestone.rewardData.id, true));
  if (rewardWindow && !rewardWindow->isOn()) {
    rewardWindow->gameObject->SetActive(true);
    rewardWindow->TurnOn();
  }
  // Each reward restarts the countdown. If a second one comes 1 s after the first, the window
  // closes 2.5 s after the first opened, not at 1.5 s.
  if (closing_.IsRunning()) closing_.Stop();
  closing_ = engine::Routines::Run(CloseRewardWindowCo(), this);
}

engine::Routine Rumble_RewardByStarScroller::CloseRewardWindowCo() {
  co_await engine::WaitForSeconds{kPopupSeconds};
  // InitScroller may have closed the window during the wait, so its state is tested again.
  if (rewardWindow && rewardWindow->isOn()) rewardWindow->TurnOff();
}

}  // namespace PrepRumble
