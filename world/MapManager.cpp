/*
 * Prepares the world map, keeps the ship on the right island card and handles refills. Cards are
 * found by island id through CardOf, then the ship is moved and the scroller brought to the card.
 * A refill takes two messages: the press checks the visited island and remembers it, and the
 * payment clears that island's harvest times. A journey ends in SplineShipEndReached or
 * CheckShipJourneyInProcessing, which both make the target island the current one. The tutorial
 * flags in DataManager override the normal path in Init, ship placement and refills.
 */
#include "world/MapManager.h"

#include "engine/Engine.h"
#include "engine/MessageBus.h"
#include "engine/platform/Toast.h"
#include "frame/DebugUtil.h"
#include "frame/Events.h"
#include "frame/Services.h"
#include "frame/Sound/AudioConstant.h"
#include "frame/Sound/SoundManager.h"
#include "frame/ViewManager.h"
#include "server/DataManager.h"
#include "world/HarvestManager.h"
#include "world/HarvestRefreshView.h"
#include "world/IslandTutorials.h"

namespace Manager {

namespace {
void PlayMapMusic() {
  if (Sound::SoundManager* sounds = Sounds()) sounds->Play(Sound::AudioConstant::InGame_Restaurant_Island_Map_MiniGame);
}
}  // namespace

void MapManager::OnEnable() {
  if (DataManager* data = Data()) data->currentScene = CurrentScene::WorldMap;
  // Comes before the listener check so that the ship is placed on each enable, even when the
  // listeners are already registered.
  SetShipPositionToCurrentIsland();
  if (listening_) return;
  engine::Messenger::AddListener(MapEvent::RecenterMapToShipPos, this, &MapManager::RecenterMap);
  engine::Messenger::AddListener(MapEvent::MapDataLoaded_SetShipPosition_SetIslandState, this,
                                 &MapManager::SetShipPositionToCurrentIsland);
  engine::Messenger::AddListener(MapEvent::PressRefill, this, &MapManager::OnPressRefill);
  engine::Messenger::AddListener(MapEvent::CostPaid_DoRefreshHarvestItem, this, &MapManager::OnRefillPaid);
  listening_ = true;
}

void MapManager::OnDisable() {
  if (!listening_) return;
  engine::Messenger::RemoveListener(MapEvent::RecenterMapToShipPos, this, &MapManager::RecenterMap);
  engine::Messenger::RemoveListener(MapEvent::MapDataLoaded_SetShipPosition_SetIslandState, this,
                                    &MapManager::SetShipPositionToCurrentIsland);
  engine::Messenger::RemoveListener(MapEvent::PressRefill, this, &MapManager::OnPressRefill);
  engine::Messenger::RemoveListener(MapEvent::CostPaid_DoRefreshHarvestItem, this, &MapManager::OnRefillPaid);
  listening_ = false;
}

void MapManager::Start() {
  // Again now that the map's canvas is laid out: while the scene was being
  // built the scroll view had no size yet.
  SetShipPositionToCurrentIsland();
  PlayMapMusic();
}

// The harvest tutorial takes precedence when both flags are set. Either tutorial returns early,
// since HideAllAndShow with the ship menu would otherwise act on the view it has just opened.
void MapManager::Init() {
  DataManager* data = Data();
  if (data != nullptr && data->isPlayingTutorialHarvest) {
    Tutorial_Harvesting_SetupFor2CasesOfHarvesting();
    return;
  }
  if (data != nullptr && data->playingTutorialIslandTraveling) {
    Tutorial_ShowPointerToBenji();
    return;
  }
  if (data != nullptr) data->isShowingUI = false;
  if (ViewManager* views = Views()) {
    views->HideAllAndShow(ViewId::ShipMenuView, UI_Manager_System::ViewType::Unknown, {}, 0, false);
  }
  PlayMapMusic();
}

// Returns the first card with this id, or null when none matches, so callers must test the result.
// Empty entries in the list are skipped.
Map::IslandController* MapManager::CardOf(Map::IslandId id) const {
  for (const auto& card : islandControllers) {
    if (card && card->id == id) return card.get();
  }
  return nullptr;
}

void MapManager::PlaceShipAndScroll(Map::IslandController& card) {
  // A missing ship or location skips only the move; the scroll is still attempted, and a null rect
  // is accepted there.
  if (shipMovement && card.location) shipMovement->MoveToPosition(card.location->position());
  ScrollToRectPosition(card.recenterRect.get());
}

void MapManager::SetShipPositionToCurrentIsland() {
  DataManager* data = Data();
  if (data == nullptr) return;
  // In a tutorial the island comes from the flags, not from currentIslandId, and only the ship
  // moves; scrolling is left to the tutorial setup in Init.
  if (data->isPlayingTutorialHarvest || data->playingTutorialIslandTraveling) {
    const Map::IslandId tutorialIsland =
        data->isPlayingTutorialHarvest ? Map::IslandId::KavraFujiSan : Map::IslandId::BenjiRanch;
    Map::IslandController* card = CardOf(tutorialIsland);
    if (card != nullptr && shipMovement && card->location) shipMovement->MoveToPosition(card->location->position());
    return;
  }
  // If no card matches the current island, ship and scroller stay where they are.
  if (Map::IslandController* card = CardOf(data->currentIslandId)) PlaceShipAndScroll(*card);
}

void MapManager::RecenterMap() {
  DataManager* data = Data();
  if (data == nullptr) return;
  if (Map::IslandController* card = CardOf(data->currentIslandId)) ScrollToRectPosition(card->recenterRect.get());
}

namespace {
IslandData* VisitedIsland(DataManager& data) {
  IslandData* found = nullptr;
  for (IslandData& island : data.islands) {
    // The search does not stop at a match, so the last of several entries with the same id is
    // returned. The pointer refers into data.islands and must not be kept across changes to that
    // container.
    if (island.id == static_cast<int>(data.currentIslandId)) found = &island;
  }
  return found;
}
}  // namespace

void MapManager::OnPressRefill() {
  DataManager* data = Data();
  // A view is open (or a tutorial has set the map up): its taps come first.
  if (data == nullptr || data->isShowingUI || data->isPlayingTutorialHarvest || data->playingTutorialIslandTraveling) {
    return;
  }
  IslandData* island = VisitedIsland(*data);
  if (island == nullptr) return;
  if (island->IsStore()) {
    engine::Toast::Show(island->name + " has no harvest to refill: its store restocks on the island.");
    return;
  }
  const std::optional<double> left = HarvestCooldownLeft(*island);
  // No value and a value of zero or less both count as ready; only a positive time left, such as
  // 90, leads to an offer.
  if (!left || *left <= 0) {
    engine::Toast::Show(island->name + " is ready to harvest: sail there to gather it.");
    return;
  }
  // Remembered before the offer opens, because OnRefillPaid receives no island and currentIslandId
  // may have changed by then.
  refillIsland_ = data->currentIslandId;
  const HarvestViewData offer{*left, data->currentIslandId, island->name};
  if (ViewManager* views = Views()) views->Show(ViewId::HarvestRefreshView, {{HarvestRefreshView::kDataKey, offer}});
}

void MapManager::OnRefillPaid() {
  DataManager* data = Data();
  // A payment message without a pending offer changes nothing.
  if (!refillIsland_ || data == nullptr) return;
  for (IslandData& island : data->islands) {
    if (island.id == static_cast<int>(*refillIsland_)) island.harvestedAt.clear();
  }
  // Forgetting the island before the broadcast means a repeated payment message cannot refill it
  // again without a new offer.
  refillIsland_.reset();
  engine::Messenger::Broadcast(UIEvent::RefreshNotiIsland);
}

void MapManager::ScrollToRectPosition(engine::RectTransform* rect) {
  if (rect == nullptr) return;
  if (scrollToItem) scrollToItem->ScrollTo(rect);
  if (autoHideOutsideMask) {
    // Read after ScrollTo, since scrolling can change the card's world position, which the mask
    // works from.
    const engine::Vector3 p = rect->position();
    autoHideOutsideMask->UpdateVisibleObjects({p.x, p.y});
  }
}

void MapManager::UpdateScroll() {
  if (Map::IslandController* card = CardOf(_islandCheat)) ScrollToRectPosition(card->recenterRect.get());
}

void MapManager::ChangeAnimationState(const std::string& state) {
  // Asking for the state already recorded does nothing, so a running animation is not restarted.
  if (state == _currentState) return;
  if (shipAnimator) shipAnimator->Play(state);
  _currentState = state;
}

void MapManager::CheckShipJourneyInProcessing() {
  if (DataManager::shipIsMoving) {
    // An unfinished trip starts its clock again rather than continuing. With a start at 100 and a
    // travel time of 8, a check at 105 resets the start to 105, and a next check counts as arrival
    // only from 113 on. The idle animation is skipped meanwhile.
    if (engine::Time::time() - DataManager::moveShipTimeStartAt < DataManager::travelTimeInSecond) {
      Utilities::DebugUtil::LogW("the ship's spline is still in process, need to recovery the ship process");
      DataManager::moveShipTimeStartAt = engine::Time::time();
      return;
    }
    DataManager::shipIsMoving = false;
    // The trip's time ran out without SplineShipEndReached clearing the flag, so the arrival is
    // recorded here.
    if (DataManager* data = Data()) data->currentIslandId = data->targetIslandId;
  }
  PlayShipIdleAnim();
}

void MapManager::SplineShipEndReached() {
  PlayShipIdleAnim();
  DataManager::shipIsMoving = false;
  if (DataManager* data = Data()) data->currentIslandId = data->targetIslandId;
}

void MapManager::Tutorial_Harvesting_SetupFor2CasesOfHarvesting() {
  DataManager* data = Data();
  // Resumes at the saved step, or at step 0 when there is no data.
  IslandTutorials::ShowHarvestTutorialAtStep(data != nullptr ? data->tutorialStepID : 0, true);
  if (scrollToItem) scrollToItem->Tutorial_LockScroller();
  // Set here so that later lookups by currentIslandId, such as RecenterMap, find the tutorial's
  // island.
  if (data != nullptr) data->currentIslandId = Map::IslandId::KavraFujiSan;
  for (const auto& card : islandControllers) {
    if (!card) continue;
    if (card->id == Map::IslandId::KavraFujiSan) {
      card->Tutorial_SetNameAndUnlockState();
      PlaceShipAndScroll(*card);
    } else {
      card->Tutorial_SetNameAndLockState();
    }
  }
}

void MapManager::Tutorial_ShowPointerToBenji() {
  IslandTutorials::ShowIslandTravelTutorial(true);
  if (scrollToItem) scrollToItem->Tutorial_LockScroller();
  DataManager* data = Data();
  if (data != nullptr) data->currentIslandId = Map::IslandId::BenjiRanch;
  for (const auto& card : islandControllers) {
    if (!card) continue;
    if (card->id == Map::IslandId::BenjiRanch) {
      card->Tutorial_SetNameAndUnlockState();
      PlaceShipAndScroll(*card);
    } else if (card->id == Map::IslandId::KavraFujiSan || card->id == Map::IslandId::CaveIsland) {
      // Open to look at, closed to taps.
      card->Tutorial_SetNameAndUnlockState();
      // Must follow the call above, which could otherwise set the flag again.
      card->isUnlock = false;
    } else {
      card->Tutorial_SetNameAndLockState();
    }
  }
}

}  // namespace Manager
