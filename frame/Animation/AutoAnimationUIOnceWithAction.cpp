/*
 * Plays a list of sprites on an image through a single coroutine handle, which the play, skip,
 * reset and stop calls share. Starting over means stopping that handle and setting the index to 0
 * before a new run begins.
 */
#include "frame/Animation/AutoAnimationUIOnceWithAction.h"

#include <memory>

#include "engine/ui/Graphic.h"

namespace Utilities {

void AutoAnimationUIOnceWithAction::PlayAnimation(bool isLoop, std::function<void()> onEnd) {
  if (_co.IsRunning()) return;
  _currentSprite = 0;
  _co.Stop();
  _co = engine::Routines::Run(Sequence(isLoop, std::move(onEnd)), this);
}

engine::Task<bool> AutoAnimationUIOnceWithAction::PlayAnimationAsync(bool isLoop) {
  _currentSprite = 0;
  _co.Stop();
  // Shared ownership keeps the completion source alive inside the end action after this method
  // returns.
  auto result = std::make_shared<engine::TaskCompletionSource<bool>>();
  _co = engine::Routines::Run(Sequence(isLoop, [result] { result->SetResult(true); }), this);
  return result->task();
}

void AutoAnimationUIOnceWithAction::Skip() {
  _co.Stop();
  _currentSprite = count() - 1;
  Show(_currentSprite);
}

void AutoAnimationUIOnceWithAction::Reset() {
  _co.Stop();
  _currentSprite = 0;
  Show(0);
}

void AutoAnimationUIOnceWithAction::Stop() {
  if (_co.IsRunning()) _co.Stop();
}

void AutoAnimationUIOnceWithAction::Show(int index) {
  // Skip on an empty list passes -1, which this range check ignores.
  if (!img || index < 0 || index >= count()) return;
  img->sprite = sprites[static_cast<std::size_t>(index)];
}

engine::Routine AutoAnimationUIOnceWithAction::Sequence(bool isLoop, std::function<void()> endAction) {
  while (true) {
    if (_currentSprite == 0) co_await engine::NextFrame{};
    else co_await engine::WaitForSeconds{interval};
    Show(_currentSprite);
    ++_currentSprite;
    // With 3 sprites the index is 3 after the last one is shown, so the cycle ends. With none, the
    // end action still runs after one frame.
    if (_currentSprite < count()) continue;
    if (endAction) endAction();
    if (!isLoop) co_return;
    _currentSprite = 0;
    co_await engine::WaitForSeconds{interval};
  }
}

}  // namespace Utilities
