#include "entry/RestaurantSceneMaster.h"

#include "frame/DDOL.h"
#include "frame/ViewId.h"
#include "frame/ViewManager.h"

void RestaurantSceneMaster::Load() { engine::Routines::Run(Loading(), nullptr); }

engine::Routine RestaurantSceneMaster::Loading() {
  co_await engine::NextFrame{};
  Setup();
}

void RestaurantSceneMaster::Setup() {
  DDOL* ddol = DDOL::Instance();
  if (ddol == nullptr || !ddol->ViewManager) return;
  ddol->ViewManager->Show(ViewId::ShipMenuView, {}, 0, false, nullptr, true, false);
}
