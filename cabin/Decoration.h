#pragma once
// Cabin furniture on its grids. Each room has a floor area and a wall area
// (DecorableGroupObject): a collider-backed region whose local grid has
// cells of one unit, whole-number local coordinates being cell corners. A
// placed piece (DecorationObject) stands with its position on the lower
// left corner of its footprint; the footprint depends on the direction it
// faces. The areas decide where an item may stand (snapping, fit, overlap);
// the item carries its looks (normal, selected, drop outline), its
// open/closed toggle and the star of a special item waiting to be tapped.
#include <memory>
#include <string>
#include <vector>

#include "cabin/Catalogue.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/tween/Tween.h"
#include "minigames/EventDispatcher.h"
#include "server/Records/CabinRecords.h"

namespace engine {
class SpriteRenderer;
class BoxCollider2D;
}  // namespace engine
namespace HExtension {
class Clickable;
}
class StateView;

namespace Cabin {

class PlayerDataAsset;
class AutoAnimation;
class DecorationObject;

enum class Direction : int { D0 = 0, D90 = 1, D180 = 2, D270 = 3 };

// The footprint class of an item, from its catalogue gridSize.
enum class DecorSize : int { S_1x1 = 0, S_1x2 = 1, S_2x2 = 2, S_3x2 = 3, S_2x1 = 14, S_3x1 = 15, S_2x3 = 16 };

// (width, height) in cells.
struct Footprint {
  int w = 1;
  int h = 1;
  friend bool operator==(const Footprint&, const Footprint&) = default;
};

DecorSize DecorSizeOf(engine::Vector2 gridSize);
// The footprint of a class facing a direction.
Footprint FootprintOf(DecorSize size, Direction direction);
// Rounds halves to even, as the overlap test compares.
int RoundHalfEven(float value);

// The floor or the wall of one room.
class DecorableGroupObject : public engine::Component {
 public:
  int roomIdx = 1;  // room number counted from 1
  int _roomId = 0;  // the server's room id
  DecorMask _decorMask = DecorMask::Floor;
  std::vector<engine::Ref<DecorationObject>> _decoratedList;

  // Whether the item's kind hangs or stands here; `snapped` is the cell
  // corner under the point.
  bool IsDecorSameTypeMask(const DecorationObject* item, engine::Vector3 touchPoint, engine::Vector3& snapped) const;
  bool CanPlaceDecor(const DecorationObject* item, engine::Vector3 point) const;
  bool canRotate(const DecorationObject* item, int directionIndex) const;
  bool checkValidPoint(const DecorationObject* item, engine::Vector3 point) const;
  bool checkValidPoint(const DecorationObject* item, engine::Vector3 point, int directionIndex) const;
  bool checkOverlap(const DecorationObject* item, engine::Vector3 point) const;
  bool checkOverlap(const DecorationObject* item, engine::Vector3 point, int directionIndex) const;
  static bool isOverlap(const DecorationObject* a, engine::Vector3 pointA, int directionIndexA,
                        const DecorationObject* b);

  void addDecorationObject(DecorationObject* item);
  void removeDecorationObject(DecorationObject* item);
  // The live items, in placement order.
  std::vector<DecorationObject*> DecoratedList() const;
  int GetRoomID() const { return _roomId; }
  void SetRoomId(int id) { _roomId = id; }
};

class DecorationObject : public engine::Component {
 public:
  engine::Ref<HExtension::Clickable> _clickable;
  engine::Ref<engine::BoxCollider2D> _tapCollider;
  engine::Ref<engine::SpriteRenderer> _mainRenderer;
  engine::Ref<engine::SpriteRenderer> _border;
  std::vector<Direction> _directions;
  std::vector<std::string> _spritesByDiection;
  std::vector<std::string> _spritesByDiectionOpen;
  std::vector<std::string> _spritesByDiectionClose;
  engine::Ref<engine::Transform> _navigationModifier;
  engine::Ref<StateView> _specialStateView;
  engine::Ref<engine::Transform> _specialStartPos;
  DecorMask decorMask = DecorMask::Floor;
  DecorSize decorSize = DecorSize::S_1x1;
  int directionIndex = 0;
  std::string objectId;
  std::string templateKey;  // the prefab it was made from
  ItemInfo itemInfo;
  bool hasItemInfo = false;
  bool _isClose = false;
  bool useAnim = false;
  std::shared_ptr<PlayerDataAsset> _playerData;
  bool animProcess = false;

  static constexpr float kAnimatedOpenSeconds = 2.0f;

  int Id() const { return hasItemInfo ? itemInfo.id : 0; }
  int GetId() const { return Id(); }
  void SetDecorInfo(const ItemInfo& item, const ItemImage& image, bool openMode);
  void SetDirection(int index);
  void selectDirection(int index);
  Footprint getSizeByDirection(int index) const;
  Footprint getCurrentSize() const { return getSizeByDirection(directionIndex); }
  Footprint getSize_0_180() const { return FootprintOf(decorSize, Direction::D0); }
  Footprint getSize_90_270() const { return FootprintOf(decorSize, Direction::D90); }
  int GetMaxDirectionIndex() const { return static_cast<int>(_spritesByDiection.size()); }
  bool isPointInRectangle(engine::Vector3 worldPoint) const;
  engine::Vector3 getCenterBottomWorldPoint() const;

  void setAsNormal();
  void setAsSelected(bool isPlacable);
  void setAsPlaceHolder();
  void setPlaceHolderAsPlacable(bool isPlacable);

  void ShowStarItemSpeicial();
  void RefreshDecorationSpecial(const MiniGame::Payload& args = {});
  void UpdatePosStar();
  void UpdateClickableState(bool isEditorMode);
  void updateMainRenderer();
  void ApplyAnim();
  // The tap in the normal view: reveals a pending star's postcard, else
  // toggles the open look.
  void toggerChangeState();
  // Whether the special star waits to be tapped.
  bool starShowing() const;
  // The sprite the picture shows now.
  std::string currentSprite() const;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void OnEditorModeOpen(const MiniGame::Payload& args);
  void OnEditorModeClose(const MiniGame::Payload& args);
  void PlayLook();
  void PlaceParts();
  engine::TweenHandle openTimer_;
};

}  // namespace Cabin
