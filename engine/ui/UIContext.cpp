#include "engine/ui/UIContext.h"

#include "engine/Engine.h"
#include "engine/ui/UIEvent.h"

namespace engine::detail {

namespace {
std::weak_ptr<UIContext> gContext;
const Engine* gOwner = nullptr;
std::uint64_t gNextToken = 0;
}  // namespace

std::uint64_t NextEventToken() { return ++gNextToken; }

UIContext& UI() {
  Engine& engine = Engine::Current();
  std::shared_ptr<UIContext> ctx = gContext.lock();
  if (!ctx || gOwner != &engine) {
    ctx = std::make_shared<UIContext>();
    gContext = ctx;
    gOwner = &engine;
    // The systems own the context: it lives exactly as long as this engine.
    engine.AddSystem(FramePhase::BeforeUpdate, [ctx] {
      AdvanceInput(*ctx);
      UpdateCanvasesAndLayout(*ctx);
      ProcessPointerEvents(*ctx);
    });
    engine.AddSystem(FramePhase::AfterLate, [ctx] { UpdateCanvasesAndLayout(*ctx); });
  }
  return *ctx;
}

UIContext* UIIfPresent() {
  if (!Engine::HasCurrent()) return nullptr;
  std::shared_ptr<UIContext> ctx = gContext.lock();
  if (!ctx || gOwner != &Engine::Current()) return nullptr;
  return ctx.get();
}

}  // namespace engine::detail
