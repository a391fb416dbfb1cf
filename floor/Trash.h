#pragma once
// Litter on the restaurant floor. It appears over time up to a capacity; a
// tap removes a piece and drops a floor shell for it, the sweeper bear
// removes pieces by walking over them (no shell). Each removal counts for
// the clean-up mission. The litter is kept per player in local storage,
// written whenever a piece appears or goes.
#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/physics/Physics2D.h"

namespace engine {
class Button;
class Canvas;
}  // namespace engine
namespace GameController::StaffController {
class InkAndTrashController;
}

enum class TrashName : int { Apple = 0, Banana = 1, Bottle = 2, FishBone = 3, Cobweb = 4, Ink = 5 };

namespace TrashSystem {

class TrashSpawner;

class TrashItem : public engine::Component, public engine::ITriggerEnter2DHandler {
 public:
  static constexpr float DestroyDelayTime = 0.12f;

  engine::Ref<engine::Canvas> canvas;
  engine::Ref<engine::GameObject> itemSpriteGo;
  engine::Ref<engine::GameObject> destroyFx;
  engine::Ref<engine::Button> tapButton;
  bool tappable = true;
  TrashName trashName = TrashName::Apple;
  engine::Ref<TrashSpawner> _trashSpawner;
  engine::Vector3 _normalScale{1, 1, 1};
  engine::Vector3 _flipNormalScale{-1, 1, 1};

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;

  void Init(TrashSpawner* spawner);
  // Puts the tap area (on the floor's tap canvas) over the item.
  void PlaceTapArea();
  void SetCamera();
  void OnTap();
  void SpawnShellOnGround();
  void DestroyTrash();
  void CleanBySweeper();
  void Disable();
  void Enable();
  std::string GetPrefabName() const;
  bool removed() const { return removed_; }

 private:
  bool removed_ = false;
};

class TrashSpawner : public engine::Component {
 public:
  static constexpr const char* TRASH_COUNT_KEY = "TrashCount";

  // A kind of litter: its stored name and how to make one.
  struct Template {
    std::string name;
    std::function<engine::GameObject*(engine::Transform* parent)> make;
  };

  engine::Ref<GameController::StaffController::InkAndTrashController> inkAndTrashController;
  std::vector<Template> trashPrefabs;
  std::vector<engine::Ref<engine::Transform>> trashPositionsList;
  std::vector<engine::Ref<TrashItem>> spawnedTrash;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // One item from storage (the key of a stored item) or, with an empty key, at random.
  TrashItem* Spawn(const std::string& key = {});
  void RemoveTrash(TrashItem* item);
  void LoadAllTrash();
  void SaveAllTrash();
  void SaveTrash(TrashItem* item, const std::string& key);
  void CheckOffline_AndSpawnNew();
  void SpawnTrash_OfflineEarnings();

  // The stored keys of a player; empty for user 0 (no player known yet), whose litter is not kept.
  static std::string CountKey(int userID);
  static std::string ItemKey(int userID, int index);
  // Pieces that piled up while the player was away for that long.
  static int OfflineCount(int secondsAway, float intervalSeconds, int capacity);

 private:
  engine::Routine CO_SpawnTrashPeriodically();
  engine::RoutineHandle periodic_;
  bool listening_ = false;
};

}  // namespace TrashSystem

namespace Manager {

class TrashManager : public engine::Component {
 public:
  engine::Ref<TrashSystem::TrashSpawner> trashSpawner;

  // When the restaurant starts working: once the configuration is there,
  // adds what piled up offline and starts the periodic litter.
  void SpawnTrashesFromOfflineEarningsAndPeriodically();

 private:
  engine::Routine WaitForConfigsThenSpawn();
};

}  // namespace Manager

// The first tutorial's own floor litter: hidden until the tutorial shows it.
class TrashTutorialController : public engine::Component {
 public:
  std::vector<engine::Ref<TrashSystem::TrashItem>> floorTrash;
  void ShowFloorTrash();
};
