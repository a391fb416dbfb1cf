#pragma once
// Layout checks for the views on the 1080 x 1920 portrait screen: every
// label holds its text, and the buttons a player can press sit apart on the
// screen. Header only: a test binary links the libraries of its views.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/window/ToggleWindow.h"
#include "frame/Widgets/RewardWindow.h"

namespace testsupport {

// The portrait screen with a canvas of its own and one layer stretched over
// it, where the views under test open; the layer.
inline engine::Transform* PortraitViewLayer() {
  engine::Screen::SetSize(1080, 1920);
  engine::BuildBatch batch;
  auto* canvas = engine::GameObject::CreateWith<engine::RectTransform>("ViewCanvas");
  canvas->AddComponent<engine::Canvas>();
  canvas->AddComponent<engine::GraphicRaycaster>();
  auto* layer = engine::GameObject::CreateWith<engine::RectTransform>("Views", canvas->transform);
  auto* rt = static_cast<engine::RectTransform*>(layer->transform);
  rt->SetAnchors({0, 0}, {1, 1});
  rt->SetSizeDelta({0, 0});
  return layer->transform;
}

struct ScreenBox {
  float minX, minY, maxX, maxY;
  std::string name;
};

inline ScreenBox BoxOf(engine::Transform* t) {
  auto corners = static_cast<engine::RectTransform*>(t)->GetWorldCorners();
  return {std::min(corners[0].x, corners[2].x), std::min(corners[0].y, corners[2].y),
          std::max(corners[0].x, corners[2].x), std::max(corners[0].y, corners[2].y), t->gameObject->name};
}

// Whether a player sees the object: active, and no window it sits in is closed.
inline bool Visible(engine::GameObject* go) {
  if (!go->activeInHierarchy()) return false;
  for (engine::Transform* t = go->transform; t != nullptr; t = t->parent()) {
    for (auto* w : t->gameObject->GetComponents<engine::ToggleWindow>()) {
      if (w->state() == engine::ToggleWindow::State::Off) return false;
    }
  }
  return true;
}

// Every label of root, shown or not, holds its text.
inline void ExpectTextsFit(engine::GameObject* root) {
  for (engine::Text* label : root->GetComponentsInChildren<engine::Text>(true)) {
    if (label->GetComponentInParent<RewardWindow>() != nullptr) continue;  // the reward window lays itself out
    SCOPED_TRACE(label->gameObject->name + ": " + label->text());
    const engine::Vector2 box = label->rectTransform()->sizeDelta();
    const engine::Vector2 size = label->GetPreferredValues(label->text(), label->wordWrap() ? box.x : 100000.0f);
    EXPECT_LE(size.x, box.x);
    EXPECT_LE(size.y, box.y);
  }
}

// The part of a button a player can reach: clipped by the masks above it
// (a list's viewport); false when nothing of it shows.
inline bool Reachable(engine::Button* b, ScreenBox& box) {
  box = BoxOf(b->transform);
  for (engine::Transform* t = b->transform->parent(); t != nullptr; t = t->parent()) {
    if (t->gameObject->GetComponent<engine::RectMask2D>() == nullptr) continue;
    const ScreenBox mask = BoxOf(t);
    box.minX = std::max(box.minX, mask.minX);
    box.minY = std::max(box.minY, mask.minY);
    box.maxX = std::min(box.maxX, mask.maxX);
    box.maxY = std::min(box.maxY, mask.maxY);
  }
  return box.minX < box.maxX && box.minY < box.maxY;
}

// The buttons a player can press now sit apart, on the 1080 x 1920 screen.
// Those of an open window inside root are compared among themselves only.
inline void ExpectButtonsApart(engine::GameObject* root, engine::GameObject* window = nullptr) {
  std::vector<ScreenBox> boxes;
  for (engine::Button* b : (window ? window : root)->GetComponentsInChildren<engine::Button>()) {
    if (!Visible(b->gameObject)) continue;
    bool inOtherWindow = false;
    for (engine::Transform* t = b->transform->parent(); t != nullptr && t != (window ? window : root)->transform;
         t = t->parent()) {
      inOtherWindow = inOtherWindow || t->gameObject->GetComponent<engine::ToggleWindow>() != nullptr;
    }
    ScreenBox box;
    if (!inOtherWindow && Reachable(b, box)) boxes.push_back(box);
  }
  EXPECT_GE(boxes.size(), 1u);
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const ScreenBox& a = boxes[i];
    EXPECT_GE(a.minX, 0.0f) << a.name;
    EXPECT_GE(a.minY, 0.0f) << a.name;
    EXPECT_LE(a.maxX, 1080.0f) << a.name;
    EXPECT_LE(a.maxY, 1920.0f) << a.name;
    for (std::size_t j = i + 1; j < boxes.size(); ++j) {
      const ScreenBox& b = boxes[j];
      const bool apart = a.maxX <= b.minX || b.maxX <= a.minX || a.maxY <= b.minY || b.maxY <= a.minY;
      EXPECT_TRUE(apart) << a.name << " overlaps " << b.name;
    }
  }
}

}  // namespace testsupport
