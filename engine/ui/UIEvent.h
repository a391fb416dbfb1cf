#pragma once
// Listener lists of UI components (a button's onClick, a toggle's
// onValueChanged, a rect's onSizeChanged): the engine's signal, under the
// name the UI uses.
#include "engine/Signal.h"

namespace engine {

template <class... A>
using UIEvent = Signal<A...>;

}  // namespace engine
