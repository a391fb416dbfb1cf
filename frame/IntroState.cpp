/*
 * Keeps the running intro's id and parameters in step with two messages, heard only between
 * OnEnable and OnDisable. The start message leaves the parameters alone because the view hands
 * them over separately.
 */
#include "frame/IntroState.h"

#include "engine/MessageBus.h"
#include "frame/Events.h"

void IntroState::OnEnable() {
  engine::Messenger::AddListener(UIEvent::StartIntro, this, &IntroState::OnStartIntro);
  engine::Messenger::AddListener(UIEvent::EndIntro, this, &IntroState::OnEndIntro);
}

void IntroState::OnDisable() {
  engine::Messenger::RemoveListener(UIEvent::StartIntro, this, &IntroState::OnStartIntro);
  engine::Messenger::RemoveListener(UIEvent::EndIntro, this, &IntroState::OnEndIntro);
}

void IntroState::OnStartIntro(ViewId id) { _currentIntroId = id; }
void IntroState::OnEndIntro() {
  _currentIntroId = ViewId::None;
  _currentIntroParams.clear();
}
