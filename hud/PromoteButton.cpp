/*
 * Runs the press of the promote button and the flight of the hearts it releases. A press locks the
 * button, plays a short scale animation, and from its end calls the restaurant's hook, takes a
 * heart from the current pool and starts its flight; the button unlocks a moment later. The heart
 * then drives itself through chained tweens (rise, fade, completion) and asks the button to return
 * it to its pool. Two messages switch the button between normal and diva state by swapping the
 * current pool and colour, which later presses read. A heart must be positioned before its flight
 * starts, because the flight keeps the x it finds.
 */
#include "hud/PromoteButton.h"

#include "engine/MessageBus.h"
#include "engine/Random.h"
#include "engine/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UiTweens.h"
#include "frame/DDOL.h"
#include "frame/Events.h"
#include "frame/IntroState.h"
#include "server/Records/MissionId.h"
#include "missions/MissionEventHandler.h"

namespace GameView::PromoteBar {

namespace {

// The button is held by a Ref and tested after the wait, since it may be destroyed while the
// routine sleeps.
engine::Routine EnableAfter(engine::Ref<engine::Button> button, float seconds) {
  co_await engine::WaitForSeconds{seconds};
  if (button) button->SetInteractable(true);
}

// Answers false when the DDOL instance or its intro controller is absent, so the bar also works
// without a tutorial running.
bool InFirstTutorial() {
  DDOL* ddol = DDOL::Instance();
  return ddol != nullptr && ddol->IntroController &&
         ddol->IntroController->currentIntroId() == ViewId::Tutorial_BuyFurnitureIngredient;
}

}  // namespace

// ---------------------------------------------------------------- a heart

void PromoteHeart::OnDisable() {
  // Taken back mid-flight: the flight must not finish on the heart's next use.
  if (thisRect) engine::Tweens::Kill(thisRect.get());
  if (thisImage) engine::Tweens::Kill(thisImage.get());
}

// Indices 0, 1 and 2 give x of 0, 20 and 40, and any other index falls to 40. The jitter of up to
// 1 unit on both axes keeps successive hearts from starting at exactly the same point.
void PromoteHeart::SetHeartPosition_WhenSpawning(int index) {
  if (!thisRect) return;
  const float x = index == 0 ? X1Position : index == 1 ? X2Position : X3Position;
  thisRect->SetAnchoredPosition(
      {x + engine::Random::Range(-1.0f, 1.0f), YPosition + engine::Random::Range(-1.0f, 1.0f)});
}

// Resets what the previous flight left on a pooled heart, then launches it. The old tweens are
// killed first, or they would go on changing the scale and alpha being reset here.
void PromoteHeart::InitPromoteHeart(PromoteButton* button, engine::Color colour) {
  promoteButton = button;
  if (thisRect) {
    engine::Tweens::Kill(thisRect.get());
    // Every flight grows the heart; a reused one starts again from its template's size.
    thisRect->SetLocalScale({1, 1, 1});
  }
  if (thisImage) {
    engine::Tweens::Kill(thisImage.get());
    // The last flight faded the image to 0, so full alpha is forced whatever alpha the caller's
    // colour has.
    colour.a = 1.0f;
    thisImage->SetColor(colour);
  }
  MoveHeart();
}

// Picks a random height in the top kFlightSpread units below endPointY: with endPointY at 240 the
// heart stops between 125 and 240. The scale grows by increaseVector3 on every tween update, so
// the final size depends on the number of updates; 40 of them take it from 1 to 1.2.
void PromoteHeart::MoveHeart() {
  if (!thisRect) return;
  engine::RectTransform* rect = thisRect.get();
  const float y = engine::Random::Range(endPointY - kFlightSpread, endPointY);
  const engine::Vector3 at = rect->localPosition();
  // The callbacks hold a Ref instead of this, so they do nothing if the heart is destroyed during
  // the flight.
  engine::Ref<PromoteHeart> self(this);
  engine::Tweens::LocalMove(rect, {at.x, y, 0}, kFlightTime)
      .SetEase(tweenType)
      .OnUpdate([self] {
        if (self && self->thisRect) self->thisRect->SetLocalScale(self->thisRect->localScale() + self->increaseVector3);
      })
      .OnComplete([self] {
        if (self) self->FadeThisHeart();
      });
}

void PromoteHeart::FadeThisHeart() {
  if (!thisRect) return;
  const engine::Vector3 at = thisRect->localPosition();
  // The heart drifts up 2 more units while it fades. Both tweens last fadeTime, but the end of the
  // flight hangs on the fade alone.
  engine::Tweens::LocalMove(thisRect.get(), {at.x, at.y + 2.0f, at.z}, fadeTime).SetEase(linearTweenType);
  engine::Ref<PromoteHeart> self(this);
  // Without an image no fade would ever report completion, so the heart is handed back at once.
  if (!thisImage) {
    FadeHeart_Completed();
    return;
  }
  engine::UiTweens::Fade(thisImage.get(), 0.0f, fadeTime).SetEase(fadeTweenType).OnComplete([self] {
    if (self) self->FadeHeart_Completed();
  });
}

void PromoteHeart::FadeHeart_Completed() {
  if (promoteButton) promoteButton->DeSpawnAHeart(gameObject);
}

// ---------------------------------------------------------------- the button

void PromoteButton::Start() { SetNormalState(); }

void PromoteButton::OnEnable() {
  // The flag keeps one subscription per message, however often this runs before OnDisable.
  if (listening_) return;
  engine::Messenger::AddListener(RestaurantEvent::DivaDaisyLivestream, this, &PromoteButton::SetDivaState);
  engine::Messenger::AddListener(RestaurantEvent::DivaDaisyLeft, this, &PromoteButton::SetNormalState);
  listening_ = true;
}

void PromoteButton::OnDisable() {
  if (!listening_) return;
  engine::Messenger::RemoveListener(RestaurantEvent::DivaDaisyLivestream, this, &PromoteButton::SetDivaState);
  engine::Messenger::RemoveListener(RestaurantEvent::DivaDaisyLeft, this, &PromoteButton::SetNormalState);
  listening_ = false;
}

// The pool is switched before Refresh, so Refresh empties the pool being entered; hearts of the
// state being left finish their flight.
void PromoteButton::SetNormalState() {
  diva_ = false;
  heartPoolMain = heartPool;
  heartColorMain = heartColor;
  Refresh();
}

void PromoteButton::SetDivaState() {
  diva_ = true;
  heartPoolMain = heartPoolDiva;
  heartColorMain = heartDivaColor;
  Refresh();
}

void PromoteButton::Refresh() {
  DeSpawnAllHearts();
  if (_promoteBar) _promoteBar->SetColor(heartColorMain);
}

void PromoteButton::InitPromoteBar() {
  if (_promoteBarBtn) _promoteBarBtn->SetInteractable(true);
  if (_promoteBar) _promoteBar->SetFillAmount(0.0f);
}

void PromoteButton::UpdatePromoteBarProgress(float value) {
  if (_promoteBar) _promoteBar->SetFillAmount(value);
  if (value == 1.0f && InFirstTutorial()) engine::Messenger::Broadcast(TutorialEvent::OnNextStep);
}

// The mission step counts at once, while the promotion and the heart wait for the animation. The
// button stays locked for about 0.06 s: 0.02 up, 0.02 back and 0.02 in EnableAfter.
void PromoteButton::Press_PromoteBtn(engine::RectTransform* buttonRect) {
  MissionEventHandler::SummitMission(MissionId::PROMOTE_RESTAURANT);
  if (_promoteBarBtn) _promoteBarBtn->SetInteractable(false);
  engine::Ref<PromoteButton> self(this);
  Press_(buttonRect, [self] {
    if (!self) return;
    if (promoteRestaurant) promoteRestaurant();
    if (PromoteHeart* heart = self->SpawnAHeart()) heart->InitPromoteHeart(self.get(), self->heartColorMain);
    engine::Routines::Run(EnableAfter(self->_promoteBarBtn, ButtonAnimTime), self.get());
  });
}

void PromoteButton::Press_(engine::RectTransform* buttonRect, std::function<void()> action) {
  // With no rect to animate the action still runs, immediately, so the press keeps its effect.
  if (buttonRect == nullptr) {
    if (action) action();
    return;
  }
  engine::Tweens::Kill(buttonRect);
  engine::Sequence s = engine::Tweens::CreateSequence();
  s.Append(engine::Tweens::Scale(buttonRect, engine::Vector3{1.01f, 1.01f, 1.01f}, ButtonAnimTime));
  s.Append(engine::Tweens::Scale(buttonRect, engine::Vector3{1, 1, 1}, ButtonAnimTime));
  // The sequence takes the rect as its target so that the Kill above can find it on a later call.
  s.SetTarget(buttonRect).SetLink(buttonRect->gameObject);
  s.OnComplete([action = std::move(action)] {
    if (action) action();
  });
}

PromoteHeart* PromoteButton::SpawnAHeart() {
  // Cycles 0, 1, 2, 0 from the initial -1, and advances even when no heart can be spawned.
  currentIndex = currentIndex >= 2 ? 0 : currentIndex + 1;
  if (!heartPoolMain) return nullptr;
  engine::ObjectPool* pool = heartPoolMain.get();
  engine::GameObject* go = pool->Spawn(pool->transform->position(), pool->transform);
  if (go == nullptr) return nullptr;
  go->transform->SetLocalEulerZ(0);
  auto* heart = go->GetComponent<PromoteHeart>();
  // An object without the heart component could never end a flight and return itself, so it goes
  // straight back.
  if (heart == nullptr) {
    pool->Despawn(go);
    return nullptr;
  }
  go->SetActive(true);
  heart->SetHeartPosition_WhenSpawning(currentIndex);
  return heart;
}

// Both pools are asked, because the state may have changed since the heart was spawned and
// heartPoolMain may no longer be its pool.
void PromoteButton::DeSpawnAHeart(engine::GameObject* heart) {
  if (heart == nullptr) return;
  // Back to the pool it is out from, if it is still out (a full pool may
  // have taken it back already).
  if (heartPool && heartPool->IsSpawned(heart)) heartPool->Despawn(heart);
  if (heartPoolDiva && heartPoolDiva->IsSpawned(heart)) heartPoolDiva->Despawn(heart);
}

void PromoteButton::DeSpawnAllHearts() {
  if (heartPoolMain) heartPoolMain->DespawnAll();
}

}  // namespace GameView::PromoteBar
