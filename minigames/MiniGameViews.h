#pragma once
// The mini-game frame's prefabs: the mini-game list (view 40014) and the
// parts every mini-game scene places on its canvas (level select, star
// rewards, ticket, win, lose, pause and notice pop-ups). Canvas units on the
// 1080 x 1920 portrait reference.
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class RecyclingListView;
}

class StateView;

namespace Utilities::UI_Manager_System {
class ViewAssets;
}

namespace MiniGame {

class UILevelSelectView;
class UIPopupStarRewards;
class UIPopupWinGame;
class UIPopupLoseGame;
class UIPopupPause;
class UIPopupBuyTicket;
class UIPopupNoti;
class UIGameManager;

struct MiniGamePrefabs {
  static constexpr const char* ListMiniGames = "ListMiniGameView";
};

// Registers the list's prefab and the cells the frame's lists are made of,
// and adds view 40014 to the catalogue.
void RegisterMiniGameViews(Utilities::UI_Manager_System::ViewAssets& assets);
// Only the cells (for scenes built without the app's catalogue).
void RegisterMiniGameCells();

// A screen-space canvas of a mini-game scene, below the app's own views.
engine::GameObject* BuildSceneCanvas(const char* name);
// A scroll view with a masked viewport and a recycling list that lays its
// cells in the content (a row when horizontal, else a column).
engine::RecyclingListView* BuildScrollList(const char* name, engine::Transform* parent, engine::Vector2 position,
                                           engine::Vector2 size, bool horizontal);

UILevelSelectView* BuildLevelSelect(engine::Transform* canvas, int gameId);
UIPopupStarRewards* BuildStarRewards(engine::Transform* canvas, int gameId);
UIPopupWinGame* BuildWinPopup(engine::Transform* canvas, int gameId);
UIPopupLoseGame* BuildLosePopup(engine::Transform* canvas);
UIPopupPause* BuildPausePopup(engine::Transform* canvas);
UIPopupBuyTicket* BuildBuyTicketPopup(engine::Transform* canvas);
UIPopupNoti* BuildNoticePopup(engine::Transform* canvas);

// The common pop-ups of a level-based game, registered in the frame.
void AddCommonPopups(UIGameManager& frame, engine::Transform* canvas, int gameId);

// ---- parts the games' own builders share

class UIPopupBase;

// A one-of-N state object under parent; build its children, then Finish it.
StateView* StateObject(const char* name, engine::Transform* parent, engine::Vector2 position, engine::Vector2 size);
// Collects its children and shows the one at the index.
StateView* FinishStates(StateView* state, int index = 0);

// A pop-up's root: a dimmed screen that takes the pointer and the pop-up's
// canvas group (hidden until shown). Returns the root, inactive.
engine::GameObject* PopupRootObject(engine::Transform* canvas, const char* name);
// The pop-up's panel, the part that scales in and out; returns it.
engine::GameObject* PopupPanel(engine::GameObject& root, UIPopupBase& popup, engine::Vector2 panelSize);

template <class P>
P* BuildPopupRoot(engine::Transform* canvas, const char* name, engine::Vector2 panelSize, engine::GameObject** panel) {
  engine::GameObject* root = PopupRootObject(canvas, name);
  auto* popup = root->AddComponent<P>();
  *panel = PopupPanel(*root, *popup, panelSize);
  return popup;
}

}  // namespace MiniGame
