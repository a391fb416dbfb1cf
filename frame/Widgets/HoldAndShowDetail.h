#pragma once
// A press-and-hold label: holding the object for 0.5 s of game time shows
// its label and closes every other such label on screen (through the
// "ShowLabel" message); releasing or leaving hides it.
#include <string>

#include "engine/Object.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Text.h"

class HoldAndShowDetail : public engine::Component,
                          public engine::IPointerDownHandler,
                          public engine::IPointerUpHandler,
                          public engine::IPointerExitHandler {
 public:
  static constexpr const char* EventShowLabel = "ShowLabel";  // (std::string key)
  static constexpr float kHoldSeconds = 0.5f;

  engine::Ref<engine::GameObject> _goLabel;
  engine::Ref<engine::Text> _labelName;
  float _holdStartTime = 0.0f;
  bool _isHolding = false;
  bool _isLocked = false;

  void SetText(const std::string& text);
  void SetLocked(bool isLocked) { _isLocked = isLocked; }
  // The object's name followed by a random number in [0, 100000), made on first read.
  const std::string& Key();
  void SetKey(std::string key) { _key = std::move(key); }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
  void OnPointerExit(engine::PointerEventData& e) override;

  void OnShowLabelEvent(std::string key);

 private:
  void HideAndReset();
  std::string _key;
  bool listening_ = false;
};
