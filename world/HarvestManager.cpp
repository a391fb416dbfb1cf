/*
 * Turns an island's saved harvest time into the state of its harvest spot, and passes tutorial and
 * paw guidance calls on to the objects linked to the manager. Loading picks one of three paths: a
 * running tutorial forces the spot ready, the fish race intro disables it, and otherwise the
 * island's record decides between ready and cooldown. The record lives in the shared DataManager
 * list, so a harvest time written here is what the next state check reads. Guidance depends on a
 * saved count of finished walks per island.
 */
#include "world/HarvestManager.h"

#include <chrono>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/Log.h"
#include "frame/DebugUtil.h"
#include "frame/Services.h"
#include "frame/Utilities/TimeUtils.h"
#include "server/DataManager.h"
#include "server/Saver.h"
#include "world/HarvestItem.h"
#include "world/IslandBear.h"
#include "world/IslandTutorials.h"
#include "world/PawGuidance.h"

namespace {

bool TutorialRunning(const DataManager* data) {
  return data != nullptr && (data->isPlayingTutorialHarvest || data->playingTutorialIslandTraveling);
}

ViewId CurrentIntro() {
  DDOL* ddol = DDOL::Instance();
  return ddol != nullptr && ddol->IntroController ? ddol->IntroController->currentIntroId() : ViewId::None;
}

}  // namespace

IslandData* HarvestManager::islandData() const {
  DataManager* data = Data();
  if (data == nullptr) return nullptr;
  IslandData* found = nullptr;
  // Iterates by reference because the address is kept after the loop; with a copy the pointer
  // would dangle and UpdateHarvestAtLocal would not reach the list.
  for (IslandData& island : data->islands) {
    if (island.id == static_cast<int>(islandId)) found = &island;
  }
  return found;
}

void HarvestManager::LoadDataToThisIsland() {
  if (!harvestItem) return;
  DataManager* data = Data();
  // The tutorial is checked first, so neither the intro view nor a recorded cooldown can close a
  // spot that the tutorial needs ready.
  if (TutorialRunning(data)) {
    harvestItem->InitStateToCanHarvest();
    harvestItem->PrepareHarvestItems(true);
    return;
  }
  engine::Log::Info(fmt::format("Load data for the island, intro view id: {0}", static_cast<int>(CurrentIntro())));
  if (CurrentIntro() == ViewId::Tutorial_FishRace) {
    harvestItem->isEnabled = false;
    harvestItem->PrepareHarvestItems_Tutorial();
    return;
  }
  UpdateStateHarvestItem();
}

std::optional<double> HarvestCooldownLeft(const IslandData& record) {
  // An empty time means ready at once. Otherwise, with a 3 hour cooldown, a harvest 1 hour ago
  // gives 7200 seconds, and one exactly 3 hours ago gives 0. A recorded time ahead of the clock
  // makes the elapsed time negative, so the wait exceeds the full cooldown.
  if (record.harvestedAt.empty()) return 0.0;
  using Utilities::TimeUtils;
  std::chrono::milliseconds elapsed{};
  try {
    elapsed = TimeUtils::GetNowTimeInUtc() - TimeUtils::ReceiveTimer(record.harvestedAt);
  } catch (const std::invalid_argument&) {
    return std::nullopt;
  }
  DataManager* data = Data();
  const std::chrono::milliseconds cooldown = std::chrono::hours(data != nullptr ? data->GetHarvestCooldown_Hours() : 3);
  return elapsed < cooldown ? std::chrono::duration<double>(cooldown - elapsed).count() : 0.0;
}

void HarvestManager::UpdateStateHarvestItem() {
  if (!harvestItem || CurrentIntro() == ViewId::Tutorial_FishRace) return;
  const IslandData* record = islandData();
  // An island without a record counts as ready. So an empty result can only come from an existing
  // record, which is why the warning below may dereference it.
  const std::optional<double> left = record != nullptr ? HarvestCooldownLeft(*record) : 0.0;
  if (!left) {
    // A time the client cannot read: the server decides at the harvest.
    engine::Log::Warning(fmt::format("The island's harvest time \"{}\" cannot be read", record->harvestedAt));
    harvestItem->PrepareHarvestItems(true);
    return;
  }
  if (*left > 0) {
    SetItemToModeCoolDown(*left);
  } else {
    harvestItem->PrepareHarvestItems(true);
  }
}

void HarvestManager::SetItemToModeCoolDown(double seconds) {
  if (!harvestItem) return;
  harvestItem->harvestable = false;
  harvestItem->coolingDown = true;
  // The remaining time and flags are set before the countdown is asked to start, so that it begins
  // from this value.
  harvestItem->timeRemainingInSecond = seconds;
  harvestItem->ShowOnlyNoFruit();
  harvestItem->WaitShortTime_BeforeStartCountDown(0);
}

void HarvestManager::Tutorial_SetupBearToPositionAndNotMove() {
  isPlayingInstruction = true;
  if (pawInstructionController) pawInstructionController->Tutorial_SetBearToStaringPointAndUnderInstruction();
}

void HarvestManager::Tutorial_PlayPawAnimation() {
  if (pawInstructionController) pawInstructionController->ShowPawObjects();
}

void HarvestManager::Tutorial_SetItemToModeCanHarvest() {
  if (harvestItem) harvestItem->InitStateToCanHarvest();
}

void HarvestManager::UpdateHarvestAtLocal(const std::string& harvestedAt) {
  if (IslandData* record = islandData()) record->harvestedAt = harvestedAt;
}

void HarvestManager::HideAllPaws() {
  if (pawInstructionController) pawInstructionController->Hide();
}

void HarvestManager::BearInHarvesting() {
  if (bearDirector) bearDirector->InHarvesting();
}

void HarvestManager::CheckToShowInstruction() {
  const int count = GameData::Saver::LoadIslandInstructionPlayCount(Map::ToString(islandId));
  DataManager* data = Data();
  // Saved counts 0, 1 and 2 show the guidance and 3 hides it. During a tutorial only a flag is set
  // on the spot, leaving the pulse to the next tap.
  if (count < GuidedVisits) {
    if (TutorialRunning(data)) {
      if (harvestItem) harvestItem->IsIslandTutorialClicked = true;
    } else {
      isPlayingInstruction = true;
      if (pawInstructionController) pawInstructionController->StartThePulsingAnim();
    }
    Utilities::DebugUtil::Log(fmt::format("CheckToShowInstruction(), playCount = {0} -> SHOW PawPulsingAnim", count));
    return;
  }
  if (data != nullptr) data->canInteractWithHarvest = true;
  isPlayingInstruction = false;
  if (pawInstructionController) pawInstructionController->Hide();
  Utilities::DebugUtil::Log(fmt::format("CheckToShowInstruction(), playCount = {0} -> Hide PawPulsingAnim", count));
}

void HarvestManager::Finish_PawInstruction() {
  DataManager* data = Data();
  // Tutorial walks return before the save, so they do not use up the player's guided visits.
  if (data != nullptr && data->isPlayingTutorialHarvest) {
    if (HarvestTutorialSteps* steps = IslandTutorials::HarvestSteps()) steps->ShowStep37();
    return;
  }
  if (data != nullptr && data->playingTutorialIslandTraveling) {
    if (IslandTravelTutorialSteps* steps = IslandTutorials::IslandTravelSteps()) steps->ShowStep51();
    return;
  }
  SaveInstructionPlayCount();
}

void HarvestManager::SaveInstructionPlayCount() {
  const std::string name = Map::ToString(islandId);
  GameData::Saver::SaveIslandInstruction(name, GameData::Saver::LoadIslandInstructionPlayCount(name) + 1);
}
