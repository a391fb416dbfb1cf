/*
 * Sets the busy flag at once but clears it through a delayed timer.
 */
#include "shops/FurnitureView.h"

#include "engine/Timers.h"

void FurnitureView::StopTouching() {
  IsInProcessing = true;
  ++stops_;
}

void FurnitureView::OpenTouching() {
  // With 4 copied here, a StopTouching before the timer fires makes the counter 5, and the flag
  // stays set.
  const std::uint64_t stopsNow = stops_;
  engine::Timers::Register(Duration, [stopsNow] {
    if (stops_ == stopsNow) IsInProcessing = false;
  });
}
