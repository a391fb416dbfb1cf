/*
 * Makes the engine's UI context on first use and installs the frame systems that drive its input,
 * layout and pointer events.
 */
#include "engine/ui/UIContext.h"

#include "engine/Engine.h"
#include "engine/EngineBound.h"
#include "engine/ui/UIEvent.h"

namespace engine::detail {

namespace {
EngineBound<UIContext> gContext;
}  // namespace

UIContext& UI() {
  return gContext.Get([](Engine& engine, const std::shared_ptr<UIContext>& ctx) {
    engine.AddSystem(FramePhase::BeforeUpdate, [ctx] {
      AdvanceInput(*ctx);
      UpdateCanvasesAndLayout(*ctx);
      ProcessPointerEvents(*ctx);
    });
    // Second layout pass, so that what Update moved is laid out before drawing.
    engine.AddSystem(FramePhase::AfterLate, [ctx] { UpdateCanvasesAndLayout(*ctx); });
  });
}

UIContext* UIIfPresent() { return gContext.IfPresent(); }

}  // namespace engine::detail
