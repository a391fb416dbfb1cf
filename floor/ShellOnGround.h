#pragma once
// The shells on the restaurant floor. Every shell the restaurant pays lands
// on the floor first; one tap collects every shell around the tapped one,
// credits them on the device at once and tells the server about the whole
// batch in one claim. The floor is kept per player in local storage, written
// whenever a shell appears or goes, so a killed program loses none.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/physics/Physics2D.h"

namespace engine {
class Camera;
class Canvas;
class CircleCollider2D;
class Collider2D;
class Rigidbody2D;
class SpriteRenderer;
class Button;
struct Collision2D;
}  // namespace engine

enum class ShellType : int { None = 0, Trash = 1, ServeRecipe = 2, SpecialCustomer = 3, Incentive = 4 };

class ShellOnGroundPoolManager;

// What one tap's collection adds up to: the local credit and the claim's fields.
struct ShellClaimBatch {
  int trashCount = 0;
  std::int64_t serveSum = 0;
  std::int64_t incentiveSum = 0;
  std::vector<std::string> shellServeIds;
  std::vector<int> specialCustomerIds;
  std::vector<std::int64_t> specialVisitIds;  // each special customer's shell's visit, in the same order
  std::vector<int> incentiveStyleIds;

  // Shells credited on the device: serve and incentive rewards, trash at
  // its configured reward, and a fixed sum per special customer's shell.
  std::int64_t Credit(int trashReward) const;
};

class ShellOnGroundItem : public engine::Component, public engine::ITriggerEnter2DHandler {
 public:
  static constexpr float IncentiveForce = 5.0f;
  static constexpr int DravsyCustomerID = 26;
  static constexpr int CrankyCustomerID = 24;
  static constexpr const char* IndoorSortingLayer = "Indoors";
  static constexpr const char* Layer1 = "Layer 1";
  static constexpr int SpecialCustomerRewardShell = 1000;
  static constexpr float kMinColliderRadius = 0.12f;
  static constexpr float kMaxColliderRadius = 1.5f;
  static constexpr float kLandWait = 0.25f;
  static constexpr float kSleepWait = 0.12f;
  static constexpr float kStealDelay = 0.13f;

  ShellType shellType = ShellType::None;
  engine::Ref<engine::Canvas> canvas;
  engine::Ref<engine::Button> button;
  engine::Ref<engine::SpriteRenderer> shellSprite;
  engine::Ref<engine::CircleCollider2D> circleCol2D;
  engine::Ref<engine::Rigidbody2D> rb;
  engine::Ref<engine::GameObject> destroyFx;
  float throwForce = 2.0f;
  float serveRecipeThrowForce = 3.0f;
  float gravity = 1.0f;
  float collectionRadius = 1.0f;
  // Our floor has no ground colliders under every table: a thrown shell
  // lands when it meets something solid or after this long in the air.
  float landAfterSeconds = 0.4f;
  int shellReward = 0;
  std::string shellServeID;
  int incentiveStyleID = 0;
  int customerID = 0;
  // A special customer's shell: the visit it was dropped in, which the
  // server pays it for (0: none, and the shell pays nothing).
  std::int64_t specialVisitID = 0;
  std::vector<engine::Ref<ShellOnGroundItem>> listOfShellToClaim;
  engine::Ref<engine::Camera> _mainCamera;
  engine::Ref<ShellOnGroundPoolManager> manager;
  // Taken by the greedy customer: off the floor's list at once, never claimed.
  bool stolen = false;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void OnDestroy() override;

  void ShellMade_ByServeRecipe(int shell, const std::string& shell_serve_id, int customer_id,
                               engine::Vector3 shellSpawnPoint);
  void ShellMade_ByIncentive(int incentive_styleID, int shell_reward, engine::Vector3 shellSpawnPoint);
  void ShellMade_ByTrash();
  void ShellMade_ByInkFromCranky(std::int64_t visitId = 0);
  void ShellMade_BySpecialCustomerDravsy(std::int64_t visitId = 0);

  void TapOnShell();
  void CollectNearbyShells(engine::Vector2 center);
  void HandleTheListOfShells();
  void DestroyThisShell();
  void StealByGreedy();

  // Every physics contact starts the landing.
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  // The drawing order of a floor object at height y: round(-100 y), halves to even.
  static int SortingOrderAt(float y);
  // The batch a list of shells makes; shells of no known kind, and special
  // customers' shells of no visit, are left out.
  static ShellClaimBatch BatchOf(const std::vector<ShellOnGroundItem*>& shells);

 private:
  void CommonMake();
  void MakeDropped(ShellType kind, int customer);
  void Throw(engine::Vector3 target, float fromShiftMin, float fromShiftMax, float minImpulse, float maxImpulse);
  void StartLanding();
  engine::Routine Landing();
  engine::Routine LandWhenInAir();
  engine::Routine Steal();
  engine::RoutineHandle landing_;
  engine::RoutineHandle inAir_;
  bool landingStarted_ = false;
  bool rested_ = false;  // lying still: the tap area stays where it is
 public:
  // Puts the tap area (on the floor's tap canvas) over the shell.
  void PlaceTapArea();
  void SetRested() { rested_ = true; }
};

class ShellOnGroundPoolManager : public engine::Component {
 public:
  static constexpr const char* SHELLS_KEY = "SavedShells.";
  // Shells at or beyond this x raise no spawn message and are out of the greedy customer's reach.
  static constexpr float kReachableMaxX = 37.0f;
  static constexpr float kSpawnMessageDelay = 0.35f;

  struct ShellData {
    engine::Vector3 position;
    engine::Quaternion rotation = engine::Quaternion::identity();
    std::string prefabName;
    int shellType = 0;
    int shellReward = 0;
    std::string shellServeID;
    int specialCustomerID = 0;
    int incentiveStyleID = 0;
    std::int64_t specialVisitID = 0;
  };
  struct ShellDataList {
    std::vector<ShellData> shells;
  };

  // Makes one shell object under the parent (the shell template); empty: no template.
  std::function<engine::GameObject*(engine::Transform* parent)> shellPrefab;
  std::vector<engine::Ref<engine::GameObject>> shellSpawnObjects;

  static ShellOnGroundPoolManager* Instance();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  ShellOnGroundItem* SpawnShell_(engine::Vector3 point);
  engine::Transform* SCus_Greedy_FindNearestShell(engine::Vector3 greedyPos) const;
  void SaveAllShells();
  void LoadAllShells();
  void ClearAllShells();
  void RemoveShell(engine::GameObject* shell);
  // Takes a shell off the floor's list (collected or stolen) and saves the floor.
  void Forget(ShellOnGroundItem* shell, bool save = true);
  std::vector<ShellOnGroundItem*> LiveShells() const;

  // The stored text of a floor, and its reading; nothing when the text is not
  // a floor (a record of no known kind is dropped).
  static std::string ToJson(const ShellDataList& list);
  static std::optional<ShellDataList> FromJson(const std::string& text);
  // The key of a player's floor; empty for user 0 (no player known yet), whose floor is not kept.
  static std::string KeyFor(int userID);

 private:
  void RunCo_SendEventSpawnedShellToGreedy();
  engine::Routine SendEventShellSpawnedToGreedy();
  bool listening_ = false;
  bool loaded_ = false;
};

// Claims are told apart by a key of their own, so one sent again after a
// lost answer pays once. Unique per program run and tap.
std::string NextShellClaimId();
