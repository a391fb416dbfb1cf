#pragma once
// Where Prep Rumble's canvas puts its pieces (content/prep_rumble/layout.json):
// for each part of the interface (a window, a cell, the in-round interface),
// each piece's anchored position and size in canvas units on the 1080 x 1920
// portrait reference, and for a row of copies the step from one to the next.
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "engine/Math.h"

namespace PrepRumble {

struct LayoutBox {
  engine::Vector2 at;
  engine::Vector2 size;
  engine::Vector2 step;  // copy i of a row sits at at + i * step
};

class RumbleLayout {
 public:
  // One part of the interface, by its name in the file.
  class Part {
   public:
    Part(const RumbleLayout& layout, std::string name) : layout_(&layout), name_(std::move(name)) {}
    const LayoutBox& Box(std::string_view piece) const { return layout_->Box(name_, piece); }
    engine::Vector2 At(std::string_view piece) const { return Box(piece).at; }
    engine::Vector2 Size(std::string_view piece) const { return Box(piece).size; }
    // Copy i of a row.
    engine::Vector2 At(std::string_view piece, int i) const;

   private:
    const RumbleLayout* layout_;
    std::string name_;
  };

  // The layout from the file's text; a malformed text throws
  // std::runtime_error naming the file, the piece and what is wrong.
  static RumbleLayout Parse(std::string_view text);
  // The shipped layout; one that cannot be read is logged and left empty.
  static const RumbleLayout& Shipped();

  Part part(std::string name) const { return Part(*this, std::move(name)); }
  // A piece the layout lacks is logged and sits empty at the centre.
  const LayoutBox& Box(std::string_view part, std::string_view piece) const;
  bool Has(std::string_view part, std::string_view piece) const;

 private:
  std::map<std::string, LayoutBox, std::less<>> boxes_;  // by "part/piece"
};

}  // namespace PrepRumble
