#pragma once
// A text label: rich text in one font and size, laid out in its rectangle.
// Measurement and the rich-text rules are those of TextMeasure.h.
#include <string>
#include <string_view>

#include "engine/TextLayout.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"
#include "engine/ui/TextMeasure.h"

namespace engine {

class Text : public Graphic, public ITextLayout, public ILayoutElement {
 public:
  const std::string& text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  float fontSize() const { return settings_.fontSize; }
  void SetFontSize(float size) { settings_.fontSize = size; }
  // Extra space between two lines, in canvas units.
  float lineSpacing() const override { return settings_.lineSpacing; }
  void SetLineSpacing(float spacing) { settings_.lineSpacing = spacing; }
  TextAnchor alignment() const { return alignment_; }
  void SetAlignment(TextAnchor a) { alignment_ = a; }
  bool richText() const { return settings_.richText; }
  void SetRichText(bool on) { settings_.richText = on; }
  bool wordWrap() const { return settings_.wordWrap; }
  void SetWordWrap(bool on) { settings_.wordWrap = on; }
  // The font asset's name, for the renderer; measurement always uses the engine font.
  const std::string& font() const { return font_; }
  void SetFont(std::string name) { font_ = std::move(name); }

  // The characters a reader sees (tags removed, sprites left out).
  std::string parsedText() const { return StripRichText(text_); }

  // Size `text` would need in this label's style, wrapped at `width`.
  Vector2 GetPreferredValues(std::string_view text, float width) const;
  float GetPreferredHeight(std::string_view text, float width) const override;
  float rectWidth() const override;

  // This label's own text: unwrapped width, and height at its rectangle's width.
  float preferredWidth() const override;
  float preferredHeight() const override;

  // The lines of this label's text in its rectangle (for the renderer).
  TextLayoutResult Layout() const;

 private:
  const TextLayoutResult& Measure(std::string_view text, float width) const;

  struct Cache {
    bool valid = false;
    std::string text;
    TextSettings settings;
    float width = 0;
    TextLayoutResult result;
  };
  mutable Cache cache_[2];
  mutable int nextCache_ = 0;
  std::string text_;
  TextSettings settings_;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  std::string font_;
};

}  // namespace engine
