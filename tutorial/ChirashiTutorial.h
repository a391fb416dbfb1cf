#pragma once
// The Vedovere Zizozi tutorial (30007) in its six variants, chosen by the
// round it is opened for: round 1 walks from the ship's left menu into the
// first round and coaches the first bowl; round 21 brings the octopus thief;
// 41 the sauce refill; 61 the salmon refill; 81 the four garnish refills;
// 101 the chirashi-mix refill. The game drives the forced steps with
// "OnNextStep" while this tutorial runs; what the steps ask of the game goes
// through ChirashiTutorialHooks (installed by the program), and the end
// through MiniGameTutorialHooks.
#include <functional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "tutorial/FishRaceTutorial.h"

namespace Utilities {
class AutoAnimationUIOnceWithAction;
}

namespace Intro {

struct ChirashiTutorialHooks {
  // Empties one ingredient's plate so that its refill can be shown; the
  // ingredient by the game's own spelling ("Umami_Sauce").
  static inline std::function<void(const std::string&)> takeAllIngredient;
  static inline std::function<void()> askAThiefToShowUp;
  // The umami sauce pop-up's swipe-up hint.
  static inline std::function<void(bool)> toogleSauceHintUp;
};

class TutorialChirashi : public TutorialView {
 public:
  static constexpr float DELAY_OPEN_SIMPLE_POPUP = 0.15f;
  static constexpr float DELAY_OPEN_LEFT_MENU = 0.3f;
  static constexpr float DELAY_SHOW_THIEF = 0.7f;

  std::vector<engine::Ref<Utilities::AutoAnimationUIOnceWithAction>> listAnimBearTalking;
  engine::Ref<engine::GameObject> animDragChirashiMix;
  int roundLevel = 1;

  ViewId Id() const override { return ViewId::Tutorial_Chirashi; }
  void Update() override { TendStep(*this, waitedForTarget_); }
  void Initialize(const ViewParams& params) override;
  void OnStartShowing() override;
  void OnEndTutorial() override;
  void OnMessageStartShowing() override;
  void OnMessageShowedCompletely() override;

  // The steps of a round; none for a round without a tutorial.
  static std::vector<StepTutorial> StepsOf(TutorialChirashi* view, int round);

 private:
  float waitedForTarget_ = 0;
  ViewParams params_;
};

}  // namespace Intro
