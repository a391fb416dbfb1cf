/*
 * Makes the shells on the restaurant floor, lands them, collects them by tap and keeps them in
 * local storage per player. The manager's SpawnShell_ creates an object and lists it, and the
 * caller then calls one of the ShellMade_ methods, which sets the kind and reward, starts the
 * flight and saves. A tap gathers the shells around it into one batch, takes them off the
 * manager's list, saves once, credits the device and sends one claim. The manager's
 * shellSpawnObjects is the shared state: saving, restoring and the greedy customer's search all
 * read it, so a shell has to leave that list when it is collected or stolen.
 */
#include "floor/ShellOnGround.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/MessageBus.h"
#include "engine/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "frame/BroadCastEvent.h"
#include "frame/DebugUtil.h"
#include "frame/Events.h"
#include "frame/Services.h"
#include "frame/Sound/SoundManager.h"
#include "restaurant/CustomerControllerNormal.h"
#include "restaurant/CustomerController.h"
#include "restaurant/RestaurantCameraManager.h"
#include "restaurant/RestaurantSceneMaster.h"
#include "server/APICaller.h"
#include "server/DataManager.h"

using engine::PlayerPrefs;
using engine::Vector2;
using engine::Vector3;

namespace {

// Holds the one current manager, built on first use. Awake sets it, Instance reads it and
// OnDestroy empties it.
engine::Ref<ShellOnGroundPoolManager>& CurrentManager() {
  static engine::Ref<ShellOnGroundPoolManager> manager;
  return manager;
}

RestaurantSceneMaster* ExistingMaster() { return engine::Object::FindObjectOfType<RestaurantSceneMaster>(); }

// Looked up afresh on each call; null while the scene has no master or the master has no camera
// manager.
engine::Camera* RestaurantCamera() {
  RestaurantSceneMaster* master = ExistingMaster();
  if (master == nullptr || !master->cameraManager) return nullptr;
  return master->cameraManager->mainCamera.get();
}

// Relies on the kinds being consecutive, 1 to 4, with None (0) refused. A kind added after
// Incentive has to move the upper bound, or its shells are dropped when the floor is restored.
bool KnownKind(int kind) { return kind >= static_cast<int>(ShellType::Trash) && kind <= static_cast<int>(ShellType::Incentive); }

}  // namespace

// ---------------------------------------------------------------- the batch

std::int64_t ShellClaimBatch::Credit(int trashReward) const {
  // The credit is a 32-bit sum on the server's side; an overflowing one is
  // kept at the largest value rather than turned negative.
  const std::int64_t sum = serveSum + incentiveSum + static_cast<std::int64_t>(trashCount) * trashReward +
                           static_cast<std::int64_t>(specialCustomerIds.size()) *
                               ShellOnGroundItem::SpecialCustomerRewardShell;
  // With a trash reward of 50, three trash shells, serve rewards of 200 and two special customers'
  // shells give 150 + 200 + 2000 = 2350. The sum is built in 64 bits, so the cap is applied to the
  // true total.
  return std::min<std::int64_t>(sum, std::numeric_limits<std::int32_t>::max());
}

// Sorts the shells by kind in one pass. Sums serve the local credit, ids serve the claim; trash
// needs just its count, because its reward is the same for each piece and is applied in Credit.
ShellClaimBatch ShellOnGroundItem::BatchOf(const std::vector<ShellOnGroundItem*>& shells) {
  ShellClaimBatch batch;
  for (const ShellOnGroundItem* shell : shells) {
    switch (shell->shellType) {
      case ShellType::Trash:
        ++batch.trashCount;
        break;
      case ShellType::ServeRecipe:
        batch.serveSum += shell->shellReward;
        batch.shellServeIds.push_back(shell->shellServeID);
        break;
      case ShellType::SpecialCustomer:
        // Leaving the shell out of the id list also takes it out of Credit, which pays by the
        // length of that list.
        if (shell->specialVisitID == 0) {
          // Only a floor kept from before visits were handed out has one.
          Utilities::DebugUtil::Log("A special customer's shell of no visit was collected; it pays nothing.");
          break;
        }
        // Both lists grow together, so entry i of one belongs to entry i of the other.
        batch.specialCustomerIds.push_back(shell->customerID);
        batch.specialVisitIds.push_back(shell->specialVisitID);
        break;
      case ShellType::Incentive:
        batch.incentiveSum += shell->shellReward;
        batch.incentiveStyleIds.push_back(shell->incentiveStyleID);
        break;
      default:
        // Only a damaged stored floor gives such a shell; it pays nothing.
        Utilities::DebugUtil::LogWarning(
            fmt::format("A floor shell of unknown kind {} was collected; it pays nothing.", static_cast<int>(shell->shellType)));
        break;
    }
  }
  return batch;
}

// The start stamp is taken once, at the first call, and the counter rises with each call: a run
// stamped 5f3a hands out 5f3a-1, then 5f3a-2. The atomic counter keeps ids distinct even across
// threads.
std::string NextShellClaimId() {
  static std::atomic<std::uint64_t> counter{0};
  static const std::uint64_t run = static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch()).count());
  return fmt::format("{:x}-{}", run, ++counter);
}

// ---------------------------------------------------------------- the shell

int ShellOnGroundItem::SortingOrderAt(float y) {
  // A lower object gets a larger order: y = 1 gives -100 and y = -1 gives 100. A half goes to the
  // even neighbour, so y = 0.125 gives -12.5 and then -12.
  return static_cast<int>(std::nearbyint(-100.0f * y));  // the default rounding mode: halves to even
}

void ShellOnGroundItem::Awake() {
  if (button) {
    // The listener holds a reference to the shell and tests it on each tap, so a tap that arrives
    // after the shell is gone does nothing.
    engine::Ref<ShellOnGroundItem> self(this);
    button->onClick.AddListener(this, [self] {
      if (self) self->TapOnShell();
    });
  }
}

// The button is an object of its own that does not follow the shell by itself; it is moved to the
// shell's x and y, with z held at 0.
void ShellOnGroundItem::PlaceTapArea() {
  if (!button) return;
  const Vector3 p = transform->position();
  button->transform->SetPosition({p.x, p.y, 0});
}

// The button's object is switched off and on with the shell, and OnDestroy removes it, so no tap
// area outlives its shell.
void ShellOnGroundItem::OnDisable() {
  if (button) button->gameObject->SetActive(false);
}

void ShellOnGroundItem::LateUpdate() {
  // Follows the shell through its flight; once it has come to rest, the per-frame move is no
  // longer needed.
  if (!rested_) PlaceTapArea();
}

// Reads the current position for both the tap area and the drawing order, so the shell must be
// placed before it is activated. The layer set here is the one for flight; Landing moves the shell
// to the indoor layer.
void ShellOnGroundItem::OnEnable() {
  if (button) {
    button->gameObject->SetActive(true);
    PlaceTapArea();
  }
  if (destroyFx) destroyFx->SetActive(false);
  if (shellSprite) {
    if (shellSprite->sortingLayerName != Layer1) shellSprite->sortingLayerName = Layer1;
    shellSprite->sortingOrder = SortingOrderAt(transform->position().y);
  }
}

void ShellOnGroundItem::OnDestroy() {
  listOfShellToClaim.clear();
  if (button) engine::Object::Destroy(button->gameObject);
}

// The random radius also affects collecting, since a tap finds shells by collider overlap: at unit
// scale, a shell of radius 1.5 is found by a tap circle of radius 1 from up to 2.5 away. The
// rotation drawn here is used by the Dravsy throw.
void ShellOnGroundItem::CommonMake() {
  if (circleCol2D) circleCol2D->radius = engine::Random::Range(kMinColliderRadius, kMaxColliderRadius);
  transform->SetRotation(engine::Quaternion::EulerZ(engine::Random::Range(0.0f, 360.0f)));
  if (canvas && !canvas->worldCamera) canvas->worldCamera = RestaurantCamera();
  _mainCamera = RestaurantCamera();
}

// Pushes the shell along the line from a shifted start to a shifted target. The shifts only shape
// the direction; the shell itself is not moved. If start and target are the same point, shifts of
// -1 and -3 give (-2, 0), which becomes (-1, 0), and a magnitude of 2 makes the impulse (-2, 0).
void ShellOnGroundItem::Throw(Vector3 target, float fromShiftMin, float fromShiftMax, float minImpulse,
                              float maxImpulse) {
  Vector3 from = transform->position();
  from.x += engine::Random::Range(fromShiftMin, fromShiftMax);
  target.x += engine::Random::Range(-4.0f, 0.0f);
  Vector2 direction{target.x - from.x, target.y - from.y};
  const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
  // Start and target may coincide after the shifts; then there is no direction to divide out and
  // the shell gets no push.
  direction = length > 0.00001f ? Vector2{direction.x / length, direction.y / length} : Vector2{0, 0};
  if (!rb) return;
  const float magnitude = engine::Random::Range(minImpulse, maxImpulse);
  rb->AddForce({direction.x * magnitude, direction.y * magnitude}, engine::ForceMode2D::Impulse);
  // The timer ends the flight even if the shell meets nothing solid.
  inAir_ = StartCoroutine(LandWhenInAir());
}

// With the default force of 3 the impulse lies between 0.75 and 3. The save at the end records the
// shell while it is still in the air; Landing saves again with the final position, so a program
// killed in between still keeps the shell.
void ShellOnGroundItem::ShellMade_ByServeRecipe(int shell, const std::string& shell_serve_id, int customer_id,
                                                Vector3 shellSpawnPoint) {
  shellType = ShellType::ServeRecipe;
  customerID = customer_id;
  shellReward = shell;
  shellServeID = shell_serve_id;
  CommonMake();
  if (rb) {
    rb->SetFreezeRotation(false);
    rb->SetGravityScale(gravity);
  }
  Throw(shellSpawnPoint, -3.0f, 0.0f, 0.25f * serveRecipeThrowForce, serveRecipeThrowForce);
  if (manager) manager->SaveAllShells();
}

// The same constant serves as gravity scale and as the strongest impulse, so this shell falls
// faster than a served one at default settings. The style id is what the claim later names.
void ShellOnGroundItem::ShellMade_ByIncentive(int incentive_styleID, int shell_reward, Vector3 shellSpawnPoint) {
  shellType = ShellType::Incentive;
  customerID = 0;
  shellReward = shell_reward;
  incentiveStyleID = incentive_styleID;
  shellServeID.clear();
  CommonMake();
  if (rb) {
    rb->SetFreezeRotation(false);
    rb->SetGravityScale(IncentiveForce);
  }
  Throw(shellSpawnPoint, -3.0f, 1.0f, 0.625f, IncentiveForce);
  if (manager) manager->SaveAllShells();
}

// A shell that drops where it is made, with nothing to aim at.
void ShellOnGroundItem::MakeDropped(ShellType kind, int customer) {
  shellType = kind;
  customerID = customer;
  shellReward = 0;
  shellServeID.clear();
  CommonMake();
  if (rb) {
    rb->SetFreezeRotation(false);
    rb->SetGravityScale(1.0f);
  }
  // No impulse is given: gravity alone moves the shell until the timer or a solid collider starts
  // the landing.
  inAir_ = StartCoroutine(LandWhenInAir());
  if (manager) manager->SaveAllShells();
}

void ShellOnGroundItem::ShellMade_ByTrash() { MakeDropped(ShellType::Trash, 0); }

void ShellOnGroundItem::ShellMade_ByInkFromCranky(std::int64_t visitId) {
  // Set before MakeDropped, which saves the floor; set afterwards, the stored shell would lack its
  // visit.
  specialVisitID = visitId;
  MakeDropped(ShellType::SpecialCustomer, CrankyCustomerID);
}

void ShellOnGroundItem::ShellMade_BySpecialCustomerDravsy(std::int64_t visitId) {
  shellType = ShellType::SpecialCustomer;
  customerID = DravsyCustomerID;
  specialVisitID = visitId;
  shellReward = 0;
  shellServeID.clear();
  CommonMake();
  if (rb) {
    rb->SetGravityScale(gravity);
    // The draw is added to the field itself, before both parts of the impulse use it. With
    // throwForce 2 after the draw, gravity 1 and a rotation of 60 degrees, the sideways part is 2
    // * 0.5 = 1 to either side and the upward part is sqrt(4) = 2. The rotation comes from
    // CommonMake, which therefore has to run first.
    throwForce += engine::Random::Range(0.0f, 1.0f);
    const float side = engine::Random::value() < 0.5f ? -1.0f : 1.0f;
    // The x of the shell's right-hand axis.
    const float axisX = std::cos(transform->rotation().EulerZDegrees() * 3.14159265f / 180.0f);
    rb->AddForce({side * throwForce * axisX, std::sqrt(2.0f * throwForce * gravity)}, engine::ForceMode2D::Impulse);
  }
  inAir_ = StartCoroutine(LandWhenInAir());
  if (manager) manager->SaveAllShells();
}

// Shells, customers and the door's areas are all triggers the shell flies
// through; only something solid stops it early.
void ShellOnGroundItem::OnTriggerEnter2D(engine::Collider2D* other) {
  if (other != nullptr && !other->isTrigger && !landingStarted_) StartLanding();
}

void ShellOnGroundItem::StartLanding() {
  // An inactive object cannot run the landing routine. Returning before the flag is set leaves a
  // later call free to start it.
  if (!gameObject->activeInHierarchy()) return;
  landingStarted_ = true;
  if (rb) {
    // The flight ends here: our floor has no ground for it to fall onto.
    rb->SetVelocity({0, 0});
    rb->SetGravityScale(0);
  }
  landing_.Stop();
  landing_ = StartCoroutine(Landing());
}

engine::Routine ShellOnGroundItem::LandWhenInAir() {
  // Races with OnTriggerEnter2D: whichever comes first sets landingStarted_, and the other then
  // does nothing.
  co_await engine::WaitForSeconds{landAfterSeconds};
  if (!landingStarted_) StartLanding();
}

// Runs in two steps, 0.25 s and then 0.12 s. The shell stops turning and changes layer after the
// first, and its body is put to sleep after the second.
engine::Routine ShellOnGroundItem::Landing() {
  co_await engine::WaitForSeconds{kLandWait};
  if (rb) rb->SetFreezeRotation(true);
  if (shellSprite) {
    shellSprite->sortingLayerName = IndoorSortingLayer;
    // Worked out again because the flight may have changed the height since OnEnable.
    shellSprite->sortingOrder = SortingOrderAt(transform->position().y);
  }
  co_await engine::WaitForSeconds{kSleepWait};
  if (rb) {
    // At rest on the floor for good: nothing pulls it further.
    rb->SetVelocity({0, 0});
    rb->SetGravityScale(0);
    rb->Sleep();
  }
  // The last placement has to come before rested_ is set, as LateUpdate stops following the shell
  // from then on.
  PlaceTapArea();
  rested_ = true;
  // Saved where it came to rest.
  if (manager) manager->SaveAllShells();
}

void ShellOnGroundItem::TapOnShell() {
  // A stolen shell stays in the scene for a moment while its effect shows, and must not be
  // collected in that time.
  if (stolen) return;
  if (Sound::SoundManager* sounds = Sounds()) sounds->PlaySfx_HitBadCustomer();
  const Vector3 p = transform->position();
  CollectNearbyShells({p.x, p.y});
}

// Finds the shells by a physics query, which normally includes the tapped one. If nothing
// qualifies, neither credit nor claim is made.
void ShellOnGroundItem::CollectNearbyShells(Vector2 center) {
  listOfShellToClaim.clear();
  for (engine::Collider2D* hit : engine::Physics2D::OverlapCircleAll(center, collectionRadius)) {
    if (hit == nullptr || hit->gameObject->tag != "Shell") continue;
    ShellOnGroundItem* shell = hit->gameObject->GetComponent<ShellOnGroundItem>();
    // Shells already stolen or due for destruction can still turn up in the query; taking them
    // would pay them twice.
    if (shell == nullptr || shell->stolen || shell->gameObject->IsDestroyRequested()) continue;
    // An object with several colliders is returned once for each, so it is listed just the first
    // time.
    const bool listed = std::any_of(listOfShellToClaim.begin(), listOfShellToClaim.end(),
                                    [shell](const engine::Ref<ShellOnGroundItem>& s) { return s.get() == shell; });
    if (!listed) listOfShellToClaim.emplace_back(shell);
  }
  if (!listOfShellToClaim.empty()) HandleTheListOfShells();
}

// The order matters: the batch is read while the shells still hold their data, then they leave the
// list and are destroyed, then the floor is saved, and last come the credit and the claim.
void ShellOnGroundItem::HandleTheListOfShells() {
  std::vector<ShellOnGroundItem*> shells;
  for (const auto& s : listOfShellToClaim) {
    if (s) shells.push_back(s.get());
  }
  const ShellClaimBatch batch = BatchOf(shells);
  RestaurantSceneMaster* master = ExistingMaster();
  CustomerControllerNormal* normal =
      master != nullptr && master->customerController ? master->customerController->customerControllerNormal.get()
                                                      : nullptr;
  engine::Camera* camera = RestaurantCamera();
  // A copy of the reference, since this shell is usually among those destroyed in the loop and the
  // floor is still needed after it.
  engine::Ref<ShellOnGroundPoolManager> floor = manager;
  for (ShellOnGroundItem* shell : shells) {
    if (normal != nullptr) normal->PayMoneyOnlyOne(shell->transform, camera);
    if (shell != this) shell->listOfShellToClaim.clear();
    // Without a save here, since ten shells would otherwise write the whole floor ten times.
    if (floor) floor->Forget(shell, false);
    engine::Object::Destroy(shell->gameObject);
  }
  listOfShellToClaim.clear();
  // One save for the whole batch: the collected shells are off the list.
  if (floor) floor->SaveAllShells();

  DataManager* data = Data();
  if (data != nullptr) {
    // The credit is worked out on the device and does not wait for the server. UpdateShell is
    // handed the new total, not the difference.
    const std::int64_t credit = batch.Credit(data->Get_SHELL_REWARD_CLEAN_TRASH());
    data->UpdateShell(data->shell + credit, -1, Listener::ShellChangeAction::Earning);
  }
  if (APICaller* api = Api()) {
    // The claim carries the trash count and ids but no sums. Each call takes a fresh claim id.
    api->ClaimShells(batch.trashCount, batch.shellServeIds, batch.specialCustomerIds, batch.incentiveStyleIds,
                     NextShellClaimId(), batch.specialVisitIds);
  }
}

// Also the last step of a theft. StealByGreedy has already taken the shell off the list by then,
// so Forget finds nothing and does not save a second time.
void ShellOnGroundItem::DestroyThisShell() {
  listOfShellToClaim.clear();
  if (manager) manager->Forget(this);
  engine::Object::Destroy(gameObject);
}

void ShellOnGroundItem::StealByGreedy() {
  if (stolen) return;
  // Set first, so taps and nearby collections skip the shell from here on.
  stolen = true;
  if (destroyFx) destroyFx->SetActive(true);
  // Off the floor at once, so neither a tap nor a save in the next 0.13 s sees it.
  if (manager) manager->Forget(this);
  if (button) button->SetInteractable(false);
  // The delay needs a routine, which an inactive object cannot run, so such a shell goes at once.
  if (gameObject->activeInHierarchy()) {
    StartCoroutine(Steal());
  } else {
    DestroyThisShell();
  }
}

engine::Routine ShellOnGroundItem::Steal() {
  co_await engine::WaitForSeconds{kStealDelay};
  DestroyThisShell();
}

// ---------------------------------------------------------------- the manager

ShellOnGroundPoolManager* ShellOnGroundPoolManager::Instance() { return CurrentManager().get(); }

// The stored floor comes back as soon as the manager exists, so no shell made
// in its first frame is swept away by the restore.
void ShellOnGroundPoolManager::Awake() {
  CurrentManager() = this;
  // LoadAllShells clears the floor before it reads, so a second run would discard the shells
  // standing there.
  if (loaded_) return;
  loaded_ = true;
  LoadAllShells();
}

void ShellOnGroundPoolManager::OnDestroy() {
  // Clears the reference only if it still points here; a newer manager that has taken over stays
  // current.
  if (CurrentManager().get() == this) CurrentManager() = nullptr;
}

void ShellOnGroundPoolManager::OnEnable() {
  // The flag pairs each registration with one removal, so the floor is not saved twice for one
  // event.
  if (listening_) return;
  engine::Messenger::AddListener(RestaurantEvent::LeaveRestaurant, this, &ShellOnGroundPoolManager::SaveAllShells);
  listening_ = true;
}

void ShellOnGroundPoolManager::OnDisable() {
  if (!listening_) return;
  engine::Messenger::RemoveListener(RestaurantEvent::LeaveRestaurant, this, &ShellOnGroundPoolManager::SaveAllShells);
  listening_ = false;
}

std::string ShellOnGroundPoolManager::KeyFor(int userID) {
  if (userID == 0) return {};
  return SHELLS_KEY + std::to_string(userID);
}

// Makes a shell at the point and lists it, or returns null. Its kind is still None, so the caller
// has to call a ShellMade_ method next: a save before that would store kind 0, which FromJson
// leaves out.
ShellOnGroundItem* ShellOnGroundPoolManager::SpawnShell_(Vector3 point) {
  if (!shellPrefab) {
    Utilities::DebugUtil::LogWarning("No shell template: the shell is not made.");
    return nullptr;
  }
  engine::GameObject* go = shellPrefab(transform);
  if (go == nullptr) return nullptr;
  // Switched off while it is placed and given its manager, so that OnEnable runs with the final
  // position.
  go->SetActive(false);
  go->transform->SetPosition(point);
  go->transform->SetRotation(engine::Quaternion::identity());
  auto* shell = go->GetComponent<ShellOnGroundItem>();
  if (shell != nullptr) shell->manager = this;
  go->SetActive(true);
  shellSpawnObjects.emplace_back(go);
  if (point.x < kReachableMaxX) RunCo_SendEventSpawnedShellToGreedy();
  return shell;
}

void ShellOnGroundPoolManager::RunCo_SendEventSpawnedShellToGreedy() {
  if (gameObject->activeInHierarchy()) StartCoroutine(SendEventShellSpawnedToGreedy());
}

engine::Routine ShellOnGroundPoolManager::SendEventShellSpawnedToGreedy() {
  co_await engine::WaitForSeconds{kSpawnMessageDelay};
  Utilities::BroadCastEvent::EventTo_NewShellSpawnedInRestaurant();
}

// Compares straight-line distance in x and y over the listed shells. On a tie the earlier one
// wins, and the result is null if none is within reach.
engine::Transform* ShellOnGroundPoolManager::SCus_Greedy_FindNearestShell(Vector3 greedyPos) const {
  engine::Transform* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (const auto& go : shellSpawnObjects) {
    if (!go) continue;
    const Vector3 p = go->transform->position();
    if (p.x > kReachableMaxX) continue;
    const float dx = p.x - greedyPos.x;
    const float dy = p.y - greedyPos.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = go->transform;
    }
  }
  return best;
}

// Takes the shell off the list but does not destroy it; that is left to the caller. A shell that
// is not listed changes nothing and causes no save.
void ShellOnGroundPoolManager::Forget(ShellOnGroundItem* shell, bool save) {
  if (shell == nullptr) return;
  auto it = std::find_if(shellSpawnObjects.begin(), shellSpawnObjects.end(),
                         [shell](const engine::Ref<engine::GameObject>& go) { return go.get() == shell->gameObject; });
  if (it == shellSpawnObjects.end()) return;
  shellSpawnObjects.erase(it);
  if (save) SaveAllShells();
}

// The pointers are plain ones, for immediate use; they do not keep the shells alive.
std::vector<ShellOnGroundItem*> ShellOnGroundPoolManager::LiveShells() const {
  std::vector<ShellOnGroundItem*> out;
  for (const auto& go : shellSpawnObjects) {
    if (!go) continue;
    if (auto* shell = go->GetComponent<ShellOnGroundItem>()) out.push_back(shell);
  }
  return out;
}

// Unlike Forget, this destroys the object too and does not save. An object that is not on the list
// is left alone.
void ShellOnGroundPoolManager::RemoveShell(engine::GameObject* shell) {
  auto it = std::find_if(shellSpawnObjects.begin(), shellSpawnObjects.end(),
                         [shell](const engine::Ref<engine::GameObject>& go) { return go.get() == shell; });
  if (it == shellSpawnObjects.end()) return;
  shellSpawnObjects.erase(it);
  engine::Object::Destroy(shell);
}

// The field names must match those read in FromJson. A floor without shells becomes an object with
// an empty array, which reads back as an empty list rather than as unreadable.
std::string ShellOnGroundPoolManager::ToJson(const ShellDataList& list) {
  nlohmann::json shells = nlohmann::json::array();
  for (const ShellData& d : list.shells) {
    shells.push_back({{"position", {{"x", d.position.x}, {"y", d.position.y}, {"z", d.position.z}}},
                      {"rotation", {{"x", d.rotation.x}, {"y", d.rotation.y}, {"z", d.rotation.z}, {"w", d.rotation.w}}},
                      {"prefabName", d.prefabName},
                      {"shellType", d.shellType},
                      {"shellReward", d.shellReward},
                      {"shellServeID", d.shellServeID},
                      {"specialCustomerID", d.specialCustomerID},
                      {"incentiveStyleID", d.incentiveStyleID},
                      {"specialVisitID", d.specialVisitID}});
  }
  return nlohmann::json{{"shells", shells}}.dump();
}

std::optional<ShellOnGroundPoolManager::ShellDataList> ShellOnGroundPoolManager::FromJson(const std::string& text) {
  // Parsing with exceptions off gives a discarded value for broken text, which is turned into
  // nullopt below.
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("shells") || !doc["shells"].is_array()) return std::nullopt;
  // A field that is missing or of the wrong type reads as zero or empty text, so one bad field
  // does not lose the whole floor.
  auto number = [](const nlohmann::json& j, const char* key) -> float {
    return j.is_object() && j.contains(key) && j[key].is_number() ? j[key].get<float>() : 0.0f;
  };
  auto integer = [](const nlohmann::json& j, const char* key) -> int {
    return j.contains(key) && j[key].is_number_integer() ? j[key].get<int>() : 0;
  };
  auto text_ = [](const nlohmann::json& j, const char* key) -> std::string {
    return j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : std::string{};
  };
  ShellDataList list;
  for (const nlohmann::json& s : doc["shells"]) {
    if (!s.is_object()) continue;
    ShellData d;
    const nlohmann::json& pos = s.contains("position") ? s["position"] : nlohmann::json();
    const nlohmann::json& rot = s.contains("rotation") ? s["rotation"] : nlohmann::json();
    d.position = {number(pos, "x"), number(pos, "y"), number(pos, "z")};
    // A record without a rotation object gets w = 1, the identity; four zeros would be no rotation
    // at all.
    d.rotation = {number(rot, "x"), number(rot, "y"), number(rot, "z"), rot.is_object() ? number(rot, "w") : 1.0f};
    d.prefabName = text_(s, "prefabName");
    d.shellType = integer(s, "shellType");
    d.shellReward = integer(s, "shellReward");
    d.shellServeID = text_(s, "shellServeID");
    d.specialCustomerID = integer(s, "specialCustomerID");
    d.incentiveStyleID = integer(s, "incentiveStyleID");
    // Read apart from the other numbers because it needs 64 bits. A record without the field gives
    // 0, which means no visit.
    d.specialVisitID =
        s.contains("specialVisitID") && s["specialVisitID"].is_number_integer() ? s["specialVisitID"].get<std::int64_t>() : 0;
    if (!KnownKind(d.shellType)) {
      Utilities::DebugUtil::Log(fmt::format("A saved shell of unknown kind {} is left out.", d.shellType));
      continue;
    }
    list.shells.push_back(std::move(d));
  }
  return list;
}

// Writes the complete list anew each time, so what is stored matches the listed shells at that
// moment.
void ShellOnGroundPoolManager::SaveAllShells() {
  const DataManager* data = Data();
  const std::string key = KeyFor(data != nullptr ? data->userID : 0);
  if (key.empty()) return;  // no player known yet: nobody's floor to keep
  const auto started = std::chrono::steady_clock::now();
  ShellDataList list;
  for (const auto& go : shellSpawnObjects) {
    if (!go) continue;
    const ShellOnGroundItem* shell = go->GetComponent<ShellOnGroundItem>();
    if (shell == nullptr) {
      Utilities::DebugUtil::Log("ShellOnGroundItem component missing on shell: " + go->name);
      continue;
    }
    ShellData d;
    d.position = go->transform->position();
    d.rotation = go->transform->rotation();
    std::string name = go->name;
    // Cuts the suffix given to instantiated objects: "FloorShell(Clone)" becomes "FloorShell".
    if (const auto clone = name.find("(Clone)"); clone != std::string::npos) name.erase(clone);
    // For a name of nothing but spaces the search gives npos, and npos + 1 wraps to 0, so the
    // whole name is erased.
    name.erase(name.find_last_not_of(' ') + 1);
    d.prefabName = name;
    d.shellType = static_cast<int>(shell->shellType);
    d.shellReward = shell->shellReward;
    d.shellServeID = shell->shellServeID;
    d.specialCustomerID = shell->customerID;
    d.incentiveStyleID = shell->incentiveStyleID;
    d.specialVisitID = shell->specialVisitID;
    list.shells.push_back(std::move(d));
  }
  PlayerPrefs::SetString(key, ToJson(list));
  PlayerPrefs::Save();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  Utilities::DebugUtil::Log(fmt::format("Shell list data saved. saving duration = {0}", seconds));
}

// Leaves the stored floor untouched. LoadAllShells depends on this, as it clears first and reads
// the stored text afterwards.
void ShellOnGroundPoolManager::ClearAllShells() {
  for (const auto& go : shellSpawnObjects) {
    if (go) engine::Object::Destroy(go.get());
  }
  shellSpawnObjects.clear();
}

void ShellOnGroundPoolManager::LoadAllShells() {
  const DataManager* data = Data();
  const std::string key = KeyFor(data != nullptr ? data->userID : 0);
  // Comes before the early returns, so a player with nothing stored starts with an empty floor.
  ClearAllShells();
  if (key.empty() || !PlayerPrefs::HasKey(key)) {
    Utilities::DebugUtil::Log("No saved shells found.");
    return;
  }
  const std::optional<ShellDataList> list = FromJson(PlayerPrefs::GetString(key));
  if (!list) {
    // Unreadable: nothing can come back from it, and it must not shadow the next save.
    Utilities::DebugUtil::LogWarning("The saved floor shells could not be read; they are dropped.");
    PlayerPrefs::DeleteKey(key);
    return;
  }
  if (list->shells.empty()) {
    Utilities::DebugUtil::Log("No valid shell data found in saved list.");
    return;
  }
  // Builds the objects directly instead of through SpawnShell_, so restored shells raise no spawn
  // message. The stored name serves just the log, as there is a single template.
  for (const ShellData& d : list->shells) {
    if (!shellPrefab) {
      Utilities::DebugUtil::Log("Prefab not found: " + d.prefabName);
      continue;
    }
    engine::GameObject* go = shellPrefab(transform);
    if (go == nullptr) continue;
    go->SetActive(false);
    go->transform->SetPosition(d.position);
    go->transform->SetRotation(d.rotation);
    if (auto* shell = go->GetComponent<ShellOnGroundItem>()) {
      shell->manager = this;
      shell->shellType = static_cast<ShellType>(d.shellType);
      shell->shellReward = d.shellReward;
      shell->shellServeID = d.shellServeID;
      shell->customerID = d.specialCustomerID;
      shell->incentiveStyleID = d.incentiveStyleID;
      shell->specialVisitID = d.specialVisitID;
      // Set before activation: OnEnable places the tap area once and LateUpdate then leaves it
      // there.
      shell->SetRested();
      if (shell->rb) {
        // Restored shells lie where they were; they are not thrown again.
        shell->rb->SetGravityScale(0);
        shell->rb->SetFreezeRotation(true);
      }
    } else {
      Utilities::DebugUtil::Log("ShellOnGroundItem component missing after loading.");
    }
    go->SetActive(true);
    shellSpawnObjects.emplace_back(go);
  }
  Utilities::DebugUtil::Log(fmt::format("Loaded {0} shells.", shellSpawnObjects.size()));
}
