#pragma once
// Looping frame sequences, stepped every frame while playing: one frame
// every `animationSpeed` seconds of game time. SpriteAnim draws on a world
// sprite, UISpriteAnim on a UI image.
//
// Deactivation sets the index to -1 and clears the sprite, so the next
// cycle starts at frame 0; a fresh component starts at index 0, so its very
// first advance shows frame 1.
#include <string>
#include <vector>

#include "engine/Object.h"

namespace engine {
class Image;
class SpriteRenderer;
}  // namespace engine

class SpriteAnim : public engine::Component {
 public:
  engine::Ref<engine::SpriteRenderer> _sprite;
  std::vector<std::string> sprites;
  float animationSpeed = 0.1f;
  bool _isAuto = false;  // plays from the start, and after SetSprite
  int currentSpriteIndex = 0;
  float timer = 0.0f;

  // Activates the object and plays.
  void Play();
  // Stops playing and deactivates the object.
  void Stop();
  // New frames; playing becomes _isAuto.
  void SetSprite(std::vector<std::string> newSprites);

  bool isPlaying() const { return _isPlaying; }

  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  bool _isPlaying = false;
  bool _toldToPlayOrStop = false;
};

class UISpriteAnim : public engine::Component {
 public:
  engine::Ref<engine::Image> _image;
  std::vector<std::string> sprites;
  float animationSpeed = 0.1f;
  int currentSpriteIndex = 0;
  float timer = 0.0f;
  bool _isPlaying = false;  // scene data

  void Play();
  void Stop();
  // animationSpeed x the number of frames.
  float GetTotalDuration() const;

  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
};
