/*
 * Runs the four loading transitions. Each Initialize takes the notification lock, and the lock is
 * released once the scene is up. Three of the views pass their animation to LoadSceneWithAnimation
 * and carry on in OnLoaded, which unlocks, hides the view and starts whatever the new scene needs.
 * The map-to-island view instead starts the scene load and its own animation side by side, and
 * carries on from the animation's end. Its target island sits in a static field, which has to be
 * set before the view is shown.
 */
#include "entry/LoadingViews.h"

#include <string>

#include "engine/MessageBus.h"
#include "engine/Object.h"
#include "entry/SceneEntries.h"
#include "restaurant/RestaurantSceneMaster.h"
#include "frame/DebugUtil.h"
#include "frame/Events.h"
#include "frame/Scenes/LoadSceneUtil.h"
#include "frame/Services.h"
#include "frame/Sound/AudioConstant.h"
#include "frame/Sound/SoundManager.h"
#include "frame/ViewId.h"
#include "frame/ViewManager.h"
#include "server/DataManager.h"
#include "tutorial/IntroController.h"

using Utilities::LoadSceneUtil;

namespace {

void Lock() {
  if (DataManager* data = Data()) data->LockShowingNotifications();
}

void UnlockAfterDelay() {
  if (DataManager* data = Data()) data->UnlockShowingNotifications_HasDelay();
}

}  // namespace

// ---------------------------------------------------------------- island -> restaurant

void IslandToRestaurantLoadingView::HideAll_ShowThisView() {
  if (ViewManager* views = Views()) views->HideAllAndShow(ViewId::Loading_IslandToRestaurant);
}

void IslandToRestaurantLoadingView::Initialize(const ViewParams& /*params_*/) { Lock(); }

void IslandToRestaurantLoadingView::OnStartShowing() {
  // The load finishes later, when this view may already be gone. The Ref is tested in the
  // callback, so OnLoaded runs only on a live view.
  engine::Ref<IslandToRestaurantLoadingView> self(this);
  LoadSceneUtil::LoadSceneWithAnimation(SceneName::Restaurant, animationUIWithAction.get(), [self] {
    if (self) self->OnLoaded();
  });
}

void IslandToRestaurantLoadingView::OnLoaded() {
  UnlockAfterDelay();
  RestaurantSceneMaster::Load();
  // Load() only schedules the restaurant's start for the next frame, so the delayed hide keeps
  // this view on top while the ship menu appears underneath.
  if (ViewManager* views = Views()) views->Hide(this, RestaurantSceneMaster::DELAY_TO_START_RESTAURANT);
  DDOL* ddol = DDOL::Instance();
  // The tutorial moves on only if the fish race is the current intro; returning from an island
  // during another intro, or with no intro controller, sends nothing.
  if (ddol != nullptr && ddol->IntroController &&
      ddol->IntroController->currentIntroId() == ViewId::Tutorial_FishRace) {
    engine::Messenger::Broadcast(TutorialEvent::OnNextStep);
  }
}

// ---------------------------------------------------------------- restaurant -> world map

void RestaurantToMapLoadingView::Initialize(const ViewParams& /*params_*/) {
  Lock();
  DataManager* data = Data();
  if (data == nullptr) return;
  // Either tutorial flag alone is enough to choose the tutorial's island data. The request goes
  // out here, before the map scene starts loading.
  if (data->isPlayingTutorialHarvest || data->playingTutorialIslandTraveling) data->Tutorial_LoadIslandData();
  else data->LoadIslandData();
}

void RestaurantToMapLoadingView::OnStartShowing() {
  // The restaurant saves its leaving time, customers, floor shells and
  // trash on this message, so it must go out while the restaurant exists.
  engine::Messenger::Broadcast(RestaurantEvent::LeaveRestaurant);
  engine::Ref<RestaurantToMapLoadingView> self(this);
  LoadSceneUtil::LoadSceneWithAnimation(SceneName::WorldMap, animationUIWithAction.get(), [self] {
    if (self) self->OnLoaded();
  });
}

void RestaurantToMapLoadingView::OnLoaded() {
  UnlockAfterDelay();
  if (ViewManager* views = Views()) views->Hide(this);
  // Looked up only now because the entry is a component of the freshly loaded scene; without one,
  // the view still hides and nothing else happens.
  if (auto* map = engine::Object::FindObjectOfType<WorldMapEntry>()) map->Init();
}

// ---------------------------------------------------------------- world map -> island

void Loading_MapToIsland::HideAll_ShowThisView(Map::IslandId islandId) {
  // Stored before the view is shown, since OnStartShowing and EndVideoAction read it and no view
  // parameter carries it.
  islandIdToLoad = islandId;
  if (ViewManager* views = Views()) views->HideAllAndShow(ViewId::Loading_MapToIsland);
}

const char* Loading_MapToIsland::AmbienceOf(Map::IslandId islandId) {
  using Map::IslandId;
  using Sound::AudioConstant;
  switch (islandId) {
    case IslandId::KavraFujiSan: return AudioConstant::IsLand_Fujisan;
    case IslandId::BenjiRanch: return AudioConstant::IsLand_Benji;
    case IslandId::CaveIsland: return AudioConstant::IsLand_ExplorerCaverm;
    case IslandId::InconvenientStore: return AudioConstant::IsLand_InconvenientStore;
    case IslandId::WinterWonderland: return AudioConstant::IsLand_WinterWonderland;
    case IslandId::TropicalParadise: return AudioConstant::IsLand_Tropical;
    case IslandId::HanamiIsland: return AudioConstant::IsLand_Hanami;
    case IslandId::EasterNest: return AudioConstant::IsLand_EasterNest;
    case IslandId::ToyFare: return AudioConstant::IsLand_ToyFare;
    case IslandId::WaterfallBoost: return AudioConstant::IsLand_WaterfallBoost;
    case IslandId::MapleTown: return AudioConstant::IsLand_MapleTown;
    case IslandId::ZeusCreek: return AudioConstant::IsLand_Zeus;
  }
  // Reached by a value that matches no case; EndVideoAction then plays no ambience but still
  // starts the island.
  return nullptr;
}

void Loading_MapToIsland::Initialize(const ViewParams& /*params_*/) { Lock(); }

void Loading_MapToIsland::OnStartShowing() {
  // This callback captures nothing from the view, so the unlock happens even if the view has gone
  // by the time the scene is loaded.
  LoadSceneUtil::LoadScene(Map::ToString(islandIdToLoad), [] { UnlockAfterDelay(); });
  if (!loadingAnimation) return;
  loadingAnimation->Reset();
  engine::Ref<Loading_MapToIsland> self(this);
  loadingAnimation->PlayAnimation(false, [self] {
    if (self) self->EndVideoAction();
  });
}

void Loading_MapToIsland::EndVideoAction() {
  if (ViewManager* views = Views()) views->Hide(this);
  UnlockAfterDelay();
  Sound::SoundManager* sounds = Sounds();
  if (const char* ambience = AmbienceOf(islandIdToLoad); ambience != nullptr && sounds != nullptr)
    sounds->Play(ambience);
  if (auto* island = engine::Object::FindObjectOfType<IslandEntry>()) island->Start_();
}

// ---------------------------------------------------------------- mini-game -> restaurant

void MiniGameToRestaurantLoadingView::Initialize(const ViewParams& params_) {
  if (params_.count(KEY_SHOW_MINI_GAME) != 0) {
    const auto value = GetViewParam<bool>(params_, KEY_SHOW_MINI_GAME);
    // A parameter that is present but does not yield a bool counts as false, while an absent one
    // leaves the field untouched.
    showMiniGameWindow = value.has_value() && *value;
  }
  Lock();
}

// The load starts here and not in OnStartShowing, so it begins only after the base class has
// finished its own end-of-showing work.
void MiniGameToRestaurantLoadingView::OnEndShowing() {
  BaseView::OnEndShowing();
  if (showMiniGameWindow) {
    if (ViewManager* views = Views()) views->Show(ViewId::ListMiniGames);
  }
  engine::Ref<MiniGameToRestaurantLoadingView> self(this);
  LoadSceneUtil::LoadSceneWithAnimation(SceneName::Restaurant, animationUIWithAction.get(), [self] {
    if (self) self->OnLoaded();
  });
}

void MiniGameToRestaurantLoadingView::OnLoaded() {
  UnlockAfterDelay();
  Utilities::DebugUtil::LogW("MiniGameToRestaurantLoadingView: the restaurant has loaded");
  RestaurantSceneMaster::Load();
  if (ViewManager* views = Views()) views->Hide(this, RestaurantSceneMaster::DELAY_TO_START_RESTAURANT);
}
