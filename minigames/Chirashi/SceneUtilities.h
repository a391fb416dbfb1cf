#pragma once
// Small parts of the "VedovereZizozi" scene that take no part in a round's
// rules: the per-level background table of the scene's authored data, an
// object that stays on another object's position, and the layout holder of
// a refill pop-up.
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Chirashi {

struct Chirashi_BackgroundnData {
  int id = 0;
  std::string backgroundSelectLevel;  // sprite
};

struct Chirashi_BackgroundAsset {
  std::vector<Chirashi_BackgroundnData> datas;
  // The sprite of the first entry whose id is the level; empty when none is.
  std::string GetBackgroundSelectLevelByLevel(int level) const;
};

// Keeps its object on the target's world position, every frame; without a
// target it stays where it is.
class ObjectMoveFollower : public engine::Component {
 public:
  engine::Ref<engine::Transform> _target;
  void Update() override;
};

// The parts a refill pop-up's layout names: its canvas group and its upper panel.
class RefillPopupView : public engine::Component {
 public:
  engine::Ref<engine::CanvasGroup> _viewCg;
  engine::Ref<engine::RectTransform> _upGo;
};

}  // namespace Chirashi
