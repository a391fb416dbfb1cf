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
  if (!isActiveAndEnabled()) return;
  _animCo.Stop();
  _animCo = StartCoroutine(FrameLoop());
}

void AutoAnimation::Idle() {
  SetEnabled(false);
  if (spriteRenderer && !spriteArray.empty()) spriteRenderer->sprite = spriteArray.front();
}

void AutoAnimation::Work() { SetEnabled(true); }

engine::Routine AutoAnimation::FrameLoop() {
  co_await engine::WaitForSeconds{timeForAFrame};
  while (true) {
    const int count = static_cast<int>(spriteArray.size());
    if (count == 0) {
      // Nothing to show: wait for frames rather than spin.
      co_await engine::WaitForSeconds{timeForAFrame};
      continue;
    }
    if (_currentSprite >= count) _currentSprite = 0;
    if (spriteRenderer) spriteRenderer->sprite = spriteArray[static_cast<std::size_t>(_currentSprite)];
    ++_currentSprite;
    if (_currentSprite == frameLastLonger) co_await engine::WaitForSeconds{2 * timeForAFrame};
    if (_currentSprite >= count) _currentSprite = 0;
    co_await engine::WaitForSeconds{timeForAFrame};
  }
}

// ---------------------------------------------------------------- Waves

void Waves::PlayWaveAnimation() { engine::Routines::Run(FrameLoop(), this); }

engine::Routine Waves::FrameLoop() {
  co_await engine::WaitForSeconds{timeForAFrame};
  while (true) {
    const int count = static_cast<int>(spriteArray.size());
    if (count == 0) {
      co_await engine::WaitForSeconds{timeForAFrame};
      continue;
    }
    if (_currentSprite >= count) _currentSprite = 0;
    if (spriteRenderer) spriteRenderer->sprite = spriteArray[static_cast<std::size_t>(_currentSprite)];
    ++_currentSprite;
    if (_currentSprite == frameLastLonger) co_await engine::WaitForSeconds{timeForAFrame};
    if (_currentSprite >= count) _currentSprite = 0;
    co_await engine::WaitForSeconds{timeForAFrame};
  }
}
