#pragma once
// The app-wide busy flag of the shops and panels that call the server:
// true while a server call started by a shop (or another panel that takes
// part) is in flight, so that tab changes and cell presses wait for it.
//
// A caller sets it with StopTouching (or by writing IsInProcessing) before
// its call and, once the answer has been handled, calls OpenTouching, which
// clears it Duration seconds of game time later. Every OpenTouching
// registers its own timer and none is cancelled; a timer clears the flag
// only while nobody has set it again since that OpenTouching, so a call
// started in between keeps the flag until its own answer is handled.
// A flag that a failed call leaves set stays set until the next
// OpenTouching of any caller. The flag lives for the whole run, across
// scene loads; main thread only.
#include <cstdint>
#include <string>

#include "frame/Singleton.h"

class FurnitureView : public Singleton<FurnitureView> {
 public:
  static constexpr float Duration = 0.03f;

  static inline bool IsInProcessing = false;
  // The style name of the furniture the shops show now; sent with the
  // purchase messages.
  static inline std::string CurrFurnitureStyleName;

  static void StopTouching();
  static void OpenTouching();

 private:
  // Counts the StopTouching calls, so that a clearing timer can tell
  // whether the flag was set again after its OpenTouching.
  static inline std::uint64_t stops_ = 0;
};
