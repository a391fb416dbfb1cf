/*
 * Puts litter on the restaurant floor, removes it by tap or sweeper, and keeps it per player in
 * local storage. TrashManager waits for the configs, works out how much litter gathered while the
 * player was away, and starts the spawner, which then adds pieces at intervals. Both ways of
 * removing a piece meet in DestroyTrash, which reports to the spawner's RemoveTrash; a tap outside
 * the first tutorial also leaves a shell. The spawner's spawnedTrash list drives the capacity
 * check, the choice of free points and the saved records.
 */
#include "floor/Trash.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/MessageBus.h"
#include "engine/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "frame/DDOL.h"
#include "frame/DebugUtil.h"
#include "frame/Events.h"
#include "frame/IntroState.h"
#include "frame/Services.h"
#include "frame/Sound/SoundManager.h"
#include "frame/ViewId.h"
#include "restaurant/RestaurantCameraManager.h"
#include "restaurant/RestaurantSceneMaster.h"
#include "floor/ShellOnGround.h"
#include "staff/InkAndTrashController.h"
#include "server/DataManager.h"
#include "server/Records/MissionId.h"
#include "server/Saver.h"
#include "missions/MissionEventHandler.h"

using engine::PlayerPrefs;
using engine::Vector3;

namespace {

// False as well when the persistent object or its intro controller does not exist.
bool InFirstTutorial() {
  DDOL* ddol = DDOL::Instance();
  return ddol != nullptr && ddol->IntroController &&
         ddol->IntroController->currentIntroId() == ViewId::Tutorial_BuyFurnitureIngredient;
}

// Gives 0 while no player is known; the key functions turn that into an empty key, and nothing is
// stored or read.
int UserId() {
  const DataManager* data = Data();
  return data != nullptr ? data->userID : 0;
}

}  // namespace

namespace TrashSystem {

// ---------------------------------------------------------------- the item

void TrashItem::Awake() {
  if (!tapButton || !tappable) return;
  // Clears earlier handlers first, so one tap runs OnTap once. A piece that is not tappable gets
  // no handler here.
  tapButton->onClick.RemoveAllListeners();
  engine::Ref<TrashItem> self(this);
  tapButton->onClick.AddListener(this, [self] {
    if (self) self->OnTap();
  });
}

void TrashItem::PlaceTapArea() {
  if (!tapButton) return;
  const Vector3 p = transform->position();
  tapButton->transform->SetPosition({p.x, p.y, 0});
}

void TrashItem::OnEnable() {
  if (!tapButton) return;
  tapButton->gameObject->SetActive(true);
  PlaceTapArea();
}

void TrashItem::OnDisable() {
  if (tapButton) tapButton->gameObject->SetActive(false);
}

void TrashItem::OnDestroy() {
  if (tapButton) engine::Object::Destroy(tapButton->gameObject);
}

void TrashItem::OnTriggerEnter2D(engine::Collider2D* other) {
  // The sweeper goes straight to DestroyTrash and so leaves no shell.
  if (other != nullptr && other->gameObject->tag == "Sweeper") DestroyTrash();
}

// Called by Spawn once the piece is in position, since the tap area is placed from it. The spawner
// kept here is the one told when the piece goes.
void TrashItem::Init(TrashSpawner* spawner) {
  _trashSpawner = spawner;
  PlaceTapArea();
  SetCamera();
  if (itemSpriteGo) itemSpriteGo->transform->SetLocalScale(engine::Random::value() < 0.5f ? _normalScale : _flipNormalScale);
  if (destroyFx) destroyFx->SetActive(false);
}

void TrashItem::SetCamera() {
  if (!canvas || canvas->worldCamera) return;
  RestaurantSceneMaster* master = engine::Object::FindObjectOfType<RestaurantSceneMaster>();
  if (master != nullptr && master->cameraManager) canvas->worldCamera = master->cameraManager->mainCamera;
}

void TrashItem::OnTap() {
  // The object stays for DestroyDelayTime after its removal; without this check a second tap in
  // that time would pay another shell.
  if (removed_) return;
  if (Sound::SoundManager* sounds = Sounds()) sounds->PlaySfx_HitBadCustomer();
  // In the first tutorial the piece still goes, but pays nothing.
  if (!InFirstTutorial()) SpawnShellOnGround();
  DestroyTrash();
}

// Drops the shell 0.2 above the piece and up to 0.1 to either side. ShellMade_ByTrash has to
// follow the spawn, as it sets the kind and saves the floor.
void TrashItem::SpawnShellOnGround() {
  ShellOnGroundPoolManager* shells = ShellOnGroundPoolManager::Instance();
  if (shells == nullptr) return;
  const Vector3 p = transform->position();
  ShellOnGroundItem* shell = shells->SpawnShell_({p.x + engine::Random::Range(-0.1f, 0.1f), p.y + 0.2f, p.z});
  if (shell != nullptr) shell->ShellMade_ByTrash();
}

void TrashItem::DestroyTrash() {
  // A piece goes once, whether the tap or the sweeper came first.
  if (removed_) return;
  removed_ = true;
  if (tapButton) tapButton->SetInteractable(false);
  // Leaves the list at once although the object lingers, so a save in the meantime does not bring
  // the piece back.
  if (_trashSpawner) _trashSpawner->RemoveTrash(this);
  if (destroyFx) destroyFx->SetActive(true);
  if (Sound::SoundManager* sounds = Sounds()) sounds->PlaySfx_DestroyTrash();
  // The delay gives the effect time to show.
  engine::Object::Destroy(gameObject, DestroyDelayTime);
}

void TrashItem::CleanBySweeper() { DestroyTrash(); }

void TrashItem::Disable() {
  if (tapButton) tapButton->SetInteractable(false);
}

void TrashItem::Enable() {
  if (tapButton) tapButton->SetInteractable(true);
}

// These names are stored by SaveTrash and compared with the template names in Spawn, so the two
// must agree. A kind without a name gives empty text.
std::string TrashItem::GetPrefabName() const {
  switch (trashName) {
    case TrashName::Apple:
      return "Trash_Apple";
    case TrashName::Banana:
      return "Trash_Banana";
    case TrashName::Bottle:
      return "Trash_Bottle";
    case TrashName::FishBone:
      return "Trash_FishBone";
    default:
      return {};
  }
}

// ---------------------------------------------------------------- the spawner

std::string TrashSpawner::CountKey(int userID) {
  return userID == 0 ? std::string{} : TRASH_COUNT_KEY + std::to_string(userID);
}

// The item keys carry the player too, so one player's litter never comes
// back for another on the same device.
std::string TrashSpawner::ItemKey(int userID, int index) {
  // Player 42's fourth piece has the key Trash_42_3; position and name are stored under it with
  // their own suffixes.
  return userID == 0 ? std::string{} : fmt::format("Trash_{}_{}", userID, index);
}

// Counts whole intervals: 125 s away at 30 s each is 4.17, so 4 pieces, or 3 if the capacity is 3.
// The negated test also refuses an interval that is not a number, and taking the minimum before
// the cast keeps the result within an int.
int TrashSpawner::OfflineCount(int secondsAway, float intervalSeconds, int capacity) {
  if (secondsAway <= 0 || !(intervalSeconds > 0) || capacity <= 0) return 0;
  const double pieces = std::floor(static_cast<double>(secondsAway) / intervalSeconds);
  return static_cast<int>(std::min<double>(pieces, capacity));
}

void TrashSpawner::Awake() { LoadAllTrash(); }

void TrashSpawner::OnEnable() {
  if (listening_) return;
  engine::Messenger::AddListener(RestaurantEvent::LeaveRestaurant, this, &TrashSpawner::SaveAllTrash);
  listening_ = true;
}

void TrashSpawner::OnDisable() {
  if (!listening_) return;
  engine::Messenger::RemoveListener(RestaurantEvent::LeaveRestaurant, this, &TrashSpawner::SaveAllTrash);
  listening_ = false;
}

// An empty key makes a new piece of random kind on a free point; otherwise the piece stored under
// that key is restored. Null means nothing appeared, for instance in a tutorial, at full capacity
// or for an unknown stored name.
TrashItem* TrashSpawner::Spawn(const std::string& key) {
  const DataManager* data = Data();
  if (InFirstTutorial()) return nullptr;
  if (data != nullptr && (data->playingTutorialIslandTraveling || data->isPlayingTutorialHarvest)) return nullptr;
  // Without data the capacity is 0, so nothing spawns.
  const int capacity = data != nullptr ? data->MaxTrashSpawnCapacity : 0;
  // Destroyed pieces must go first, or they would count against the capacity and be read in the
  // position check below.
  std::erase_if(spawnedTrash, [](const engine::Ref<TrashItem>& t) { return !t; });
  if (static_cast<int>(spawnedTrash.size()) >= capacity) return nullptr;

  Vector3 position;
  const Template* templ = nullptr;
  if (!key.empty()) {
    position = {PlayerPrefs::GetFloat(key + "_posX", 0), PlayerPrefs::GetFloat(key + "_posY", 0), 0};
    const std::string name = PlayerPrefs::GetString(key + "_prefabName", "");
    for (const Template& t : trashPrefabs) {
      if (t.name == name) {
        templ = &t;
        break;
      }
    }
  } else {
    // A point no live piece lies on; with every point taken nothing appears.
    std::vector<engine::Transform*> free;
    for (const auto& point : trashPositionsList) {
      if (!point) continue;
      const Vector3 p = point->position();
      const bool taken = std::any_of(spawnedTrash.begin(), spawnedTrash.end(), [p](const engine::Ref<TrashItem>& t) {
        const Vector3 q = t->transform->position();
        // Positions are floats, so a point counts as taken when a piece lies within 0.01 of it on
        // both axes.
        return std::abs(q.x - p.x) < 0.01f && std::abs(q.y - p.y) < 0.01f;
      });
      if (!taken) free.push_back(point.get());
    }
    if (free.empty() || trashPrefabs.empty()) return nullptr;
    // Relies on the integer Range leaving out its upper bound, which keeps the index inside the
    // list.
    position = free[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(free.size())))]->position();
    templ = &trashPrefabs[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(trashPrefabs.size())))];
  }
  if (templ == nullptr || !templ->make) return nullptr;
  engine::GameObject* go = templ->make(transform);
  if (go == nullptr) return nullptr;
  go->transform->SetPosition(position);
  go->transform->SetRotation(engine::Quaternion::identity());
  auto* item = go->GetComponent<TrashItem>();
  if (item == nullptr) {
    engine::Object::Destroy(go);
    return nullptr;
  }
  item->Init(this);
  spawnedTrash.emplace_back(item);
  if (!inkAndTrashController) inkAndTrashController = GameController::StaffController::InkAndTrashController::Instance();
  inkAndTrashController->AddTrashToList(go);
  // Kept as it appears, so a killed program loses none.
  if (key.empty()) SaveAllTrash();
  return item;
}

// Takes the piece off both lists, saves and reports one cleaned piece to the missions. Destroying
// the object is left to DestroyTrash.
void TrashSpawner::RemoveTrash(TrashItem* item) {
  if (inkAndTrashController && item != nullptr) inkAndTrashController->RemoveTrashFromList(item->gameObject);
  std::erase_if(spawnedTrash, [item](const engine::Ref<TrashItem>& t) { return !t || t.get() == item; });
  SaveAllTrash();
  MissionEventHandler::SummitMission(MissionId::CLEAN_UP_TRASH, {"1"});
}

void TrashSpawner::LoadAllTrash() {
  const int user = UserId();
  const std::string countKey = CountKey(user);
  if (countKey.empty() || !PlayerPrefs::HasKey(countKey)) return;
  const int count = PlayerPrefs::GetInt(countKey, 0);
  // The count is read once beforehand, and each record is restored by its index. Spawn may refuse
  // some of them.
  for (int i = 0; i < count; ++i) Spawn(ItemKey(user, i));
  // What came back is what is kept (the capacity may have cut some).
  SaveAllTrash();
}

// Only x and y are stored; Spawn sets z to 0. The suffixes must match those Spawn reads.
void TrashSpawner::SaveTrash(TrashItem* item, const std::string& key) {
  const Vector3 p = item->transform->position();
  PlayerPrefs::SetFloat(key + "_posX", p.x);
  PlayerPrefs::SetFloat(key + "_posY", p.y);
  PlayerPrefs::SetString(key + "_prefabName", item->GetPrefabName());
}

void TrashSpawner::SaveAllTrash() {
  const int user = UserId();
  const std::string countKey = CountKey(user);
  if (countKey.empty()) return;
  // Read before the new count overwrites it, as it marks how far old records reach. With 5 before
  // and 3 now, indexes 0 to 2 are rewritten and 3 and 4 are deleted.
  const int before = PlayerPrefs::GetInt(countKey, 0);
  std::erase_if(spawnedTrash, [](const engine::Ref<TrashItem>& t) { return !t; });
  const int count = static_cast<int>(spawnedTrash.size());
  PlayerPrefs::SetInt(countKey, count);
  for (int i = 0; i < count; ++i) SaveTrash(spawnedTrash[static_cast<std::size_t>(i)].get(), ItemKey(user, i));
  // Keys beyond the count are stale: they go.
  for (int i = count; i < before; ++i) {
    const std::string key = ItemKey(user, i);
    PlayerPrefs::DeleteKey(key + "_posX");
    PlayerPrefs::DeleteKey(key + "_posY");
    PlayerPrefs::DeleteKey(key + "_prefabName");
  }
  PlayerPrefs::Save();
}

void TrashSpawner::SpawnTrash_OfflineEarnings() {
  const DataManager* data = Data();
  const int count = data != nullptr ? data->TrashCountOfflineEarnings : 0;
  // The count is an upper limit: Spawn refuses once the capacity is reached or no point is free.
  for (int i = 0; i < count; ++i) Spawn();
}

void TrashSpawner::CheckOffline_AndSpawnNew() {
  const DataManager* data = Data();
  if (data != nullptr && data->TrashCountOfflineEarnings > 0) SpawnTrash_OfflineEarnings();
  // Stops a loop from an earlier call, so that two do not add litter side by side.
  periodic_.Stop();
  if (gameObject->activeInHierarchy()) periodic_ = StartCoroutine(CO_SpawnTrashPeriodically());
}

engine::Routine TrashSpawner::CO_SpawnTrashPeriodically() {
  co_await engine::NextFrame{};
  while (true) {
    const DataManager* data = Data();
    // Read again on each round, so a changed interval takes effect from the next wait. Without a
    // positive value the wait is 30 s.
    const float interval = data != nullptr && data->TrashSpawnIntervalSeconds > 0 ? data->TrashSpawnIntervalSeconds : 30.0f;
    co_await engine::WaitForSeconds{interval};
    Spawn();
  }
}

}  // namespace TrashSystem

namespace Manager {

void TrashManager::SpawnTrashesFromOfflineEarningsAndPeriodically() {
  if (gameObject->activeInHierarchy()) StartCoroutine(WaitForConfigsThenSpawn());
}

engine::Routine TrashManager::WaitForConfigsThenSpawn() {
  // The interval and capacity used below come from the data, so the sum has to wait until the
  // configs are there.
  co_await engine::WaitUntil{[] {
    const DataManager* data = Data();
    return data != nullptr && !data->configs.empty();
  }};
  if (DataManager* data = Data()) {
    // The litter that piled up while the player was away, once per start.
    const bool everLeft = PlayerPrefs::HasKey(GameData::Saver::LastTimeLeavingRestaurant);
    // With no stored time of leaving, the time away is 0 and OfflineCount gives no litter.
    const int away = everLeft ? GameData::Saver::LoadTimeFromLastLeavingRestaurantToNow() : 0;
    data->TrashCountOfflineEarnings =
        TrashSystem::TrashSpawner::OfflineCount(away, data->TrashSpawnIntervalSeconds, data->MaxTrashSpawnCapacity);
  }
  if (trashSpawner) trashSpawner->CheckOffline_AndSpawnNew();
  // Reset once the spawner has used it, so a later CheckOffline_AndSpawnNew does not add the same
  // litter again.
  if (DataManager* data = Data()) data->TrashCountOfflineEarnings = 0;
}

}  // namespace Manager

void TrashTutorialController::ShowFloorTrash() {
  for (const auto& item : floorTrash) {
    if (item) item->gameObject->SetActive(true);
  }
}
