#pragma once
// A ring that empties over a cooldown: shown with StartCooldown, its arc
// shrinks from 360 to 0 degrees in game time, then it hides.
#include "engine/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "frame/Widgets/WidgetParts.h"

class CooldownView : public engine::Component {
 public:
  static constexpr const char* kArcProperty = "_Arc2";

  engine::Ref<engine::GameObject> _view;
  engine::Ref<engine::SpriteRenderer> _rdFillAmount;
  float _cooldownTime = 0.0f;
  float _timeCurrent = 0.0f;
  float _fillAmount = 0.0f;
  engine::Material* _matFill = nullptr;  // the renderer's own copy, owned by its RendererMaterial

  void StartCooldown(float seconds);

  void Start() override;
  void Update() override;

 private:
  engine::Ref<Widgets::RendererMaterial> material_;
};
