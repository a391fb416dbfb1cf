/*
 * Answers size and line queries for a label by handing text, settings and a wrap width to
 * LayoutText, through a small cache in Measure.
 */
#include "engine/ui/Text.h"

#include "engine/ui/RectTransform.h"

namespace engine {

const TextLayoutResult& Text::Measure(std::string_view text, float width) const {
  // Two entries: labels are asked for their unwrapped width and their height
  // at the rectangle's width in turn.
  for (Cache& c : cache_) {
    // The key holds the text, the width and the settings the setters can change, so no setter has
    // to clear the cache.
    if (c.valid && c.width == width && c.text == text && c.settings.fontSize == settings_.fontSize &&
        c.settings.lineSpacing == settings_.lineSpacing && c.settings.richText == settings_.richText &&
        c.settings.wordWrap == settings_.wordWrap) {
      return c.result;
    }
  }
  Cache& c = cache_[nextCache_];
  // The entries are replaced in turn, so a returned reference is overwritten by the second miss
  // after it.
  nextCache_ = 1 - nextCache_;
  c.result = LayoutText(text, settings_, width);
  c.text = std::string(text);
  c.settings = settings_;
  c.width = width;
  c.valid = true;
  return c.result;
}

Vector2 Text::GetPreferredValues(std::string_view text, float width) const {
  const TextLayoutResult& r = Measure(text, width);
  return {r.width, r.height};
}

float Text::GetPreferredHeight(std::string_view text, float width) const { return Measure(text, width).height; }

float Text::rectWidth() const {
  const RectTransform* rt = rectTransform();
  return rt != nullptr ? rt->rect().width : 0.0f;
}

// A width of 0 turns wrapping off in LayoutText.
float Text::preferredWidth() const { return Measure(text_, 0).width; }

float Text::preferredHeight() const { return Measure(text_, rectWidth()).height; }

TextLayoutResult Text::Layout() const { return Measure(text_, rectWidth()); }

}  // namespace engine
