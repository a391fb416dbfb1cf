#pragma once
// Parts the restaurant's ad offers share (built in bars/BarViews.cpp):
// the golden shells, the offline earnings and the visitors' offers.
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class ToggleWindow;
class Transform;
}  // namespace engine

namespace offerparts {

// The offer's window "MainWindow" over the whole of the view's root (the
// shops' window panel of `size`, dim cover around it), kept in `window`;
// returns the panel the offer's parts go in. The builder turns the window
// off (SetOnInstantly(false)) once they are in.
engine::GameObject* MainWindow(engine::GameObject& root, engine::Vector2 size, engine::Ref<engine::ToggleWindow>& window);

// The two alternative decorations of an ad offer, one over the other at `at`,
// `width` wide: "CanWatchAdPanel" with the ready text, shown, and
// "CanNotWatchAdPanel" with "Waiting for the video...", hidden.
void AdPanels(engine::Transform* parent, engine::Vector2 at, float width, const char* ready,
              engine::Ref<engine::GameObject>& canWatch, engine::Ref<engine::GameObject>& canNotWatch);

}  // namespace offerparts
