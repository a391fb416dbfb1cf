/*
 * Shows the restaurant's mini-game list once the server has answered, and turns a press on a game
 * into a scene change. The three game handlers share one path, Enter, which checks the scene,
 * announces the departure from the restaurant, loads the scene and then hides the open views, in
 * that order. The hub menu in the second half shares no state with the list: the speed of its
 * scroll row decides whether its buttons are enabled, and a bus message decides whether its
 * raycaster is.
 */
#include "minigames/ListMiniGameView.h"

#include <cmath>
#include <utility>

#include "engine/Log.h"
#include "engine/MessageBus.h"
#include "engine/platform/Toast.h"
#include "frame/Buttons/Button_.h"
#include "frame/DDOL.h"
#include "frame/Events.h"
#include "frame/IntroState.h"
#include "frame/Scenes/LoadSceneUtil.h"
#include "frame/Services.h"
#include "frame/Sound/AudioConstant.h"
#include "frame/Sound/SoundManager.h"
#include "engine/ui/RectTransform.h"
#include "frame/ViewManager.h"
#include "server/APICaller.h"

namespace GameView {

void ListMiniGameView::Initialize(const ViewParams& params_) {
  BaseView::Initialize(params_);
  if (vListMinigames) vListMinigames->SetActive(false);
  // A game whose scene the program does not have yet cannot be entered.
  const std::pair<engine::Ref<engine::Button>, const char*> games[] = {
      {btnPrepRumble, SceneName::PrepRumble}, {btnFishRace, SceneName::FishRace},
      {btnVedovereZizozi, SceneName::VedovereZizozi}};
  for (const auto& [button, scene] : games) {
    if (button) button->SetInteractable(SceneChecker::Exist(scene));
  }
  // Without an API the method ends here: the list stays hidden and no toast appears.
  APICaller* api = Api();
  if (api == nullptr) return;
  // The reply comes later, so the callback tests this reference before it touches the view.
  engine::Ref<ListMiniGameView> self(this);
  api->ListAllMiniGame(
      [self](std::vector<MiniGameData::ListMiniGame>) {
        if (self && self->vListMinigames) self->vListMinigames->SetActive(true);
      },
      // The list stays hidden; the player reads why and may open it again.
      [](int, const std::string& message) {
        engine::Toast::Show("The mini-games could not be loaded: " + message + " Close the list and open it again.");
      });
}

// While the mini-game tutorial is the current intro step the press is dropped, so closing the list
// cannot break off the tutorial.
void ListMiniGameView::OnClickCloseButton(engine::RectTransform* rect) {
  DDOL* ddol = DDOL::Instance();
  if (ddol != nullptr && ddol->IntroController && ddol->IntroController->currentIntroId() == ViewId::Tutorial_MiniGame) {
    return;
  }
  engine::Ref<ListMiniGameView> self(this);
  Button_::Press_(rect, [self] {
    if (!self) return;
    if (ViewManager* views = Views()) views->Hide(self.get());
  });
}

void ListMiniGameView::Enter(engine::RectTransform* rect, std::string sceneName, bool prepRumble) {
  // The callback owns the scene name and captures no view, so it depends neither on the caller's
  // string nor on the list still being open.
  Button_::Press_(rect, [sceneName = std::move(sceneName), prepRumble] {
    if (!SceneChecker::Exist(sceneName)) {
      engine::Log::Warning("Mini-game list: the scene " + sceneName + " is not part of the program");
      return;
    }
    engine::Messenger::Broadcast(RestaurantEvent::LeaveRestaurant);
    Utilities::LoadSceneUtil::LoadSceneV2(sceneName, [prepRumble] {
      // PressPrepRumble alone passes true, so the sound and the paw animation message belong to
      // that game's start; the views are hidden for each game.
      if (prepRumble) {
        if (Sound::SoundManager* sounds = Sounds()) sounds->Play(Sound::AudioConstant::MiniGame_PrepRumble);
        engine::Messenger::Broadcast(LiteralEvent::RumblePlayPawHandAnim, true);
      }
      if (ViewManager* views = Views()) views->HideAllSceneIgnoreTutorial();
    });
  });
}

void ListMiniGameView::PressPrepRumble(engine::RectTransform* rect) { Enter(rect, SceneName::PrepRumble, true); }
void ListMiniGameView::PressFishRace(engine::RectTransform* rect) { Enter(rect, SceneName::FishRace, false); }
void ListMiniGameView::PressVedovereZizozi(engine::RectTransform* rect) {
  Enter(rect, SceneName::VedovereZizozi, false);
}

}  // namespace GameView

namespace Manager {

void KavraMiniManager::Start() {
  SetButtons(true);
  if (rayCaster) rayCaster->SetEnabled(true);
  if (buttonsScrollRect) {
    engine::Ref<KavraMiniManager> self(this);
    buttonsScrollRect->onValueChanged.AddListener(this, [self](engine::Vector2) {
      if (self) self->ScrollingButtons();
    });
  }
}

// Listening is tied to being enabled: a block message sent while the component is disabled is
// missed, and the raycaster keeps its last setting.
void KavraMiniManager::OnEnable() {
  engine::Messenger::AddListener(UIEvent::BlockKavraMiniCanvasRayCaster, this,
                                 &KavraMiniManager::ReceiveEventBlockKavraMiniCanvasRayCaster);
}

void KavraMiniManager::OnDisable() {
  engine::Messenger::RemoveListener(UIEvent::BlockKavraMiniCanvasRayCaster, this,
                                    &KavraMiniManager::ReceiveEventBlockKavraMiniCanvasRayCaster);
}

void KavraMiniManager::SetButtons(bool value) {
  for (const auto& button : miniGameButtons) {
    if (button) button->SetEnabled(value);
  }
}

void KavraMiniManager::ReceiveEventBlockKavraMiniCanvasRayCaster(bool block) {
  if (rayCaster) rayCaster->SetEnabled(!block);
}

void KavraMiniManager::SendEventBlockKavraMiniCanvasRayCaster(bool block) {
  engine::Messenger::Broadcast(UIEvent::BlockKavraMiniCanvasRayCaster, block);
}

void KavraMiniManager::ScrollingButtons() {
  if (!buttonsScrollRect) return;
  const float vx = buttonsScrollRect->velocity().x;
  // Both limits count as still: at 15 or -15 the buttons are enabled, at 16 or -16 they are
  // disabled.
  SetButtons(vx >= -kStillVelocity && vx <= kStillVelocity);
}

}  // namespace Manager
