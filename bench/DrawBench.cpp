// The cost of drawing one frame with the desktop renderer, on SDL's
// software renderer into memory (what the window uses where there is no
// graphics card, as under Xvfb): a UI canvas of the kind a menu view is made
// of, the game's own sign-in view as a first start shows it (both beside
// plain SDL drawing the same textures, DrawReplay.h), and a world of 500
// placeholder sprites.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/Program.h"
#include "bench/DataFolder.h"
#include "bench/DrawReplay.h"
#include "bench/FrameBudget.h"
#include "engine/Scene.h"
#include "frame/DDOL.h"
#include "frame/ViewManager.h"
#include "frame/Views/BaseView.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/desktop/Palette.h"
#include "engine/desktop/Picture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace {

// The portrait size used by the screen, the offscreen target and the pixel sums in the sprite
// baseline. These must agree, or the baseline's squares would land elsewhere than the engine's.
constexpr int kWidth = 540;
constexpr int kHeight = 960;

// Both anchors and the pivot sit at the lower left corner, so x and y are plain offsets from the
// parent's lower left with y upward, and the size delta is the size itself. The cast holds because
// the object is created with a RectTransform as its transform.
engine::RectTransform* Rect(const char* name, engine::Transform* parent, float x, float y, float w, float h) {
  auto* rt = static_cast<engine::RectTransform*>(engine::GameObject::CreateWith<engine::RectTransform>(name, parent)->transform);
  rt->SetAnchors({0, 0}, {0, 0});
  rt->SetPivot({0, 0});
  rt->SetSizeDelta({w, h});
  rt->SetAnchoredPosition({x, y});
  return rt;
}

engine::Image* Panel(const char* name, engine::Transform* parent, float x, float y, float w, float h, std::string sprite,
                     engine::Color color = {1, 1, 1, 1}) {
  auto* img = Rect(name, parent, x, y, w, h)->gameObject->AddComponent<engine::Image>();
  img->sprite = std::move(sprite);
  img->SetColor(color);
  return img;
}

// The label starts at its parent's lower left corner, so its text is centred on the parent only
// when w and h are the parent's own size. It takes no raycasts, which leaves the pointer to the
// picture beneath it, such as a button's.
engine::Text* Label(engine::Transform* parent, float w, float h, std::string text, float size) {
  auto* t = Rect("Label", parent, 0, 0, w, h)->gameObject->AddComponent<engine::Text>();
  t->SetText(std::move(text));
  t->SetFontSize(size);
  t->SetAlignment(engine::TextAnchor::MiddleCenter);
  t->raycastTarget = false;
  return t;
}

// A menu view: title with rich text, a logo, three buttons (one disabled),
// an input field with text, and a scroll list of ten rows.
void BuildCanvas() {
  auto* canvas = engine::GameObject::CreateWith<engine::RectTransform>("Canvas");
  canvas->AddComponent<engine::Canvas>();
  canvas->AddComponent<engine::GraphicRaycaster>();
  engine::Transform* root = canvas->transform;
  Panel("Backdrop", root, 0, 0, kWidth, kHeight, "bg_sea");
  Label(Panel("Title", root, 40, 820, 460, 100, "")->transform, 460, 100,
        "Welcome <color=#ffcc00>aboard</color> <sprite name=\"shell\">", 44);
  Panel("Logo", root, 195, 640, 150, 150, "logo_ship");
  const char* buttons[] = {"Play", "Settings", "Leave"};
  // The buttons stand at y 520, 430 and 340; the last one, "Leave", is the disabled one.
  for (int i = 0; i < 3; ++i) {
    engine::Image* img = Panel(buttons[i], root, 90, 520.0f - 90.0f * static_cast<float>(i), 360, 72, "btn_blue");
    auto* b = img->gameObject->AddComponent<engine::Button>();
    b->targetGraphic = img;
    b->SetInteractable(i != 2);
    Label(img->transform, 360, 72, buttons[i], 32);
  }
  engine::Image* field = Panel("Field", root, 90, 260, 360, 60, "", {1, 1, 1, 1});
  engine::Text* fieldText = Label(field->transform, 340, 60, "player@example.com", 26);
  fieldText->SetColor({0, 0, 0, 1});
  auto* input = field->gameObject->AddComponent<engine::InputField>();
  input->textComponent = fieldText;
  engine::Image* view = Panel("List", root, 40, 20, 460, 220, "", {0.2f, 0.2f, 0.25f, 1});
  auto* scroll = view->gameObject->AddComponent<engine::ScrollRect>();
  // The content is 1000 high in a view of 220, and -780 is 220 - 1000, so the two tops meet and
  // the list rests scrolled to its start.
  auto* content = Rect("Content", view->transform, 0, -780, 460, 1000);
  scroll->content = content;
  for (int i = 0; i < 10; ++i) {
    // Rows run from the top down: the first spans 910 to 990 of the content, the last 10 to 90.
    // The view covers 780 to 1000, which holds the first two rows and the top 10 units of the
    // third.
    engine::Image* row = Panel("Row", content, 10, 1000.0f - 100.0f * static_cast<float>(i + 1) + 10.0f, 440, 80, "row_item");
    Label(row->transform, 440, 80, "Order " + std::to_string(i + 1) + ": <color=#88ff88>ready</color>", 26);
  }
}

void BuildSprites(int count) {
  auto* cam = engine::GameObject::Create("Main Camera");
  // Camera::main() finds the camera by this tag, and the sprite benchmark needs it to work out the
  // pixel places.
  cam->tag = "MainCamera";
  cam->transform->SetPosition({0, 0, -10});
  // Half the view's height in world units: 10 units over 960 pixels make 96 pixels a unit, and the
  // width is 5.625 units.
  cam->AddComponent<engine::Camera>()->orthographicSize = 5;
  const char* names[] = {"table", "chair", "plate", "customer", "waiter", "crate", "barrel", "lamp", "plant", "rug"};
  const int columns = 20;
  for (int i = 0; i < count; ++i) {
    auto* s = engine::GameObject::Create("sprite")->AddComponent<engine::SpriteRenderer>();
    s->sprite = names[i % 10];
    s->size = {0.4f, 0.4f};
    // Mixes the drawing order against the creation order: 0, 19, 38, 57 and so on. Each run of 100
    // sprites takes every order from 0 to 99 once. Sprites of equal order are a multiple of 100
    // apart, so they share a name, while neighbouring orders have different names.
    s->sortingOrder = (i * 7919) % 100;
    // Columns are 0.28 apart and sprites 0.4 wide, so neighbours overlap and the order shows. 500
    // sprites fill 25 rows, with centres from y -4.8 to 4.32, inside the camera's -5 to 5. A much
    // larger count would run off the top.
    s->transform->SetPosition({-2.7f + 0.28f * static_cast<float>(i % columns), -4.8f + 0.38f * static_cast<float>(i / columns), 0});
  }
}

void BM_DrawUiCanvas(benchmark::State& state) {
  engine::Engine eng;
  engine::Screen::SetSize(kWidth, kHeight);
  BuildCanvas();
  eng.Step(1.0f / 60);
  engine::desktop::OffscreenTarget target(kWidth, kHeight);
  target.Draw();  // text textures are made once, outside the timing
  // The empty step leaves the scene as it is, so each iteration draws the same canvas.
  bench::DrawBesideItsReplay(state, target, [] {});
  state.counters["graphics"] = target.renderer().lastFrame().graphics;
}
BENCHMARK(BM_DrawUiCanvas)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_DrawSignInView(benchmark::State& state) {
  // A data folder of its own, so no saved sign-in skips the view.
  bench::DataFolder folder;
  if (!folder.ok()) {
    state.SkipWithError("no temporary folder");
    return;
  }
  engine::Engine eng;
  engine::Screen::SetSize(kWidth, kHeight);
  app::RegisterContent();
  app::Launch();
  // The view must be active as well as present, since one that exists may still be hidden.
  auto shown = [] {
    DDOL* ddol = engine::Object::FindObjectOfType<DDOL>();
    auto* view = ddol != nullptr ? ddol->ViewManager->GetView(ViewId::LoginSignUpView) : nullptr;
    return view != nullptr && view->gameObject->activeInHierarchy();
  };
  // Waits at most 600 frames, 10 seconds of game time. Running out is not handled here; the check
  // after the transition catches it, along with a view that has closed again meanwhile.
  for (int i = 0; i < 600 && !shown(); ++i) eng.Step(1.0f / 60);
  for (int i = 0; i < 60; ++i) eng.Step(1.0f / 60);  // past the show transition
  if (!shown()) {
    state.SkipWithError("the sign-in view did not show");
    return;
  }
  engine::desktop::OffscreenTarget target(kWidth, kHeight);
  target.Draw();  // its pictures and texts are made once, outside the timing
  bench::DrawBesideItsReplay(state, target, [] {});
  state.counters["graphics"] = target.renderer().lastFrame().graphics;
}
BENCHMARK(BM_DrawSignInView)->UseManualTime()->Unit(benchmark::kMillisecond);

// Beside the engine's frame, plain SDL draws the same 500 placeholder
// pictures (one texture per name, at the sprites' pixel size) at the same
// places in the same order: the cost of the pictures themselves.
void BM_DrawWorldSprites(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  engine::Engine eng;
  engine::Screen::SetSize(kWidth, kHeight);
  BuildSprites(count);
  eng.Step(1.0f / 60);
  engine::desktop::OffscreenTarget target(kWidth, kHeight);
  target.Draw();
  // The baseline copies one picture per sprite, so the two times compare only if the engine drew
  // them all.
  if (target.renderer().lastFrame().sprites != count) {
    state.SkipWithError("not every sprite was drawn");
    return;
  }

  SDL_Renderer* sdl = target.renderer().target();
  struct Copy {
    SDL_Texture* tex;
    SDL_FRect dst;
    int order;
  };
  std::map<std::string, SDL_Texture*> textures;
  std::vector<Copy> copies;
  const engine::Camera* cam = engine::Camera::main();
  for (auto* s : engine::Object::FindObjectsOfType<engine::SpriteRenderer>()) {
    const engine::Vector3 c = cam->WorldToScreenPoint(s->transform->position());
    // World height to pixels: 0.4 * 960 / (2 * 5) = 38.4, rounded to a 38 pixel square.
    const int side = static_cast<int>(std::lround(s->size.y * static_cast<float>(kHeight) / (2.0f * cam->orthographicSize)));
    // A reference into the map, so the texture made below is stored for later sprites of the same
    // name.
    SDL_Texture*& tex = textures[s->sprite];
    if (tex == nullptr) {
      SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888);
      const engine::Color col = engine::desktop::StableColor(s->sprite);
      SDL_FillRect(surf, nullptr, SDL_MapRGBA(surf->format, static_cast<Uint8>(col.r * 255), static_cast<Uint8>(col.g * 255),
                                              static_cast<Uint8>(col.b * 255), 255));
      tex = SDL_CreateTextureFromSurface(sdl, surf);
      // The squares are opaque, so they are copied without blending.
      SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
      SDL_FreeSurface(surf);
    }
    const float half = static_cast<float>(side) * 0.5f;
    // SDL counts y from the top and the camera from the bottom, hence the flip. The first sprite,
    // at (-2.7, -4.8), has its centre at pixel (10.8, 19.2) and its corner at (-8, 922).
    copies.push_back({tex, {std::round(c.x - half), std::round(static_cast<float>(kHeight) - c.y - half),
                            static_cast<float>(side), static_cast<float>(side)}, s->sortingOrder});
  }
  std::stable_sort(copies.begin(), copies.end(), [](const Copy& a, const Copy& b) { return a.order < b.order; });

  bench::TimeSideBySide(
      state,
      [&] {
        target.Draw();
        // SDL may queue drawing commands. Flushing inside each timed part keeps its work from
        // being counted in the other's time.
        SDL_RenderFlush(sdl);
      },
      [&] {
        SDL_SetRenderDrawColor(sdl, 36, 38, 46, 255);
        SDL_RenderClear(sdl);
        for (const Copy& c : copies) SDL_RenderCopyF(sdl, c.tex, nullptr, &c.dst);
        SDL_RenderFlush(sdl);
      });
  // The textures belong to the target's SDL renderer, so they are destroyed while the target still
  // lives.
  for (auto& [name, tex] : textures) SDL_DestroyTexture(tex);
  state.counters["sprites"] = count;
}
BENCHMARK(BM_DrawWorldSprites)->Arg(500)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
