#pragma once
// Draws the running engine's scene into an SDL renderer (a window's, or an
// offscreen software one).
//
// Back to front: the world, camera by camera (lowest depth first, each in
// its viewport: the sprites, lines and particle emitters on its culling
// layers, ordered by sorting layer, then sorting order, then the order they
// were enabled in; what lies outside its view is skipped), then the
// canvases in their draw order (Canvas::GraphicsInDrawOrder). Sprites are
// named placeholders: a shape in the name's stable colour with the name as
// its label, made into a texture once per name, colour and pixel size and
// copied from then on (on a software renderer a still, turned sprite's
// turned picture is kept too: see SetKeepTurnedSprites); an emitter's
// particles are drawn in one batch. On
// canvases:
// - images: colour and effective alpha (canvas groups), fill amount and
//   method, preserveAspect; a named sprite is a placeholder shape whose name
//   is drawn in its middle where nothing drawn above it (a text, an icon, a
//   child) lies there, else small in its top-left corner if that is free;
// - texts: the lines and runs of Text::Layout() in DejaVu Sans, with colour
//   tags and inline sprites as small labelled icons;
// - controls: the target graphic of a selectable is tinted by its state
//   (pressed darker, disabled faded); a focused input field shows a caret;
// - a scroll view clips what lies below it to its viewport, as a
//   RectMask2D clips to its rectangle;
// - a toggle window fades and grows with its progress (hidden at 0).
//
// Screen points are the engine's (pixels, origin at the lower left,
// Screen::width() x Screen::height()); they are scaled to the renderer's
// output size when the two differ.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"

struct SDL_Renderer;

namespace engine::desktop {

class Renderer {
 public:
  explicit Renderer(SDL_Renderer* target);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Clears the target and draws the current scene (does not present).
  void Draw();

  // The sorting layers (SortingLayer::SetLayers): back to front; a layer not
  // in the list draws after every listed one. Starts as {"Default"}.
  void SetSortingLayers(std::vector<std::string> backToFront);
  const std::vector<std::string>& sortingLayers() const;

  // The caret of a focused input field blinks (on by default); off keeps it shown.
  void SetCaretBlink(bool on);
  void SetClearColor(Color c);
  Color clearColor() const;

  // What the last Draw drew, for tests and benchmarks.
  struct Stats {
    int sprites = 0;
    int lines = 0;
    int graphics = 0;
    int textRuns = 0;
    int particles = 0;
    int keptTurns = 0;  // turned sprites copied from their kept turned pictures
  };
  const Stats& lastFrame() const;
  // Text textures kept for reuse.
  std::size_t cachedTextCount() const;
  // Placeholder sprite textures kept for reuse.
  std::size_t cachedSpriteCount() const;
  // On a software renderer, a turned sprite that holds still is turned once
  // and its turned picture copied from then on (the same pixels as turning
  // it on every copy). On by default; off turns every copy anew.
  void SetKeepTurnedSprites(bool on);
  // Turned pictures kept for reuse.
  std::size_t keptTurnedSpriteCount() const;

  SDL_Renderer* target() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::desktop
