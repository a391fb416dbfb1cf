#pragma once
// Automatic layout: groups that place their children in a row, a column or
// a grid, and what children tell them about the size they would like.
//
// Preferred sizes: each component of an object that implements
// ILayoutElement may give a preferred width and height (a negative value
// means "no preference"). The highest layoutPriority with a preference wins
// (a LayoutElement has priority 1, texts, images and groups 0); among equal
// priorities the largest value. With no preference at all the size is 0.
//
// Groups place their active children that have a rect transform and do not
// ignore layout, in sibling order. A placed child is anchored at the group's
// top-left corner (its anchors are driven), with its pivot where its size
// and the position put it. Layout runs in the UI step before pointer events
// and again before rendering, for every group whose inputs changed (its
// settings, its size, or its children's set, sizes and preferences); a
// child moved by hand stays where it is until then. RebuildImmediate lays a
// subtree out at once. A group subclass that overrides OnEnable or
// OnDisable calls the base version (that is how the group is found).
#include <vector>

#include "engine/Object.h"
#include "engine/ui/Rect.h"

namespace engine {

class RectTransform;

class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  virtual float preferredWidth() const = 0;
  virtual float preferredHeight() const = 0;
  virtual int layoutPriority() const { return 0; }
};

// Overrides what a child asks its group for, or takes it out of the layout.
class LayoutElement : public Component, public ILayoutElement {
 public:
  float preferredWidth() const override { return preferredWidth_; }
  float preferredHeight() const override { return preferredHeight_; }
  int layoutPriority() const override { return 1; }
  void SetPreferredWidth(float w) { preferredWidth_ = w; }
  void SetPreferredHeight(float h) { preferredHeight_ = h; }
  bool ignoreLayout() const { return ignoreLayout_; }
  void SetIgnoreLayout(bool ignore) { ignoreLayout_ = ignore; }

 private:
  float preferredWidth_ = -1.0f;
  float preferredHeight_ = -1.0f;
  bool ignoreLayout_ = false;
};

class LayoutUtility {
 public:
  static float GetPreferredWidth(const RectTransform* rt);
  static float GetPreferredHeight(const RectTransform* rt);
  static bool IgnoresLayout(const RectTransform* rt);
};

struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
  constexpr float horizontal() const { return left + right; }
  constexpr float vertical() const { return top + bottom; }
};

class LayoutGroup : public Component, public ILayoutElement {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  RectTransform* rectTransform() const;
  // The children this group places, in sibling order.
  std::vector<RectTransform*> rectChildren() const;

  // Places the children now.
  void Rebuild();
  // Places them when something they depend on changed since the last time.
  void RebuildIfDirty();

  float preferredWidth() const override;
  float preferredHeight() const override;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  virtual void Arrange(const std::vector<RectTransform*>& children) = 0;
  virtual Vector2 PreferredSize(const std::vector<RectTransform*>& children) const = 0;
  virtual void AppendSettings(std::vector<double>& out) const;

  // Puts a child at (x, y) from the group's top-left corner with size (w, h).
  void PlaceChild(RectTransform* child, float x, float y, float w, float h) const;
  // Where a block of `required` size starts on an axis (0 horizontal, 1 vertical), from the left or top.
  float StartOffset(int axis, float required) const;

 private:
  std::vector<double> Signature() const;
  std::vector<double> signature_;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  // Controlled along the group's direction: the child gets its preferred
  // size; across it: the child fills the group (less padding).
  bool childControlWidth = false;
  bool childControlHeight = false;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
  void Arrange(const std::vector<RectTransform*>& children) override;
  Vector2 PreferredSize(const std::vector<RectTransform*>& children) const override;
  void AppendSettings(std::vector<double>& out) const override;

 private:
  Vector2 ChildSize(RectTransform* child, float crossAvailable, bool forPreference) const;
  bool vertical_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

// Cells of one size, filled row by row from the top-left corner.
class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Constraint { Flexible, FixedColumnCount };

  Vector2 cellSize{100.0f, 100.0f};
  Vector2 spacing{};
  Constraint constraint = Constraint::Flexible;  // Flexible: as many columns as fit the width
  int constraintCount = 2;

  // Columns used for n children at the group's current width.
  int ColumnCount(int n) const;

 protected:
  void Arrange(const std::vector<RectTransform*>& children) override;
  Vector2 PreferredSize(const std::vector<RectTransform*>& children) const override;
  void AppendSettings(std::vector<double>& out) const override;
};

class LayoutRebuilder {
 public:
  // Lays out every active group in the subtree of rt, parents before children.
  static void RebuildImmediate(RectTransform* rt);
};

}  // namespace engine
