/*
 * Wraps services that may be absent: without a sound service nothing plays, and without an intro
 * controller the default intro is returned, so callers need no null checks.
 */
#include "minigames/FishRace/RaceSupport.h"

#include "engine/Object.h"
#include "frame/DDOL.h"
#include "frame/Services.h"
#include "frame/Sound/SoundManager.h"
#include "minigames/EventDispatcher.h"

namespace FishRace {

void PlaySound(const char* name) {
  if (Sound::SoundManager* sounds = Sounds()) sounds->Play(name);
}

IntroState::Intro RunningIntro() {
  DDOL* ddol = DDOL::Instance();
  if (ddol == nullptr || !ddol->IntroController) return {};
  return ddol->IntroController->currentIntro();
}

bool FishRaceTutorialRuns() { return RunningIntro().viewId == ViewId::Tutorial_FishRace; }

bool TutorialAtLevelOne() {
  const IntroState::Intro intro = RunningIntro();
  if (intro.viewId != ViewId::Tutorial_FishRace) return false;
  // Parameters that lack the start level count as 0 and fail the test, as a start level of 3 does;
  // only an empty set passes without the key.
  return intro._params.empty() ||
         GetViewParam<int>(intro._params, MiniGame::TutorialMinigameUtils::KEY_LEVEL_START).value_or(0) == 1;
}

void MoveMarkerTo(engine::Transform* marker, const engine::Transform* target) {
  if (marker == nullptr || target == nullptr) return;
  engine::Vector3 p = marker->position();
  p.x = target->position().x;
  p.z = target->position().z;
  marker->SetPosition(p);
}

}  // namespace FishRace
