#pragma once
// Internal: the UI and input state of the running engine. It is made on first
// use and goes away with the engine (the frame systems it installs hold it),
// so every test's fresh engine starts with a fresh screen, input and pointer
// state.
#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Input.h"
#include "engine/ui/RendererEntry.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class LayoutGroup;
class Camera;
class Graphic;

namespace detail {

// The graphics of one canvas sorting group, back to front.
struct DrawGroup {
  Canvas* canvas = nullptr;  // the root canvas, or a nested one with overrideSorting
  Canvas* root = nullptr;
  bool overlay = true;
  int order = 0;
  std::vector<Graphic*> graphics;
};

struct UIContext {
  // Screen.
  int screenWidth = 1080;
  int screenHeight = 1920;
  bool safeAreaSet = false;
  Rect safeArea;

  // Input: what the next frame reads, and this frame's state.
  InputState next;
  bool simulateMouseWithTouches = true;
  bool mousePresent = false;
  Vector2 mousePosition;
  std::array<bool, 3> mouseHeld{}, mouseDown{}, mouseUp{};
  Vector2 scrollDelta;
  std::vector<Touch> touches;
  std::map<int, Vector2> fingersDown;  // fingers on the screen last frame and where
  std::array<bool, static_cast<std::size_t>(KeyCode::Count)> keyHeld{}, keyDown{}, keyUp{};
  std::string typed;

  // Registries (enabled components only, in the order they were enabled).
  std::vector<Ref<Canvas>> canvases;
  std::vector<Ref<LayoutGroup>> layoutGroups;
  std::vector<Ref<Camera>> cameras;
  // Sprites, lines and particle emitters (see render/RenderRegistry.h).
  std::vector<RendererEntry> worldRenderers;

  // Pointer events.
  std::map<int, PointerEventData> pointers;
  Ref<GameObject> selected;
  bool changingSelection = false;
  float dragThreshold = 10.0f;
  bool updatingCanvases = false;

  template <class T>
  static void Register(std::vector<Ref<T>>& list, T* item) {
    for (auto& r : list) {
      if (r.get() == item) return;
    }
    list.emplace_back(item);
  }
  template <class T>
  static void Unregister(std::vector<Ref<T>>& list, T* item) {
    list.erase(std::remove_if(list.begin(), list.end(), [item](const Ref<T>& r) { return !r || r.get() == item; }),
               list.end());
  }
};

// The current engine's context, made on first use.
UIContext& UI();
// The current engine's context if it has one (no engine, or none made yet: null).
UIContext* UIIfPresent();

// Sorting groups of every active canvas, back to front.
std::vector<DrawGroup> CollectDrawGroups(UIContext& ui);

// Frame steps, in the order the context's systems run them.
void AdvanceInput(UIContext& ui);         // before Update: next -> this frame
void UpdateCanvasesAndLayout(UIContext& ui);  // before events and before rendering
void ProcessPointerEvents(UIContext& ui);  // before Update, after the layout

}  // namespace detail
}  // namespace engine
