/*
 * Turns a drag over the icons into a link and plays out what the link earns. ItemDown opens the
 * link, ItemEnter grows or shortens it, and ItemUp either lets it go or starts the destruction,
 * score, combo and order reports; ResetLinkage then clears it. Update walks the pointer's way
 * between frames and redraws the line from the icons' present positions. Delayed work runs as
 * routines, so each one looks again at the round's flags or at its references after its wait.
 * Those flags, above all isTimeUp, IsPausing and isJobDone, decide whether input and fever still
 * count, so a new round has to pass through ResetGame before it is played.
 */
#include "prep_rumble/RumbleGameManager.h"

#include <algorithm>
#include <cfenv>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/MessageBus.h"
#include "engine/Random.h"
#include "engine/input/EventSystem.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Camera.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Screen.h"
#include "frame/Buttons/Button_.h"
#include "frame/Events.h"
#include "frame/Services.h"
#include "frame/Sound/AudioConstant.h"
#include "prep_rumble/BackdropController.h"
#include "prep_rumble/BoardItems.h"
#include "prep_rumble/FrameItem.h"
#include "prep_rumble/InRoundTutorial.h"
#include "prep_rumble/Orders.h"
#include "prep_rumble/RoundSelector.h"
#include "prep_rumble/RumbleSound.h"
#include "prep_rumble/RumbleSpawningManager.h"
#include "prep_rumble/RumbleUIManager.h"
#include "server/APICaller.h"
#include "server/DataManager.h"

namespace PrepRumble {

using Audio = Sound::AudioConstant;

namespace {

// Holds the one reference that OnAwake sets and Current reads. Being a function's own static, it
// is built on first use, and it is empty until a manager has awakened; callers of Current have to
// expect null.
engine::Ref<RumbleGameManager>& CurrentRef() {
  static engine::Ref<RumbleGameManager> current;
  return current;
}

// Rounds to the nearest whole number, halves to even, as the game's
// single-precision score arithmetic does.
int RoundHalfEven(float value) {
  // nearbyint follows the thread's rounding mode, so the mode is set to nearest first and put back
  // afterwards for the code that runs next. Halves go to the even neighbour: 2.5 gives 2 and 3.5
  // gives 4.
  const int mode = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const float r = std::nearbyint(value);
  std::fesetround(mode);
  return static_cast<int>(r);
}

}  // namespace

RumbleGameManager* RumbleGameManager::Current() { return CurrentRef().get(); }

// The newest manager to awaken replaces the one before it. The canvas groups and frames are hidden
// here, so the scene starts blank until something asks for a window or a frame.
void RumbleGameManager::OnAwake() {
  CurrentRef() = this;
  if (uiManager) uiManager->HideAllCanvasGroups();
  if (spawningManager) spawningManager->HideAllFrames();
}

void RumbleGameManager::OnEnable() {
  // listening_ keeps the registration single, so repeated enabling cannot make one broadcast call
  // PlayHandAnim twice; OnDisable removes it under the same flag.
  if (!listening_) {
    engine::Messenger::AddListener(LiteralEvent::RumblePlayPawHandAnim, this, &RumbleGameManager::PlayHandAnim);
    listening_ = true;
  }
  if (DataManager* data = Data()) data->currentScene = Manager::CurrentScene::PrepRumble;
}

void RumbleGameManager::OnDisable() {
  if (listening_) {
    engine::Messenger::RemoveListener(LiteralEvent::RumblePlayPawHandAnim, this, &RumbleGameManager::PlayHandAnim);
    listening_ = false;
  }
}

void RumbleGameManager::Update() {
  // The way the linking pointer went this frame without entering an icon
  // (ending between icons, or in the frame's gap before its release).
  if (trace_.active) {
    const engine::PointerEventData* pointer = engine::EventSystem::GetPointer(trace_.pointerId);
    if (pointer != nullptr && pointer->isPressed) TracePointerTo(trace_.pointerId, pointer->position);
  }
  // Redrawn each frame because the line is built from where the icons are now, and linked icons
  // can move while the link is held. Until tutorialWasPlayed is set, no line is drawn from here.
  if (tutorialWasPlayed) LineUpdate();
}

// ---------------------------------------------------------------- input

void RumbleGameManager::ItemDown(IngredientItem* item) {
  if (item == nullptr) return;
  // A second press while a link is open, from another finger for example, counts as the release of
  // that link. The newly pressed icon is not taken into a link of its own.
  if (_aLinkageIsOpened) {
    ItemUp();
    return;
  }
  // The icon has to be in the list before the timer is shown, because ShowTimerAtLastItemCo takes
  // its target from the end of selectItems.
  AddToListOfSelectItem(item);
  item->SetIsSelected(true);
  selectedId = item->ingredientType;
  ShowTimerAtLastItemCo();
  _aLinkageIsOpened = true;
  PlaySound(Audio::PrepRumble_Item_Link);
}

void RumbleGameManager::ItemEnter(IngredientItem* item) {
  // selectedId is the ingredient of the open link. ResetLinkage sets it back to None, which keeps
  // an ordinary icon from being linked when the pointer passes over it between links.
  if (item == nullptr || item->ingredientType != selectedId) return;
  if (item->IsSelected) {
    // Only the second-to-last icon undoes a step. With A, B, C linked, coming back onto B drops C,
    // while coming onto A changes nothing, since A is selected but not next to the end.
    const std::size_t n = selectItems.size();
    if (n >= 2 && selectItems[n - 2].get() == item) {
      PlaySound(Audio::PrepRumble_Item_Unlink);
      engine::Ref<IngredientItem> last = selectItems.back();
      if (last) last->SetIsSelected(false);
      selectItems.pop_back();
      ShowLinkageTimerAtLastItem();
    }
    return;
  }
  if (selectItems.empty() || !selectItems.back()) return;
  const engine::Vector3 a = selectItems.back()->transform->position();
  const engine::Vector3 b = item->transform->position();
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  // The range is strict and measured centre to centre in world units from the last icon, not from
  // the nearest one in the link. At a range of 1.5, an offset of (1, 1) is about 1.41 and links;
  // an offset of (1.5, 0) is refused.
  if (std::sqrt(dx * dx + dy * dy + dz * dz) >= connectRange) return;
  PlaySound(Audio::PrepRumble_Item_Link);
  AddToListOfSelectItem(item);
  item->SetIsSelected(true);
  ShowLinkageTimerAtLastItem();
}

void RumbleGameManager::ItemUp() {
  // After time is up or during a pause the release does nothing and the link stays as it is.
  // CancelLinkageByTimesUp comes through here too, so it has an effect only while isTimeUp is
  // still false.
  if (isTimeUp || IsPausing) return;
  HideTheHighlight();
  // The link as it is now; icons whose objects went are no longer in it.
  std::vector<engine::Ref<IngredientItem>> link;
  for (const auto& item : selectItems) {
    if (item) link.push_back(item);
  }
  const int n = static_cast<int>(link.size());
  if (n >= ItemDestroyCount) {
    // Has to run before ResetLinkage, because it reads selectItems. The destruction routine gets
    // its own copy of the link, so the list can be emptied below while the icons are still going
    // one by one.
    CheckToSpawnClearance();
    engine::Routines::Run(DestroyItemsWhenItemUp(link), this);
    // Only links that destroy icons reach the combo; a dropped link neither raises the count nor
    // renews its window.
    CheckCombo(false);
    if (orderManager) {
      orderManager->CheckOrderTypeOfLinkageCompleted();
      orderManager->CheckOrderTypeOfMaxItemInLinkage(n);
    }
    if (spawningManager) spawningManager->CountLinkageAndSpawnObstacle();
  } else {
    PlaySound(Audio::PrepRumble_Item_Unlink);
    // These icons stay on the board, so their flags are cleared here. ResetLinkage only empties
    // the list, and an icon left selected would be turned away by ItemEnter in the next link.
    for (const auto& item : link) {
      item->ShowingTimerAtThis = false;
      item->SetIsSelected(false);
    }
  }
  ResetLinkage();
}

namespace {

// How far past an icon's edge the way is looked at (a hundredth of a world unit).
constexpr float kPastEdgeWorld = 0.01f;

bool OnScreen(engine::Vector2 p) {
  return p.x >= 0 && p.y >= 0 && p.x <= static_cast<float>(engine::Screen::width()) &&
         p.y <= static_cast<float>(engine::Screen::height());
}

}  // namespace

void RumbleGameManager::BeginPointerTrace(const engine::PointerEventData& press, IngredientItem* pressed) {
  // Needs the link to be open already, so it has to follow ItemDown for the same press. The
  // pressed icon is noted as the one the pointer is over, which keeps it from being offered to its
  // own link.
  if (!_aLinkageIsOpened || pressed == nullptr) return;
  trace_.active = true;
  trace_.pointerId = press.pointerId;
  trace_.at = press.position;
  trace_.camera = press.pointerPressRaycast.camera ? press.pointerPressRaycast.camera : press.pointerCurrentRaycast.camera;
  trace_.over = pressed->gameObject;
}

void RumbleGameManager::EndPointerTrace() { trace_ = PointerTrace{}; }

bool RumbleGameManager::TracePointerTo(int pointerId, engine::Vector2 to) {
  if (!trace_.active || pointerId != trace_.pointerId) return false;
  const engine::Vector2 from = trace_.at;
  // Moved on before the walk, so the next call starts where this one ends, even when the way could
  // not be walked because a point was off the screen.
  trace_.at = to;
  // As with the pointer's own enter: an icon is offered once as the way
  // comes onto it, not again while the way stays over it.
  auto cameOnto = [this](engine::GameObject* hit) {
    engine::GameObject* over = engine::ExecuteEvents::GetEventHandler<engine::IPointerEnterHandler>(hit);
    // The object that handles the enter is compared, not the collider's object, so two colliders
    // under one icon count as one. Passing over a gap sets this to null, and coming back onto the
    // same icon then offers it again, which is what lets a fast drag undo a step.
    if (over == trace_.over.get()) return;
    trace_.over = over;
    if (over == nullptr) return;
    if (IngredientItem* icon = over->GetComponent<IngredientItem>()) icon->OfferToLink();
  };
  // On the way, what the pointer is over changes only where it comes onto an
  // icon or leaves one: the board is looked at just past each such edge, as
  // the camera's physics raycaster looks at it. A pointer that left the
  // screen (or comes back onto it) has no way to walk in between.
  engine::Camera* camera = trace_.camera.get();
  if (camera != nullptr && OnScreen(from) && OnScreen(to)) {
    const engine::Vector3 a = camera->ScreenToWorldPoint({from.x, from.y, 0});
    const engine::Vector3 b = camera->ScreenToWorldPoint({to.x, to.y, 0});
    const engine::Vector2 start{a.x, a.y};
    const engine::Vector2 way{b.x - a.x, b.y - a.y};
    const float length = way.Magnitude();
    // Narrowed to the layers that both the camera draws and its raycaster accepts, so the walk
    // does not find icons that the pointer's own events would miss.
    int mask = camera->cullingMask;
    if (auto* raycaster = camera->gameObject->GetComponent<engine::PhysicsRaycaster2D>()) mask &= raycaster->eventMask;
    if (length > kPastEdgeWorld) {
      const engine::Vector2 dir = way / length;
      auto onIcon = [](const engine::RaycastHit2D& hit) {
        return hit.distance > 0 && hit.collider != nullptr &&
               hit.collider->gameObject->GetComponentInParent<IngredientItem>() != nullptr;
      };
      // Distances along the way, each just past an edge. For a way of length 2 over an icon of
      // radius 0.45 centred at 1, the cast forward hits at 0.55 and gives 0.56, just inside; the
      // cast back also hits at 0.55 and gives 2 - 0.55 + 0.01 = 1.46, just outside.
      std::vector<float> edges;
      for (const auto& hit : engine::Physics2D::RaycastAll(start, dir, length, mask)) {
        if (onIcon(hit)) edges.push_back(hit.distance + kPastEdgeWorld);
      }
      // Cast back from the end: where the way leaves each icon.
      for (const auto& hit : engine::Physics2D::RaycastAll({b.x, b.y}, dir * -1.0f, length, mask)) {
        if (onIcon(hit)) edges.push_back(length - hit.distance + kPastEdgeWorld);
      }
      // The two casts give entries and exits separately. Sorting puts them in the order the
      // pointer met them, and the link rules depend on that order, since each icon is measured
      // against the last one linked.
      std::sort(edges.begin(), edges.end());
      for (float d : edges) {
        // Offering an icon can end the link and with it the trace, so that is looked at before
        // every step. Edges at or past the end are left to the check of the pointer's present
        // place below.
        if (d >= length || !trace_.active) break;
        const auto found = engine::Physics2D::OverlapPointAll(start + dir * d, mask);
        cameOnto(found.empty() ? nullptr : found.front()->gameObject);
      }
    }
  }
  // Where it is now, hit as the pointer is.
  if (trace_.active) {
    const auto hits = engine::EventSystem::RaycastAll(to);
    cameOnto(hits.empty() ? nullptr : hits.front().gameObject.get());
  }
  return true;
}

// ---------------------------------------------------------------- link

void RumbleGameManager::AddToListOfSelectItem(IngredientItem* item) {
  // An icon already in the link is not added again, so each icon is in the list once and the count
  // at release is the number of different icons.
  if (std::find(selectItems.begin(), selectItems.end(), item) == selectItems.end()) selectItems.emplace_back(item);
}

void RumbleGameManager::RemoveItemFromSelected(IngredientItem* item) {
  auto it = std::find(selectItems.begin(), selectItems.end(), item);
  if (it != selectItems.end()) selectItems.erase(it);
}

void RumbleGameManager::RemoveItemFromAllItemsAndSelectedItems(IngredientItem* item) {
  // Also sweeps out references whose objects are already gone. remove_if keeps the others in
  // order, which the line, the step back and the last-icon timer rely on.
  auto gone = [item](const engine::Ref<IngredientItem>& r) { return !r || r.get() == item; };
  selectItems.erase(std::remove_if(selectItems.begin(), selectItems.end(), gone), selectItems.end());
  if (spawningManager) {
    auto& all = spawningManager->allItems;
    all.erase(std::remove_if(all.begin(), all.end(), gone), all.end());
  }
}

void RumbleGameManager::ShowTimerAtLastItemCo() {
  if (selectItems.empty() || !selectItems.back()) return;
  IngredientItem* last = selectItems.back().get();
  last->ShowingTimerAtThis = true;
  if (uiManager) uiManager->FirstShowLinkageTimer(last->gameObject);
}

void RumbleGameManager::ShowLinkageTimerAtLastItem() {
  if (selectItems.empty() || !selectItems.back() || !uiManager) return;
  uiManager->ShowLinkageTimerAtPosition(selectItems.back()->gameObject);
}

void RumbleGameManager::ResetLinkage() {
  // The icons' own selected flags are not touched here; ItemUp clears them for a dropped link
  // before it calls this.
  selectedId = IngredientType::None;
  _aLinkageIsOpened = false;
  EndPointerTrace();
  ResetLine();
  if (uiManager) uiManager->HideLinkageTimer();
}

void RumbleGameManager::ResetLine() {
  selectItems.clear();
  if (lineRenderer) lineRenderer->SetPositionCount(0);
}

void RumbleGameManager::LineUpdate() {
  if (!lineRenderer) return;
  std::vector<engine::Vector3> points;
  for (const auto& item : selectItems) {
    if (item) points.push_back(item->transform->position());
  }
  // One point makes no line, so the renderer is switched off for an empty or single-icon link and
  // on again from the second icon.
  if (points.size() >= 2) {
    lineRenderer->SetPositions(std::move(points));
    lineRenderer->gameObject->SetActive(true);
  } else {
    lineRenderer->gameObject->SetActive(false);
  }
}

void RumbleGameManager::HideTheHighlight() { engine::Messenger::Broadcast(LiteralEvent::RumbleHideHighlight); }

void RumbleGameManager::CheckToSpawnClearance() {
  if (static_cast<int>(selectItems.size()) < ClearanceSpawnCount || !spawningManager) return;
  // Searched from the end, so the sweep appears at the last linked icon that still exists.
  for (auto it = selectItems.rbegin(); it != selectItems.rend(); ++it) {
    if (*it) {
      spawningManager->InstantiateClearanceObj((*it)->transform->position());
      return;
    }
  }
}

// ---------------------------------------------------------------- destruction

engine::Routine RumbleGameManager::DestroyItemsWhenItemUp(std::vector<engine::Ref<IngredientItem>> items) {
  // Slots whose icon has gone still count in n and in the delays, so the rhythm and the score stay
  // those of the link as released. With five icons the delays are 0, 0.07, 0.14, 0.21 and 0.28 s.
  const int n = static_cast<int>(items.size());
  for (int i = 0; i < n; ++i) {
    IngredientItem* item = items[static_cast<std::size_t>(i)].get();
    if (item == nullptr) continue;
    item->ItemGonnaBeDestroy = true;
    item->ShowLinkageTrigger();
    engine::Routines::Run(PlayEffectAndDestroyItem(item, DelayTimeBetweenItemDestroy * static_cast<float>(i)), item);
  }
  // The whole link is scored at once, before the later icons have vanished. The refill is asked
  // for after a zero wait rather than after the last destruction, so new icons can be on their way
  // while old ones are still going.
  AddScore(n);
  co_await engine::WaitForSeconds{0};
  if (spawningManager) spawningManager->SpawnItemRefillGeneral(n);
}

engine::Routine RumbleGameManager::PlayEffectAndDestroyItem(engine::Ref<IngredientItem> item, float delay) {
  // Both the icon and the manager can be destroyed during the wait, so both are held as references
  // that can be tested afterwards.
  engine::Ref<RumbleGameManager> self(this);
  co_await engine::WaitForSeconds{delay};
  if (!item || !self) co_return;
  const engine::Vector3 position = item->transform->position();
  if (self->orderManager) self->orderManager->CheckOrderTypeOfItemCleared(item->ingredientType, position);
  // Tested again because the order report above runs other code that may have removed the icon.
  // The position was copied before that call.
  if (!item) co_return;
  self->SpawnDestroyAnimAtPosition(position);
  PlaySound(Audio::PrepRumble_Item_Destroyed);
  // Taken out of allItems before it is destroyed, so code that goes through the board's icons does
  // not meet this one again.
  if (self->spawningManager) {
    auto& all = self->spawningManager->allItems;
    auto it = std::find(all.begin(), all.end(), item.get());
    if (it != all.end()) all.erase(it);
  }
  engine::Object::Destroy(item->gameObject);
}

void RumbleGameManager::InstantiateDestroyAnim(engine::Vector3 position) {
  if (!destroyAnimPool) return;
  // When the pool is full, all running animations are taken back at once to make room, so the
  // newest destruction is still shown.
  if (destroyAnimPool->spawnedCount() >= destroyAnimPool->capacity) destroyAnimPool->DespawnAll();
  engine::Transform* parent = spawningManager ? spawningManager->transform : nullptr;
  if (engine::GameObject* anim = destroyAnimPool->Spawn(position, parent)) {
    anim->transform->SetLocalEulerZ(static_cast<float>(engine::Random::Range(-45, 45)));
  }
}

void RumbleGameManager::SpawnDestroyAnimAtPosition(engine::Vector3 position) {
  InstantiateDestroyAnim({position.x, position.y, 0});
}

void RumbleGameManager::ResetPool() {
  if (destroyAnimPool) destroyAnimPool->DespawnAll();
}

// ---------------------------------------------------------------- score and combo

int RumbleGameManager::LinkScore(int itemCount) {
  // Longer links pay more per icon: three give 1.0 x 3 x 1000 = 3000, five give 1.2 x 5 x 1000 =
  // 6000 and seven give 1.4 x 7 x 1000 = 9800. Rounding removes the small error of 0.1 in single
  // precision, which a plain cast could turn into one point less.
  const float n = static_cast<float>(itemCount);
  const float value = ((n - 3.0f) * 0.1f + 1.0f) * n * static_cast<float>(Thousand);
  return RoundHalfEven(value);
}

int RumbleGameManager::ComboBonus(int count, bool fever) {
  // The first link of a combo, with count 1, gives 1.1 x 1000 = 1100; the second in fever mode
  // gives 1.2 x 3 x 1000 = 3600.
  const float value = (static_cast<float>(count) * 0.1f + 1.0f) * static_cast<float>(fever ? FeverModeMultiple : 1) *
                      static_cast<float>(Thousand);
  return RoundHalfEven(value);
}

void RumbleGameManager::AddScore(int itemCount) { IncreaseScoreAndFever(LinkScore(itemCount)); }

void RumbleGameManager::IncreaseScoreAndFever(int value) {
  // Fever mode multiplies only the score. The fever bar gets the plain value, and the orders are
  // checked against the new total, so the sum has to come first.
  _score += IsFeverMode ? value * FeverModeMultiple : value;
  engine::Routines::Run(IncreaseFeverBar(value), this);
  if (orderManager) orderManager->CheckOrderTypeOfScore(_score);
  if (uiManager) uiManager->SetScoreTo(_score);
}

void RumbleGameManager::ScoreAndCheckOrderOfObstacleAndShowDestroyFx(engine::Vector3 position, int obstacleScore) {
  IncreaseScoreAndFever(obstacleScore);
  SpawnDestroyAnimAtPosition(position);
}

void RumbleGameManager::RefillItemWasDestroyByExplosion(int count) {
  engine::Routines::Run(RefillAfterSweep(count), this);
}

engine::Routine RumbleGameManager::RefillAfterSweep(int count) {
  co_await engine::WaitForSeconds{SweepRefillDelay};
  if (spawningManager) spawningManager->SpawnItemRefillGeneral(count);
}

void RumbleGameManager::CheckCombo(bool isClearance) {
  // ComboCountdown normally clears the count when the window ends. If a link gets here first with
  // the window already over, it closes the old combo and is not itself counted.
  if (comboCount != 0 && engine::Time::time() - _lastTimeMadeLink > ComboDuration) {
    StopCount3SecCoroutine();
    comboCount = 0;
    return;
  }
  CreateANewLinkAndStartCountDown(isClearance);
}

void RumbleGameManager::CreateANewLinkAndStartCountDown(bool isClearance) {
  // Each call starts the window afresh, so links at 0, 2 and 4 s make combos 1, 2 and 3 although
  // the third comes more than 3 s after the first. A clearance renews the window without raising
  // the count or paying a bonus.
  _lastTimeMadeLink = engine::Time::time();
  if (!isClearance) {
    comboCount += 1;
    CalculateComboScore();
  }
  // The earlier countdown has to stop first; left running, it would set the count to zero 3 s
  // after the older link, in the middle of the new window.
  StopCount3SecCoroutine();
  _count3SecCoroutine = engine::Routines::Run(ComboCountdown(), this);
}

engine::Routine RumbleGameManager::ComboCountdown() {
  co_await engine::WaitForSeconds{ComboDuration};
  comboCount = 0;
}

void RumbleGameManager::CalculateComboScore() {
  // The bonus already contains the fever factor, so it is added to _score directly. Sent through
  // IncreaseScoreAndFever it would be multiplied by three a second time.
  const int bonus = ComboBonus(comboCount, IsFeverMode);
  _score += bonus;
  engine::Routines::Run(IncreaseFeverBar(bonus), this);
  if (orderManager) {
    orderManager->CheckOrderTypeOfScore(_score);
    orderManager->CheckOrderTypeOfMaxComboCompleted(comboCount);
  }
  if (uiManager) {
    uiManager->SetScoreTo(_score);
    uiManager->ShowCombo(comboCount);
  }
}

void RumbleGameManager::StopCount3SecCoroutine() {
  if (_count3SecCoroutine.IsRunning()) _count3SecCoroutine.Stop();
}

// ---------------------------------------------------------------- fever

engine::Routine RumbleGameManager::IncreaseFeverBar(int newScore) {
  co_await engine::WaitForSeconds{FeverGainDelay};
  // Looked at after the wait, so a gain earned just before fever mode began is dropped if it
  // arrives during the mode.
  if (IsFeverMode) co_return;
  // A thousand points are one step of a bar of 100: a five-icon link worth 6000 adds 6. The value
  // is not cut at 100, only the fill shown is.
  _currentFever += static_cast<float>(newScore) / static_cast<float>(Thousand);
  if (_currentFever < 100.0f) {
    if (uiManager) uiManager->UpdateFeverFill(_currentFever / 100.0f);
    co_return;
  }
  if (isJobDone) co_return;
  if (uiManager) uiManager->UpdateFeverFill(1.0f);
  DoFeverMode();
  if (orderManager) orderManager->CollectFeverMode();
}

void RumbleGameManager::DoFeverMode() {
  if (isJobDone || isTimeUp) return;
  PlaySound(Audio::PrepRumble_Fever_Mode_Active);
  IsFeverMode = true;
  // The decay is stopped so that it does not draw over the bar while the mode is on;
  // DecreaseFeverFillBySeconds has to be called to start it again.
  StopDecreaseFeverFill();
  if (uiManager) uiManager->FeverModeLastForShortDuration();
  if (backdropController) backdropController->ChangeToDark();
}

void RumbleGameManager::DecreaseFeverFillBySeconds() {
  // Stopping first keeps a single decay loop. Two of them would drain the bar twice as fast.
  StopDecreaseFeverFill();
  _decreaseFillCo = engine::Routines::Run(DecreaseFeverFill(), this);
}

engine::Routine RumbleGameManager::DecreaseFeverFill() {
  while (!isTimeUp) {
    // One point goes every 2 s, so a bar at 30 with no gains is empty after 60 s.
    co_await engine::WaitForSeconds{TimeBetweenDecreaseFeverFill};
    if (_currentFever > 0) _currentFever -= 1.0f;
    if (uiManager) uiManager->UpdateFeverFill(_currentFever / 100.0f);
  }
}

void RumbleGameManager::StopDecreaseFeverFill() {
  if (_decreaseFillCo.IsRunning()) _decreaseFillCo.Stop();
}

void RumbleGameManager::BackdropReturnNormal() {
  if (backdropController) backdropController->ChangeToNormal();
}

// ---------------------------------------------------------------- round

void RumbleGameManager::DoRetryGame() {
  BackdropReturnNormal();
  ResetPool();
  ResetLine();
  // The old round's score, flags and orders are cleared before InitGame builds the new board. The
  // time scale is put back before it too, because waits started at scale 0 would not move.
  ResetGame();
  selectedId = IngredientType::None;
  PlayTime = playTimePlayerHave;
  ResetTimeScale();
  if (spawningManager) spawningManager->InitGame();
  if (uiManager) uiManager->HideLinkageTimer();
}

void RumbleGameManager::ResetGame() {
  selectItems.clear();
  if (orderManager) orderManager->ResetCompleteOfOrders();
  isTimeUp = false;
  IsPausing = false;
  isJobDone = false;
  resultSettled = false;
  _aLinkageIsOpened = false;
  _score = 0;
  StarCount = 0;
  _currentFever = 0;
  comboCount = 0;
  // A countdown left from the last round would otherwise clear the combo of the new one.
  StopCount3SecCoroutine();
  if (uiManager) uiManager->ResetScoreToZero();
  if (spawningManager) spawningManager->ResetClearancePool();
}

void RumbleGameManager::ResetTimeScale() {
  // Only a full stop is undone; any other scale, such as 0.5, is left as it is.
  if (engine::Time::timeScale() == 0.0f) engine::Time::SetTimeScale(1.0f);
}

void RumbleGameManager::TimeIsUpProcess() {
  // Set first, because from here ItemUp and DoFeverMode return at once and the fever decay ends
  // its loop. A link still held is cleared below without being scored.
  isTimeUp = true;
  StopSound(Audio::Common_Clock_Tick, true);
  if (spawningManager) {
    spawningManager->StopMultipleButter();
    spawningManager->StopRefillItem();
  }
  ResetLine();
  CancelIceRoutine();
}

void RumbleGameManager::CancelIceRoutine() {
  if (!spawningManager) return;
  for (const auto& item : spawningManager->allItems) {
    if (item) item->KillIceRoutine();
  }
}

void RumbleGameManager::HideAllFramesAtEndGame() {
  if (spawningManager) spawningManager->HideCurrentFrameSprite();
}

bool RumbleGameManager::TimesUpCheckConditionWin_SetStarCount() {
  // One star for each completed order, and a single one is enough to win. Without an order manager
  // the result is zero stars and no win.
  StarCount = orderManager ? orderManager->CompletedCount() : 0;
  return StarCount > 0;
}

void RumbleGameManager::ReturnToSelectRounds(engine::Transform* rect) {
  if (engine::Application::isDebugBuild()) engine::Log::Info("--- ReturnToSelectRounds ---");
  ResetTimeScale();
  StopSound(Audio::Common_Clock_Tick, true);
  if (uiManager) uiManager->KillTimeCo();
  // Leaving ends the round: nothing of it goes on on the hidden board, and
  // nothing it still finishes is submitted.
  if (!isTimeUp || !resultSettled) {
    isTimeUp = true;
    resultSettled = true;
    if (spawningManager) spawningManager->StopRoundActivity();
    CancelIceRoutine();
    StopCount3SecCoroutine();
    StopDecreaseFeverFill();
    ResetLinkage();
    if (uiManager) uiManager->HideFeverMode();
  }
  // The callback may run after the scene has gone, so it holds a reference it can test instead of
  // a bare this.
  engine::Ref<RumbleGameManager> self(this);
  Button_::Press_(rect, [self] {
    if (self) self->ShowListRound();
  });
}

void RumbleGameManager::ShowListRound() {
  if (spawningManager) {
    spawningManager->HideItemsAndObstacleAtEndGame();
    spawningManager->HideCurrentFrameSprite();
  }
  if (uiManager) {
    // Hiding comes before the selector is shown; in the other order it could hide the window just
    // opened.
    uiManager->HideAllCanvasGroups();
    uiManager->ShowingRoundSelector();
  }
}

void RumbleGameManager::PlayHandAnim(bool tutorialPlayed) {
  // Kept even without a UI manager, since Update draws the link line only once this is true.
  tutorialWasPlayed = tutorialPlayed;
  if (!uiManager) return;
  if (tutorialPlayed) {
    uiManager->ShowingRoundSelector();
  } else {
    uiManager->ShowPawHandAnim();
  }
}

void RumbleGameManager::StartGameByShowingRoundSelector() {
  if (uiManager) uiManager->ShowingRoundSelector();
}

void RumbleGameManager::Tutorial_ShowPawHandAnimation() {
  if (uiManager) uiManager->ShowPawHandAnim();
}

void RumbleGameManager::EndTutorial() {
  tutorialWasPlayed = true;
  // The round is paid the way the player chose before the tutorial, and it
  // starts only once the server has taken that payment.
  std::function<void()> pay = uiManager && uiManager->tutorialUIManager
                                  ? uiManager->tutorialUIManager->TakeTutorialCallback()
                                  : std::function<void()>();
  // With no stored payment to run, the player goes back to the round selector. Its tutorial flag
  // is cleared before the window is shown, so it opens with the tutorial over.
  if (pay) {
    pay();
  } else if (roundSelector) {
    roundSelector->isPlayingTutorial = false;
    roundSelector->ShowRoundSelectorWindow();
  }
}

}  // namespace PrepRumble
