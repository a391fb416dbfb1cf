#pragma once
// What page splitting and dialog sizing need to know of a text label: how
// tall a text would be when laid out at a given width, the label's own width
// and the extra space between lines. Text labels implement it with their
// font; tests use a fake with fixed character widths.
#include <string_view>

namespace engine {

class ITextLayout {
 public:
  virtual ~ITextLayout() = default;

  // Height of `text` laid out in this label's font and style, wrapped at
  // `width`, with unbounded height.
  virtual float GetPreferredHeight(std::string_view text, float width) const = 0;
  // Width of the label's rectangle.
  virtual float rectWidth() const = 0;
  // Extra space between two lines.
  virtual float lineSpacing() const = 0;
};

}  // namespace engine
