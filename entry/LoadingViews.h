#pragma once
// The transition views that carry the player between the restaurant, the
// world map, an island and the mini-games (views 10002 to 10005). Each holds
// back in-game notifications while it loads its scene, then hands the new
// scene to that scene's manager.
#include "engine/Object.h"
#include "frame/Animation/AutoAnimationUIOnceWithAction.h"
#include "frame/Views/BaseView.h"
#include "server/Records/IslandId.h"

// Island -> restaurant (10002).
class IslandToRestaurantLoadingView : public Utilities::UI_Manager_System::BaseView {
 public:
  engine::Ref<Utilities::AutoAnimationUIOnceWithAction> animationUIWithAction;

  static void HideAll_ShowThisView();

  void Initialize(const ViewParams& params_) override;
  void OnStartShowing() override;

 private:
  void OnLoaded();
};

// Restaurant -> world map (10003). "Leave Restaurant" goes out before the
// load, while the restaurant's savers still listen, as on every other way
// out of the restaurant.
class RestaurantToMapLoadingView : public Utilities::UI_Manager_System::BaseView {
 public:
  engine::Ref<Utilities::AutoAnimationUIOnceWithAction> animationUIWithAction;

  void Initialize(const ViewParams& params_) override;
  void OnStartShowing() override;

 private:
  void OnLoaded();
};

// World map -> island (10004): loads the island's scene and, when its own
// animation ends, starts the island with its ambience.
class Loading_MapToIsland : public Utilities::UI_Manager_System::BaseView {
 public:
  static inline Map::IslandId islandIdToLoad{};  // the island whose scene is loaded; kept for the run

  engine::Ref<Utilities::AutoAnimationUIOnceWithAction> loadingAnimation;  // plays once per showing

  static void HideAll_ShowThisView(Map::IslandId islandId);
  // The island's ambience sound key; null for a value without one.
  static const char* AmbienceOf(Map::IslandId islandId);

  void Initialize(const ViewParams& params_) override;
  void OnStartShowing() override;
  // Run by the view's animation when it ends.
  void EndVideoAction();
};

// Mini-game -> restaurant (10005). The parameter "ShowMiniGame" (bool) says
// whether the mini-game list opens over the restaurant; without it the
// previous showing's choice stays.
class MiniGameToRestaurantLoadingView : public Utilities::UI_Manager_System::BaseView {
 public:
  static constexpr const char* KEY_SHOW_MINI_GAME = "ShowMiniGame";

  engine::Ref<Utilities::AutoAnimationUIOnceWithAction> animationUIWithAction;
  bool showMiniGameWindow = true;

  void Initialize(const ViewParams& params_) override;
  void OnEndShowing() override;

 private:
  void OnLoaded();
};
