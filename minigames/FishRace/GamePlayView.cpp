/*
 * Drives the race screen, from the countdown to the result pop-up, together with the speed gauge,
 * the character's animations and two looping hints. Show clears what the last race left and runs
 * the countdown, which ends by dispatching GAME_START; on the level 1 tutorial it pauses the race
 * and hands over to the tutorial instead. A tap reaches the gauge as an event and leaves it as
 * PLAYER_ACTION_UPDATE_SPEED carrying the gauge's position. BEFORE_GAME_WIN and BEFORE_GAME_END
 * play an ending, then show a pop-up and dispatch GAME_END. The parts share no pointers to the
 * race: they meet through events and GameManager's static pause flag and state.
 */
#include "minigames/FishRace/GamePlayView.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/MessageBus.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UiTweens.h"
#include "frame/DDOL.h"
#include "frame/Events.h"
#include "frame/IntroState.h"
#include "frame/Services.h"
#include "frame/Sound/AudioConstant.h"
#include "frame/Sound/SoundManager.h"
#include "minigames/FishRace/Controllers.h"
#include "minigames/FishRace/GameManager.h"
#include "minigames/FishRace/RaceSupport.h"
#include "minigames/ResultPopups.h"

namespace FishRace {

using MiniGame::EventDispatcher;
using MiniGame::EventId;
using MiniGame::EventListener;
using MiniGame::Payload;

namespace {

constexpr int kFishRaceTutorial = static_cast<int>(ViewId::Tutorial_FishRace);

}  // namespace

// The result stays within 1 to 6 because callers use it minus one as an index into six-entry
// lists. Level 0, negative levels and levels above 80 fall through to 6, so a caller with no
// player data, which passes 0, gets the last band and not the first.
int LevelBand(int level) {
  if (level >= 1 && level <= 5) return 1;
  if (level >= 6 && level <= 20) return 2;
  if (level >= 21 && level <= 40) return 3;
  if (level >= 41 && level <= 60) return 4;
  if (level >= 61 && level <= 80) return 5;
  return 6;
}

// ---------------------------------------------------------------- the race view

void UIGamePlayView::Start() {
  if (pauseButton) {
    engine::Ref<UIGamePlayView> self(this);
    pauseButton->onClick.AddListener(this, [self] {
      if (self) self->OnPauseButtonClick();
    });
  }
  if (countdownSlider) {
    // The bar works in percent: UpdateProcessMain passes its value through unscaled, so the
    // maximum has to stay 100, the same scale UpdateProcessBot divides by.
    countdownSlider->SetMaxValue(100);
    countdownSlider->SetValueWithoutNotify(0);
  }
}

// The banner is shrunk to nothing so that it stays unseen until OnBeforeGameEnd grows it. Each
// subscription here has its counterpart in OnDisable; a new one needs both, or the view would go
// on reacting while it is hidden.
void UIGamePlayView::OnEnable() {
  if (_TrEnd) _TrEnd->SetLocalScale({0, 0, 0});
  EventDispatcher::Subscribe(EventId::GAME_REPLAY, EventListener::Of(this, &UIGamePlayView::OnGameReplay));
  EventDispatcher::Subscribe(EventId::BEFORE_GAME_WIN, EventListener::Of(this, &UIGamePlayView::OnBeforeGameWin));
  EventDispatcher::Subscribe(EventId::BEFORE_GAME_END, EventListener::Of(this, &UIGamePlayView::OnBeforeGameEnd));
  EventDispatcher::Subscribe(EventId::SHOW_EFFECT_SPEED_UP, EventListener::Of(this, &UIGamePlayView::ShowEffectSpeed));
  EventDispatcher::Subscribe(EventId::HIDE_EFFECT_SPEED_UP, EventListener::Of(this, &UIGamePlayView::HideEffectSpeed));
  EventDispatcher::Subscribe(EventId::SHOW_EFFECT_SLOW_SPEED,
                             EventListener::Of(this, &UIGamePlayView::ShowEffectSlowSpeed));
  EventDispatcher::Subscribe(EventId::HIDE_EFFECT_SLOW_SPEED,
                             EventListener::Of(this, &UIGamePlayView::HideEffectSlowSpeed));
}

// No listener handle is stored: EventListener::Of builds a new listener for the removal, so the
// event, object and method given here must be the same as in OnEnable.
void UIGamePlayView::OnDisable() {
  EventDispatcher::Unsubscribe(EventId::GAME_REPLAY, EventListener::Of(this, &UIGamePlayView::OnGameReplay));
  EventDispatcher::Unsubscribe(EventId::BEFORE_GAME_WIN, EventListener::Of(this, &UIGamePlayView::OnBeforeGameWin));
  EventDispatcher::Unsubscribe(EventId::BEFORE_GAME_END, EventListener::Of(this, &UIGamePlayView::OnBeforeGameEnd));
  EventDispatcher::Unsubscribe(EventId::SHOW_EFFECT_SPEED_UP,
                               EventListener::Of(this, &UIGamePlayView::ShowEffectSpeed));
  EventDispatcher::Unsubscribe(EventId::HIDE_EFFECT_SPEED_UP,
                               EventListener::Of(this, &UIGamePlayView::HideEffectSpeed));
  EventDispatcher::Unsubscribe(EventId::SHOW_EFFECT_SLOW_SPEED,
                               EventListener::Of(this, &UIGamePlayView::ShowEffectSlowSpeed));
  EventDispatcher::Unsubscribe(EventId::HIDE_EFFECT_SLOW_SPEED,
                               EventListener::Of(this, &UIGamePlayView::HideEffectSlowSpeed));
}

void UIGamePlayView::Show(const Payload& param) {
  UIViewBase::Show(param);
  // Hiding an effect makes no sound, unlike showing one, so both can be cleared here whether or
  // not they were on.
  HideEffectSpeed();
  HideEffectSlowSpeed();
  if (countdownArea) countdownArea->SetActive(false);
  if (countdownStartGameText) countdownStartGameText->SetText("");
  if (MiniGame::TutorialMinigameUtils::IsTutorialAtLevel(kFishRaceTutorial, {1})) {
    // The tutorial starts the countdown itself once it has explained the gauge.
    EventDispatcher::Dispatch(EventId::GAME_PAUSE, {});
    engine::Messenger::Broadcast(TutorialEvent::OnNextStep);
    // Returning before RunCountdown means this call sends neither BEFORE_GAME_START nor
    // GAME_START.
    return;
  }
  RunCountdown();
}

void UIGamePlayView::RunCountdown() {
  // A replay can arrive while a countdown is still running. Without this stop two routines would
  // run side by side and each would dispatch GAME_START. If the view is inactive, nothing new is
  // started and no start event follows.
  countdown_.Stop();
  if (gameObject->activeInHierarchy()) countdown_ = StartCoroutine(CountdownToStartGame());
}

// GAME_START depends on the routine reaching its end, so a countdown stopped midway never starts
// the race. Counting from the first event, READY shows at 0 s, 3 at 1 s, 2 at 2 s, 1 at 3 s, Start
// at 4 s, and GAME_START follows at about 5 s.
engine::Routine UIGamePlayView::CountdownToStartGame() {
  EventDispatcher::Dispatch(EventId::BEFORE_GAME_START, {});
  co_await ShowCountdown();
  EventDispatcher::Dispatch(EventId::GAME_START, {});
  if (TutorialAtLevelOne()) engine::Messenger::Broadcast(TutorialEvent::OnNextStep);
}

engine::Routine UIGamePlayView::ShowCountdown() {
  co_await DisplayCountdownNumber("READY");
  if (countdownArea) countdownArea->SetActive(true);
  // Played once as the 3 appears, not once per number, so the clip and the one-second steps below
  // have to keep the same pace.
  PlaySound(Sound::AudioConstant::FishRace_Countdown321);
  co_await DisplayCountdownNumber("3");
  co_await DisplayCountdownNumber("2");
  co_await DisplayCountdownNumber("1");
  co_await DisplayCountdownNumber("Start");
  if (countdownArea) countdownArea->SetActive(false);
  if (countdownStartGameText) countdownStartGameText->SetText("");
}

// The message is taken by value so that the coroutine owns its text; a reference could dangle if
// the routine were kept and resumed after the caller's temporary string had gone. The wait stands
// outside the null check, so the countdown takes as long with no text field assigned.
engine::Routine UIGamePlayView::DisplayCountdownNumber(std::string message) {
  if (countdownStartGameText) {
    engine::Transform* t = countdownStartGameText->transform;
    // The text restarts at half size and grows for 0.5 s, which ends well inside the 1 s wait, so
    // one number's tween is finished before the next number resets the scale.
    t->SetLocalScale({0.5f, 0.5f, 0.5f});
    engine::Tweens::Scale(t, 1.0f, 0.5f);
    countdownStartGameText->SetText(message);
  }
  co_await engine::WaitForSeconds{1.0f};
}

void UIGamePlayView::UpdateProcessMain(int process) {
  if (countdownSlider) countdownSlider->SetValueWithoutNotify(static_cast<float>(process));
}

// Moves a bot's avatar along x only, by its share of the distance between the two markers; y and z
// keep their values. With posStart at x 100, posEnd at x 500 and equal y and z, process 25 gives
// 100 + 0.25 * 400 = 200. The markers are expected to lie on one horizontal line with posEnd on
// the right. process is not clamped. The index is tested for a negative value before the cast,
// which would turn it into a huge number.
void UIGamePlayView::UpdateProcessBot(int idx, int process) {
  if (idx < 0 || static_cast<std::size_t>(idx) >= avatarMini.size() || !avatarMini[static_cast<std::size_t>(idx)]) {
    return;
  }
  if (!posStart || !posEnd) return;
  engine::Transform* avatar = avatarMini[static_cast<std::size_t>(idx)]->transform;
  const engine::Vector3 a = posStart->position();
  const engine::Vector3 b = posEnd->position();
  const float dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
  const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
  engine::Vector3 p = avatar->position();
  p.x = a.x + static_cast<float>(process) / 100.0f * distance;
  avatar->SetPosition(p);
}

// Written for the places of a four-fish race: 1st, 2nd, 3rd, and 4th from the default branch.
std::string UIGamePlayView::RankText(int rank) {
  const char* suffix = rank == 1 ? "st" : rank == 2 ? "nd" : rank == 3 ? "rd" : "th";
  return fmt::format("{0}{1}", rank, suffix);
}

void UIGamePlayView::UpdateRank(int rank) {
  if (orderTopText) orderTopText->SetText(RankText(rank));
}

void UIGamePlayView::ShowEffectSpeed(const Payload&) {
  PlaySound(Sound::AudioConstant::FishRace_GreenBar);
  if (_goSpeed) _goSpeed->SetActive(true);
}
void UIGamePlayView::HideEffectSpeed(const Payload&) {
  if (_goSpeed) _goSpeed->SetActive(false);
}
void UIGamePlayView::ShowEffectSlowSpeed(const Payload&) {
  PlaySound(Sound::AudioConstant::FishRace_RedBar);
  if (_goSlowSpeed) _goSlowSpeed->SetActive(true);
}
void UIGamePlayView::HideEffectSlowSpeed(const Payload&) {
  if (_goSlowSpeed) _goSlowSpeed->SetActive(false);
}

// A replay goes straight to the countdown and skips the tutorial check that Show makes.
void UIGamePlayView::OnGameReplay(const Payload&) { RunCountdown(); }

void UIGamePlayView::OnBeforeGameWin(const Payload& payload) {
  const int star = MiniGame::PayloadAt<int>(payload, 0);
  const int levelId = MiniGame::PayloadAt<int>(payload, 1);
  MiniGame::SoundMinigameUtils::PlayEndGameSound(star);
  // Captures the two numbers and not the view, and looks the manager up when it runs, so it does
  // not depend on this view still existing once the animation ends. Both paths below run it: at
  // once without an animation, or from the animation's callback.
  auto finish = [star, levelId] {
    if (GameManager* manager = GameManager::Current()) manager->ShowPopupWinGame(star, levelId);
    EventDispatcher::Dispatch(EventId::GAME_END, {});
  };
  if (!winAnim) {
    finish();
    return;
  }
  winAnim->gameObject->SetActive(true);
  engine::Ref<Utilities::AutoAnimationUIOnceWithAction> anim = winAnim;
  winAnim->PlayAnimation(false, [anim, finish] {
    if (anim) anim->gameObject->SetActive(false);
    finish();
  });
}

// Zero stars is the losing case: stars are 4 minus the rank, so fourth place gives 0 and the lose
// pop-up, while second place gives 2 and goes to the win pop-up. GAME_END is dispatched after
// either, even when no manager or frame was found to show one.
void UIGamePlayView::OnBeforeGameEnd(const Payload& payload) {
  const int star = MiniGame::PayloadAt<int>(payload, 0);
  const int levelId = MiniGame::PayloadAt<int>(payload, 1);
  MiniGame::SoundMinigameUtils::PlayEndGameSound(star);
  auto finish = [star, levelId] {
    if (star != 0) {
      if (GameManager* manager = GameManager::Current()) manager->ShowPopupWinGame(star, levelId);
    } else if (MiniGame::UIGameManager* frame = MiniGame::CurrentFrame()) {
      // Runs later, when the pop-up calls it, so it asks for the current frame again instead of
      // keeping the pointer found above.
      MiniGame::PopupCallback back = [] {
        if (MiniGame::UIGameManager* f = MiniGame::CurrentFrame()) f->ShowView(MiniGame::ViewType::FishInventory);
      };
      frame->ShowPopup(MiniGame::PopupType::POPUP_LOSEGAME, {back});
    }
    EventDispatcher::Dispatch(EventId::GAME_END, {});
  };
  if (!_TrEnd) {
    finish();
    return;
  }
  engine::Transform* banner = _TrEnd.get();
  banner->gameObject->SetActive(true);
  // Scale and tilt are reset because an earlier run leaves the banner at full size and turned by 7
  // degrees. The sequence takes 0.5 + 0.5 + 0.5 + 0.3 = 1.8 s, and only then does the result
  // appear.
  banner->SetLocalScale({0, 0, 0});
  banner->SetLocalEulerZ(0);
  engine::Ref<engine::Transform> ref(banner);
  engine::Tweens::CreateSequence()
      .Append(engine::Tweens::Scale(banner, 1.3f, 0.5f))
      .AppendInterval(0.5f)
      .Append(engine::Tweens::Scale(banner, 1.0f, 0.5f))
      .Append(engine::Tweens::LocalRotateZ(banner, 7.0f, 0.3f))
      .SetTarget(banner)
      .OnComplete([ref, finish] {
        if (ref) ref->gameObject->SetActive(false);
        finish();
      });
}

// Both conditions are read at the click, so the button itself stays enabled: a click does nothing
// while the Fish Race tutorial is the running intro or while the state is anything but Running.
void UIGamePlayView::OnPauseButtonClick() {
  const IntroState::Intro intro = RunningIntro();
  if (intro.viewId == ViewId::Tutorial_FishRace || GameManager::gameState != GameState::Running) return;
  if (GameManager* manager = GameManager::Current()) manager->ShowPopupPause();
}

// ---------------------------------------------------------------- the gauge

void AutoSlider::OnEnable() {
  // The sweep restarts from 0 going up. The tutorial flags are left alone, so a finished gauge
  // lesson stays finished when the gauge is enabled again, and duration is left to SliderSpeed.
  lastProgress = 0.0f;
  value_ = 0.0f;
  if (slider) slider->SetValueWithoutNotify(0.0f);
  elapsedTime = 0.0f;
  isReversing = false;
  EventDispatcher::Subscribe(EventId::PLAYER_ACTION_TAP, EventListener::Of(this, &AutoSlider::OnPlayerTap));
}

void AutoSlider::OnDisable() {
  EventDispatcher::Unsubscribe(EventId::PLAYER_ACTION_TAP, EventListener::Of(this, &AutoSlider::OnPlayerTap));
}

float AutoSlider::value() const { return slider ? slider->value() : value_; }

void AutoSlider::Update() {
  if (GameManager::isGamePause) return;
  elapsedTime += engine::Time::deltaTime();
  const float forward = duration > 0.0f ? elapsedTime / duration * 100.0f : 100.0f;
  const float v = isReversing ? 100.0f - forward : forward;
  value_ = v;
  if (slider) slider->SetValueWithoutNotify(v);
  if (v >= 100.0f || v <= 0.0f) {
    elapsedTime = 0.0f;
    isReversing = !isReversing;
  }
  lastProgress = v;
  CheckAndUpdateTutorial();
}

// The level 1 lesson has two stages, passing the green mark and then the orange one, and each
// stage broadcasts one tutorial step. The else keeps the two from happening in the same frame.
// Once passTutorialLv1 is set, the first line ends the work early.
void AutoSlider::CheckAndUpdateTutorial() {
  if (passTutorialLv1 || !TutorialAtLevelOne()) return;
  GameManager* manager = GameManager::Current();
  if (manager == nullptr) return;
  if (!isTriggerGreen) {
    if (lastProgress > manager->GetProgressOfGreenSpeedBar()) {
      isTriggerGreen = true;
      engine::Messenger::Broadcast(TutorialEvent::OnNextStep);
    }
  } else if (lastProgress > manager->GetProgressOfOrangeSpeedBar()) {
    engine::Log::Info("AutoSlider: the level-1 gauge lesson is done");
    isTriggerGreen = false;
    passTutorialLv1 = true;
    engine::Messenger::Broadcast(TutorialEvent::OnNextStep);
  }
}

// Outside the level 1 tutorial this is true at once, so taps are held back only until that lesson
// is done.
bool AutoSlider::passTutorial() const { return TutorialAtLevelOne() ? passTutorialLv1 : true; }

// A tap before the race runs is dropped. While the race is paused it becomes a tap-to-start
// message and changes no speed; otherwise it counts once the lesson allows it.
void AutoSlider::OnPlayerTap(const Payload&) {
  if (GameManager::gameState != GameState::Running) return;
  if (GameManager::isGamePause) {
    engine::Messenger::Broadcast(TutorialEvent::FishRace_TapToStart);
  } else if (passTutorial()) {
    DispatchSpeedUpdate();
  }
}

void AutoSlider::DispatchSpeedUpdate() {
  EventDispatcher::Dispatch(EventId::PLAYER_ACTION_UPDATE_SPEED, {UpdateSpeedData(value(), false)});
}

// With fewer than six entries the gauge keeps the duration it already has. Level 25 is band 3 and
// takes duration[2]; without player data the level counts as 0 and the sixth entry is used.
void SliderSpeed::OnEnable() {
  if (!slider || duration.size() < 6) return;
  const int band = LevelBand(playerDataAsset ? playerDataAsset->levelCurrent : 0);
  slider->duration = duration[static_cast<std::size_t>(band - 1)];
}

// The two ways of showing the band are independent. The loop switches on the band's picture and
// switches the others off, however many there are, while the sprite is replaced only when six are
// present.
void SppedbarSkin::OnEnable() {
  const int band = LevelBand(playerDataAsset ? playerDataAsset->levelCurrent : 0);
  for (std::size_t i = 0; i < bandPictures.size(); ++i) {
    if (bandPictures[i]) bandPictures[i]->SetActive(static_cast<int>(i) == band - 1);
  }
  if (!imageSpeedbar || sprites.size() < 6) return;
  imageSpeedbar->sprite = sprites[static_cast<std::size_t>(band - 1)];
}

// ---------------------------------------------------------------- the character on the view

void UICharacterAnimByState::Start() {
  for (const auto& anim : {_animBeforeRace, _animStartRace, _animPlayHit}) {
    if (anim) anim->Stop();
  }
}

void UICharacterAnimByState::OnEnable() {
  EventDispatcher::Subscribe(EventId::BEFORE_GAME_START, EventListener::Of(this, &UICharacterAnimByState::OnBeforeStart));
  EventDispatcher::Subscribe(EventId::PLAYER_START_RACE, EventListener::Of(this, &UICharacterAnimByState::OnStartRace));
  EventDispatcher::Subscribe(EventId::PLAYER_HIT_OBSTACLE, EventListener::Of(this, &UICharacterAnimByState::OnHit));
  // Being slowed down shares the hit animation, so OnHit is registered for two events and has to
  // be removed from both.
  EventDispatcher::Subscribe(EventId::SHOW_EFFECT_SLOW_SPEED, EventListener::Of(this, &UICharacterAnimByState::OnHit));
}

void UICharacterAnimByState::OnDisable() {
  EventDispatcher::Unsubscribe(EventId::BEFORE_GAME_START,
                               EventListener::Of(this, &UICharacterAnimByState::OnBeforeStart));
  EventDispatcher::Unsubscribe(EventId::PLAYER_START_RACE,
                               EventListener::Of(this, &UICharacterAnimByState::OnStartRace));
  EventDispatcher::Unsubscribe(EventId::PLAYER_HIT_OBSTACLE, EventListener::Of(this, &UICharacterAnimByState::OnHit));
  EventDispatcher::Unsubscribe(EventId::SHOW_EFFECT_SLOW_SPEED,
                               EventListener::Of(this, &UICharacterAnimByState::OnHit));
}

// Stops the other animations before playing the chosen one, so that two never run together. A null
// argument, from an unassigned field, stops all three and plays none.
void UICharacterAnimByState::Only(UISpriteAnim* anim) {
  for (const auto& other : {_animBeforeRace, _animStartRace, _animPlayHit}) {
    if (other && other.get() != anim) other->Stop();
  }
  if (anim != nullptr) anim->Play();
}

void UICharacterAnimByState::OnBeforeStart(const Payload&) { Only(_animBeforeRace.get()); }
void UICharacterAnimByState::OnStartRace(const Payload&) { Only(_animStartRace.get()); }
void UICharacterAnimByState::OnHit(const Payload&) { Only(_animPlayHit.get()); }

// ---------------------------------------------------------------- hint animations

void FishRaceAnimMove::OnEnable() {
  if (!_go) return;
  _go->SetLocalPosition({0, 0, 0});
  // The loop has no end, so the link that kills it on disable is what stops it; without it, each
  // enabling would add another tween to the same transform. Starting from 0 keeps the swipe's path
  // the same each time.
  engine::Tweens::LocalMoveY(_go.get(), _isMoveTop ? _posY : -_posY, 0.5f)
      .SetLoops(-1, engine::LoopType::Restart)
      .SetLink(gameObject, engine::LinkBehaviour::KillOnDisable);
}

// The hand swings to 30 degrees in 1 s and back in the next. The circle's cycle is also 1 s: 0.5 s
// of waiting, then 0.5 s in which it grows and fades together. Both loop endlessly and rely on the
// link to end with the object.
void FishRaceAnimTap::OnEnable() {
  if (_go) {
    _go->SetLocalEulerZ(0);
    engine::Tweens::LocalRotateZ(_go.get(), 30.0f, 1.0f)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetLink(gameObject, engine::LinkBehaviour::KillOnDisable);
  }
  if (_circle) {
    engine::Transform* t = _circle->transform;
    t->SetLocalScale({0, 0, 0});
    engine::Tweens::CreateSequence()
        .AppendInterval(0.5f)
        .Append(engine::Tweens::Scale(t, 1.0f, 0.5f))
        .Join(engine::UiTweens::Fade(_circle.get(), 0.0f, 0.5f))
        .SetLoops(-1, engine::LoopType::Restart)
        .SetLink(gameObject, engine::LinkBehaviour::KillOnDisable);
  }
}

}  // namespace FishRace
