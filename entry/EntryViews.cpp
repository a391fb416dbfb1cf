#include "entry/EntryViews.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/Assets.h"
#include "engine/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "entry/EnterGameVideoView.h"
#include "entry/LoadingViews.h"
#include "entry/Loading_Splash.h"
#include "entry/SalmonItemForLoading.h"
#include "frame/Animation/AutoAnimationUIOnceWithAction.h"
#include "frame/Views/ViewBuilder.h"

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using namespace ViewBuilder;

namespace {

// Canvas units, portrait (1080 x 1920 reference). A loading view covers
// the whole screen with a picture that takes every tap, so nothing under it
// can be touched while a scene changes; its animation sits in the middle.

// The full-screen picture behind a loading view; it takes the taps.
engine::Image* Backdrop(GameObject& root, std::string sprite) {
  return AddPicture(Stretch("Background", root.transform), std::move(sprite), true);
}

// The root of a view: stretched over its layer, with the canvas group the
// base view locks while it hides.
template <class View>
View* Root(GameObject& root) {
  StretchRect(RectOf(&root));
  return AddView<View>(root);
}

// A frame animation on a picture in the middle of the view: `frames`
// sprites named prefix0, prefix1 ..., the first shown one frame after the
// play starts and each next one `interval` seconds later.
Utilities::AutoAnimationUIOnceWithAction* Animation(GameObject& root, const std::string& prefix, int frames,
                                                    float interval, Vector2 size = {560, 560}) {
  engine::Image* image = Picture("Animation", root.transform, {0, 0}, size, prefix + "0");
  auto* animation = image->gameObject->AddComponent<Utilities::AutoAnimationUIOnceWithAction>();
  for (int i = 0; i < frames; ++i) animation->sprites.push_back(prefix + std::to_string(i));
  animation->interval = interval;
  animation->img = image;
  return animation;
}

// About 2 s: five frames half a second apart.
void BuildSplash(GameObject& root) {
  auto* view = Root<Loading_Splash>(root);
  Backdrop(root, "splash_background");
  view->splashAnimation = Animation(root, "splash_logo_", 5, 0.5f, {640, 640});
}

// The bear in the middle and the icon row near the bottom edge: ten icons
// of 80 units, 16 apart (944 units across, inside the 1080 of the screen).
void BuildEnterGame(GameObject& root) {
  auto* view = Root<EnterGameVideoView>(root);
  view->imageTransform = RectOf(Backdrop(root, "entry_loading_background")->gameObject);
  view->bearImageTransform = RectOf(Picture("Bear", root.transform, {0, 160}, {420, 420}, "entry_loading_bear")->gameObject);

  constexpr float kIcon = 80.0f;
  constexpr float kStep = 96.0f;
  GameObject* row = Child("IconRow", root.transform, {0, 240},
                          {kStep * (EntryViewPrefabs::ICON_COUNT - 1) + kIcon, kIcon}, kBottom);
  const float first = -kStep * (EntryViewPrefabs::ICON_COUNT - 1) / 2.0f;
  for (int i = 0; i < EntryViewPrefabs::ICON_COUNT; ++i) {
    const std::string name = "Icon" + std::to_string(i);
    GameObject* slot = Child(name.c_str(), row->transform, {first + kStep * static_cast<float>(i), 0}, {kIcon, kIcon});
    auto* icon = slot->AddComponent<SalmonItemForLoading>();
    engine::Image* image = Picture("Image", slot->transform, {0, 0}, {kIcon, kIcon}, "entry_loading_icon");
    icon->salmonImage = image;
    icon->salmonRectTransform = RectOf(image->gameObject);
    image->gameObject->SetActive(false);
    view->salmonImages.emplace_back(icon);
  }
}

// The transition views: six frames a fifth of a second apart, about 1.2 s.
template <class View>
void BuildTransition(GameObject& root, const char* backdrop, const std::string& frames) {
  auto* view = Root<View>(root);
  Backdrop(root, backdrop);
  view->animationUIWithAction = Animation(root, frames, 6, 0.2f);
}

void BuildMapToIsland(GameObject& root) {
  auto* view = Root<Loading_MapToIsland>(root);
  Backdrop(root, "loading_island_background");
  view->loadingAnimation = Animation(root, "loading_island_", 6, 0.25f);
}

}  // namespace

void RegisterEntryViews(Utilities::UI_Manager_System::ViewAssets& assets) {
  using Prefabs = EntryViewPrefabs;
  engine::Assets::RegisterPrefabWith<RectTransform>(Prefabs::Splash, BuildSplash);
  engine::Assets::RegisterPrefabWith<RectTransform>(Prefabs::EnterGame, BuildEnterGame);
  engine::Assets::RegisterPrefabWith<RectTransform>(Prefabs::IslandToRestaurant, [](GameObject& root) {
    BuildTransition<IslandToRestaurantLoadingView>(root, "loading_restaurant_background", "loading_restaurant_");
  });
  engine::Assets::RegisterPrefabWith<RectTransform>(Prefabs::RestaurantToMap, [](GameObject& root) {
    BuildTransition<RestaurantToMapLoadingView>(root, "loading_map_background", "loading_map_");
  });
  engine::Assets::RegisterPrefabWith<RectTransform>(Prefabs::MapToIsland, BuildMapToIsland);
  engine::Assets::RegisterPrefabWith<RectTransform>(Prefabs::MiniGameToRestaurant, [](GameObject& root) {
    BuildTransition<MiniGameToRestaurantLoadingView>(root, "loading_restaurant_background", "loading_restaurant_");
  });

  assets.views.push_back({ViewId::Loading_Splash, Prefabs::Splash});
  assets.views.push_back({ViewId::EnterGameVideo, Prefabs::EnterGame});
  assets.views.push_back({ViewId::Loading_IslandToRestaurant, Prefabs::IslandToRestaurant});
  assets.views.push_back({ViewId::Loading_RestaurantToIslandMap, Prefabs::RestaurantToMap});
  assets.views.push_back({ViewId::Loading_MapToIsland, Prefabs::MapToIsland});
  assets.views.push_back({ViewId::Loading_MiniGameToRestaurant, Prefabs::MiniGameToRestaurant});
}
