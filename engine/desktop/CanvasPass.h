#pragma once
// The canvases, in their draw order (Canvas::GraphicsInDrawOrder):
// - images: colour and effective alpha (canvas groups), fill amount and
//   method, preserveAspect; a named image's picture comes from the resolver
//   at its pixel size;
// - texts: the lines and runs of Text::Layout() in DejaVu Sans, with colour
//   tags and inline sprites as small pictures;
// - controls: the target graphic of a selectable is tinted by its state
//   (pressed darker, disabled faded); a focused input field shows a caret;
// - a scroll view clips what lies below it to its viewport, as a
//   RectMask2D clips to its rectangle;
// - a toggle window fades and grows with its progress (hidden at 0).
// In the named placeholder look a placeholder's name is drawn in its middle
// where nothing drawn above it (a text, an icon, a child) lies there, else
// small in its top-left corner if that is free.
#include <cstddef>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/desktop/DrawContext.h"
#include "engine/desktop/PictureResolver.h"
#include "engine/desktop/TextPainter.h"
#include "engine/desktop/TintedSprites.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Selectable.h"

namespace engine {
class Camera;
class Graphic;
class Image;
class InputField;
class RectTransform;
class Text;
struct TextRun;
}  // namespace engine

namespace engine::desktop {

class CanvasPass {
 public:
  CanvasPass(DrawContext& ctx, PictureResolver& pictures, TextPainter& text, TintedSprites& tinted)
      : ctx_(ctx), pictures_(pictures), text_(text), tinted_(tinted) {}
  void Draw();
  // The caret of a focused input field blinks (on by default); off keeps it shown.
  void SetCaretBlink(bool on) { caretBlink_ = on; }

 private:
  // How one graphic's rectangle reaches the output: its rect transform,
  // the event camera of a world-space canvas, and the toggle windows above
  // it that grow it about their centres.
  struct Placement {
    const DrawContext* ctx = nullptr;
    const RectTransform* rt = nullptr;
    const Camera* cam = nullptr;
    std::vector<std::pair<SDL_FPoint, float>> windows;  // innermost first

    SDL_FPoint Unscaled(const RectTransform* at, Vector2 local) const;
    SDL_FPoint Apply(SDL_FPoint p, std::size_t fromWindow) const;
    SDL_FPoint Map(Vector2 local) const { return Apply(Unscaled(rt, local), 0); }
    Quad MapRect(const Rect& r) const;
  };
  // One graphic as this frame draws it, and what it covers of the output.
  struct Drawn {
    Graphic* g = nullptr;
    Placement pl;
    float fade = 1;
    Color tint{1, 1, 1, 1};
    SDL_Rect clip{};
    bool clipped = false;
    SDL_FRect covers{};  // empty: covers nothing
    SelectionState state = SelectionState::Normal;  // as a control's target graphic
  };

  bool Place(const Graphic& g, Placement& pl, float& fade, SDL_Rect& clip, bool& clipped) const;
  // Whether an object holds a mask, a scroll view or a toggle window that is on.
  static bool MovesOrClips(const GameObject& go);
  void CollectControls();
  SDL_FRect CoverOf(const Drawn& d) const;
  bool CoveredAfter(std::size_t i, const SDL_FRect& area) const;
  void DrawPlaceholderName(std::string_view name, const SDL_FRect& b, Color base, std::size_t index);
  void DrawImage(const Image& img, const Placement& pl, Color tint, float fade, std::size_t index, SelectionState state);
  // Copies the visible part (fractions of the box) of a resolved picture
  // into its box: one copy, or one per cell of a nine-sliced picture.
  void CopyPicture(const ResolvedPicture& pic, const Quad& box, float vx0, float vy0, float vx1, float vy1, Color tint);
  // The kept tinted picture of `part` of `t` for a copy to `cell`, or null (tinted as it is copied).
  const Texture* KeptTint(const Texture& t, const SDL_Rect& part, const Quad& cell, Color tint);
  void DrawText(const Text& t, const Placement& pl, Color tint, float fade, const InputField* caretOf);
  void DrawInlineSprite(const TextRun& run, SDL_FPoint topLeft, SDL_FPoint dirX, SDL_FPoint dirY, float width,
                        float height, float lineHeight, float fade);

  DrawContext& ctx_;
  PictureResolver& pictures_;
  TextPainter& text_;
  TintedSprites& tinted_;
  bool caretBlink_ = true;
  // This frame's control looks.
  std::unordered_map<const Graphic*, SelectionState> looks_;
  std::unordered_map<const Text*, const InputField*> carets_;
  std::vector<Drawn> drawn_;
  // This frame's objects known to hold no clipper and no toggle window, so
  // that the walks up from every graphic look at each object's components once.
  mutable std::unordered_set<const GameObject*> plain_;
  // This frame's answers of the walks up from every graphic: the canvas an
  // object draws on, and the alpha its canvas groups give it.
  const Canvas* CanvasAt(const Transform* t) const;
  float GroupAlphaAt(const Transform* t);
  mutable std::unordered_map<const Transform*, const Canvas*> canvasAt_;
  std::unordered_map<const Transform*, float> groupAlphaAt_;
};

}  // namespace engine::desktop
