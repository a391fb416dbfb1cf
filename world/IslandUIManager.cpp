/*
 * Records which island the player is on and decides how the visit begins: harvest tutorial, travel
 * tutorial or normal visit, tested in that order. OnEnable stores the scene and starts listening;
 * Start_ later picks the branch from flags in DataManager. The message and a normal start both run
 * the timed routine that sets canInteractWithHarvest.
 */
#include "world/IslandUIManager.h"

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/MessageBus.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "frame/Events.h"
#include "frame/GCHandler.h"
#include "frame/Services.h"
#include "frame/ViewManager.h"
#include "server/DataManager.h"
#include "world/IslandTutorials.h"

using Manager::CurrentScene;

std::optional<CurrentScene> IslandUIManager::SceneOf(std::string_view sceneName) {
  struct Entry {
    std::string_view name;
    CurrentScene scene;
  };
  static constexpr Entry kScenes[] = {
      {"KavraFujiSan", CurrentScene::KavraFujiSan},
      {"BenjiRanch", CurrentScene::BenjiRanch},
      {"CaveIsland", CurrentScene::CaveIsland},
      {"EasterNest", CurrentScene::EasterNest},
      {"InconvenientStore", CurrentScene::InconvenientStore},
      {"MapleTown", CurrentScene::MapleTown},
      {"ToyFare", CurrentScene::ToyFare},
      {"TropicalParadise", CurrentScene::TropicalParadise},
      {"WaterfallBoost", CurrentScene::WaterfallBoost},
      {"ZeusCreek", CurrentScene::ZeusCreek},
  };
  for (const Entry& entry : kScenes) {
    // The match is exact, case included: "BenjiRanch" is found, "benjiranch" gives nullopt.
    if (entry.name == sceneName) return entry.scene;
  }
  return std::nullopt;
}

void IslandUIManager::OnEnable() {
  // Enabling twice without a disable between must not register twice, or one broadcast would start
  // several routines.
  if (!listening_) {
    engine::Messenger::AddListener(MapEvent::CanInteractWithHarvest, this, &IslandUIManager::EnableInteractWithHarvest);
    listening_ = true;
  }
  DataManager* data = Data();
  // The scene being built is the active one once its load completes; the
  // manager's own object knows the scene it belongs to from the start.
  const engine::Scene* scene = gameObject->scene();
  const std::string_view name =
      scene != nullptr ? std::string_view(scene->name) : std::string_view(engine::SceneManager::GetActiveScene().name);
  if (data != nullptr) {
    // An unknown scene name leaves currentScene as it was.
    if (auto current = SceneOf(name)) data->currentScene = *current;
  }
}

void IslandUIManager::OnDisable() {
  if (!listening_) return;
  engine::Messenger::RemoveListener(MapEvent::CanInteractWithHarvest, this,
                                    &IslandUIManager::EnableInteractWithHarvest);
  listening_ = false;
}

void IslandUIManager::Start_() {
  Utilities::GCHandler::Initialize(gameObject);
  DataManager* data = Data();
  const bool harvestTutorial = data != nullptr && data->isPlayingTutorialHarvest;
  const bool travelTutorial = data != nullptr && data->playingTutorialIslandTraveling;
  engine::Log::Info(fmt::format("[IslandUIManager] {0} - {1}", harvestTutorial, travelTutorial));
  if (harvestTutorial) {
    data->canInteractWithHarvest = false;
    IslandTutorials::ShowHarvestTutorialAtStep(HarvestTutorialFirstStep, true);
    // Returning here keeps the ship HUD from replacing the tutorial and leaves the spots closed,
    // as no reopening routine has been started.
    return;
  }
  if (travelTutorial) {
    data->canInteractWithHarvest = false;
    // Must be set before the view is shown, because the tutorial resumes from this step.
    data->tutorialStepID = IslandTravelTutorialFirstStep;
    IslandTutorials::ShowIslandTravelTutorial(true);
    return;
  }
  if (ViewManager* views = Views()) views->HideAllAndShow(ViewId::ShipMenuView);
  EnableInteractWithHarvest();
  if (data != nullptr) {
    data->isShowingUI = false;
    data->canInteractWithHarvest = true;
  }
}

namespace {
engine::Routine ResetInteractCo(float seconds) {
  co_await engine::WaitForSeconds{seconds};
  // The data is fetched after the wait, so no pointer is held across that second.
  if (DataManager* data = Data()) data->canInteractWithHarvest = true;
}
}  // namespace

void IslandUIManager::EnableInteractWithHarvest() {
  // Each call starts its own routine: messages at 0 s and 0.4 s set the flag at about 1 s and 1.4
  // s.
  engine::Routines::Run(ResetInteractCo(ResetInteractSeconds), this);
}
