/*
 * Times a press and shows one label at a time. OnPointerDown starts the clock, Update broadcasts
 * this object's key once the hold is long enough, and every enabled instance, the sender included,
 * compares that key with its own to show or hide its label. Keys must therefore differ between
 * objects.
 */
#include "frame/Widgets/HoldAndShowDetail.h"

#include "engine/Engine.h"
#include "engine/MessageBus.h"
#include "engine/Random.h"
#include "frame/DebugUtil.h"
#include "frame/Events.h"

void HoldAndShowDetail::SetText(const std::string& text) {
  if (_labelName) _labelName->SetText(text);
}

const std::string& HoldAndShowDetail::Key() {
  if (_key.empty()) _key = gameObject->name + std::to_string(engine::Random::Range(0, 100000));
  return _key;
}

void HoldAndShowDetail::OnEnable() {
  HideAndReset();
  // The flag pairs each AddListener with one RemoveListener, so an instance is not subscribed
  // twice.
  if (!listening_) {
    engine::Messenger::AddListener(LiteralEvent::ShowLabel, this, &HoldAndShowDetail::OnShowLabelEvent);
    listening_ = true;
  }
}

void HoldAndShowDetail::OnDisable() {
  if (listening_) {
    engine::Messenger::RemoveListener(LiteralEvent::ShowLabel, this, &HoldAndShowDetail::OnShowLabelEvent);
    listening_ = false;
  }
}

void HoldAndShowDetail::Update() {
  if (!_isHolding) return;
  if (engine::Time::time() - _holdStartTime >= kHoldSeconds) {
    // Cleared before the broadcast so that one press sends one message; a press at 10.0 s sends it
    // in the first Update at or after 10.5 s.
    _isHolding = false;
    engine::Messenger::Broadcast<std::string>(LiteralEvent::ShowLabel, Key());
  }
}

void HoldAndShowDetail::OnPointerDown(engine::PointerEventData& /*e*/) {
  if (_isLocked) return;
  _holdStartTime = engine::Time::time();
  _isHolding = true;
}

void HoldAndShowDetail::OnPointerUp(engine::PointerEventData& /*e*/) { HideAndReset(); }
void HoldAndShowDetail::OnPointerExit(engine::PointerEventData& /*e*/) { HideAndReset(); }

void HoldAndShowDetail::OnShowLabelEvent(std::string key) {
  Utilities::DebugUtil::Log("OnShowLavelEven " + Key() + "=>" + key);
  if (_goLabel) _goLabel->SetActive(key == Key());
}

void HoldAndShowDetail::HideAndReset() {
  if (_goLabel) _goLabel->SetActive(false);
  _isHolding = false;
  // The lock goes too, so SetLocked blocks presses only until the next release, exit or enable.
  _isLocked = false;
}
