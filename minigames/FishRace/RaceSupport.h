#pragma once
// Small pieces the race's parts share: the sound service, the running intro
// and the Fish Race tutorial's tests, and moving a lane's marker.
#include "frame/IntroState.h"

namespace engine {
class Transform;
}

namespace FishRace {

void PlaySound(const char* name);
// The running intro (view id None and no parameters when none runs).
IntroState::Intro RunningIntro();
// The Fish Race tutorial (30005) runs.
bool FishRaceTutorialRuns();
// It runs at level 1: without parameters, or with a start level of 1.
bool TutorialAtLevelOne();
// Puts the marker at the x and z of target, keeping its own y.
void MoveMarkerTo(engine::Transform* marker, const engine::Transform* target);

}  // namespace FishRace
