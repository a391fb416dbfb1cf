/*
 * Carries a player from the choice of a level to a running round and back again. A choice goes
 * through OnLevelChosen, which picks how the round is paid for and asks the server through
 * RequestRound; only its success callback reaches PlayGame, which shows the play view and sends it
 * the level. The startingRound_ flag keeps a second request from going out while one waits.
 * Callbacks may run after the scene has gone, so they hold weak references or look the manager up
 * again.
 */
#include "minigames/Chirashi/GameManager.h"

#include <utility>

#include "engine/MessageBus.h"
#include "engine/ui/Input.h"
#include "frame/DeveloperSettings.h"
#include "frame/Events.h"
#include "frame/Services.h"
#include "frame/Sound/AudioConstant.h"
#include "frame/Sound/SoundManager.h"
#include "minigames/Chirashi/GamePlayView.h"
#include "minigames/LevelSelect.h"
#include "minigames/ResultPopups.h"
#include "server/APICaller.h"
#include "server/DataManager.h"
#include "server/Internet/InternetUtils.h"
#include "server/Records/MiniGameRecords.h"

namespace Chirashi {

using MiniGame::EventDispatcher;
using MiniGame::EventId;
using MiniGame::PopupType;
using MiniGame::ViewType;

// ---------------------------------------------------------------- server calls

void Chirashi_ApiMapping::PlayMiniGame(const std::string& type, std::function<void()> OnComplete,
                                       std::function<void()> onError, int levelId) {
  // With no server client the round starts inside this very call, so a caller's callback can run
  // before PlayMiniGame returns.
  APICaller* api = Api();
  if (api == nullptr) {
    if (OnComplete) OnComplete();
    return;
  }
  api->PlayMiniGame(
      kGameId, type, [OnComplete = std::move(OnComplete)] { if (OnComplete) OnComplete(); },
      [onError = std::move(onError)](int, const std::string& message) {
        ShowPopupMessage(message);
        if (onError) onError();
      },
      -1, levelId);
}

void Chirashi_ApiMapping::ShowPopupMessage(const std::string& message) {
  if (MiniGame::UIGameManager* frame = MiniGame::CurrentFrame()) frame->ShowNoti(message);
}

// ---------------------------------------------------------------- the game manager

GameManager* GameManager::Current() { return engine::Object::FindObjectOfType<GameManager>(); }

// The level select gets the choice as a callback. The reference is tested when it runs, so a
// choice made after this manager is destroyed does nothing.
void GameManager::ShowViewLevelSelect() {
  MiniGame::UIGameManager* frame = MiniGame::CurrentFrame();
  if (frame == nullptr) return;
  engine::Ref<GameManager> self(this);
  MiniGame::SelectLevelAction choose = [self](int levelId, int levelIdx) {
    if (self) self->OnLevelChosen(levelId, levelIdx);
  };
  frame->ShowView(ViewType::LevelSelect, {choose});
}

// Sends one play request and runs onStarted only on success. A call made while another request
// waits is dropped without running its callback.
void GameManager::RequestRound(const std::string& type, int levelId, std::function<void()> onStarted) {
  if (startingRound_) return;
  // Without a network the client sends nothing and answers nothing: no request waits then.
  if (Api() != nullptr && !InternetUtils::IsInternetNotAvailable()) startingRound_ = true;
  engine::Ref<GameManager> self(this);
  Chirashi_ApiMapping::PlayMiniGame(
      type,
      [self, onStarted = std::move(onStarted)] {
        // The flag is cleared before onStarted runs, so whatever the callback starts is not
        // blocked by the request that has just been answered.
        if (self) self->startingRound_ = false;
        if (onStarted) onStarted();
      },
      [self] {
        if (self) self->startingRound_ = false;
      },
      levelId);
}

// Three ways to pay are tried in order: the tutorial's free round, a ticket in stock, then the
// ticket pop-up. In each of them PlayGame waits for the server's yes, so a refusal leaves the
// player on the level select with nothing taken.
void GameManager::OnLevelChosen(int levelId, int levelIdx) {
  if (startingRound_) return;
  engine::Ref<GameManager> self(this);
  if (IsChirashiTutorialRunning()) {
    // The lesson's round costs no ticket, but the server still starts it.
    RequestRound(PlayMiniGameType::TYPE_TUTORIAL, levelId, [self, levelId, levelIdx] {
      engine::Messenger::Broadcast(TutorialEvent::OnNextStep);
      if (self) self->PlayGame(levelId, levelIdx);
    });
    return;
  }
  DataManager* data = Data();
  if (data != nullptr && data->miniGameTicket > 0) {
    RequestRound(PlayMiniGameType::TYPE_MINI_GAME_TICKET, levelId, [self, levelId, levelIdx] {
      // The ticket is taken only after the server has accepted. The data is fetched again because
      // the answer can arrive much later, and the count is lowered from its value at that moment,
      // not from the one checked above.
      if (DataManager* d = Data()) d->UpdateMiniGameTicket(d->miniGameTicket - 1, -1);
      if (self) self->PlayGame(levelId, levelIdx);
    });
    return;
  }
  // The pop-up gets two steps: the first asks the server for an ad round and is handed the step to
  // run on success, the second counts the ad and starts play. Joining them through the parameter
  // keeps the count untouched when the request is refused.
  MiniGame::StartPlayStep onStartPlayGame = [self, levelId](MiniGame::PlayStep onPlayGame) {
    if (self) self->RequestRound(PlayMiniGameType::TYPE_AD, levelId, std::move(onPlayGame));
  };
  MiniGame::PlayStep onPlayGame = [self, levelId, levelIdx] {
    if (DataManager* d = Data()) d->watchAdForMnGameTicketRemain -= 1;
    if (self) self->PlayGame(levelId, levelIdx);
  };
  if (MiniGame::UIGameManager* frame = MiniGame::CurrentFrame()) {
    frame->ShowPopup(PopupType::POPUP_BUYTICKET, {onStartPlayGame, onPlayGame});
  }
}

// The view comes first because it subscribes to LOAD_GAME_CONFIG in its Awake, and an event sent
// before that would be lost. The payload order, record id and then level number, is what
// OnLoadGameConfig reads by index.
void GameManager::PlayGame(int levelId, int levelIdx) {
  MiniGame::UIGameManager* frame = MiniGame::CurrentFrame();
  if (frame == nullptr) return;
  frame->ShowView(ViewType::GamePlay);
  EventDispatcher::Dispatch(EventId::LOAD_GAME_CONFIG, {levelId, levelIdx});
}

void GameManager::ShowPopupWinGame(int star, int levelId) {
  MiniGame::UIGameManager* frame = MiniGame::CurrentFrame();
  if (frame == nullptr) return;
  // The manager is looked up when the button is pressed, since the pop-up can outlast the one that
  // opened it.
  MiniGame::PopupCallback onContinue = [] {
    if (GameManager* manager = Current()) manager->ShowViewLevelSelect();
  };
  frame->ShowPopup(PopupType::POPUP_WINGAME, {star, levelId, onContinue});
}

void GameManager::ShowPopupPause() {
  MiniGame::UIGameManager* frame = MiniGame::CurrentFrame();
  if (frame == nullptr) return;
  MiniGame::PopupCallback onQuit = [] {
    // The round ends while its view still hears it: the clock and the warning stop.
    EventDispatcher::Dispatch(EventId::GAME_END, {});
    if (GameManager* manager = Current()) manager->ShowViewLevelSelect();
  };
  frame->ShowPopup(PopupType::POPUP_PAUSE, {onQuit});
}

// Passes the call to the play view, and does nothing when the frame has no such view.
void GameManager::TakeAllIngredient(IngredientItem ingredient) {
  if (auto* play = MiniGame::FrameView<UIGamePlayView>(ViewType::GamePlay)) play->TakeAllIngredient(ingredient);
}

void GameManager::AskAThiefToShowUp() {
  if (auto* play = MiniGame::FrameView<UIGamePlayView>(ViewType::GamePlay)) play->PlayObstacle();
}

// ---------------------------------------------------------------- the scene root

void UIGameManager::Start() {
  // The base Start goes first, since showing the level select relies on the frame it sets up.
  MiniGame::UIGameManager::Start();
  if (GameManager* manager = GameManager::Current()) manager->ShowViewLevelSelect();
  if (Sound::SoundManager* sounds = Sounds()) sounds->Play(Sound::AudioConstant::MiniGame_VedovereZizozi);
}

void UIGameManager::Update() {
  if (DeveloperSettings::enabled && engine::Input::GetKeyUp(engine::KeyCode::L)) {
    ShowPopup(PopupType::POPUP_REFILL_ONION);
  }
}

}  // namespace Chirashi
