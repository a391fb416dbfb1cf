#pragma once
// Components that lay UI out against the screen and its parents: a grid
// whose square cells follow its width, a maximum width for labels, a font
// size that follows the screen height, list entries hidden outside a mask,
// and a panel that fades in a moment after it appears.
#include "engine/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

// Square cells: NO_COLUMN of them, PADDING apart, fill the rectangle's width.
class GridLayoutResizer : public engine::Component {
 public:
  int NO_COLUMN = 3;
  float MIN_WIDTH = 340.0f;  // kept for scene data; the cells follow the width alone
  float PADDING = 20.0f;
  engine::Ref<engine::GridLayoutGroup> gridLayoutGroup;
  float currentWidth = 0.0f;  // the width last laid out

  // Lays the rectangle out at once.
  void UpdateLayout();
  // Resizes the cells when the width differs from the one last laid out.
  void CheckWidth();
  // Authoring validation runs the same check.
  void OnValidate() { CheckWidth(); }

  void Awake() override;
  void OnEnable() override;
  // The check after becoming active waits for the end of that frame, when
  // the frame's changes of size are in.
  void LateUpdate() override;

 private:
  engine::RectTransform* rect() const { return dynamic_cast<engine::RectTransform*>(transform); }
  bool checkPending_ = false;
};

// AdjustTextSizeUIByScreenHeight keeps a label's size on screen the share
// of the screen height it had at the design height.
class AdjustTextSizeUIByScreenHeight : public engine::Component {
 public:
  // Design Figures
  float designHeight = 0.0f;
  float designTextHeight = 0.0f;

  void UpdateTextSize();
  void Start() override { UpdateTextSize(); }
};

namespace Utilities {

// Shows only the entries of a scroll list whose position lies inside the mask.
class AutoHideOutsideMask : public engine::Component {
 public:
  engine::Ref<engine::ScrollRect> scrollRect;
  engine::Ref<engine::RectTransform> maskRect;
  engine::Ref<engine::RectTransform> contentRect;

  // Wired to the scroll view's value change; the position itself is not needed.
  void UpdateVisibleObjects(engine::Vector2 scrollPosition);
  void Start() override;
};

namespace Utils {

// Caps a rectangle's preferred width at maxWidth while it is wider.
class MaxWidthUIEnforcer : public engine::Component {
 public:
  engine::Ref<engine::RectTransform> rectTransform;
  engine::Ref<engine::LayoutElement> layoutElement;
  float maxWidth = 300.0f;

  void Start() override;
  void Update() override;
  void OnDisable() override;
};

// Keeps a panel transparent for DELAY seconds each time it appears. The
// fade-in is not cancelled by hiding the panel first.
class DelayShowEnforcer : public engine::Component {
 public:
  engine::Ref<engine::CanvasGroup> cgParent;
  float DELAY = 0.2f;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Utils
}  // namespace Utilities
