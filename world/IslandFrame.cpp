/*
 * Small scene helpers: one reloads the harvest spot when the app resumes, one plays particles
 * where the player taps, and two loop sprite frames. Both animations share one coroutine that
 * reads its settings from the component on every round, so changed sprites or timings take effect
 * without a restart.
 */
#include "world/IslandFrame.h"

#include "engine/Log.h"
#include "engine/ui/Input.h"
#include "frame/DebugUtil.h"
#include "frame/Services.h"
#include "server/DataManager.h"
#include "world/HarvestItem.h"

void AppLifeCycle::OnApplicationPause(bool paused) {
  if (paused) {
    Utilities::DebugUtil::LogW("App has been minimized");
    return;
  }
  Utilities::DebugUtil::LogW("App has resumed");
  if (harvestItem) harvestItem->ReloadDataForItem();
}

void AppLifeCycle::OnApplicationQuit() { Utilities::DebugUtil::LogW("App is quitting"); }

void ClickEffect::Update() {
  DataManager* data = Data();
  // Taps made while a view is open belong to that view and leave no effect on the island.
  if ((data != nullptr && data->isShowingUI) || !engine::Input::GetMouseButtonDown(0)) return;
  if (!mainCamera) {
    engine::Log::Error("ClickEffect.Update() - MainCamera is NULL");
    return;
  }
  const engine::Vector3 screen = engine::Input::mousePosition();
  engine::Vector3 world = mainCamera->ScreenToWorldPoint({screen.x, screen.y, 0});
  world.z = 0;
  if (particle) {
    particle->transform->SetPosition(world);
    particle->Emit(_emitSettings);
  }
  if (particle2) {
    particle2->transform->SetPosition(world);
    particle2->Play();
  }
}

// ---------------------------------------------------------------- AutoAnimation

namespace {

// Shows an animation's frames one after another, forever: each frame one
// frame time, the frame before index frameLastLonger `extra` frame times
// more. With no frames it waits for some.
template <class Animation>
engine::Routine CycleFrames(Animation& a, int extra) {
  co_await engine::WaitForSeconds{a.timeForAFrame};
  while (true) {
    const int count = static_cast<int>(a.spriteArray.size());
    if (count == 0) {
      // This wait hands control back; without it an empty list would spin the loop forever.
      co_await engine::WaitForSeconds{a.timeForAFrame};
      continue;
    }
    // The list may have been swapped for a shorter one during the last wait.
    if (a._currentSprite >= count) a._currentSprite = 0;
    if (a.spriteRenderer) a.spriteRenderer->sprite = a.spriteArray[static_cast<std::size_t>(a._currentSprite)];
    ++a._currentSprite;
    // The index is already one ahead here. With frameLastLonger 3, extra 2 and 0.1 seconds a
    // frame, the third frame stays for 0.2 + 0.1 = 0.3 seconds. Testing before the wrap lets the
    // last frame be the long one too; 0 never matches.
    if (a._currentSprite == a.frameLastLonger) co_await engine::WaitForSeconds{extra * a.timeForAFrame};
    if (a._currentSprite >= count) a._currentSprite = 0;
    co_await engine::WaitForSeconds{a.timeForAFrame};
  }
}

}  // namespace

void AutoAnimation::OnEnable() { PlayAnimation(); }

void AutoAnimation::OnDisable() { _animCo.Stop(); }

void AutoAnimation::Init(int frameLastLonger_, float timeForAFrame_) {
  frameLastLonger = frameLastLonger_;
  timeForAFrame = timeForAFrame_;
}

void AutoAnimation::ApplySprites(const std::vector<std::string>& sprites) {
  spriteArray = sprites;
  _animCo.Stop();
  _currentSprite = 0;
  PlayAnimation();
}

void AutoAnimation::PlayAnimation() {
  // While inactive nothing starts; OnEnable calls this again later.
  if (!isActiveAndEnabled()) return;
  _animCo.Stop();
  _animCo = StartCoroutine(FrameLoop());
}

void AutoAnimation::Idle() {
  // Disabled first so that the loop is stopped and cannot draw over the first frame. The frame
  // index is kept, so Work carries on from there.
  SetEnabled(false);
  if (spriteRenderer && !spriteArray.empty()) spriteRenderer->sprite = spriteArray.front();
}

void AutoAnimation::Work() { SetEnabled(true); }

engine::Routine AutoAnimation::FrameLoop() { return CycleFrames(*this, 2); }

// ---------------------------------------------------------------- Waves

void Waves::PlayWaveAnimation() { engine::Routines::Run(FrameLoop(), this); }

// With one extra frame time the long frame lasts two in all, against three in AutoAnimation.
engine::Routine Waves::FrameLoop() { return CycleFrames(*this, 1); }
