/*
 * Connects the cabin to the shared service object, looking the wanted service up on each call and
 * falling through quietly when it is absent. RegisterTutorialTarget renames its object before that
 * lookup, so the new name sticks even without a tutorial controller, while AddTutorialTarget
 * leaves the name alone.
 */
#include "cabin/CabinServices.h"

#include "frame/DDOL.h"
#include "frame/IntroState.h"
#include "frame/Services.h"
#include "frame/Sound/SoundManager.h"
#include "frame/TutorialTargets.h"

namespace Cabin {

void PlayCabinSound(std::string_view name) {
  if (Sound::SoundManager* sounds = Sounds()) sounds->Play(name);
}

ViewId CurrentIntroId() {
  DDOL* ddol = DDOL::Instance();
  return ddol != nullptr && ddol->IntroController ? ddol->IntroController->currentIntroId() : ViewId::None;
}

void RegisterTutorialTarget(engine::GameObject* target, const std::string& name) {
  if (target == nullptr) return;
  target->name = name;
  DDOL* ddol = DDOL::Instance();
  if (ddol != nullptr && ddol->viewTutorialMappingController) ddol->viewTutorialMappingController->AddMapper(target, name);
}

void AddTutorialTarget(engine::GameObject* target, const std::string& name) {
  if (target == nullptr) return;
  DDOL* ddol = DDOL::Instance();
  if (ddol != nullptr && ddol->viewTutorialMappingController) ddol->viewTutorialMappingController->AddMapper(target, name);
}

}  // namespace Cabin
