/*
 * Finds the service object by its tag or creates it asynchronously from its prefab, and sets the
 * frame rate. Only a newly created object is followed by the splash view and released on
 * destruction.
 */
#include "frame/StartUp.h"

#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "frame/DDOL.h"
#include "frame/Services.h"
#include "frame/ViewManager.h"

void DDOLManager::Awake() {
  // There is no run-time debug overlay in this engine to turn off; logging follows the scene flag.
  engine::Log::SetEnabled(enableLogs);
  if (engine::GameObject* existing = engine::GameObject::FindWithTag(GameTag::DDOL)) {
    _ddolGo = existing;
    return;
  }
  auto op = engine::Assets::InstantiateAsync(ddolPrefab, parentTransform.get());
  // Marks the instance as owned here; an object found by tag is left alone in OnDestroy.
  _shouldRelease = true;
  engine::Ref<DDOLManager> self(this);
  op->OnCompleted([self](engine::InstantiateOperation& done) {
    // This component may be gone when the instance arrives, hence the check on self.
    if (!self || done.status != engine::AsyncStatus::Succeeded) return;
    self->_ddolGo = done.result;
    if (ViewManager* views = Views()) views->HideAllAndShow(ViewId::Loading_Splash);
  });
}

void DDOLManager::OnDestroy() {
  if (_shouldRelease && _ddolGo) engine::Assets::ReleaseInstance(_ddolGo.get());
}

void FrameRateManager::Awake() {
  engine::Application::SetTargetFrameRate(TargetFrameRate);
  engine::Application::SetVSyncCount(0);
}
