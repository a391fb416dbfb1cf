/*
 * Fits cabin furniture onto grid areas and handles how each item looks and reacts to taps.
 * SetDecorInfo turns a catalogue record into a footprint, facings, sprites and a floor or wall
 * mask; an area then judges a spot with checkValidPoint and checkOverlap, for a move or a turn.
 * The footprint of the current directionIndex drives the border, the walk mark, the tap box and
 * both tests, so a turn goes through selectDirection, which refreshes the parts. Outside the
 * editor a tap reveals a starred item's postcard or swaps its open and closed looks. Editor events
 * hide and restore the tap target and star.
 */
#include "cabin/Decoration.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "cabin/CabinGameManager.h"
#include "cabin/CabinServices.h"
#include "cabin/PlayerData.h"
#include "cabin/StaffParts.h"
#include "engine/Log.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "frame/Buttons/Clickable.h"
#include "frame/Sound/AudioConstant.h"
#include "frame/Widgets/StateView.h"
#include "minigames/UIGameManager.h"

namespace Cabin {

using engine::Vector2;
using engine::Vector3;
using MiniGame::EventDispatcher;
using MiniGame::EventId;
using MiniGame::EventListener;

// ---------------------------------------------------------------- footprints

DecorSize DecorSizeOf(Vector2 gridSize) {
  const int x = static_cast<int>(gridSize.x);
  const int y = static_cast<int>(gridSize.y);
  // A size with a fraction cannot be a cell count and falls back to one cell.
  if (static_cast<float>(x) != gridSize.x || static_cast<float>(y) != gridSize.y) return DecorSize::S_1x1;
  if (x == 1 && y == 1) return DecorSize::S_1x1;
  // The record's x becomes the height and its y the width: (2, 3) gives S_3x2, which FootprintOf
  // reads as w 3, h 2 when unturned. A pair not listed, such as (3, 3), counts as one cell.
  if (x == 2 && y == 1) return DecorSize::S_1x2;
  if (x == 2 && y == 2) return DecorSize::S_2x2;
  if (x == 2 && y == 3) return DecorSize::S_3x2;
  if (x == 1 && y == 2) return DecorSize::S_2x1;
  if (x == 1 && y == 3) return DecorSize::S_3x1;
  if (x == 3 && y == 2) return DecorSize::S_2x3;
  return DecorSize::S_1x1;
}

Footprint FootprintOf(DecorSize size, Direction direction) {
  Footprint f;
  switch (size) {
    case DecorSize::S_1x1: f = {1, 1}; break;
    case DecorSize::S_1x2: f = {1, 2}; break;
    case DecorSize::S_2x2: f = {2, 2}; break;
    case DecorSize::S_3x2: f = {3, 2}; break;
    case DecorSize::S_2x1: f = {2, 1}; break;
    case DecorSize::S_3x1: f = {3, 1}; break;
    case DecorSize::S_2x3: f = {2, 3}; break;
  }
  // A quarter turn swaps the sides, so S_3x2 covers 2 by 3 cells at D90 and D270, and 3 by 2 again
  // at D180.
  if (direction == Direction::D90 || direction == Direction::D270) std::swap(f.w, f.h);
  return f;
}

// nearbyint follows the current rounding mode, by default to nearest with ties to even: 2.5 gives
// 2 and 3.5 gives 4.
int RoundHalfEven(float value) { return static_cast<int>(std::nearbyint(value)); }

// ---------------------------------------------------------------- the areas

bool DecorableGroupObject::IsDecorSameTypeMask(const DecorationObject* item, Vector3 touchPoint,
                                               Vector3& snapped) const {
  snapped = Vector3{};
  // The masks are bit sets, and one shared bit is enough. A refused item leaves snapped at zero.
  if (item == nullptr || (static_cast<int>(item->decorMask) & static_cast<int>(_decorMask)) == 0) return false;
  const Vector3 local = transform->InverseTransformPoint(touchPoint);
  // Flooring happens in the area's own space, so the grid follows the area wherever it stands:
  // local (2.7, 1.2) snaps to the cell corner (2, 1), and -0.3 goes to -1, not 0. A true result
  // does not say that the point lies on the area; checkValidPoint tests that.
  snapped = transform->TransformPoint({std::floor(local.x), std::floor(local.y), std::floor(local.z)});
  return true;
}

bool DecorableGroupObject::checkValidPoint(const DecorationObject* item, Vector3 point) const {
  return item != nullptr && checkValidPoint(item, point, item->directionIndex);
}

bool DecorableGroupObject::checkValidPoint(const DecorationObject* item, Vector3 point, int directionIndex) const {
  if (item == nullptr || (static_cast<int>(item->decorMask) & static_cast<int>(_decorMask)) == 0) return false;
  // The two inner corners of the footprint, 0.1 inside its cells, must lie
  // on this area's own collider.
  const auto onThisArea = [this](Vector2 p) {
    engine::Collider2D* hit = engine::Physics2D::OverlapPoint(p);
    return hit != nullptr && hit->gameObject == gameObject;
  };
  // For a 2 by 1 item at (3, 1) the points tested are (3.1, 1.1) and (4.9, 1.9). The 0.1 keeps
  // them off the cell edges, where a neighbouring collider could also be met.
  const Footprint f = item->getSizeByDirection(directionIndex);
  return onThisArea({point.x + 0.1f, point.y + 0.1f}) &&
         onThisArea({point.x + static_cast<float>(f.w) - 0.1f, point.y + static_cast<float>(f.h) - 0.1f});
}

bool DecorableGroupObject::isOverlap(const DecorationObject* a, Vector3 pointA, int directionIndexA,
                                     const DecorationObject* b) {
  // The first item is measured at a proposed point and direction, the second where it stands now,
  // so a move or turn can be tried without changing anything.
  const Footprint fa = a->getSizeByDirection(directionIndexA);
  const Footprint fb = b->getCurrentSize();
  const Vector3 pb = b->transform->position();
  // Both comparisons are strict, so items that only touch do not overlap: with a at x 1, 2 wide,
  // and b at x 3, 3 > 3 is false. With a at x 2, 4 > 3 holds and the columns collide. Rounding
  // first keeps small float errors in positions from turning a shared edge into an overlap.
  const bool x = RoundHalfEven(pointA.x + static_cast<float>(fa.w)) > RoundHalfEven(pb.x) &&
                 RoundHalfEven(pointA.x) < RoundHalfEven(pb.x + static_cast<float>(fb.w));
  const bool y = RoundHalfEven(pointA.y + static_cast<float>(fa.h)) > RoundHalfEven(pb.y) &&
                 RoundHalfEven(pointA.y) < RoundHalfEven(pb.y + static_cast<float>(fb.h));
  engine::Log::Info(fmt::format("[isOverlap] {0} - {1} {2} - {3}", a->gameObject->name, b->gameObject->name, x, y));
  return x && y;
}

bool DecorableGroupObject::checkOverlap(const DecorationObject* item, Vector3 point) const {
  return item != nullptr && checkOverlap(item, point, item->directionIndex);
}

bool DecorableGroupObject::checkOverlap(const DecorationObject* item, Vector3 point, int directionIndex) const {
  // This form needs a non-null item as soon as the area holds another one; the two-argument form
  // and canRotate check for null before they come here.
  for (DecorationObject* other : DecoratedList()) {
    // An item already in the area must not be blocked by its own old place.
    if (other == item) continue;
    if (isOverlap(item, point, directionIndex, other)) return true;
  }
  return false;
}

bool DecorableGroupObject::CanPlaceDecor(const DecorationObject* item, Vector3 point) const {
  // Both tests run even when the first fails, so the log line shows both results. A null item is
  // refused by checkValidPoint.
  const bool valid = checkValidPoint(item, point);
  const bool overlap = checkOverlap(item, point);
  engine::Log::Info(fmt::format("[CanPlaceDecor] {0} - {1}", valid, overlap));
  return valid && !overlap;
}

bool DecorableGroupObject::canRotate(const DecorationObject* item, int directionIndex) const {
  if (item == nullptr) return false;
  const Vector3 at = item->transform->position();
  // The item itself stays unturned; the new index only selects the footprint to test. For a 2 by 1
  // item, a quarter turn asks for the cell above its corner and gives up the one to the right.
  return checkValidPoint(item, at, directionIndex) && !checkOverlap(item, at, directionIndex);
}

void DecorableGroupObject::addDecorationObject(DecorationObject* item) {
  // There is no check for an item already listed, and removeDecorationObject takes out one entry
  // per call, so adds and removes must be paired.
  if (item != nullptr) _decoratedList.emplace_back(item);
}

void DecorableGroupObject::removeDecorationObject(DecorationObject* item) {
  auto it = std::find_if(_decoratedList.begin(), _decoratedList.end(),
                         [item](const engine::Ref<DecorationObject>& r) { return r.get() == item; });
  if (it != _decoratedList.end()) _decoratedList.erase(it);
}

std::vector<DecorationObject*> DecorableGroupObject::DecoratedList() const {
  std::vector<DecorationObject*> live;
  for (const auto& item : _decoratedList) {
    // Items on their way to being destroyed are left out, so they no longer block their cells.
    // Their entries stay in _decoratedList; only the returned copy is filtered.
    if (DecorationObject* d = item.get(); d != nullptr && !d->IsDestroyRequested()) live.push_back(d);
  }
  return live;
}

// ---------------------------------------------------------------- an item

void DecorationObject::Start() {
  if (_clickable) {
    engine::Ref<DecorationObject> self(this);
    _clickable->onButtonUpEvent.AddListener(this, [self] {
      // The captured Ref is tested at the time of the tap, because the item may be gone by then.
      if (self) self->toggerChangeState();
    });
  }
}

void DecorationObject::OnEnable() {
  // Each subscription here needs its match in OnDisable, with the same event and method. A
  // disabled item hears none of these events.
  EventDispatcher::Subscribe(EventId::EDITOR_MODE_OPEN, EventListener::Of(this, &DecorationObject::OnEditorModeOpen));
  EventDispatcher::Subscribe(EventId::EDITOR_MODE_CLOSE, EventListener::Of(this, &DecorationObject::OnEditorModeClose));
  EventDispatcher::Subscribe(EventId::DECORATION_SPECIAL_REFRESH,
                             EventListener::Of(this, &DecorationObject::RefreshDecorationSpecial));
}

void DecorationObject::OnDisable() {
  EventDispatcher::Unsubscribe(EventId::EDITOR_MODE_OPEN, EventListener::Of(this, &DecorationObject::OnEditorModeOpen));
  EventDispatcher::Unsubscribe(EventId::EDITOR_MODE_CLOSE,
                               EventListener::Of(this, &DecorationObject::OnEditorModeClose));
  EventDispatcher::Unsubscribe(EventId::DECORATION_SPECIAL_REFRESH,
                               EventListener::Of(this, &DecorationObject::RefreshDecorationSpecial));
}

// Stops a running open timer, so that its completion does not fire for a destroyed item.
void DecorationObject::OnDestroy() { openTimer_.Kill(); }

Footprint DecorationObject::getSizeByDirection(int index) const {
  // An index without a facing is measured as D0. That also covers an item whose _directions is
  // still empty.
  const Direction d = index >= 0 && index < static_cast<int>(_directions.size())
                          ? _directions[static_cast<std::size_t>(index)]
                          : Direction::D0;
  return FootprintOf(decorSize, d);
}

bool DecorationObject::isPointInRectangle(Vector3 q) const {
  const Vector3 p = transform->position();
  const Footprint f = getCurrentSize();
  const float dx = q.x - p.x;
  const float dy = q.y - p.y;
  // The position is the lower left corner of the footprint. All four edges count as inside, so a
  // point on a shared edge belongs to both neighbours.
  return dx >= 0 && dx <= static_cast<float>(f.w) && dy >= 0 && dy <= static_cast<float>(f.h);
}

Vector3 DecorationObject::getCenterBottomWorldPoint() const {
  const Vector3 p = transform->position();
  // An item 3 wide at (4, 2) gives (5.5, 2).
  return {p.x + static_cast<float>(getCurrentSize().w) * 0.5f, p.y, p.z};
}

void DecorationObject::SetDecorInfo(const ItemInfo& item, const ItemImage& image, bool openMode) {
  // An item set up while the editor is open may have missed the opening event, so its tap target
  // is switched here.
  if (CabinGameManager* manager = CabinGameManager::Current()) UpdateClickableState(manager->isEditorMode);
  itemInfo = item;
  hasItemInfo = true;
  decorSize = DecorSizeOf(item.gridSize);
  _directions.clear();
  directionIndex = 0;
  // The match is case-sensitive, unlike the lowered names in AutoMap: "Wall Clock" goes on walls,
  // while "wall clock" would count as a floor item.
  decorMask = item.name.find("Wall") != std::string::npos || item.name.find("Window") != std::string::npos
                  ? DecorMask::Wall
                  : DecorMask::Floor;
  _spritesByDiectionOpen = image.spriteDirectionOpen;
  _spritesByDiectionClose = image.spriteDirectionClose;
  _spritesByDiection = openMode ? _spritesByDiectionOpen : _spritesByDiectionClose;
  useAnim = image.useAnim;
  // The number of sprites decides the facings. With two, index 1 means D180, so the footprint
  // keeps its shape; with four, each index is a quarter turn; another count gives D0 alone. For an
  // animated item the sprites are frames, so their number says nothing about facings.
  if (useAnim) {
    ApplyAnim();
  } else if (_spritesByDiection.size() == 2) {
    _directions = {Direction::D0, Direction::D180};
  } else if (_spritesByDiection.size() == 4) {
    _directions = {Direction::D0, Direction::D90, Direction::D180, Direction::D270};
  } else {
    _directions = {Direction::D0};
  }
  // Both calls read decorSize, _directions, directionIndex and the chosen sprites, so they must
  // come after all of these are set.
  PlaceParts();
  updateMainRenderer();
  if (_specialStateView) {
    // The conditional yields a temporary vector, a copy when there is player data, which the const
    // reference keeps alive to the end of the block.
    const auto& revealed = _playerData ? _playerData->decorRoomData.specialUnlock : std::vector<int>{};
    if (image.specialItem && std::find(revealed.begin(), revealed.end(), item.id) == revealed.end()) {
      ShowStarItemSpeicial();
      // Only the object is hidden; the view stays in state 1, which is what starShowing reads.
      // setAsNormal or the close of the editor brings the star into sight.
      _specialStateView->gameObject->SetActive(false);
    } else {
      _specialStateView->SetState(0);
    }
  }
}

void DecorationObject::ApplyAnim() {
  _directions = {Direction::D0};
  if (!_mainRenderer) return;
  // A component left from an earlier setup is reused, so repeated calls do not stack animations on
  // one renderer.
  AutoAnimation* anim = _mainRenderer->gameObject->GetComponent<AutoAnimation>();
  if (anim == nullptr) anim = _mainRenderer->gameObject->AddComponent<AutoAnimation>();
  anim->spriteRenderer = _mainRenderer;
  anim->Init(20, 0.35f);
  anim->ApplySprites(_spritesByDiection);
}

// The border, the tap area and the walkable-area mark cover the footprint of
// the direction the item faces. (The mark follows turns, so the bear walks
// round a turned bed instead of through it.)
void DecorationObject::PlaceParts() {
  const Footprint f = getCurrentSize();
  const float w = static_cast<float>(f.w);
  const float h = static_cast<float>(f.h);
  if (_border) {
    _border->size = {w, h};
    // Parts are placed by their centre while the item's origin is its lower left corner, hence the
    // half sizes.
    _border->transform->SetLocalPosition({w * 0.5f, h * 0.5f, 0});
  }
  if (_navigationModifier) {
    // The mark is half a cell smaller than the footprint in both directions, which leaves a
    // quarter cell free on each side: 2 by 1 cells give 1.5 by 0.5.
    _navigationModifier->SetLocalScale({w - 0.5f, h - 0.5f, 1});
    _navigationModifier->SetLocalPosition({w * 0.5f, h * 0.5f, 0});
  }
}

void DecorationObject::selectDirection(int index) {
  // An index outside the facings becomes 0, so stepping past the last one wraps: with two facings,
  // index 2 goes back to 0.
  if (index >= static_cast<int>(_directions.size()) || index < 0) index = 0;
  directionIndex = index;
  PlaceParts();
  updateMainRenderer();
}

void DecorationObject::SetDirection(int index) {
  directionIndex = index;
  selectDirection(index);
}

std::string DecorationObject::currentSprite() const { return _mainRenderer ? _mainRenderer->sprite : std::string(); }

void DecorationObject::updateMainRenderer() {
  // When the current look has no sprite for this direction, everything below is skipped and the
  // item keeps its previous picture, size, order and star position.
  if (directionIndex < 0 || directionIndex >= static_cast<int>(_spritesByDiection.size())) return;
  const Footprint f = getCurrentSize();
  if (_mainRenderer) {
    // Animated items draw their frames through the animator.
    if (!useAnim) _mainRenderer->sprite = _spritesByDiection[static_cast<std::size_t>(directionIndex)];
    // The placeholder art fills the footprint.
    _mainRenderer->size = {static_cast<float>(f.w), static_cast<float>(f.h)};
    const std::size_t at = static_cast<std::size_t>(directionIndex);
    // A record with fewer offsets than directions draws the missing ones without an offset.
    const Vector2 offset = at < itemInfo.positions.size() ? itemInfo.positions[at] : Vector2{};
    _mainRenderer->transform->SetLocalPosition({offset.x, offset.y, 0});
    // Lower items stand in front of higher ones.
    const int depth = static_cast<int>(std::lround(-transform->position().y * 10.0f));
    // At y 2.3 the depth is -23, so a wall item gets 77 and a floor item 377. Floor items stay in
    // front of wall items unless they stand 30 or more units higher. The order comes from the
    // world position at this moment, so it has to be recomputed after a move.
    _mainRenderer->sortingOrder = (decorMask == DecorMask::Wall ? 100 : 400) + depth;
    if (_tapCollider) {
      // The tap box copies the picture's size and offset, so taps land where the item is drawn.
      _tapCollider->size = _mainRenderer->size;
      _tapCollider->transform->SetLocalPosition({offset.x, offset.y, 0});
    }
  }
  UpdatePosStar();
}

void DecorationObject::UpdatePosStar() {
  if (!_specialStateView || _specialStateView->currentStateIndex != 1 || !_specialStartPos) return;
  const Footprint f = getCurrentSize();
  const Vector3 old = _specialStartPos->localPosition();
  // Puts the star at the middle of the footprint's top edge, (1, 3) for 2 by 3 cells, and leaves
  // its z alone.
  _specialStartPos->SetLocalPosition({static_cast<float>(f.w) * 0.5f, static_cast<float>(f.h), old.z});
  engine::Log::Info(fmt::format("[UpdatePosStar] {0} - {1} - {2} - {3} - {4}", f.w, f.h, itemInfo.gridSize.x,
                                itemInfo.gridSize.y, directionIndex));
}

bool DecorationObject::starShowing() const {
  // Reads the state, not whether the object is active, so a star hidden by the editor still counts
  // as pending.
  return _specialStateView && _specialStateView->currentStateIndex == 1;
}

void DecorationObject::ShowStarItemSpeicial() {
  if (!_specialStateView) return;
  // The state has to be set first, because UpdatePosStar does nothing outside state 1.
  _specialStateView->SetState(1);
  UpdatePosStar();
}

void DecorationObject::UpdateClickableState(bool isEditorMode) {
  if (_clickable) _clickable->gameObject->SetActive(!isEditorMode);
}

void DecorationObject::setAsNormal() {
  if (_mainRenderer) _mainRenderer->color = {1, 1, 1, 1};
  if (_border) _border->gameObject->SetActive(false);
  if (_specialStateView) {
    CabinGameManager* manager = CabinGameManager::Current();
    // In the editor the star stays hidden even for a placed item; with no manager it is shown.
    _specialStateView->gameObject->SetActive(manager == nullptr || !manager->isEditorMode);
  }
  // Also refreshes the sorting order for the place where the item now stands.
  updateMainRenderer();
}

void DecorationObject::setAsSelected(bool isPlacable) {
  if (_mainRenderer) _mainRenderer->color = {1, 1, 1, 1};
  if (_border) _border->gameObject->SetActive(true);
  setPlaceHolderAsPlacable(isPlacable);
}

void DecorationObject::setAsPlaceHolder() {
  // Zero alpha hides the picture, so the border alone marks the cells.
  if (_mainRenderer) _mainRenderer->color = {0, 0, 0, 0};
  if (_border) _border->gameObject->SetActive(true);
  if (_specialStateView) _specialStateView->gameObject->SetActive(false);
  updateMainRenderer();
}

void DecorationObject::setPlaceHolderAsPlacable(bool isPlacable) {
  if (_border) _border->color = isPlacable ? engine::Color{0, 1, 0, 0.2f} : engine::Color{1, 0, 0, 0.2f};
}

void DecorationObject::OnEditorModeOpen(const MiniGame::Payload&) {
  if (_clickable) _clickable->gameObject->SetActive(false);
  if (_specialStateView) _specialStateView->gameObject->SetActive(false);
}

void DecorationObject::OnEditorModeClose(const MiniGame::Payload&) {
  if (_clickable) _clickable->gameObject->SetActive(true);
  // Only a star still pending comes back; the refresh below then drops it if the postcard has been
  // revealed in the meantime.
  if (_specialStateView) _specialStateView->gameObject->SetActive(starShowing());
  RefreshDecorationSpecial();
}

void DecorationObject::RefreshDecorationSpecial(const MiniGame::Payload&) {
  // Revealed items have left state 1 and return here, so a refresh can clear a star but does not
  // give one back.
  if (!hasItemInfo || !starShowing()) return;
  const auto& revealed = _playerData ? _playerData->decorRoomData.specialUnlock : std::vector<int>{};
  if (std::find(revealed.begin(), revealed.end(), itemInfo.id) != revealed.end()) {
    // Other placed copies with the same id lose their star here after one of them was tapped.
    _specialStateView->SetState(0);
  } else {
    ShowStarItemSpeicial();
  }
}

void DecorationObject::PlayLook() {
  if (!_mainRenderer) return;
  if (AutoAnimation* anim = _mainRenderer->gameObject->GetComponent<AutoAnimation>()) {
    anim->ApplySprites(_spritesByDiection);
  }
}

void DecorationObject::toggerChangeState() {
  // A pending star takes the whole tap: the first tap reveals the postcard, and only later ones
  // change the look.
  if (starShowing()) {
    const int id = Id();
    // The reveal is recorded before the refresh event goes out, since the listeners look the id up
    // in the player data.
    if (_playerData) {
      _playerData->_special.push_back(id);
      _playerData->decorRoomData.AddSpecial(id);
    }
    if (MiniGame::UIGameManager* frame = MiniGame::CurrentFrame()) {
      frame->ShowPopup(MiniGame::PopupType::POPUP_SPECIAL_POSTCARD, {id});
    }
    _specialStateView->SetState(0);
    EventDispatcher::Dispatch(EventId::DECORATION_SPECIAL_REFRESH);
    // The reveal reaches the server now, not at the next close of the editor.
    if (CabinGameManager* manager = CabinGameManager::Current()) manager->Save();
    return;
  }
  // Taps are ignored while an animated item is in its timed look, and for items without open
  // sprites.
  if (animProcess || _spritesByDiectionOpen.empty()) return;
  PlayCabinSound(Sound::AudioConstant::Sfx_click_button_light);
  // _isClose says what the next tap does: false shows the open sprites and true the closed ones,
  // after which the flag flips.
  _spritesByDiection = _isClose ? _spritesByDiectionClose : _spritesByDiectionOpen;
  _isClose = !_isClose;
  const bool animated = useAnim && _mainRenderer && _mainRenderer->gameObject->GetComponent<AutoAnimation>() != nullptr;
  // A still item keeps the new look until the next tap; only an animated one goes back by itself.
  if (!animated) {
    updateMainRenderer();
    return;
  }
  animProcess = true;
  PlayLook();
  engine::Ref<DecorationObject> self(this);
  // The timer only waits, with no per-step callback; the handle is kept so that OnDestroy can kill
  // it.
  openTimer_ = engine::Tweens::Value(0.0f, 1.0f, kAnimatedOpenSeconds, nullptr).SetTarget(this).OnComplete([self] {
    if (!self) return;
    self->animProcess = false;
    self->_isClose = !self->_isClose;
    // The flag is flipped back first, so the choice reads the other way round than above. After a
    // tap with the flag false, the open look ran with the flag true; here it turns false again and
    // the closed sprites return.
    self->_spritesByDiection = self->_isClose ? self->_spritesByDiectionOpen : self->_spritesByDiectionClose;
    self->PlayLook();
  });
}

}  // namespace Cabin
