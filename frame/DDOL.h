#pragma once
// The persistent service object. Its fields are the long-lived services,
// components on the same object, set when the object is assembled; no code
// creates them. Every part reaches them through DDOL::Instance() or the
// accessors of frame/Services.h.
#include "engine/Object.h"
#include "frame/IntroState.h"
#include "frame/Singleton.h"
#include "frame/TutorialTargets.h"

class DataManager;
class APICaller;
namespace Sound {
class SoundManager;
}
class ViewManager;
class AdsManager;
class CoroutineRunner;

class DDOL : public Singleton<DDOL> {
 public:
  engine::Ref<::DataManager> DataManager;
  engine::Ref<::APICaller> ApiCaller;
  engine::Ref<Sound::SoundManager> SoundManager;
  engine::Ref<::ViewManager> ViewManager;
  engine::Ref<IntroState> IntroController;  // the tutorials' IntroController
  engine::Ref<TutorialTargetRegistry> viewTutorialMappingController;
  engine::Ref<::AdsManager> AdsManager;
  engine::Ref<CoroutineRunner> coroutineRunner;

 protected:
  void OnAwake() override;
};
