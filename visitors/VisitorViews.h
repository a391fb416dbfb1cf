#pragma once
// The prefabs of the visiting customers' views: the musician's offer
// (41000), Owlbert's quiz (41001) and the post bird's parcel (41002).
namespace Utilities::UI_Manager_System {
class ViewAssets;
}

struct VisitorViewPrefabs {
  static constexpr const char* Skipper = "SkipperTheMusicianView";
  static constexpr const char* Owlbert = "OwlbertView";
  static constexpr const char* PostBird = "PostBirdView";
};

// Registers the three prefabs and adds the views to the catalogue.
void RegisterVisitorViews(Utilities::UI_Manager_System::ViewAssets& assets);
