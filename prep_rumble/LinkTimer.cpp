/*
 * Runs the countdown of a link and the blast contact of an icon. ShowLinkageTimer restarts the
 * ring and TimerCo; the coroutine changes the colours and, unless Hide stops it first, ends in
 * TimesUpAction, which releases the link through the game manager. LinkageTrigger works apart from
 * the timer: it turns a physics contact into Explode on an obstacle or DestroyJelly on a jelly
 * icon.
 */
#include "prep_rumble/LinkTimer.h"

#include "engine/physics/Collider2D.h"
#include "engine/ui/Graphic.h"
#include "prep_rumble/BoardItems.h"
#include "prep_rumble/CanvasPosition.h"
#include "prep_rumble/FrameItem.h"
#include "prep_rumble/Jelly.h"
#include "prep_rumble/Obstacles.h"
#include "prep_rumble/RumbleGameManager.h"

namespace PrepRumble {

namespace {
constexpr engine::Color kGreen{0, 1, 0, 1};
constexpr engine::Color kYellow{1, 0.85f, 0, 1};
constexpr engine::Color kRed{1, 0.15f, 0.1f, 1};
}  // namespace

void LinkageTimer::Start() { Hide(); }

void LinkageTimer::Update() {
  // The ring drains over the whole countdown.
  if (fillImg && fillAnim && fillAnim->isPlaying()) fillImg->SetFillAmount(1.0f - fillAnim->normalizedTime());
}

void LinkageTimer::ShowLinkageTimer(engine::GameObject* obj) {
  // A countdown left from an earlier link would still reach TimesUpAction and release the new link
  // early, so it is stopped before another starts.
  StopTimer();
  if (fillImg) {
    fillImg->SetFillAmount(1.0f);
    fillImg->SetColor(kGreen);
  }
  if (fillAnim) fillAnim->Begin();
  if (canvasPosition) {
    canvasPosition->SelectedObj = obj;
    canvasPosition->Follow();
  }
  if (rootWindow) rootWindow->TurnOn();
  timerCo = engine::Routines::Run(TimerCo(), this);
}

void LinkageTimer::MoveToItemPosition(engine::GameObject* obj) {
  // Changes the target alone; the countdown runs on, so moving to another icon gives no extra
  // time.
  if (canvasPosition) canvasPosition->SelectedObj = obj;
}

void LinkageTimer::Hide() {
  if (rootWindow) rootWindow->TurnOff();
  StopAnims();
  StopTimer();
  if (canvasPosition) canvasPosition->SelectedObj = nullptr;
}

void LinkageTimer::StopTimer() {
  if (timerCo.IsRunning()) timerCo.Stop();
}

void LinkageTimer::StopAnims() {
  for (const auto& anim : {fillAnim, yellowAnim, redAnim}) {
    if (anim) anim->Stop();
  }
}

void LinkageTimer::DoFillAmount() {
  if (fillAnim) fillAnim->Begin();
}

void LinkageTimer::TimesUpAction() {
  Hide();
  if (gameManager) gameManager->ItemUp();
}

// The waits add up: yellow at 1 s, red at 2 s, release at 3.1 s.
engine::Routine LinkageTimer::TimerCo() {
  co_await engine::WaitForSeconds{kGreenSeconds};
  if (yellowAnim) yellowAnim->Begin();
  if (fillImg) fillImg->SetColor(kYellow);
  co_await engine::WaitForSeconds{kYellowSeconds};
  if (redAnim) redAnim->Begin();
  if (fillImg) fillImg->SetColor(kRed);
  co_await engine::WaitForSeconds{kRedSeconds};
  TimesUpAction();
}

// ---------------------------------------------------------------- the blast circle

void LinkageTrigger::Awake() {
  if (col) col->radius = Radius;
}

void LinkageTrigger::OnTriggerEnter2D(engine::Collider2D* other) {
  if (other == nullptr || !ingredientItem || !ingredientItem->gameManager) return;
  if (ingredientItem->gameManager->isTimeUp) return;
  engine::GameObject* go = other->gameObject;
  if (!go->CompareTag(RumbleTags::Obstacle)) return;
  // A jelly carries the obstacle tag but sits on an icon with no ObstacleItem of its own, so it is
  // caught by the second branch.
  if (auto* obstacle = go->GetComponent<ObstacleItem>()) {
    obstacle->Explode();
  } else if (auto* icon = go->GetComponent<IngredientItem>(); icon != nullptr && icon->becameJelly && icon->jelly) {
    icon->jelly->DestroyJelly();
  }
}

}  // namespace PrepRumble
