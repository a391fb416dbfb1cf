#pragma once
// A harvest island's manager: at start it finds the island's record in the
// island list and decides, from the time of the last harvest and the
// configured cooldown, whether the spot can be harvested or cools down. It
// also carries the hooks of the island tutorials and of the paw guidance.
#include <optional>

#include "engine/Object.h"
#include "frame/Singleton.h"
#include "server/Records/IslandId.h"
#include "server/Records/IslandRecords.h"

class HarvestItem;
class PawInstructionController;
class TapToDirectBear;

// Seconds until the island's harvest is ready again (0 when it is ready);
// none when its harvest time cannot be read.
std::optional<double> HarvestCooldownLeft(const IslandData& record);

class HarvestManager : public Singleton<HarvestManager> {
 public:
  static constexpr int GuidedVisits = 3;

  engine::Ref<PawInstructionController> pawInstructionController;
  engine::Ref<TapToDirectBear> bearDirector;
  engine::Ref<HarvestItem> harvestItem;
  Map::IslandId islandId{};
  bool thisIslandHasStore = false;
  bool isPlayingInstruction = false;

  void Start() override { LoadDataToThisIsland(); }

  // The island's record in DataManager::islands (the last of that id), the
  // very one every reader of the list sees; null when the list lacks it.
  IslandData* islandData() const;

  void LoadDataToThisIsland();
  void UpdateStateHarvestItem();
  void SetItemToModeCoolDown(double seconds);

  void Tutorial_SetupBearToPositionAndNotMove();
  void Tutorial_PlayPawAnimation();
  void Tutorial_SetItemToModeCanHarvest();
  void UpdateHarvestAtLocal(const std::string& harvestedAt);
  void HideAllPaws();
  void BearInHarvesting();

  // The paw guidance: shown while this player's guided visits of the island
  // are fewer than GuidedVisits.
  void CheckToShowInstruction();
  void Finish_PawInstruction();
  void SaveInstructionPlayCount();
};
