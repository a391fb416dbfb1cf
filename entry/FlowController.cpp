#include "entry/FlowController.h"

#include "engine/Log.h"
#include "frame/Services.h"
#include "frame/ViewId.h"
#include "frame/ViewManager.h"
#include "frame/Views/ViewAssets.h"
#include "server/DataManager.h"

void FlowController::StartGame() {
  ViewManager* manager = Views();
  if (manager == nullptr) return;
  ViewManager& views = *manager;
  const DataManager* data = Data();
  const bool signUp = data != nullptr && data->isStartGameBySignUp;
  // The opening story ends in the entry loading; a game without the story
  // goes there at once rather than leaving a new player on an empty screen.
  const bool hasStory = views.viewAssets && views.viewAssets->GetAssetById(ViewId::StoryLineViewBeginning).has_value();
  if (signUp && !hasStory) engine::Log::Warning("FlowController: no opening story in this game; entering the game");
  views.HideAllAndShow(signUp && hasStory ? ViewId::StoryLineViewBeginning : ViewId::EnterGameVideo);
}
