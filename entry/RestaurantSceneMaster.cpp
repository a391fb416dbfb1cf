/*
 * Starts the restaurant in three steps: Load launches the Loading routine, which waits one frame
 * and then lets Setup show the ship menu.
 */
#include "entry/RestaurantSceneMaster.h"

#include "frame/Services.h"
#include "frame/ViewId.h"
#include "frame/ViewManager.h"

void RestaurantSceneMaster::Load() { engine::Routines::Run(Loading(), nullptr); }

engine::Routine RestaurantSceneMaster::Loading() {
  co_await engine::NextFrame{};
  Setup();
}

void RestaurantSceneMaster::Setup() {
  if (ViewManager* views = Views()) views->Show(ViewId::ShipMenuView, {}, 0, false, nullptr, true, false);
}
