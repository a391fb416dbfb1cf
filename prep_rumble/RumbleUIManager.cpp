/*
 * Runs the visible side of a round, mostly as coroutines that wait and then call the next step.
 * The clock starts the time-up sequence at zero, while completed orders end the round directly,
 * and on a win both paths meet in the same win routine. They share the star count and the settled
 * flag on the game manager, which closes the order path once a result has been decided. Order
 * chits must be filled from the round's orders before progress calls arrive, because those calls
 * find their chit by the types copied into it.
 */
#include "prep_rumble/RumbleUIManager.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/anim/Animator.h"
#include "engine/platform/Toast.h"
#include "engine/pool/ObjectPool.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frame/Buttons/Button_.h"
#include "frame/DDOL.h"
#include "frame/IntroState.h"
#include "frame/Services.h"
#include "frame/Sound/AudioConstant.h"
#include "frame/Utilities/Formatter.h"
#include "frame/ViewManager.h"
#include "minigames/EventDispatcher.h"
#include "prep_rumble/FlyingItem.h"
#include "prep_rumble/FlyingObstacle.h"
#include "prep_rumble/InRoundTutorial.h"
#include "prep_rumble/LinkTimer.h"
#include "prep_rumble/OrderChits.h"
#include "prep_rumble/Orders.h"
#include "prep_rumble/RoundSelector.h"
#include "prep_rumble/RoundWindows.h"
#include "prep_rumble/RumbleGameManager.h"
#include "prep_rumble/RumbleSound.h"
#include "prep_rumble/RumbleSpawningManager.h"
#include "server/APICaller.h"
#include "server/Records/PremiumShopRecords.h"
#include "shops/PremiumShopView.h"

namespace PrepRumble {

using Audio = Sound::AudioConstant;

namespace {

// Alpha and the two input flags change together, so a hidden group does not go on catching
// touches. The object itself stays active.
void CgUtil(engine::CanvasGroup* group, bool show) {
  if (group == nullptr) return;
  group->alpha = show ? 1.0f : 0.0f;
  group->blocksRaycasts = show;
  group->interactable = show;
}

void SetOn(const engine::Ref<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

// Switches the object as well as the component, so hiding removes the picture and not just its
// motion. Callers that want an animation show it first and call Play afterwards.
void ShowAnimator(const engine::Ref<engine::Animator>& animator, bool on) {
  if (!animator) return;
  animator->gameObject->SetActive(on);
  animator->SetEnabled(on);
}

void WindowOff(const engine::Ref<engine::ToggleWindow>& window) {
  if (window && window->isOn()) window->TurnOff();
}

// A missing DDOL or intro controller counts as "not in this intro", so the answer is then false.
bool IntroIs(ViewId id) {
  DDOL* ddol = DDOL::Instance();
  return ddol != nullptr && ddol->IntroController && ddol->IntroController->currentIntroId() == id;
}

}  // namespace

// ---------------------------------------------------------------- the score counter

void NumberCounter::SetValue(int value) {
  // _value is the number being counted towards, not the one on screen, so repeating the current
  // target leaves a running count undisturbed.
  if (value == _value) return;
  UpdateText(value);
}

// A new count starts from the previous target, even if the stopped count had not reached it. If a
// count from 0 to 300 is cut off at 100 by a call with 600, the step is (600 - 300) / 30 = 10 and
// the next text is 310.
void NumberCounter::UpdateText(int newValue) {
  if (coroutineHandle.IsRunning()) coroutineHandle.Stop();
  const int start = _value;
  _value = newValue;
  coroutineHandle = engine::Routines::Run(CountText(start, newValue), this);
}

// The step is rounded away from zero, so with a multiple of 30 a count takes at most 30 steps, and
// the last one is clamped to the target. From 0 to 95 the raw step 3.17 becomes 4; the 24th step
// would give 96 and is cut to 95. Falling values work the same way with a negative step.
engine::Routine NumberCounter::CountText(int start, int newValue) {
  const float raw = static_cast<float>(newValue - start) / multiple;
  int step = static_cast<int>(raw >= 0 ? std::ceil(raw) : std::floor(raw));
  if (step == 0) step = newValue > start ? 1 : -1;
  int shown = start;
  while (shown != newValue) {
    shown += step;
    if ((step > 0 && shown > newValue) || (step < 0 && shown < newValue)) shown = newValue;
    if (counterText) counterText->SetText(Utilities::Formatter::AddNumberGroupdSeparator(shown));
    co_await engine::WaitForSeconds{waitTime};
  }
}

// The running count has to stop here, or its next step would write over the "0". Clearing _value
// makes the next count start from zero.
void NumberCounter::ResetScoreText() {
  _value = 0;
  if (coroutineHandle.IsRunning()) coroutineHandle.Stop();
  if (counterText) counterText->SetText("0");
}

// ---------------------------------------------------------------- scene life

void RumbleUIManager::Awake() {
  engine::Routines::Run(ManageEnvironment(), this);
  if (tutorialUIManager) tutorialUIManager->HideTutorialWindow();
  HideObjectsNeeded();
}

// Stops the clock, the time-up sequence and the fever bar's tween, which would otherwise still be
// working on this object's references.
void RumbleUIManager::OnDestroy() {
  KillTimeCo();
  KillDoFillAmount();
}

engine::Routine RumbleUIManager::ManageEnvironment() {
  SetOn(Environment, false);
  co_await engine::WaitForSeconds{3.0f};
  SetOn(Environment, true);
}

// Brings the screen back to its blank state, both when the scene wakes and before a game starts.
// It is not purely visual: HideFeverMode also clears IsFeverMode on the game manager.
void RumbleUIManager::HideObjectsNeeded() {
  HideAllCanvasGroups();
  HideAllStars();
  HideFiveSecObject();
  HideTimesUpAnim();
  if (successWindowController) {
    successWindowController->HideWindow_Success();
    successWindowController->HideAllRewardItems();  // no reward line of an earlier round stays
  }
  if (failedWindowController) failedWindowController->HideWindow_Failed();
  WindowOff(comboWindow);
  WindowOff(jobsDoneWindow);
  // Zero takes the immediate branch of UpdateFeverFill, which ends a running fill or drain and
  // empties the bar without animation.
  UpdateFeverFill(0);
  ResetFlyingItemPool();
  for (const auto& chit : uiOrders) {
    if (chit) chit->HideComplete();
  }
  HideFeverMode();
}

void RumbleUIManager::HideAllCanvasGroups() {
  CgUtil(gamePlayCg.get(), false);
  CgUtil(pawHandCg.get(), false);
  if (failedWindowController) failedWindowController->HideWindow_Failed();
  if (successWindowController) successWindowController->HideWindow_Success();
  if (pauseMenu) pauseMenu->HideMainWindow();
  if (roundSelector) roundSelector->HideAllWindows();
}

void RumbleUIManager::InitGame() {
  // The reset must come first, since it also hides the play layer that the next line shows.
  HideObjectsNeeded();
  CgUtil(gamePlayCg.get(), true);
}

// ---------------------------------------------------------------- round start

void RumbleUIManager::ShowingRoundSelector() {
  if (roundSelector) roundSelector->ShowRoundSelectorWindow();
}

void RumbleUIManager::ShowPawHandAnim() {
  HideAllCanvasGroups();
  CgUtil(pawHandCg.get(), true);
  if (pawHandAnimator) pawHandAnimator->Play("play", 0.0f);
  // An intro still waiting from an earlier call is dropped; otherwise both would reach their end
  // and start the transition or the play layer twice.
  if (pawRoutine_.IsRunning()) pawRoutine_.Stop();
  pawRoutine_ = engine::Routines::Run(PawHandIntro(), this);
}

// After one second the routine either begins the transition or goes straight to ShowGamePlay. When
// a transition is assigned, this routine does not call ShowGamePlay itself.
engine::Routine RumbleUIManager::PawHandIntro() {
  co_await engine::WaitForSeconds{1.0f};
  if (hidePawTransition) {
    hidePawTransition->Begin();
  } else {
    ShowGamePlay();
  }
}

void RumbleUIManager::ShowGamePlay() {
  engine::Routines::Run(PawIdleLater(), this);
  // The paw gives the screen to the play layer (the tutorial's dialogs sit on it).
  CgUtil(pawHandCg.get(), false);
  // Only a player whose tutorial is already done goes on to DoRetryGame. Otherwise, and also
  // without a game manager, just the play layer is shown and the spawner is set up for the
  // tutorial.
  if (gameManager && gameManager->tutorialWasPlayed) {
    ShowGamePlayForReal();
  } else {
    CgUtil(gamePlayCg.get(), true);
    if (spawningManager) spawningManager->InitForTutorial();
  }
}

engine::Routine RumbleUIManager::PawIdleLater() {
  co_await engine::WaitForSeconds{3.0f};
  if (pawHandAnimator) pawHandAnimator->Play("idle", 0.0f);
}

void RumbleUIManager::ShowGamePlayForReal() {
  CgUtil(gamePlayCg.get(), true);
  CgUtil(pawHandCg.get(), false);
  if (roundSelector) roundSelector->HideAllWindows();
  if (gameManager) gameManager->DoRetryGame();
}

// Chit i shows order i, so with three chits and two orders the third chit is hidden, and orders
// beyond the last chit are not displayed. The types copied into each chit are the keys by which
// the later progress methods find it. The spawner's type list is reset before the loop and then
// gains one entry per displayed ItemCleared order. Each order shown must be non-null, because it
// is dereferenced.
void RumbleUIManager::ShowOrderAndAddTypeToSpawner() {
  if (spawningManager) spawningManager->ResetItemTypesByOrder();
  const std::size_t orderCount = orderManager ? orderManager->orders.size() : 0;
  for (std::size_t i = 0; i < uiOrders.size(); ++i) {
    UIOrderController* chit = uiOrders[i].get();
    if (chit == nullptr) continue;
    // A chit without an order of its own stays out of sight.
    chit->gameObject->SetActive(i < orderCount);
    if (i >= orderCount) continue;
    const Order& order = *orderManager->orders[i];
    chit->ResetUI();
    chit->orderType = order.orderType;
    chit->ingredientType = order.ingredientType;
    chit->obstacleType = order.ChosenObstacleType;
    switch (order.orderType) {
      case OrderType::Score: chit->SetForScore(order.amount); break;
      case OrderType::ItemCleared:
        chit->SetForItem(GetSpriteForItemOrder(order.ingredientType), order.amount);
        if (spawningManager) spawningManager->itemTypesByOrder.push_back(order.ingredientType);
        break;
      case OrderType::LinkageCompleted: chit->SetForNumberOfLinkageCompleted(order.amount); break;
      case OrderType::ObstacleCleared: SetObstacleOrderInUI(*chit, order.ChosenObstacleType, order.amount); break;
      case OrderType::ComboX: chit->SetForMaxCombo(order.amount); break;
      case OrderType::MaxItemInLinkage: chit->SetForMaxItemsInLinkage(order.amount); break;
      case OrderType::FeverMode: chit->SetForFeverMode(order.amount); break;
      // The flag is true for this first setup and false when ReduceOrderTypeOfClearance refreshes
      // the count.
      case OrderType::SweepClearance: chit->SetForSweepClearance(order.amount, true); break;
    }
  }
}

void RumbleUIManager::SetObstacleOrderInUI(UIOrderController& chit, ObstacleType chosen, int amount) {
  const bool caramel = HasFlag(chosen, ObstacleType::Caramel), potato = HasFlag(chosen, ObstacleType::Potato),
             butter = HasFlag(chosen, ObstacleType::Butter), ice = HasFlag(chosen, ObstacleType::Ice),
             jelly = HasFlag(chosen, ObstacleType::Jelly);
  const std::string &c = caramelSprite, &p = potatoSprite, &b = butterSprite, &i = iceCubeSprite, &j = jellySprite;
  // All ten triples of the five flags are tested before the pairs, because a pair test also
  // matches a triple. Caramel, potato and ice together would satisfy "caramel and potato", and the
  // ice picture would be lost if that test came first.
  if (caramel && potato && butter) chit.ThreeObstacles(p, c, b, amount);
  else if (caramel && potato && ice) chit.ThreeObstacles(p, c, i, amount);
  else if (caramel && potato && jelly) chit.ThreeObstacles(p, c, j, amount);
  else if (potato && butter && ice) chit.ThreeObstacles(p, b, i, amount);
  else if (potato && butter && jelly) chit.ThreeObstacles(p, b, j, amount);
  else if (potato && ice && jelly) chit.ThreeObstacles(p, i, j, amount);
  else if (caramel && butter && ice) chit.ThreeObstacles(c, b, i, amount);
  else if (caramel && butter && jelly) chit.ThreeObstacles(c, b, j, amount);
  else if (caramel && ice && jelly) chit.ThreeObstacles(c, i, j, amount);
  else if (butter && ice && jelly) chit.ThreeObstacles(b, i, j, amount);
  else if (caramel && potato) chit.TwoObstacles(p, c, amount);
  else if (butter && jelly) chit.TwoObstacles(b, j, amount);
  else if (butter && ice) chit.TwoObstacles(b, i, amount);
  else chit.OneObstacle(GetSprite(chosen), amount);
}

// Any earlier clock is stopped first, so that two routines do not both take seconds off PlayTime.
// This also cancels a time-up sequence still in progress.
void RumbleUIManager::StartTimer(float delayTime) {
  KillTimeCo();
  _timeCoroutine = engine::Routines::Run(TimeCo(delayTime), this);
}

// Shows the full time during the delay, then takes one off PlayTime each second. With PlayTime 60
// and a delay of 3, the text stays at 60 until second 4, when it turns to 59, and reaches 0 at
// second 63. The game manager is checked again after each wait because it may have gone in the
// meantime.
engine::Routine RumbleUIManager::TimeCo(float delayTime) {
  if (gameManager) SetTime(gameManager->PlayTime);
  // Each second is counted from the clock's start, so waits that end a frame
  // late never add up over a round.
  const float start = engine::Time::time();
  auto at = [start](float seconds) {
    // The millisecond of tolerance lets a frame that lands just short of the mark through, instead
    // of waiting one more frame for a rounding difference. Start and seconds are captured by value
    // because the condition is tested after this lambda has returned.
    return engine::WaitUntil{[start, seconds] { return engine::Time::time() >= start + seconds - 1e-3f; }};
  };
  co_await at(delayTime);
  if (!gameManager) co_return;
  gameManager->DecreaseFeverFillBySeconds();
  float elapsed = delayTime;
  while (gameManager && gameManager->PlayTime >= 0) {
    SetTime(gameManager->PlayTime);
    // The warning belongs to the pass where exactly 5 remains, so a clock that starts below 5 does
    // not show it.
    if (gameManager->PlayTime == 5) ActiveFiveSeconds();
    if (gameManager->PlayTime == 0) {
      // The ending runs under its own handle while the clock returns, leaving PlayTime at 0.
      // KillTimeCo knows both handles and can stop either.
      _timesUpActionCo = engine::Routines::Run(TimesUpActionCo(), this);
      co_return;
    }
    elapsed += 1.0f;
    co_await at(elapsed);
    if (gameManager) gameManager->PlayTime -= 1;
  }
}

// For example, 7 reads "07", 120 keeps its three digits and -1 reads "0".
std::string RumbleUIManager::TimeText(int t) { return t <= 0 ? std::string("0") : fmt::format("{:02d}", t); }

void RumbleUIManager::SetTime(int t) {
  if (timerText) timerText->SetText(TimeText(t));
}

void RumbleUIManager::ShowTutorialWindow() {
  if (!tutorialUIManager || !roundSelector) return;
  // The id counts from zero, so case 20 is the 21st round and opens ShowStep_21. Rounds not listed
  // here open no tutorial window.
  switch (roundSelector->selectingRoundIdStartsFrom0) {
    case 0: tutorialUIManager->ShowStep_2(); break;
    case 20: tutorialUIManager->ShowStep_21(); break;
    case 30: tutorialUIManager->ShowStep_31(); break;
    case 40: tutorialUIManager->ShowStep_41(); break;
    case 50: tutorialUIManager->ShowStep_51(); break;
    case 60: tutorialUIManager->ShowStep_61(); break;
    default: break;
  }
}

void RumbleUIManager::SetRoundText_ForDebug() {
  if (!roundText) return;
  const int round = (roundSelector ? roundSelector->selectingRoundIdStartsFrom0 : 0) + 1;
  // In a non-debug build the text is emptied rather than left alone. In a debug build, id 4 reads
  // "Shift 5".
  roundText->SetText(engine::Application::isDebugBuild() ? fmt::format("Shift {0}", round) : std::string());
}

// ---------------------------------------------------------------- during the round

void RumbleUIManager::SetScoreTo(int score) {
  if (scoreCounter) scoreCounter->SetValue(score);
}

void RumbleUIManager::ResetScoreToZero() {
  if (scoreCounter) scoreCounter->ResetScoreText();
}

void RumbleUIManager::ShowCombo(int combo) {
  if (comboText) comboText->SetText(fmt::format("{0} combo!", combo));
  if (comboWindow) {
    comboWindow->TurnOn();
    engine::Ref<engine::ToggleWindow> window = comboWindow;
    // Drops the close scheduled by the previous combo, so the banner stays for a full second after
    // the latest one. With combos at 0 s and 0.6 s it closes at 1.6 s instead of 1.0 s.
    CancelInvoke("CloseCombo");
    Invoke("CloseCombo", [window] {
      if (window) window->TurnOff();
    }, 1.0f);
  }
  if (combo < 1) {
    PlaySound("");
  } else {
    static const char* const kSounds[] = {Audio::PrepRumble_Combo_1, Audio::PrepRumble_Combo_2,
                                          Audio::PrepRumble_Combo_3, Audio::PrepRumble_Combo_4,
                                          Audio::PrepRumble_Combo_5, Audio::PrepRumble_Combo_6};
    // Combo 1 uses index 0, and everything from 6 up shares index 5. The branch above keeps values
    // below 1 from giving a negative index.
    PlaySound(kSounds[std::min(combo, 6) - 1]);
  }
}

void RumbleUIManager::UpdateFeverFill(float percent) {
  if (!feverFillImg) return;
  // The old tween has to go first, or two tweens would pull the bar towards different values. This
  // also reaches the drain begun by FeverModeLastForShortDuration, whose completion is what ends
  // fever mode.
  engine::Tweens::Kill(feverFillImg.get());
  if (percent <= 0) {
    feverFillImg->SetFillAmount(percent);
    return;
  }
  engine::UiTweens::FillAmount(feverFillImg.get(), percent, FeverFillSeconds).SetEase(engine::Ease::InOutFlash);
}

// The draining bar doubles as the timer of fever mode: it waits 0.7 s, empties over 6 s, and its
// completion calls FeverModeReturnToNormal about 6.7 s after this call. That timer needs the fill
// image, as the method returns before creating it when there is none.
void RumbleUIManager::FeverModeLastForShortDuration() {
  if (feverMeterGlow) feverMeterGlow->gameObject->SetActive(true);
  SetOn(feverMarqueeBg, true);
  ShowAnimator(feverMarqueeAnim, true);
  ShowAnimator(feverTitleAnim, true);
  if (feverMarqueeAnim) feverMarqueeAnim->Play("Play", 0.0f);
  if (feverTitleAnim) feverTitleAnim->Play("Play", 0.0f);
  if (ballTransition) ballTransition->Begin();
  if (!feverFillImg) return;
  // The callback holds a checked reference instead of a bare this, since the manager can be gone
  // by the time the drain finishes.
  engine::Ref<RumbleUIManager> self(this);
  engine::UiTweens::FillAmount(feverFillImg.get(), 0.0f, FeverModeDuration)
      .SetDelay(FeverDrainDelay)
      .SetEase(engine::Ease::Linear)
      .OnComplete([self] {
        if (self) self->FeverModeReturnToNormal();
      });
}

// This is the ending for a drain that ran its course. Unlike a bare HideFeverMode, it also plays
// the end sound, resets the current fever and calls DecreaseFeverFillBySeconds again. IsFeverMode
// is already false when those manager calls run.
void RumbleUIManager::FeverModeReturnToNormal() {
  PlaySound(Audio::PrepRumble_Fever_Mode_End);
  HideFeverMode();
  if (gameManager) {
    gameManager->DecreaseFeverFillBySeconds();
    gameManager->ResetCurrentFever();
    gameManager->BackdropReturnNormal();
  }
}

// Also called when fever is not running, as on reset, at time-up and on failure, so it must stay
// harmless to repeat. It does not touch the bar's tween; KillDoFillAmount and UpdateFeverFill do
// that.
void RumbleUIManager::HideFeverMode() {
  StopSound(Audio::PrepRumble_Fever_Mode_Active, true);
  if (gameManager) {
    gameManager->BackdropReturnNormal();
    gameManager->IsFeverMode = false;
  }
  if (feverMeterGlow) feverMeterGlow->gameObject->SetActive(false);
  SetOn(feverMarqueeBg, false);
  ShowAnimator(feverMarqueeAnim, false);
  ShowAnimator(feverTitleAnim, false);
}

void RumbleUIManager::KillDoFillAmount() {
  if (feverFillImg) engine::Tweens::Kill(feverFillImg.get());
}

void RumbleUIManager::FirstShowLinkageTimer(engine::GameObject* obj) {
  if (linkageTimer) linkageTimer->ShowLinkageTimer(obj);
}

void RumbleUIManager::ShowLinkageTimerAtPosition(engine::GameObject* obj) {
  if (linkageTimer) linkageTimer->MoveToItemPosition(obj);
}

void RumbleUIManager::HideLinkageTimer() {
  if (linkageTimer) linkageTimer->Hide();
}

// Compares the order type alone, so every chit of that type plays its animation. Item and obstacle
// orders have their own methods below, which also compare what is being collected.
void RumbleUIManager::ShowOrderComplete(const Order& order) {
  for (const auto& chit : uiOrders) {
    if (chit && chit->orderType == order.orderType) chit->ShowCompleteAnim();
  }
}

void RumbleUIManager::ShowRemainItemAndComplete(const Order& order) {
  for (const auto& chit : uiOrders) {
    // The ingredient is compared too, because several ItemCleared orders can be on screen and each
    // must update its own chit.
    if (!chit || chit->orderType != order.orderType || chit->ingredientType != order.ingredientType) continue;
    chit->ShowRemain(order.remain);
    if (order.isCompleted) chit->ShowCompleteAnim();
  }
}

void RumbleUIManager::ShowRemainObstacleCountAndComplete(const Order& order) {
  for (const auto& chit : uiOrders) {
    // The order's whole flag set is compared, not the single obstacle just cleared, so a chit for
    // caramel and potato is found only by that same combination.
    if (!chit || chit->orderType != order.orderType || chit->obstacleType != order.ChosenObstacleType) continue;
    chit->ShowRemain(order.remain);
    if (order.isCompleted) chit->ShowCompleteAnim();
  }
}

void RumbleUIManager::ReduceOrderTypeOfLinkageCompleted(const Order& order) {
  for (const auto& chit : uiOrders) {
    if (!chit || chit->orderType != order.orderType) continue;
    // Nothing is subtracted here despite the name: the caller must have lowered order.remain
    // already, and the setup call is reused to print it.
    chit->SetForNumberOfLinkageCompleted(order.remain);
    if (order.isCompleted) chit->ShowCompleteAnim();
  }
}

void RumbleUIManager::ReduceOrderTypeOfFeverMode(const Order& order) {
  for (const auto& chit : uiOrders) {
    if (!chit || chit->orderType != order.orderType) continue;
    chit->SetForFeverMode(order.remain);
    if (order.isCompleted) chit->ShowCompleteAnim();
  }
}

// While the order is still open, an icon flies from pos to the chit; the clearance that completes
// it plays the completion animation instead.
void RumbleUIManager::ReduceOrderTypeOfClearance(const Order& order, engine::Vector3 pos) {
  for (const auto& chit : uiOrders) {
    if (!chit || chit->orderType != order.orderType) continue;
    chit->SetForSweepClearance(order.remain, false);
    if (order.isCompleted) {
      chit->ShowCompleteAnim();
    } else {
      AnimateFlyingClearance(pos, ChitWorldPoint(*chit));
    }
  }
}

// Only moves the fill bar of score chits; completion of a score order is not shown from here.
void RumbleUIManager::ReduceOrderTypeOfScore(int currentScore, int totalScore) {
  for (const auto& chit : uiOrders) {
    if (chit && chit->orderType == OrderType::Score) chit->ScoreShowFillBar(currentScore, totalScore);
  }
}

// Converts a chit's place on the interface into the world space where the icons move. The midpoint
// of two opposite corners is used as a screen point: (100, 200) and (180, 260) give (140, 230).
// With the camera at z = -10 the depth is 10, which lands on the board plane at z = 0. Without a
// rectangle or a camera the result is the origin.
engine::Vector3 RumbleUIManager::ChitWorldPoint(const UIOrderController& chit) const {
  const engine::RectTransform* rect = chit.typeImage ? chit.typeImage->rectTransform() : nullptr;
  if (rect == nullptr) rect = dynamic_cast<const engine::RectTransform*>(chit.transform);
  engine::Camera* camera = worldCamera ? worldCamera.get() : engine::Camera::main();
  if (rect == nullptr || camera == nullptr) return {};
  const auto corners = rect->GetWorldCorners();
  const engine::Vector3 screen{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2,
                               -camera->transform->position().z};
  engine::Vector3 world = camera->ScreenToWorldPoint(screen);
  world.z = 0;
  return world;
}

void RumbleUIManager::AnimateFlyingItem(const Order& order, engine::Vector3 pos) {
  if (order.isCompleted) return;
  for (const auto& chit : uiOrders) {
    if (!chit || chit->orderType != order.orderType || chit->ingredientType != order.ingredientType) continue;
    engine::Vector3 end = ChitWorldPoint(*chit);
    // Scatters the landing point by up to spread on both axes, so that icons arriving together do
    // not cover one another exactly.
    end.x += engine::Random::Range(-spread, spread);
    end.y += engine::Random::Range(-spread, spread);
    AnimateFlyingItem(order.ingredientType, pos, end);
  }
}

void RumbleUIManager::AnimateFlyingObstacle(const Order& order, ObstacleType type, engine::Vector3 pos) {
  if (order.isCompleted) return;
  for (const auto& chit : uiOrders) {
    if (!chit || chit->orderType != order.orderType || chit->obstacleType != order.ChosenObstacleType) continue;
    // The chit is found by the order's full set of obstacles, but the icon shows the one obstacle
    // passed in as type.
    AnimateFlyingObstacle(type, pos, ChitWorldPoint(*chit));
  }
}

void RumbleUIManager::AnimateFlyingItem(IngredientType type, engine::Vector3 start, engine::Vector3 end) {
  engine::GameObject* icon = InstantiateFlyingItem(start);
  if (icon == nullptr) return;
  if (auto* flying = icon->GetComponent<FlyingItem>()) flying->SetSpriteByType(type);
  Fly(icon, flyingItemsPool.get(), end);
}

void RumbleUIManager::AnimateFlyingObstacle(ObstacleType type, engine::Vector3 start, engine::Vector3 end) {
  engine::GameObject* icon = InstantiateFlyingObstacle(start);
  if (icon == nullptr) return;
  if (auto* flying = icon->GetComponent<FlyingObstacle>()) flying->SetSpriteByType(type);
  Fly(icon, flyingObstaclePool.get(), end);
}

void RumbleUIManager::AnimateFlyingClearance(engine::Vector3 start, engine::Vector3 end) {
  engine::GameObject* icon = InstantiateFlyingClearance(start);
  if (icon == nullptr) return;
  Fly(icon, flyingClearancePool.get(), end);
}

void RumbleUIManager::Fly(engine::GameObject* icon, engine::ObjectPool* pool, engine::Vector3 end) {
  engine::Ref<engine::GameObject> go(icon);
  engine::Ref<engine::ObjectPool> from(pool);
  engine::Tweens::Move(icon->transform, end, flyingDuration).SetEase(easeType).OnComplete([go, from] {
    // A pool reset, or a spawn into a full pool, can take the icon back while it is still flying.
    // The IsSpawned check keeps it from being returned a second time.
    if (go && from && from->IsSpawned(go.get())) from->Despawn(go.get());
  });
}

namespace {
engine::GameObject* SpawnFrom(engine::ObjectPool* pool, engine::Vector3 start, float spread, engine::Transform* parent) {
  if (pool == nullptr) return nullptr;
  // A full pool is emptied at once to make room, so icons still in flight vanish. With a capacity
  // of 20, the 21st spawn first clears the other 20.
  if (pool->spawnedCount() >= pool->capacity) pool->DespawnAll();
  start.x += engine::Random::Range(-spread, spread);
  engine::GameObject* go = pool->Spawn(start, parent);
  // A reused icon may still carry a rotation from its last use, so it is turned upright again.
  if (go != nullptr) go->transform->SetEulerZ(0);
  return go;
}
}  // namespace

engine::GameObject* RumbleUIManager::InstantiateFlyingItem(engine::Vector3 start) {
  return SpawnFrom(flyingItemsPool.get(), start, spread, spawningManager ? spawningManager->transform : nullptr);
}

engine::GameObject* RumbleUIManager::InstantiateFlyingObstacle(engine::Vector3 start) {
  return SpawnFrom(flyingObstaclePool.get(), start, spread, spawningManager ? spawningManager->transform : nullptr);
}

engine::GameObject* RumbleUIManager::InstantiateFlyingClearance(engine::Vector3 start) {
  return SpawnFrom(flyingClearancePool.get(), start, spread, spawningManager ? spawningManager->transform : nullptr);
}

void RumbleUIManager::ResetFlyingItemPool() {
  if (flyingItemsPool) flyingItemsPool->DespawnAll();
}

void RumbleUIManager::ResetFlyingObstaclePool() {
  if (flyingObstaclePool) flyingObstaclePool->DespawnAll();
}

void RumbleUIManager::ResetFlyingClearancePool() {
  if (flyingClearancePool) flyingClearancePool->DespawnAll();
}

std::string RumbleUIManager::GetSpriteForItemOrder(IngredientType type) const {
  const int i = static_cast<int>(type);
  // The enum value is the index into the list, so a type without an entry gets an empty name
  // instead of a read outside the vector.
  if (i < 0 || i >= static_cast<int>(ingredientSprites.size())) return {};
  return ingredientSprites[static_cast<std::size_t>(i)];
}

// The order of the tests decides which picture a combined value gets: the first flag that matches
// wins, so potato with jelly returns the potato sprite.
std::string RumbleUIManager::GetSprite(ObstacleType type) const {
  if (HasFlag(type, ObstacleType::Butter)) return butterSprite;
  if (HasFlag(type, ObstacleType::Caramel)) return caramelSprite;
  if (HasFlag(type, ObstacleType::Potato)) return potatoSprite;
  if (HasFlag(type, ObstacleType::Ice)) return iceCubeSprite;
  if (HasFlag(type, ObstacleType::Jelly)) return jellySprite;
  return {};
}

void RumbleUIManager::PauseGame() {
  if (pauseMenu) pauseMenu->ShowMainWindow();
  if (gameManager) gameManager->IsPausing = true;
  // Time stays stopped until something restores the scale, so leaving the pause has to go through
  // a reset such as the one in ClosePauseAndContinuePlaying.
  engine::Time::SetTimeScale(0.0f);
}

void RumbleUIManager::ClosePauseAndContinuePlaying(engine::Transform* rect) {
  // The scale is restored before the button press is handled, so the press does not run at a scale
  // of zero. The menu and IsPausing change only later, in the callback.
  RumbleGameManager::ResetTimeScale();
  engine::Ref<RumbleUIManager> self(this);
  Button_::Press_(rect, [self] {
    if (!self) return;
    if (self->pauseMenu) self->pauseMenu->HideMainWindow();
    if (self->gameManager) self->gameManager->IsPausing = false;
  });
}

void RumbleUIManager::Press_BtnToPremiumShop(engine::Transform* rect) {
  if (IntroIs(ViewId::Tutorial_MiniGame)) return;
  // The callback captures nothing and looks up the view manager when it runs, so it does not
  // depend on this object still being there.
  Button_::Press_(rect, [] {
    if (ViewManager* views = Views()) {
      views->Show(ViewId::PremiumShop, {{PremiumShopView::CateParam, GameData::CatePremiumShopID::MiniGameTicket}});
    }
  });
}

// ---------------------------------------------------------------- round end

engine::Routine RumbleUIManager::TimesUpActionCo() {
  // The result is judged as soon as the clock ends, but is settled only 0.5 s later. Until then a
  // completed order can still take over: EndGameByCompletingAllOrders stops this routine through
  // KillTimeCo and awards three stars. The banner leaves at 3.0 s; a loss shows the fail window at
  // once, and a win follows 0.65 s later, at 3.65 s.
  bool won = false;
  if (gameManager) {
    gameManager->TimeIsUpProcess();
    HideFeverMode();
    HideFiveSecObject();
    HideLinkageTimer();
    won = gameManager->TimesUpCheckConditionWin_SetStarCount();
  }
  co_await engine::WaitForSeconds{TimesUpBannerAt};
  ActiveTimesUpAnim();
  const int stars = gameManager ? gameManager->StarCount : 0;
  MiniGame::SoundMinigameUtils::PlayEndGameSound(stars);
  // Set before the submission, so that from here on EndGameByCompletingAllOrders returns early and
  // cannot send a second result.
  if (gameManager) gameManager->resultSettled = true;
  if (won) {
    // The selector counts from zero and the server call from one, so id 4 is submitted as round 5.
    const int round = (roundSelector ? roundSelector->selectingRoundIdStartsFrom0 : 0) + 1;
    PlayFinishedRound_CallApiToSaveStarsAndGetReward(round, stars);
  }
  co_await engine::WaitForSeconds{TimesUpBannerSeconds};
  HideTimesUpAnim();
  if (gameManager) gameManager->StopCount3SecCoroutine();
  if (won) {
    // The win runs as a routine of its own, which KillTimeCo does not stop.
    engine::Routines::Run(UIShowWinCo_(WinAfterTimesUp), this);
  } else {
    UIShowFail();
  }
}

void RumbleUIManager::EndGameByCompletingAllOrders() {
  // The round's result goes to the server once: an order that completes
  // after the time-up sequence settled the round (or after the player left
  // it) changes nothing.
  if (!gameManager || gameManager->resultSettled) return;
  gameManager->resultSettled = true;
  gameManager->StarCount = 3;
  MiniGame::SoundMinigameUtils::PlayEndGameSound(3);
  const int round = (roundSelector ? roundSelector->selectingRoundIdStartsFrom0 : 0) + 1;
  PlayFinishedRound_CallApiToSaveStarsAndGetReward(round, 3);
  // Without this the clock would run on to zero and start the time-up sequence over the win, or
  // one already waiting for its banner would continue.
  KillTimeCo();
  HideFiveSecObject();
  HideLinkageTimer();
  gameManager->TimeIsUpProcess();
  ShowJobsDone();
}

void RumbleUIManager::ShowJobsDone() {
  if (gameManager) gameManager->isJobDone = true;
  HideFeverMode();
  if (spawningManager) {
    spawningManager->StopRefillItem();
    spawningManager->StopMultipleButter();
  }
  ShowJobDone_ThenShowWin();
}

void RumbleUIManager::ShowJobDone_ThenShowWin() {
  if (jobsDoneWindow) jobsDoneWindow->TurnOn();
  engine::Routines::Run(UIShowWinCo_(JobsDoneWinWait), this);
}

// Both kinds of win end here and differ only in the wait. The time-up path has not opened the
// jobs-done window, which is why WindowOff checks that it is on.
engine::Routine RumbleUIManager::UIShowWinCo_(float waitTime) {
  co_await engine::WaitForSeconds{waitTime};
  WindowOff(jobsDoneWindow);
  CgUtil(gamePlayCg.get(), false);
  if (successWindowController && successWindowController->thisWindow) successWindowController->thisWindow->TurnOn();
  PlaySound(Audio::Sfx_ShowWinPopup);
  engine::Routines::Run(PlayStarAnimation(), this);
  if (spawningManager) spawningManager->HideItemsAndObstacleAtEndGame();
  if (gameManager) gameManager->HideAllFramesAtEndGame();
}

engine::Routine RumbleUIManager::PlayStarAnimation() {
  co_await engine::WaitForSeconds{0.5f};
  const int stars = gameManager ? gameManager->StarCount : 0;
  // Zero stars show nothing, and the upper bound keeps the index inside the three-element arrays.
  // Three stars appear at 0.5, 0.6 and 0.7 s after the routine starts.
  if (stars < 1 || stars > 3) co_return;
  const engine::Ref<engine::GameObject> objects[] = {leftStar, middleStar, rightStar};
  const engine::Ref<engine::TransitionPlayer> transitions[] = {leftStarTransition, middleStarTransition,
                                                               rightStarTransition};
  for (int i = 0; i < stars; ++i) {
    if (i > 0) co_await engine::WaitForSeconds{0.1f};
    SetOn(objects[i], true);
    if (transitions[i]) transitions[i]->Begin();
  }
}

void RumbleUIManager::UIShowFail() {
  HideFeverMode();
  CgUtil(gamePlayCg.get(), false);
  if (failedWindowController) failedWindowController->ShowWindow_Failed();
}

// The counter goes up before the API is looked up, so it also counts a call made without one. On
// success the star list is requested again even when no reward came back, and the reward lines are
// filled whenever the reply arrives, which may be after the win window has opened. The failure
// callback uses nothing of this object, so its message appears even if the manager is gone.
void RumbleUIManager::PlayFinishedRound_CallApiToSaveStarsAndGetReward(int roundIDStartsFrom1, int star) {
  ++submissions_;
  APICaller* api = Api();
  if (api == nullptr) return;
  engine::Ref<RumbleUIManager> self(this);
  api->SubmitEndGame(
      kPrepRumbleGameId, roundIDStartsFrom1, star,
      [self](std::vector<MiniGameData::RewardAfterPlayingRoundData> list) {
        if (!self) return;
        if (self->roundSelector) self->roundSelector->CallApi_PrepRumble_GetListStarRewards();
        if (list.empty()) {
          engine::Log::Info("RoundFinishedSaveStarAndGetRewardForRumble() | rewardList.Count = 0");
          return;
        }
        if (self->successWindowController) self->successWindowController->SetUpListOfRewards(list);
      },
      [](int, const std::string& message) {
        engine::Toast::Show("Your stars for this shift were not saved (" + message +
                            "). Play the shift again to earn them.");
      });
}

void RumbleUIManager::ActiveFiveSeconds() {
  ShowAnimator(fiveSecAnimator, true);
  if (fiveSecAnimator) fiveSecAnimator->Play("Play", 0.0f);
  PlaySound(Audio::Common_Clock_Tick);
}

void RumbleUIManager::ActiveTimesUpAnim() {
  ShowAnimator(timesUpAnimator, true);
  if (timesUpAnimator) timesUpAnimator->Play("Play", 0.0f);
}

void RumbleUIManager::HideFiveSecObject() { ShowAnimator(fiveSecAnimator, false); }

void RumbleUIManager::HideTimesUpAnim() { ShowAnimator(timesUpAnimator, false); }

void RumbleUIManager::HideAllStars() {
  SetOn(leftStar, false);
  SetOn(middleStar, false);
  SetOn(rightStar, false);
}

// Covers the clock and the time-up sequence it starts, since stopping only the clock would leave a
// begun ending running.
void RumbleUIManager::KillTimeCo() {
  if (_timeCoroutine.IsRunning()) _timeCoroutine.Stop();
  if (_timesUpActionCo.IsRunning()) _timesUpActionCo.Stop();
}

}  // namespace PrepRumble
