#pragma once
// The restaurant's way into the level-based mini-games (view 40014): it asks
// the server for the mini-game list and then shows three buttons, each of
// which leaves the restaurant and loads its game's scene. A game whose scene
// is not part of the program yet shows its button disabled.
//
// KavraMiniManager is the hub menu of a scrolling row of mini-game buttons:
// its buttons only lock the row, a fling disables them, and a bus message
// blocks or frees its pointer input.
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "frame/Views/BaseView.h"

namespace engine {
class RectTransform;
}

namespace GameView {

class ListMiniGameView : public Utilities::UI_Manager_System::BaseView {
 public:
  engine::Ref<engine::GameObject> vListMinigames;
  engine::Ref<engine::Button> btnPrepRumble, btnFishRace, btnVedovereZizozi;

  ViewId Id() const override { return ViewId::ListMiniGames; }
  void Initialize(const ViewParams& params_) override;

  void OnClickCloseButton(engine::RectTransform* rect);
  void PressPrepRumble(engine::RectTransform* rect);
  void PressFishRace(engine::RectTransform* rect);
  void PressVedovereZizozi(engine::RectTransform* rect);

 private:
  void Enter(engine::RectTransform* rect, std::string sceneName, bool prepRumble);
};

}  // namespace GameView

namespace Manager {

class KavraMiniManager : public engine::Component {
 public:
  static constexpr float kStillVelocity = 15.0f;

  engine::Ref<engine::ScrollRect> buttonsScrollRect;
  std::vector<engine::Ref<engine::Button>> miniGameButtons;
  engine::Ref<engine::GraphicRaycaster> rayCaster;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  void SetButtons(bool value);
  void ReceiveEventBlockKavraMiniCanvasRayCaster(bool block);
  static void SendEventBlockKavraMiniCanvasRayCaster(bool block);
  // Bound to the scroll view's value change.
  void ScrollingButtons();

  void PlayStartGameSfxAndDisableButtons() { SetButtons(false); }
  void ButtonTakoyaki() { SetButtons(false); }
  void ButtonTakoyakiMechanicChanges() { SetButtons(false); }
  void ButtonVedovereZizozi() { SetButtons(false); }
  void ButtonVedovereZizoziMechanicChanges() { SetButtons(false); }
  void ButtonKavraMartMiniGame() { SetButtons(false); }
  void ButtonKavraMartMiniGameMechanicChanges() { SetButtons(false); }
};

}  // namespace Manager
