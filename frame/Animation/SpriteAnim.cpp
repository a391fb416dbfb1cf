#include "frame/Animation/SpriteAnim.h"

#include "engine/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"

namespace {

// One frame of a looping sequence: true and the new index when a frame is due.
bool Advance(float& timer, int& index, float speed, std::size_t count) {
  timer += engine::Time::deltaTime();
  if (timer < speed) return false;
  timer = 0.0f;
  index = (index + 1) % static_cast<int>(count);
  return true;
}

}  // namespace

// ---------------------------------------------------------------- SpriteAnim

void SpriteAnim::Play() {
  _toldToPlayOrStop = true;
  gameObject->SetActive(true);
  _isPlaying = true;
}

void SpriteAnim::Stop() {
  _toldToPlayOrStop = true;
  _isPlaying = false;
  gameObject->SetActive(false);
}

void SpriteAnim::SetSprite(std::vector<std::string> newSprites) {
  sprites = std::move(newSprites);
  _isPlaying = _isAuto;
}

void SpriteAnim::Start() {
  // A Play or Stop that came before the first frame (the object activated by
  // Play itself) is what the caller wants; _isAuto only decides otherwise.
  if (!_toldToPlayOrStop) _isPlaying = _isAuto;
}

void SpriteAnim::Update() {
  if (!_isPlaying || sprites.empty()) return;
  if (Advance(timer, currentSpriteIndex, animationSpeed, sprites.size()) && _sprite) {
    _sprite->sprite = sprites[static_cast<std::size_t>(currentSpriteIndex)];
  }
}

void SpriteAnim::OnDisable() {
  currentSpriteIndex = -1;
  if (_sprite) _sprite->sprite.clear();
}

// ---------------------------------------------------------------- UISpriteAnim

void UISpriteAnim::Play() {
  gameObject->SetActive(true);
  _isPlaying = true;
}

void UISpriteAnim::Stop() {
  _isPlaying = false;
  gameObject->SetActive(false);
}

float UISpriteAnim::GetTotalDuration() const { return animationSpeed * static_cast<float>(sprites.size()); }

void UISpriteAnim::OnEnable() {
  if (_image && !sprites.empty()) _image->sprite = sprites.front();
}

void UISpriteAnim::Update() {
  if (!_isPlaying || sprites.empty()) return;
  if (Advance(timer, currentSpriteIndex, animationSpeed, sprites.size()) && _image) {
    _image->sprite = sprites[static_cast<std::size_t>(currentSpriteIndex)];
  }
}

void UISpriteAnim::OnDisable() {
  currentSpriteIndex = -1;
  if (_image) _image->sprite.clear();
}
