/*
 * Runs an island's paw trail from the first pulse to the saved visit count. A store island's
 * manager reads the count and either starts the trail or hides it and allows harvesting. The
 * trail's routine shows the paws and starts one scale tween after another; as a paw's tween ends,
 * a check decides whether a running tutorial should send the bear off. Each paw then fades by
 * itself when the bear touches it, and the last one reports back to the harvest manager or,
 * failing that, to the store manager, which raises the count and lets the bear roam.
 */
#include "world/PawGuidance.h"

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/tween/Tween.h"
#include "frame/DebugUtil.h"
#include "frame/Services.h"
#include "frame/Utilities/RandomBy.h"
#include "server/DataManager.h"
#include "server/Saver.h"
#include "world/HarvestItem.h"
#include "world/HarvestManager.h"
#include "world/IslandBear.h"

namespace {
bool TutorialRunning() {
  DataManager* data = Data();
  return data != nullptr && (data->isPlayingTutorialHarvest || data->playingTutorialIslandTraveling);
}
}  // namespace

// ---------------------------------------------------------------- the trail

void PawInstructionController::StartThePulsingAnim() {
  HideTheObjects();
  SetBearPosition_ToPathStartingPoint();
  SetBearUnderHarvestInstruction();
  StopPulsingCo();
  _pulsingCo = engine::Routines::Run(Pulse(GuidanceWait), this);
}

// Restarts the pulse with the short wait and does nothing else: the bear is placed by the separate
// tutorial method, and the objects to hide are left as they are.
void PawInstructionController::Tutorial_StartThePulsingAnim() {
  _pulsingCo.Stop();
  _pulsingCo = engine::Routines::Run(Pulse(TutorialWait), this);
}

void PawInstructionController::Tutorial_SetBearToStaringPointAndUnderInstruction() {
  SetBearPosition_ToPathStartingPoint();
  SetBearUnderHarvestInstruction();
}

void PawInstructionController::SetBearPosition_ToPathStartingPoint() {
  if (bearDirector && bearDirector->pathStartingPoint) {
    bearDirector->SetBearToStartingPointOfPath(bearDirector->pathStartingPoint->position());
  }
}

void PawInstructionController::SetBearUnderHarvestInstruction() {
  if (!bearDirector) return;
  bearDirector->SetBearUnderHarvestInstruction();
  bearDirector->StopCountDown();
}

void PawInstructionController::ShowPawObjects() {
  for (auto& paw : paws) {
    if (paw) paw->gameObject->SetActive(true);
  }
}

void PawInstructionController::Hide() {
  for (auto& paw : paws) {
    if (paw) paw->gameObject->SetActive(false);
  }
}

void PawInstructionController::HideTheObjects() {
  for (auto& go : objectsToHide) {
    if (go) go->SetActive(false);
  }
}

// Stopping the routine only keeps further paws from starting. Scale tweens already under way run
// apart from it, so they are killed paw by paw.
void PawInstructionController::StopPulsingCo() {
  _pulsingCo.Stop();
  for (auto& paw : paws) {
    if (paw) engine::Tweens::Kill(paw->transform);
  }
}

// The loop starts tweens without waiting for them, so neighbouring paws overlap: with the default
// times one paw takes 0.03 + 0.12 + 0.05 + 0.06 = 0.26 s, while the next may start 0.12 s after
// it.
engine::Routine PawInstructionController::Pulse(float wait) {
  co_await engine::WaitForSeconds{wait};
  ShowPawObjects();
  int extraPauses = 0;
  for (std::size_t i = 0; i < paws.size(); ++i) {
    co_await engine::WaitForSeconds{waitTimeBetweenPaw};
    PawFadeController* paw = paws[i].get();
    if (paw != nullptr) {
      engine::Transform* t = paw->transform;
      t->SetLocalScale({minScale, minScale, minScale});
      // The callbacks run after this step of the loop, perhaps after the controller is gone, so
      // they hold a checked reference and their own copy of the index.
      engine::Ref<PawInstructionController> self(this);
      const int index = static_cast<int>(i);
      engine::Tweens::Scale(t, maxScale, toMaxScaleTime)
          .SetDelay(RiseDelay)
          .SetEase(toMaxScaleEase)
          .OnComplete([self, t, index] {
            if (!self) return;
            engine::Tweens::Scale(t, self->normalScale, self->toNormalScaleTime)
                .SetDelay(FallDelay)
                .SetEase(self->toNormalScaleEase)
                .OnComplete([self, index] {
                  if (self) self->PulseCheck(index);
                });
          });
    }
    // Random hesitations make the rhythm uneven. They grow by one step each, 0.12, 0.24 and 0.36 s
    // by default, and so add 0.72 s at most.
    if (extraPauses < MaxExtraPauses && Utilities::RandomBy::RandomAmongTwoValues() == 1) {
      ++extraPauses;
      co_await engine::WaitForSeconds{waitTimeBetweenPaw * static_cast<float>(extraPauses)};
    }
  }
}

// With a harvest manager, a tap noted on the spot lets the next finished paw through, and clearing
// the flag spends that tap. Without a tap only the last paw passes: of five paws, indices 0 to 3
// return and 4 goes on.
void PawInstructionController::PulseCheck(int pawIndex) {
  if (harvestManager) {
    HarvestItem* spot = harvestManager->harvestItem.get();
    if (spot != nullptr && spot->IsIslandTutorialClicked) {
      spot->IsIslandTutorialClicked = false;
    } else if (pawIndex != static_cast<int>(paws.size()) - 1) {
      return;
    }
  }
  if (TutorialRunning() && bearDirector) bearDirector->AgentMoving_ChangeStateTo_OnTheWayToSpot();
}

// ---------------------------------------------------------------- one paw

void PawFadeController::OnTriggerEnter2D(engine::Collider2D* other) {
  // The flag keeps a second touch during the fade from starting another routine on the same paw.
  if (other == nullptr || !other->CompareTag(BearTag) || fading_) return;
  fading_ = true;
  // Tied to the paw's life, not its activity: the paw hides itself on the way.
  engine::Routines::Run(Fade(), this);
}

engine::Routine PawFadeController::Fade() {
  co_await engine::WaitForSeconds{FadeDelay};
  const engine::Color colour = spriteRenderer ? spriteRenderer->color : engine::Color{};
  float elapsed = 0;
  while (elapsed < fadeDuration) {
    co_await engine::NextFrame{};
    elapsed += engine::Time::deltaTime();
    if (spriteRenderer) {
      engine::Color c = colour;
      // Alpha is worked out from the colour at the start, not from the previous frame, so frame
      // rate does not change the curve: from alpha 1 over 0.75 s, 0.3 s gives 0.6. The clamp stops
      // an overshooting last frame at zero.
      c.a = colour.a * (1.0f - engine::math::Clamp01(fadeDuration > 0 ? elapsed / fadeDuration : 1.0f));
      spriteRenderer->color = c;
    }
  }
  fading_ = false;
  gameObject->SetActive(false);
  if (!isLastPaw || !pawInstructionController) co_return;
  if (pawInstructionController->harvestManager)
    pawInstructionController->harvestManager->Finish_PawInstruction();
  else if (pawInstructionController->islandStoreManager)
    pawInstructionController->islandStoreManager->FinishInstruction();
}

// ---------------------------------------------------------------- a store island's guidance

void IslandStoreManager::Start() {
  if (!TutorialRunning()) CheckToShowInstruction();
}

void IslandStoreManager::CheckToShowInstruction() {
  const int count = GameData::Saver::LoadIslandInstructionPlayCount(Map::ToString(islandId));
  if (count < HarvestManager::GuidedVisits) {
    isPlayingInstruction = true;
    if (pawInstructionController) pawInstructionController->StartThePulsingAnim();
    Utilities::DebugUtil::Log(fmt::format("CheckToShowInstruction(), playCount = {0} -> SHOW PawPulsingAnim", count));
    return;
  }
  if (pawInstructionController) pawInstructionController->Hide();
  // Harvesting is opened here only when no guidance is shown.
  if (DataManager* data = Data()) data->canInteractWithHarvest = true;
  isPlayingInstruction = false;
  Utilities::DebugUtil::Log(fmt::format("CheckToShowInstruction(), playCount = {0} -> hide PawPulsingAnim", count));
}

// The count rises when the trail is finished, not when it starts, so a visit left halfway is not
// counted.
void IslandStoreManager::FinishInstruction() {
  SaveInstructionPlayCount();
  if (bearDirector) bearDirector->FinishInstructionCanGoRoaming();
}

void IslandStoreManager::SaveInstructionPlayCount() {
  const std::string name = Map::ToString(islandId);
  const int count = GameData::Saver::LoadIslandInstructionPlayCount(name) + 1;
  Utilities::DebugUtil::LogW(fmt::format("SaveInstructionPlayCount() islandName: {0}, playCount = {1}", name, count));
  GameData::Saver::SaveIslandInstruction(name, count);
}
