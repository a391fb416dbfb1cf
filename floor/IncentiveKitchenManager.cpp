/*
 * Drops a shell beside a random paying piece of kitchen furniture at a steady interval. Start
 * launches the Incentive routine, which waits, reads the interval once, then loops: pick a piece,
 * spawn its shell through the shared floor pool. The list of candidates is filled from outside.
 */
#include "floor/IncentiveKitchenManager.h"

#include <fmt/format.h>

#include "engine/Random.h"
#include "frame/DebugUtil.h"
#include "frame/GCHandler.h"
#include "frame/Services.h"
#include "restaurant/KitchenController.h"
#include "floor/ShellOnGround.h"
#include "server/DataManager.h"

void IncentiveKitchenManager::Start() {
  Utilities::GCHandler::Initialize(this);
  StartCoroutine(Incentive());
}

void IncentiveKitchenManager::OnDestroy() {
  // Cleans up only while this manager is still the one held, so a newer holder keeps its
  // registration.
  if (Utilities::GCHandler::held() == this) Utilities::GCHandler::Cleanup();
}

KitchenFurnitureObject* IncentiveKitchenManager::GetRandomActiveFurnitureWithIncentive() const {
  std::vector<KitchenFurnitureObject*> paying;
  for (const auto& piece : incentiveFurniture) {
    // Checked afresh at each draw, so a piece that is hidden or pays nothing right now is left
    // out.
    if (piece && piece->gameObject->activeInHierarchy() && piece->incentiveShellReward > 0) paying.push_back(piece.get());
  }
  if (paying.empty()) return nullptr;
  return paying[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(paying.size())))];
}

engine::Routine IncentiveKitchenManager::Incentive() {
  co_await engine::WaitForSeconds{kFirstWait};
  const DataManager* data = Data();
  const float duration = data != nullptr ? data->timeKitchenIncentiveSec : 0.0f;
  // No data manager, or an interval that is zero, negative or NaN, ends the routine for good;
  // otherwise the loop would spawn without pause.
  if (!(duration > 0)) co_return;
  while (true) {
    co_await engine::WaitForSeconds{duration};
    KitchenFurnitureObject* piece = GetRandomActiveFurnitureWithIncentive();
    // With nothing to pay, the routine waits a whole interval before looking again.
    if (piece == nullptr) continue;
    Utilities::DebugUtil::Log(fmt::format(
        "IncentiveKitchen... create a shell on ground, furniture's name: {0}, duration = {1}", gameObject->name, duration));
    Incentive_CreateShellOnGround(*piece);
  }
}

void Incentive_CreateShellOnGround(KitchenFurnitureObject& piece) {
  ShellOnGroundPoolManager* shells = ShellOnGroundPoolManager::Instance();
  if (shells == nullptr) return;
  // The same point serves as start and target, unlike a customer's shell, which is given a
  // separate target.
  const engine::Vector3 point = piece.shellSpawnPoint ? piece.shellSpawnPoint->position() : piece.transform->position();
  ShellOnGroundItem* shell = shells->SpawnShell_(point);
  if (shell != nullptr) shell->ShellMade_ByIncentive(piece.incentiveStyleID, piece.incentiveShellReward, point);
}
