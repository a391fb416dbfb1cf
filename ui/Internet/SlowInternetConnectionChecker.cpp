/*
 * Polls the request pipeline on a timer and switches an icon object on or off. That switch also
 * drives the blinking: the animation component on the icon starts its tween when enabled and kills
 * it when disabled.
 */
#include "ui/Internet/SlowInternetConnectionChecker.h"

#include <algorithm>

#include "engine/tween/Tween.h"
#include "frame/Services.h"
#include "server/APICaller.h"

namespace Internet {

void SlowInternetConnectionChecker::OnEnable() {
  // The polling loop outlives deactivation, so enabling the checker again must not start a second
  // one.
  if (started_) return;
  started_ = true;
  if (iconSlowConnection) iconSlowConnection->SetActive(false);
  // On the scheduler: it keeps running while the checker is inactive and
  // ends when the checker is destroyed.
  coCheckInternetSlow = engine::Routines::Run(CO_CheckInternetSlow(), this);
}

bool SlowInternetConnectionChecker::AnyRequestIsSlow() {
  const APICaller* api = Api();
  if (api == nullptr) return false;
  const auto& list = api->connectionDatas;
  // The limit itself is not slow: a wait of 3000 passes, 3001 counts.
  return std::any_of(list.begin(), list.end(), [](const ConnectionData& d) { return d.WaitTime() > MAX_WAIT_TIME; });
}

engine::Routine SlowInternetConnectionChecker::CO_CheckInternetSlow() {
  while (true) {
    if (iconSlowConnection) iconSlowConnection->SetActive(AnyRequestIsSlow());
    co_await engine::WaitForSeconds{INTERVAL_CHECK_INTERNET};
  }
}

void SlowInternetConnectionAnim::OnEnable() {
  if (!_imgIcon) return;
  engine::Image* image = _imgIcon.get();
  image->SetAlpha(_alphaBase);
  // The image is also the tween's target, which lets OnDisable find and end this endless loop.
  engine::Tweens::To([image] { return image->alpha(); }, [image](float a) { image->SetAlpha(a); }, 1.0f, _animTime)
      .SetTarget(image)
      .SetLoops(-1, engine::LoopType::Yoyo);
}

void SlowInternetConnectionAnim::OnDisable() {
  if (_imgIcon) engine::Tweens::Kill(_imgIcon.get());
}

}  // namespace Internet
