#pragma once
// Colours the window draws with where the game has no art: every sprite
// name gets a colour of its own that stays the same from run to run, and
// controls are tinted by their state (pressed darker, disabled faded).
#include <string_view>

#include "engine/Math.h"
#include "engine/ui/Selectable.h"

namespace engine::desktop {

// How a name without a picture is drawn.
enum class PlaceholderLook {
  Neutral,  // a plain shape, no name
  Named,    // the name's stable colour, and the name on it where it fits
};

// A stable, mid-bright colour for a placeholder sprite name.
Color StableColor(std::string_view name);

// The tint a control's target graphic is drawn with in a state.
Color StateTint(SelectionState state);

// Component-wise product (alpha too).
constexpr Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Perceived brightness, 0..1: picks a dark or light label over a shape.
constexpr float Luminance(Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

}  // namespace engine::desktop
