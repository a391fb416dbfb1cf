#pragma once
// The prefabs of the story and intro views and their catalogue entries: the
// opening story (20003, see RegisterOpeningStoryView), the Prep Rumble intro (30001), the staff
// introductions (42000-42004), the special customers' comics (43000-43007)
// and dialogs (44000-44005). Texts and pictures of the stories come from
// content/tutorial/stories.json.
#include <string>
#include <vector>

#include "engine/JsonRecord.h"
#include "engine/Math.h"
#include "frame/ViewId.h"
#include "frame/Views/ViewAssets.h"

namespace Intro {

// One message of a story: its text (none for a picture-only beat) and its
// picture's frames, or two pictures shown one after the other.
struct StoryBeat {
  std::string text;
  std::vector<std::string> frames;
  std::vector<std::vector<std::string>> subPictures;
  static auto Fields() {
    using engine::json::Field;
    return std::tuple{Field("text", &StoryBeat::text), Field("frames", &StoryBeat::frames),
                      Field("subPictures", &StoryBeat::subPictures)};
  }
};

struct Story {
  int view = -1;
  std::vector<StoryBeat> beats;
  static auto Fields() {
    using engine::json::Field;
    return std::tuple{Field("view", &Story::view), Field("beats", &Story::beats)};
  }
};

class DialogView;
}  // namespace Intro
namespace engine {
class Transform;
}
namespace Intro {
// The tutorials' speech box: its panel, the typed text and its next button over the whole box.
DialogView* MakeSpeechBox(const char* name, engine::Transform* parent, engine::Vector2 position);

// The authored story of a view; null for a view without one.
const Story* FindStory(ViewId view);

}  // namespace Intro

// Every view above but the opening story.
void RegisterTutorialViews(Utilities::UI_Manager_System::ViewAssets& assets);
// The opening story. The first sign-up shows it once it is in the catalogue,
// so the game registers it together with the first-day tutorial it leads to.
void RegisterOpeningStoryView(Utilities::UI_Manager_System::ViewAssets& assets);
