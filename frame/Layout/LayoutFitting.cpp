/*
 * Fits UI elements to sizes measured at run time, through components that do not depend on one
 * another. The grid resizer is driven by size changes and by one check after it is enabled; the
 * text size is computed once at start. The mask check runs at start and on scroll calls, the width
 * cap each update, and the delayed panel from a timer.
 */
#include "frame/Layout/LayoutFitting.h"

#include <fmt/format.h>

#include "engine/Timers.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "frame/DebugUtil.h"

using Utilities::DebugUtil;

// ---------------------------------------------------------------- GridLayoutResizer

void GridLayoutResizer::Awake() {
  if (!gridLayoutGroup) gridLayoutGroup = GetComponent<engine::GridLayoutGroup>();
  if (engine::RectTransform* r = rect()) r->onSizeChanged.AddListener(this, [this] { CheckWidth(); });
}

void GridLayoutResizer::OnEnable() { checkPending_ = true; }

void GridLayoutResizer::LateUpdate() {
  if (!checkPending_) return;
  checkPending_ = false;
  CheckWidth();
}

void GridLayoutResizer::CheckWidth() {
  engine::RectTransform* r = rect();
  if (r == nullptr || !gridLayoutGroup) return;
  const float width = r->rect().width;
  // The new width is stored before the rebuild below, so a size change raised by that rebuild with
  // the same width stops here instead of starting another one.
  if (width == currentWidth) return;
  currentWidth = width;
  // The gaps lie between the columns only, hence one fewer than the columns: a width of 340 with 3
  // columns and padding 20 gives (340 - 40) / 3 = 100 per cell.
  const float side = (width - PADDING * static_cast<float>(NO_COLUMN - 1)) / static_cast<float>(NO_COLUMN);
  gridLayoutGroup->cellSize = {side, side};
  gridLayoutGroup->spacing = {PADDING, PADDING};
  UpdateLayout();
}

void GridLayoutResizer::UpdateLayout() {
  if (engine::RectTransform* r = rect()) engine::LayoutRebuilder::RebuildImmediate(r);
}

// ---------------------------------------------------------------- AdjustTextSizeUIByScreenHeight

void AdjustTextSizeUIByScreenHeight::UpdateTextSize() {
  auto* label = GetComponent<engine::Text>();
  if (label == nullptr) return;
  // A text height of 48 designed for a height of 1920 becomes 60 pixels on a screen 2400 high. The
  // canvas scale is divided out again below, so a scale of 1.5 gives font size 40. designHeight
  // must be nonzero by now.
  const float pixelSize = designTextHeight / designHeight * static_cast<float>(engine::Screen::height());
  engine::Canvas* canvas = label->canvas();
  const float scale = canvas != nullptr ? canvas->scaleFactor() : 1.0f;
  DebugUtil::Log(fmt::format("pixelSize: {0}, Scale: {1}", pixelSize, scale), 0, nullptr, DebugUtil::DEFAULT_COLOR);
  label->SetFontSize(pixelSize / scale);
}

namespace Utilities {

// ---------------------------------------------------------------- AutoHideOutsideMask

void AutoHideOutsideMask::Start() {
  if (scrollRect) UpdateVisibleObjects({});
}

void AutoHideOutsideMask::UpdateVisibleObjects(engine::Vector2 /*scrollPosition*/) {
  if (!contentRect || !maskRect) return;
  // The loop walks its own copy of the child list, so code that runs on activation may change the
  // list.
  for (engine::Transform* child : std::vector<engine::Transform*>(contentRect->children())) {
    const engine::Vector3 p = child->position();
    // Only the child's position is tested, not its rectangle: an entry that sticks out of the mask
    // still shows whole while its position is inside.
    child->gameObject->SetActive(maskRect->ContainsScreenPoint({p.x, p.y}, nullptr));
  }
}

namespace Utils {

// ---------------------------------------------------------------- MaxWidthUIEnforcer

void MaxWidthUIEnforcer::Start() { rectTransform = dynamic_cast<engine::RectTransform*>(transform); }

void MaxWidthUIEnforcer::Update() {
  if (!rectTransform) return;
  layoutElement = GetComponent<engine::LayoutElement>();
  if (!layoutElement) layoutElement = gameObject->AddComponent<engine::LayoutElement>();
  // The cap stays set after the rectangle has shrunk to it; OnDisable takes it back.
  if (rectTransform->rect().width > maxWidth) layoutElement->SetPreferredWidth(maxWidth);
}

void MaxWidthUIEnforcer::OnDisable() {
  if (layoutElement) layoutElement->SetPreferredWidth(-1.0f);
}

// ---------------------------------------------------------------- DelayShowEnforcer

void DelayShowEnforcer::Start() {
  cgParent = GetComponent<engine::CanvasGroup>();
  if (!cgParent) cgParent = gameObject->AddComponent<engine::CanvasGroup>();
  cgParent->alpha = 0.0f;
}

void DelayShowEnforcer::OnEnable() {
  // The callback reads cgParent when it fires, not when it is registered, so it also works if
  // Start finds the group only after this call. Alpha then goes to 1 in one step.
  engine::Timers::Register(
      DELAY,
      [this] {
        DebugUtil::Log("DelayShowEnforcer canvas --> 1", 0, this, DebugUtil::DEFAULT_COLOR);
        if (cgParent) cgParent->alpha = 1.0f;
      },
      this);
}

// Resetting alpha here makes the next appearance begin transparent, since OnEnable itself does not
// touch it.
void DelayShowEnforcer::OnDisable() {
  DebugUtil::Log("DelayShowEnforcer canvas --> 0 (alpha reset)", 0, this, DebugUtil::DEFAULT_COLOR);
  if (cgParent) cgParent->alpha = 0.0f;
}

}  // namespace Utils
}  // namespace Utilities
