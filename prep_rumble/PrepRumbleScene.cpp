// The "PrepRumble" scene. The board lies in world units: icons 0.9 across,
// their places 1 unit apart, the frame's walls around them; the camera shows
// 2 x camera_size units from bottom to top. The canvas is in canvas units on
// the 1080 x 1920 portrait reference. The board's numbers come from
// content/prep_rumble/ (board.json, frames.json), the canvas pieces' places
// and sizes from its layout.json.
#include "prep_rumble/PrepRumbleScene.h"

#include <algorithm>
#include <memory>

#include <fmt/format.h>

#include "engine/Assets.h"
#include "engine/Scene.h"
#include "engine/anim/Animator.h"
#include "engine/input/EventSystem.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frame/Scenes/LoadSceneUtil.h"
#include "frame/Services.h"
#include "frame/ViewManager.h"
#include "frame/Views/ViewAssets.h"
#include "frame/Views/ViewBuilder.h"
#include "minigames/MiniGameViews.h"
#include "prep_rumble/BackdropController.h"
#include "prep_rumble/BoardItems.h"
#include "prep_rumble/CanvasPosition.h"
#include "prep_rumble/Clearance.h"
#include "prep_rumble/FlyingItem.h"
#include "prep_rumble/FlyingObstacle.h"
#include "prep_rumble/FrameItem.h"
#include "prep_rumble/InRoundTutorial.h"
#include "prep_rumble/Jelly.h"
#include "prep_rumble/LinkTimer.h"
#include "prep_rumble/LoadingRumbleGame.h"
#include "prep_rumble/Obstacles.h"
#include "prep_rumble/OrderChits.h"
#include "prep_rumble/Orders.h"
#include "prep_rumble/RoundSelector.h"
#include "prep_rumble/RoundWindows.h"
#include "prep_rumble/RumbleContent.h"
#include "prep_rumble/RumbleGameManager.h"
#include "prep_rumble/RumbleLayout.h"
#include "prep_rumble/RumbleSpawningManager.h"
#include "prep_rumble/RumbleUIManager.h"
#include "prep_rumble/SpriteFitViewport.h"
#include "prep_rumble/StarRewards.h"
#include "shops/ShopViews.h"
#include "ads/SkipAdWindowController.h"
#include "ui/Counters/ChangeListeners.h"

namespace PrepRumble {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;
using namespace ViewBuilder;

// The same key is used to register the prefab, to fill the spawner's templates and to mark each
// icon's asset field. Build it here in all cases, because a key spelled differently would not lead
// to the registered builder.
std::string PrepRumblePrefabs::Icon(IngredientType type) {
  return "PrepRumble.Icon." + std::string(IngredientName(type));
}

// Works for any kind that has a name, but RegisterPrepRumbleScene registers builders for Potato,
// Caramel, Ice and Butter alone. A key made from a mix has to be resolved to one of those kinds
// first.
std::string PrepRumblePrefabs::Obstacle(ObstacleType type) {
  return "PrepRumble.Obstacle." + std::string(ObstacleName(type));
}

namespace {

constexpr ButtonStyle kButton{.fontSize = 44.0f};
// The inset and the smaller font suit the narrow buttons, such as Pause, Skip and Back.
constexpr ButtonStyle kSmall{.fontSize = 34.0f, .inset = {16.0f, 16.0f}};
constexpr engine::Color kDim{0.0f, 0.0f, 0.0f, 0.6f};
constexpr engine::Color kGold{1.0f, 0.85f, 0.25f, 1.0f};
constexpr engine::Color kRed{0.9f, 0.15f, 0.15f, 1.0f};
constexpr engine::Color kGreen{0.3f, 0.85f, 0.4f, 1.0f};
// Shared by opening and closing in Toggle, so all windows made there move at the same pace.
constexpr float kWindowSeconds = 0.2f;

// Sorting orders of the board.
constexpr int kBackdropOrder = -10;
constexpr int kFrameOrder = 0;
// An icon spreads its parts around this value: highlight 3, shadow 4, picture 5, jelly 6, ice 7.
// The frame must therefore stay below 3 and the link line above 7, or they would cut into the
// stack.
constexpr int kIconOrder = 5;
constexpr int kLineOrder = 8;
// Bursts and blasts lie over icons and the link line, while flying pieces at 20 pass over the
// bursts as well.
constexpr int kEffectOrder = 10;
constexpr int kFlyingOrder = 20;

// The builders read the settings through this when they run, not when they are registered.
const RumbleContent& Content() { return RumbleContent::Shipped(); }
const RumbleLayout& Layout() { return RumbleLayout::Shipped(); }

// A one-shot effect that returns to its pool when it has played.
class PooledEffect : public engine::Component, public engine::IPoolable {
 public:
  // Filled in by the pool's factory right after the object is made. It is a checked reference,
  // since the delayed call below may come after the pool is gone.
  engine::Ref<engine::ObjectPool> pool;
  float lifetime = 0.45f;
  void OnSpawned() override {
    // The callback holds a reference that can be tested rather than the bare this, because the
    // effect may be destroyed before its time is up.
    engine::Ref<PooledEffect> self(this);
    Invoke("Despawn", [self] {
      // The IsSpawned test keeps an object that has already gone back from being returned a second
      // time.
      if (self && self->pool && self->pool->IsSpawned(self->gameObject)) self->pool->Despawn(self->gameObject);
    }, lifetime);
  }
  // An effect may be returned before its time. If the timer were left running, it would end the
  // object's next use too early.
  void OnDespawned() override { CancelInvoke("Despawn"); }
};

// Each call makes its own controller, so animators built from separate calls share no states. The
// names given here are the ones that Play must be called with.
std::shared_ptr<engine::AnimatorController> Controller(std::initializer_list<std::pair<const char*, engine::SpriteClip>> states) {
  auto controller = std::make_shared<engine::AnimatorController>();
  for (const auto& [name, clip] : states) controller->AddState(name, clip);
  return controller;
}

engine::SpriteClip Clip(const std::string& stem, int frames, float frameTime, bool loop) {
  engine::SpriteClip clip;
  // A clip of one frame uses the stem itself, while longer clips add a number from 0:
  // "rumble_sweep_explode" with 4 frames gives "rumble_sweep_explode_0" to
  // "rumble_sweep_explode_3". A still sprite therefore needs no "_0" in its name. Playing time is
  // frames times frameTime, here 4 x 0.1 = 0.4 s.
  for (int i = 0; i < frames; ++i) clip.frames.push_back(frames == 1 ? stem : fmt::format("{}_{}", stem, i));
  clip.frameTime = frameTime;
  clip.loop = loop;
  return clip;
}

// Makes a child with one picture, its size in world units. Parts that wait for an event, such as
// bursts and overlays, are passed active = false and are switched on later by the component that
// receives them.
engine::SpriteRenderer* Sprite(const char* name, engine::Transform* parent, const std::string& sprite, Vector2 size,
                               int order, bool active = true) {
  GameObject* go = GameObject::Create(name, parent);
  auto* renderer = go->AddComponent<engine::SpriteRenderer>();
  renderer->sprite = sprite;
  renderer->size = size;
  renderer->sortingOrder = order;
  go->SetActive(active);
  return renderer;
}

engine::TransitionPlayer* Transition(GameObject* go, float seconds) {
  // Adds a new player on each call, and one object may carry several, as the link timer's ring
  // does. Keep the returned pointer: looking the component up by type could not tell them apart.
  auto* transition = go->AddComponent<engine::TransitionPlayer>();
  transition->duration = seconds;
  return transition;
}

// ---------------------------------------------------------------- the board's prefabs

void BuildIcon(GameObject& root, IngredientType type) {
  const BoardSettings& s = Content().board;
  root.tag = RumbleTags::Item;
  root.layer = BoardLayers::Item;
  // The overlays are sized from the icon's diameter. A radius of 0.45 gives a picture of 0.9, a
  // shadow of 1.08, a highlight of 1.15, an ice cover of 1.0 and a burst of 1.3, so each shows as
  // a rim around the picture.
  const float d = s.iconRadius * 2;
  engine::SpriteRenderer* picture = Sprite("Picture", root.transform, IngredientSprite(type), {d, d}, kIconOrder);
  // The jelly look is a second picture beside the normal one, so changing form means swapping two
  // children rather than rebuilding the icon. It starts hidden.
  engine::SpriteRenderer* jellyPicture =
      Sprite("JellyPicture", root.transform, IngredientJellySprite(type), {s.jellySize, s.jellySize}, kIconOrder + 1, false);
  engine::SpriteRenderer* shadow =
      Sprite("Shadow", root.transform, "rumble_icon_selected", {d + 0.18f, d + 0.18f}, kIconOrder - 1, false);
  engine::SpriteRenderer* highlight =
      Sprite("Highlight", root.transform, "rumble_icon_highlight", {d + 0.25f, d + 0.25f}, kIconOrder - 2, false);
  engine::SpriteRenderer* ice = Sprite("Ice", root.transform, "rumble_ice_overlay", {d + 0.1f, d + 0.1f}, kIconOrder + 2, false);
  engine::SpriteRenderer* burst = Sprite("Explosion", root.transform, "rumble_burst", {d + 0.4f, d + 0.4f}, kEffectOrder, false);

  // The icon carries two shapes, a circle for its normal form and a box for its jelly form. Just
  // one is enabled at the start; with both on, the box corners would stick out of the round icon
  // and catch on its neighbours.
  auto* col = root.AddComponent<engine::CircleCollider2D>();
  col->radius = s.iconRadius;
  col->friction = s.iconFriction;
  col->bounciness = s.iconBounciness;
  auto* jellyCol = root.AddComponent<engine::BoxCollider2D>();
  jellyCol->size = {s.jellySize, s.jellySize};
  jellyCol->friction = s.iconFriction;
  jellyCol->SetEnabled(false);
  auto* body = root.AddComponent<engine::Rigidbody2D>();
  body->SetMass(s.iconMass);
  body->SetAngularDrag(2.0f);

  // The blast range sits on a child with its own layer, so its overlaps can be told from the
  // icon's own contacts. As a trigger it reports what it touches without pushing it.
  GameObject* blast = GameObject::Create("BlastCircle", root.transform);
  blast->layer = BoardLayers::Blast;
  auto* circle = blast->AddComponent<engine::CircleCollider2D>();
  circle->isTrigger = true;
  circle->radius = LinkageTrigger::Radius;
  auto* trigger = blast->AddComponent<LinkageTrigger>();
  trigger->col = circle;

  // Jelly gets both pictures and both colliders, because look and shape have to change together.
  auto* jelly = root.AddComponent<Jelly>();
  jelly->itemSprite = picture;
  jelly->jellySprite = jellyPicture;
  jelly->shadowRenderer = shadow;
  jelly->shadowJellySprite = "rumble_icon_selected_jelly";
  jelly->itemCol = col;
  jelly->jellyCol = jellyCol;
  // Each transition sits on the picture that appears: the jelly picture for the way in, the normal
  // one for the way back.
  jelly->scaleToJelly = Transition(jellyPicture->gameObject, 0.2f);
  jelly->jellyScaleToItem = Transition(picture->gameObject, 0.2f);

  auto* item = root.AddComponent<IngredientItem>();
  item->ingredientType = type;
  item->asset = PrepRumblePrefabs::Icon(type);
  item->shadow = shadow->gameObject;
  item->highlight = highlight->gameObject;
  item->ice = ice->gameObject;
  item->explosionEffect = burst->gameObject;
  // A second player on the picture, apart from the 0.2 s one used for the way back from jelly, so
  // a press has its own length.
  item->iconPressTransition = Transition(picture->gameObject, 0.15f);
  item->thisCol = col;
  item->linkageTrigger = trigger;
  item->rigid = body;
  item->jelly = jelly;
  // Jelly and trigger exist before the item, which needs them, so their links back to it can be
  // set just now. An icon without these links would have parts that do not know which item they
  // belong to.
  jelly->ingredientItem = item;
  trigger->ingredientItem = item;
  // Turned off last, when all is wired. While inactive, the blast circle takes part in no
  // overlaps.
  blast->SetActive(false);
}

void BuildObstacle(GameObject& root, ObstacleType type) {
  const BoardSettings& s = Content().board;
  const auto found = s.obstacles.find(type);
  // A kind without settings falls back to the default values instead of failing, so the obstacle
  // is still built, with whatever sprite and size those defaults hold.
  const ObstacleKindData kind = found != s.obstacles.end() ? found->second : ObstacleKindData{};
  root.tag = RumbleTags::Obstacle;
  root.layer = BoardLayers::Obstacle;
  engine::SpriteRenderer* picture = Sprite("Picture", root.transform, kind.sprite, {kind.size, kind.size}, kIconOrder);
  // Larger than the picture by 0.4 and one step beneath it, so the burst shows around the obstacle
  // rather than over it.
  engine::SpriteRenderer* burst =
      Sprite("Burst", root.transform, "rumble_obstacle_burst", {kind.size + 0.4f, kind.size + 0.4f}, kIconOrder - 1, false);
  auto* body = root.AddComponent<engine::Rigidbody2D>();
  // Half as heavy again as an icon: an icon mass of 2 would give 3, so obstacles give way less
  // when icons push them.
  body->SetMass(s.iconMass * 1.5f);
  // A pinned obstacle keeps its body and still blocks the icons, but neither forces nor gravity
  // move or turn it.
  if (kind.pinned) body->SetConstraints(engine::kFreezeAll);
  engine::Collider2D* main = nullptr;
  // Butter has a whole and a half form, so it gets two boxes with the small one off. The Butter
  // component receives both boxes and the half sprite for the change; the other kinds need one
  // box.
  if (type == ObstacleType::Butter) {
    auto* big = root.AddComponent<engine::BoxCollider2D>();
    big->size = {kind.size, kind.size};
    auto* small = root.AddComponent<engine::BoxCollider2D>();
    small->size = {kind.halfSize, kind.halfSize};
    small->SetEnabled(false);
    auto* butter = root.AddComponent<Butter>();
    butter->spriteRenderer = picture;
    butter->halfButterSprite = kind.halfSprite;
    butter->bigCol = big;
    butter->smallCol = small;
    main = big;
  } else {
    auto* box = root.AddComponent<engine::BoxCollider2D>();
    box->size = {kind.size, kind.size};
    main = box;
  }
  // Applied to the shape that is enabled at the start, whichever branch made it.
  main->friction = s.iconFriction;
  auto* obstacle = root.AddComponent<ObstacleItem>();
  obstacle->sr = picture;
  obstacle->type = type;
  obstacle->score = kind.score;
  obstacle->explosionEffect = burst->gameObject;
  if (type == ObstacleType::Caramel) root.AddComponent<StickyCollider>();
  // Ice needs a link in both directions: the collider part has to reach the obstacle, and the
  // obstacle has to reach its collider part.
  if (type == ObstacleType::Ice) {
    auto* ice = root.AddComponent<IceCollider>();
    ice->obstacleItem = obstacle;
    obstacle->iceCollider = ice;
  }
  // The Butter component was added before the obstacle existed, so the two are joined here. The
  // lookup finds nothing for other kinds, and the block is skipped.
  if (auto* butter = root.GetComponent<Butter>()) {
    butter->obstacleItem = obstacle;
    obstacle->butter = butter;
  }
}

void BuildSweep(GameObject& root) {
  const BoardSettings& s = Content().board;
  root.tag = RumbleTags::Clearance;
  root.layer = BoardLayers::Clearance;
  auto* picture = root.AddComponent<engine::SpriteRenderer>();
  picture->sprite = "rumble_sweep";
  // The picture is a little wider than the collider: a radius of 0.5 is drawn 1.1 across but
  // collides as 1.0, so neighbouring pieces seem to touch.
  picture->size = {s.sweepRadius * 2.2f, s.sweepRadius * 2.2f};
  picture->sortingOrder = kIconOrder + 1;
  auto* col = root.AddComponent<engine::CircleCollider2D>();
  col->radius = s.sweepRadius;
  auto* body = root.AddComponent<engine::Rigidbody2D>();
  body->SetMass(s.iconMass);
  // It sits on the object that holds the renderer. "Idle" loops a single frame, while "Explode"
  // runs once over 0.4 s and does not start again.
  auto* animator = root.AddComponent<engine::Animator>();
  animator->controller = Controller({{"Idle", Clip("rumble_sweep", 1, 0.1f, true)},
                                     {"Explode", Clip("rumble_sweep_explode", 4, 0.1f, false)}});
  // The blast's trigger and its picture share one child, so a single SetActive turns both on. Its
  // radius is separate from the sweep's own body, which stays small enough to lie among the icons.
  GameObject* area = GameObject::Create("ExplodeCol", root.transform);
  area->layer = BoardLayers::Blast;
  auto* blast = area->AddComponent<engine::CircleCollider2D>();
  blast->isTrigger = true;
  blast->radius = s.sweepBlastRadius;
  Sprite("BlastLook", area->transform, "rumble_sweep_blast", {s.sweepBlastRadius * 2, s.sweepBlastRadius * 2}, kEffectOrder);
  auto* trigger = area->AddComponent<ExplosionTrigger>();
  auto* sweep = root.AddComponent<ClearanceItem>();
  sweep->explodeCol = area;
  sweep->animator = animator;
  sweep->rigid = body;
  sweep->explosionTrigger = trigger;
  // Until it goes off, the sweep is a plain body on the board; an active area would already be
  // reporting overlaps.
  area->SetActive(false);
}

// Flying pieces get a renderer but no body or collider, so they cross the board without disturbing
// it. The prefabs for items and obstacles add the component that holds their sprites.
void BuildFlying(GameObject& root, const std::string& sprite) {
  auto* renderer = root.AddComponent<engine::SpriteRenderer>();
  renderer->sprite = sprite;
  renderer->size = {0.6f, 0.6f};
  renderer->sortingOrder = kFlyingOrder;
}

// A pool under `parent` whose objects come from the prefab (effects also go
// back by themselves once played).
engine::ObjectPool* MakePool(const char* name, engine::Transform* parent, const std::string& prefab, int capacity,
                             bool selfReturning) {
  GameObject* go = GameObject::Create(name, parent);
  auto* pool = go->AddComponent<engine::ObjectPool>();
  pool->capacity = capacity;
  engine::Ref<engine::ObjectPool> self(pool);
  // The prefab name is copied into the factory because the factory lives on after this function
  // returns. The pool is held as a reference that can be tested, not as a bare pointer.
  pool->factory = [prefab, self, selfReturning](engine::Transform* under) {
    GameObject* made = engine::Assets::Instantiate(prefab, under);
    // A failed instantiation is handed on as null to whoever asked the pool, so the effect setup
    // must be skipped for it.
    if (made != nullptr && selfReturning) {
      auto* effect = made->GetComponent<PooledEffect>();
      // The component is added if the prefab brings none, as with the destroy effect. Prefabs used
      // this way therefore need no knowledge of pools.
      if (effect == nullptr) effect = made->AddComponent<PooledEffect>();
      // Must be set before the effect's timer runs out, since an effect without a pool does not
      // send itself back.
      effect->pool = self;
    }
    return made;
  };
  return pool;
}

// ---------------------------------------------------------------- the board

FrameItem* BuildFrame(engine::Transform* board, const FrameData& data) {
  GameObject* go = GameObject::Create(fmt::format("Frame {}", static_cast<int>(data.type)), board);
  go->layer = BoardLayers::Wall;
  auto* frame = go->AddComponent<FrameItem>();
  frame->frameType = data.type;
  // The bounds start at the origin, so they include it even if the walls do not surround it. Walls
  // from -3 to 3 in x give a width of 6, and the picture gets 6.3 to cover the wall line.
  float minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (const Vector2& p : data.walls) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  // The bounds give the size alone; the picture stays centred on the frame's own origin.
  frame->sr = Sprite("Picture", go->transform, data.picture, {maxX - minX + 0.3f, maxY - minY + 0.3f}, kFrameOrder);
  // An edge follows the wall points as a line, which leaves the inside open for the icons. A
  // filled shape would push them out.
  auto* walls = go->AddComponent<engine::EdgeCollider2D>();
  walls->SetPoints(data.walls);
  walls->friction = 0.3f;
  // The markers are children of the frame, so they follow it wherever the board is placed, and the
  // spawner can read their transforms.
  GameObject* container = GameObject::Create("SpawnPositions", go->transform);
  frame->spawnPositionContainer = container;
  // Takes the list to fill by reference, so one helper serves the three kinds of position. The
  // container is captured as a pointer and outlives the helper.
  auto markers = [container](const char* name, const std::vector<Vector2>& points,
                             std::vector<engine::Ref<engine::Transform>>& into) {
    GameObject* group = GameObject::Create(name, container->transform);
    int i = 0;
    for (const Vector2& p : points) {
      GameObject* marker = GameObject::Create(fmt::format("{} {}", name, i++), group->transform);
      // Local, because the data is given in the frame's own coordinates; the board's centre comes
      // in through the parents.
      marker->transform->SetLocalPosition({p.x, p.y, 0});
      into.emplace_back(marker->transform);
    }
  };
  // An empty list in the data leaves an empty group and an empty list on the frame, with no marker
  // made.
  markers("Spawn", data.spawn, frame->itemSpawnPositionList);
  markers("Refill", data.refill, frame->itemRefillSpawnPoints);
  markers("Obstacle", data.obstacles, frame->obstacleSpawnPoints);
  return frame;
}

// ---------------------------------------------------------------- canvas helpers

engine::CanvasGroup* Layer(GameObject* go, bool shown) {
  // The three values go together. With alpha alone at 0 the layer would be invisible but would
  // still catch taps meant for what lies beneath.
  auto* group = go->AddComponent<engine::CanvasGroup>();
  group->alpha = shown ? 1.0f : 0.0f;
  group->blocksRaycasts = shown;
  group->interactable = shown;
  return group;
}

engine::ToggleWindow* Toggle(GameObject* go) {
  auto* window = go->AddComponent<engine::ToggleWindow>();
  window->showDuration = kWindowSeconds;
  window->hideDuration = kWindowSeconds;
  window->unscaledTime = true;  // windows also open and close while the game is paused
  // Closes the window without the 0.2 s animation, so it does not flash while the scene comes up.
  window->SetOnInstantly(false);
  return window;
}

// A full-screen window: a dimmed screen that takes the taps and a panel on it.
engine::ToggleWindow* Window(const char* name, engine::Transform* parent, Vector2 panelSize, GameObject** panel,
                             const char* panelSprite = "popup_background") {
  // The toggle goes on this full-screen root, not on the panel, so the dimming and the panel show
  // and hide as one. Callers put their content on the panel handed back through the pointer and
  // attach their controller to the root.
  GameObject* root = Stretch(name, parent);
  AddPicture(root, "", true)->SetColor(kDim);
  *panel = Child("Panel", root->transform, {0, 0}, panelSize);
  AddPicture(*panel, panelSprite);
  return Toggle(root);
}

// For handlers that take the pressed button's transform; handlers without a parameter go through
// MakeButton and OnClick instead. The owner's type is worked out from the arguments, so any
// component's method fits. The lambda keeps the bare owner pointer, which means that the owner has
// to live as long as the button can be pressed.
template <class Owner>
engine::Button* Press(const char* name, engine::Transform* parent, Vector2 position, Vector2 size, const char* caption,
                      Owner* owner, void (Owner::*method)(engine::Transform*), const ButtonStyle& style = kButton) {
  engine::Button* button = MakeButton(name, parent, position, size, caption, style);
  OnPress(button, owner, [owner, method](RectTransform* rect) { (owner->*method)(rect); });
  return button;
}

engine::Image* Filled(const char* name, engine::Transform* parent, Vector2 position, Vector2 size, const char* sprite,
                      engine::FillMethod method) {
  engine::Image* image = Picture(name, parent, position, size, sprite);
  // The fill method and the fill amount take effect on an image of type Filled, so the type has to
  // be set for bars and rings.
  image->type = engine::ImageType::Filled;
  image->fillMethod = method;
  return image;
}

engine::Animator* UiAnimator(engine::Image* image, std::shared_ptr<engine::AnimatorController> controller) {
  auto* animator = image->gameObject->AddComponent<engine::Animator>();
  animator->controller = std::move(controller);
  return animator;
}

// ---------------------------------------------------------------- the in-round interface

// A chit is laid out at 560 x 420 and shown at six tenths of that, so the
// captions keep their sizes (67 and 80) and still fit.
constexpr float kChitScale = 0.6f;

UIOrderController* BuildChit(engine::Transform* parent, int index) {
  // Places and sizes are looked up by the names in the layout data. Renaming a key here without
  // changing the data breaks the match, while the object names are free.
  const RumbleLayout::Part L = Layout().part("chit");
  GameObject* go = Child("Chit", parent, L.At("Chit", index), L.Size("Chit"));
  // Scaling the whole chit also scales its fonts and children: 560 x 420 comes out at 336 x 252
  // canvas units, and the 80 caption at 48. Positions of the children stay in unscaled units.
  go->transform->SetLocalScale({kChitScale, kChitScale, 1});
  AddPicture(go, "rumble_chit", false);
  auto* chit = go->AddComponent<UIOrderController>();
  // Built at the caption size; SetForScore brings it down to 67 for the longer score text, and the
  // caption setters put it back.
  chit->orderLabel =
      Label("Caption", go->transform, L.At("Caption"), L.Size("Caption"), UIOrderController::kCaptionFontSize);
  chit->orderAmountTxt = Label("Amount", go->transform, L.At("Amount"), L.Size("Amount"), 72);
  chit->typeAmountTxt = Label("TypeAmount", go->transform, L.At("TypeAmount"), L.Size("TypeAmount"), 72);
  // The fill is a child of the bar, so switching scoreGroup hides the background and the fill
  // together.
  GameObject* bar = Child("ScoreBar", go->transform, L.At("ScoreBar"), L.Size("ScoreBar"));
  AddPicture(bar, "rumble_score_bar_back", false);
  chit->scoreFillImg =
      Filled("Fill", bar->transform, L.At("Fill"), L.Size("Fill"), "rumble_score_bar", engine::FillMethod::Horizontal);
  chit->scoreGroup = bar;
  chit->typeImage = Picture("TypeImage", go->transform, L.At("TypeImage"), L.Size("TypeImage"));
  GameObject* obstacles = Child("Obstacles", go->transform, L.At("Obstacles"), L.Size("Obstacles"));
  // Hidden from the start: a chit for a single kind uses typeImage, and the two and three obstacle
  // looks turn on the slots that they need.
  for (int i = 0; i < 3; ++i) {
    chit->obstaclesImg[static_cast<std::size_t>(i)] =
        Picture("Obstacle", obstacles->transform, L.At("Obstacle", i), L.Size("Obstacle"));
    chit->obstaclesImg[static_cast<std::size_t>(i)]->gameObject->SetActive(false);
  }
  // The same sprite as the sweep piece on the board, so the chit shows what has to be set off.
  chit->clearanceSprite = "rumble_sweep";
  GameObject* done = Child("Complete", go->transform, L.At("Complete"), L.Size("Complete"));
  AddPicture(done, "rumble_chit_done_0", false)->SetColor(kGreen);
  // Three frames at 0.1 s play once in 0.3 s. That ends well within kCompleteSeconds, after which
  // the chit switches the animator off and the last frame stays.
  chit->completeAnim = UiAnimator(done->GetComponent<engine::Image>(), Controller({{"Complete", Clip("rumble_chit_done", 3, 0.1f, false)}}));
  done->SetActive(false);
  return chit;
}

void BuildGamePlay(GameObject* canvas, RumbleUIManager& ui, RumbleGameManager& game, engine::Camera* camera) {
  const RumbleLayout::Part L = Layout().part("gamePlay");
  GameObject* root = Stretch("GamePlay", canvas->transform);
  // Built hidden and deaf to taps. It is shown through ShowGamePlay when the paw screen has
  // finished.
  ui.gamePlayCg = Layer(root, false);
  engine::Button* pause = MakeButton("BtnPause", root->transform, L.At("BtnPause"), L.Size("BtnPause"), "Pause", kSmall,
                                     kTopLeft, kTopLeft);
  engine::Ref<RumbleUIManager> uiRef(&ui);
  // Pausing is refused once the time is up, so the pause window cannot open over the end of the
  // round. The reference is tested first, because the click may come while the scene is being torn
  // down.
  OnClick(pause, &ui, [uiRef] {
    if (uiRef && uiRef->gameManager && !uiRef->gameManager->isTimeUp) uiRef->PauseGame();
  });
  ui.timerText = Label("Timer", root->transform, L.At("Timer"), L.Size("Timer"), 84, "60");
  // Anchor and pivot both go to the top, so the timer keeps its distance from the upper edge on
  // screens taller than the reference. The round text and the score below are treated in the same
  // way.
  RectOf(ui.timerText->gameObject)->SetAnchors(kTop, kTop);
  RectOf(ui.timerText->gameObject)->SetPivot(kTop);
  ui.roundText = Label("RoundText", root->transform, L.At("RoundText"), L.Size("RoundText"), 30, "");
  RectOf(ui.roundText->gameObject)->SetAnchors(kTop, kTop);
  RectOf(ui.roundText->gameObject)->SetPivot(kTop);
  // Aligned to the right and hung from the right corner, so a growing number extends to the left
  // and stays on the screen.
  engine::Text* score = Label("Score", root->transform, L.At("Score"), L.Size("Score"), 60, "0",
                              {.alignment = engine::TextAnchor::MiddleRight, .color = kGold});
  RectOf(score->gameObject)->SetAnchors(kTopRight, kTopRight);
  RectOf(score->gameObject)->SetPivot(kTopRight);
  // The counter sits on the label's own object and is given that label to write to; score changes
  // go through it rather than straight to the text.
  ui.scoreCounter = score->gameObject->AddComponent<NumberCounter>();
  ui.scoreCounter->counterText = score;

  GameObject* orders = Child("Orders", root->transform, L.At("Orders"), L.Size("Orders"), kTop, kTop);
  // The position in uiOrders is the chit's slot in the layout, so the order of this loop decides
  // which chit stands where.
  for (int i = 0; i < 3; ++i) ui.uiOrders.emplace_back(BuildChit(orders->transform, i));

  GameObject* combo = Child("Combo", root->transform, L.At("Combo"), L.Size("Combo"));
  // The toggle is on the group, so the text inside comes and goes with it.
  ui.comboWindow = Toggle(combo);
  ui.comboText = Label("Text", combo->transform, L.At("Combo/Text"), L.Size("Combo/Text"), 64, "", {.color = kGold});

  GameObject* jobs = Child("JobsDone", root->transform, L.At("JobsDone"), L.Size("JobsDone"));
  AddPicture(jobs, "rumble_banner", false);
  Label("Text", jobs->transform, L.At("JobsDone/Text"), L.Size("JobsDone/Text"), 80, "All orders done!",
        {.color = kGreen});
  ui.jobsDoneWindow = Toggle(jobs);

  // Builds a banner whose look loops two frames, a quarter of a second each. The first frame is
  // also set as the still picture. The text box is inset by 40 and 20: a banner of 800 x 200
  // leaves 760 x 180 for the words.
  auto banner = [&](const char* name, Vector2 at, Vector2 size, const char* text, float font, const char* clip) {
    GameObject* go = Child(name, root->transform, at, size);
    engine::Image* look = AddPicture(go, std::string(clip) + "_0", false);
    engine::Animator* animator = UiAnimator(look, Controller({{"Play", Clip(clip, 2, 0.25f, true)}}));
    Label("Text", go->transform, {0, 0}, {size.x - 40, size.y - 20}, font, text, {.color = kRed});
    // The whole banner is off, text included, until the interface activates the animator's object.
    go->SetActive(false);
    return animator;
  };
  ui.timesUpAnimator = banner("TimesUp", L.At("TimesUp"), L.Size("TimesUp"), "Time's up!", 90, "rumble_times_up");
  ui.fiveSecAnimator =
      banner("FiveSeconds", L.At("FiveSeconds"), L.Size("FiveSeconds"), "5 seconds left!", 54, "rumble_five_sec");

  GameObject* fever = Child("Fever", root->transform, L.At("Fever"), L.Size("Fever"), kBottom, kBottom);
  AddPicture(fever, "rumble_fever_back", false);
  ui.feverFillImg = Filled("Fill", fever->transform, L.At("Fill"), L.Size("Fill"), "rumble_fever_fill",
                           engine::FillMethod::Horizontal);
  // A filled image would otherwise show its full width before the first link adds to the meter.
  ui.feverFillImg->SetFillAmount(0);
  ui.feverMeterGlow = Picture("Glow", fever->transform, L.At("Glow"), L.Size("Glow"), "rumble_fever_glow");
  ui.feverMeterGlow->SetColor({1, 0.6f, 0.1f, 0.5f});
  ui.feverMeterGlow->gameObject->SetActive(false);
  ui.ballTransition = Transition(fever, 0.5f);
  GameObject* marquee =
      Child("FeverMarquee", root->transform, L.At("FeverMarquee"), L.Size("FeverMarquee"), kBottom, kBottom);
  // The interface gets the parent of both animations, so one switch shows or hides the background,
  // the marquee and the title. The animators are handed over apart, to be played once the parent
  // is active.
  ui.feverMarqueeBg = marquee;
  AddPicture(marquee, "rumble_fever_marquee_back", false)->SetColor({0.9f, 0.3f, 0.1f, 0.6f});
  engine::Image* marqueeLook =
      Picture("Marquee", marquee->transform, L.At("Marquee"), L.Size("Marquee"), "rumble_fever_marquee_0");
  ui.feverMarqueeAnim = UiAnimator(marqueeLook, Controller({{"Play", Clip("rumble_fever_marquee", 2, 0.15f, true)}}));
  engine::Image* titleLook =
      Picture("Title", marquee->transform, L.At("Title"), L.Size("Title"), "rumble_fever_title_0");
  ui.feverTitleAnim = UiAnimator(titleLook, Controller({{"Play", Clip("rumble_fever_title", 2, 0.2f, true)}}));
  Label("Text", titleLook->transform, L.At("Title/Text"), L.Size("Title/Text"), 56, "FEVER x3!", {.color = kGold});
  marquee->SetActive(false);
  engine::Text* feverLabel =
      Label("FeverLabel", root->transform, L.At("FeverLabel"), L.Size("FeverLabel"), 34, "Fever");
  // Tied to the bottom edge like the fever bar, so the label and the bar stay together when the
  // screen height changes.
  RectOf(feverLabel->gameObject)->SetAnchors(kBottom, kBottom);

  // The link timer's ring, kept over the link's first icon.
  engine::Image* ringLook = Filled("LinkTimer", root->transform, L.At("LinkTimer"), L.Size("LinkTimer"),
                                   "rumble_link_ring", engine::FillMethod::Radial360);
  GameObject* ring = ringLook->gameObject;
  auto* timer = ring->AddComponent<LinkageTimer>();
  timer->gameManager = &game;
  timer->fillImg = ringLook;
  // One fill runs across the green, yellow and red phases, so its length is their sum and the ring
  // ends together with the last colour. Changing a phase in LinkageTimer changes this too; a fixed
  // number here would drift apart from it.
  timer->fillAnim = Transition(ring, LinkageTimer::kGreenSeconds + LinkageTimer::kYellowSeconds + LinkageTimer::kRedSeconds);
  // The colour changes have players of their own on the same ring, so they can run while the long
  // fill goes on.
  timer->yellowAnim = Transition(ring, 0.2f);
  timer->redAnim = Transition(ring, 0.2f);
  // Closed at first; the ring has nothing to sit on before a link begins.
  timer->rootWindow = Toggle(ring);
  auto* follow = ring->AddComponent<CanvasPosition>();
  follow->canvasImage = ringLook;
  // The icon lies in world units and the ring in canvas units, so the follower needs both the
  // camera and the canvas to get from one to the other.
  follow->mainCamera = camera;
  follow->canvas = canvas->GetComponent<engine::Canvas>();
  timer->canvasPosition = follow;
  ui.linkageTimer = timer;
}

void BuildPawHand(GameObject* canvas, RumbleUIManager& ui) {
  const RumbleLayout::Part L = Layout().part("pawHand");
  GameObject* root = Stretch("PawHand", canvas->transform);
  // The screen-wide picture is mostly transparent, but takes the taps, so nothing below reacts
  // while the player waits.
  AddPicture(root, "", true)->SetColor({0, 0, 0, 0.35f});
  ui.pawHandCg = Layer(root, false);
  engine::Image* paw = Picture("Paw", root->transform, L.At("Paw"), L.Size("Paw"), "rumble_paw_0");
  // These states are spelled in lower case, unlike the "Play" of the banners. Whoever starts them
  // has to use the same spelling.
  ui.pawHandAnimator = UiAnimator(paw, Controller({{"play", Clip("rumble_paw", 4, 0.15f, true)},
                                                   {"idle", Clip("rumble_paw_idle", 1, 0.2f, true)}}));
  Label("Text", root->transform, L.At("Text"), L.Size("Text"), 72, "Get ready!", {.color = kGold});
  ui.hidePawTransition = Transition(root, 0.5f);
  engine::Ref<RumbleUIManager> self(&ui);
  // The hand-over from the waiting screen to the play: when the half-second transition ends, the
  // game layer appears. If this callback were dropped, the paw would go and the hidden game layer
  // would not be opened from here.
  ui.hidePawTransition->onEnd = [self] {
    if (self) self->ShowGamePlay();
  };
}

// ---------------------------------------------------------------- the in-round tutorial

// A dialog window: the whole panel takes the tap that moves on; its text is typed.
// The dialogs sit under the board, over the fever bar, so the board and the
// chits stay in sight while they explain them.
engine::Button* DialogPanel(engine::Transform* root, Vector2 at, Vector2 anchor) {
  // The size comes from the "dialog" part even when the caller places the panel by another part,
  // so step 6 has the same panel as the other dialogs.
  const Vector2 size = Layout().part("dialog").Size("TapArea");
  engine::Button* tap = MakeButton("TapArea", root, at, size, "", {.sprite = "rumble_dialog"}, anchor, anchor);
  return tap;
}

// Builds one dialog and returns its window; the typing component comes back through the writer
// pointer. The close handler is a member pointer, so one builder serves all the dialogs, and the
// step number is used by the skip button alone.
engine::ToggleWindow* Dialog(const char* name, engine::Transform* parent, TutorialUIManager& tutorial, int step,
                             TypeWriter** writer, void (TutorialUIManager::*close)(), bool skippable = true) {
  const RumbleLayout::Part L = Layout().part("dialog");
  GameObject* root = Stretch(name, parent);
  engine::Button* tap = DialogPanel(root->transform, L.At("TapArea"), kBottom);
  engine::Ref<TutorialUIManager> self(&tutorial);
  // The member pointer is captured by value and called on the tested reference. A tap after the
  // tutorial has gone does nothing.
  OnClick(tap, &tutorial, [self, close] {
    if (self) ((*self).*close)();
  });
  engine::Text* text = Label("Text", tap->transform, L.At("Text"), L.Size("Text"), 40);
  text->SetWordWrap(true);
  *writer = tap->gameObject->AddComponent<TypeWriter>();
  (*writer)->charactersPerSecond = kTypingSpeed;
  (*writer)->label = text;
  // A child of the tap area, like the text, so all of it moves with the panel.
  Label("TapHint", tap->transform, L.At("TapHint"), L.Size("TapHint"), 30, "Tap to continue");
  if (skippable) {
    // It lies on the tap area but is a button of its own with a different handler: a press here
    // asks to skip this step, while a press elsewhere on the panel moves on.
    engine::Button* skip = MakeButton("BtnSkip", tap->transform, L.At("BtnSkip"), L.Size("BtnSkip"), "Skip", kSmall);
    OnClick(skip, &tutorial, [self, step] {
      if (self) self->Skip(step);
    });
  }
  engine::ToggleWindow* window = Toggle(root);
  // Inactive as well as closed, so a dialog has to be activated by its step before it can open.
  root->SetActive(false);
  return window;
}

TutorialUIManager* BuildTutorial(GameObject* canvas, RumbleGameManager& game) {
  const RumbleLayout::Part L = Layout().part("tutorial");
  GameObject* root = Stretch("Tutorial", canvas->transform);
  auto* tutorial = root->AddComponent<TutorialUIManager>();
  tutorial->gameManager = &game;
  GameObject* panel = Stretch("TutorialPanel", root->transform);
  tutorial->tutorialPanelWindow = Toggle(panel);
  // One row per dialog. The rows hold addresses of the tutorial's own fields, so the loop below
  // can store the built window and typewriter in the right place. The number is what Skip receives
  // when this dialog's skip button is pressed.
  struct Step {
    const char* name;
    int step;
    engine::Ref<engine::ToggleWindow>* window;
    engine::Ref<TypeWriter>* writer;
    void (TutorialUIManager::*close)();
  };
  // Step 6 has no row because its panel has more parts and is built by hand after the loop. To add
  // a plain dialog, add a row here with a close method and two fields for it.
  const Step steps[] = {
      {"Step2", 2, &tutorial->step2Window, &tutorial->dialog2TypeWriter, &TutorialUIManager::Press_CloseDialog_2},
      {"Step3", 3, &tutorial->step3Window, &tutorial->dialog3TypeWriter, &TutorialUIManager::Press_CloseDialog_3},
      {"Step4", 4, &tutorial->step4Window, &tutorial->dialog4TypeWriter, &TutorialUIManager::Press_CloseDialog_4},
      {"Step5", 5, &tutorial->step5Window, &tutorial->dialog5TypeWriter, &TutorialUIManager::Press_CloseDialog_5},
      {"Step7", 7, &tutorial->step7Window, &tutorial->dialog7TypeWriter, &TutorialUIManager::Press_CloseDialog_7},
      {"Round21", 21, &tutorial->level_21_Window, &tutorial->dialog21TypeWriter, &TutorialUIManager::Press_CloseDialog_21},
      {"Round31", 31, &tutorial->level_31_Window, &tutorial->dialog31TypeWriter, &TutorialUIManager::Press_CloseDialog_31},
      {"Round41", 41, &tutorial->level_41_Window, &tutorial->dialog41TypeWriter, &TutorialUIManager::Press_CloseDialog_41},
      {"Round51", 51, &tutorial->level_51_Window, &tutorial->dialog51TypeWriter, &TutorialUIManager::Press_CloseDialog_51},
      {"Round61", 61, &tutorial->level_61_Window, &tutorial->dialog61TypeWriter, &TutorialUIManager::Press_CloseDialog_61},
  };
  for (const Step& s : steps) {
    // Dialog writes to a bare pointer while the field is a Ref, so the result passes through this
    // local variable.
    TypeWriter* writer = nullptr;
    *s.window = Dialog(s.name, panel->transform, *tutorial, s.step, &writer, s.close);
    *s.writer = writer;
  }

  // Step 6: two texts, a bear, an arrow at the fever bar and a tap hint.
  GameObject* six = Stretch("Step6", panel->transform);
  // Under the chits, clear of the fever bar it talks about.
  engine::Button* tap = DialogPanel(six->transform, L.At("Step6"), kTop);
  // The step component sits on the panel's button, which is also what the player taps to close the
  // dialog.
  auto* step6 = tap->gameObject->AddComponent<RumbleTutorialStep>();
  step6->tutorialUIManager = tutorial;
  engine::Text* text = Label("Text", tap->transform, L.At("Text"), L.Size("Text"), 40);
  text->SetWordWrap(true);
  step6->typeWriter = tap->gameObject->AddComponent<TypeWriter>();
  step6->typeWriter->charactersPerSecond = kTypingSpeed;
  step6->typeWriter->label = text;
  engine::Ref<RumbleTutorialStep> stepRef(step6);
  // The step is told when its text has been typed out, so it can change state at that moment
  // instead of guessing the typing time. The listener is tied to step6, and the reference is
  // tested on each call.
  step6->typeWriter->onTextShowed.AddListener(step6, [stepRef] {
    if (stepRef) stepRef->SetComplete_ForDialog6();
  });
  engine::Image* bear = Picture("Bear", tap->transform, L.At("Bear"), L.Size("Bear"), "rumble_bear_play_0");
  // Two states for the bear: "play" loops two frames and "idle" holds a single one, so the step
  // can let it rest without swapping the picture itself.
  step6->bearAnim = UiAnimator(bear, Controller({{"play", Clip("rumble_bear_play", 2, 0.2f, true)},
                                                {"idle", Clip("rumble_bear_idle", 1, 0.2f, true)}}));
  step6->tapToContinue =
      Label("TapHint", tap->transform, L.At("TapHint"), L.Size("TapHint"), 30, "Tap to continue")->gameObject;
  // Placed on the tap hint itself, which the step also holds, so the hint can be shown and
  // animated as one object.
  step6->pawHandTransition = Transition(step6->tapToContinue.get(), 0.5f);
  engine::Button* skip = MakeButton("BtnSkip", tap->transform, L.At("BtnSkip"), L.Size("BtnSkip"), "Skip", kSmall);
  engine::Ref<TutorialUIManager> self(tutorial);
  // The number is written out, as this dialog is not built from the table; it has to agree with
  // the step that the tutorial knows.
  OnClick(skip, tutorial, [self] {
    if (self) self->Skip(6);
  });
  step6->skipBtn = skip->gameObject;
  // A child of the full-screen root, not of the panel. The panel hangs from the top, while the
  // arrow is tied to the bottom edge so that it keeps pointing at the fever bar on any screen
  // height.
  step6->arrow =
      Label("Arrow", six->transform, L.At("Arrow"), L.Size("Arrow"), 90, "\u2193", {.color = kGold})->gameObject;
  RectOf(step6->arrow.get())->SetAnchors(kBottom, kBottom);
  // The tap goes to the step rather than to the tutorial manager as in the other dialogs, so the
  // step can decide what a tap means at its present stage.
  OnClick(tap, tutorial, [stepRef] {
    if (stepRef) stepRef->Press_CloseDialog_6();
  });
  tutorial->step6Window = Toggle(six);
  tutorial->step6 = step6;
  six->SetActive(false);

  GameObject* skipPanel = nullptr;
  // A window inside the tutorial panel, so it shares the panel's visibility. Its yes and no
  // buttons are the way out of the question that a skip press raises.
  tutorial->skipWindow = Window("SkipConfirm", panel->transform, L.Size("SkipConfirm"), &skipPanel);
  Label("Question", skipPanel->transform, L.At("Question"), L.Size("Question"), 48, "Skip the tutorial?");
  engine::Button* yes = MakeButton("BtnYes", skipPanel->transform, L.At("BtnYes"), L.Size("BtnYes"), "Skip", kButton);
  OnClick(yes, tutorial, [self] {
    if (self) self->YesSkip();
  });
  engine::Button* no = MakeButton("BtnNo", skipPanel->transform, L.At("BtnNo"), L.Size("BtnNo"), "Go on", kButton);
  OnClick(no, tutorial, [self] {
    if (self) self->CancelSkip();
  });
  // Window leaves its root active though closed; this one is also switched off, like the dialogs.
  tutorial->skipWindow->gameObject->SetActive(false);
  return tutorial;
}

// ---------------------------------------------------------------- success, fail and pause

RumbleSuccessWindowController* BuildSuccess(GameObject* canvas, RumbleUIManager& ui, RumbleGameManager& game) {
  const RumbleLayout::Part L = Layout().part("success");
  GameObject* panel = nullptr;
  engine::ToggleWindow* window = Window("Success", canvas->transform, L.Size("Success"), &panel);
  auto* success = window->gameObject->AddComponent<RumbleSuccessWindowController>();
  success->thisWindow = window;
  Label("Title", panel->transform, L.At("Title"), L.Size("Title"), 68, "Shift complete!", {.color = kGold});
  // The arrays hold addresses of the interface's own fields, in the order left, middle, right, so
  // the loop can fill them by index. The two arrays must keep the same order, or a star would pop
  // with another star's transition.
  engine::Ref<GameObject>* stars[] = {&ui.leftStar, &ui.middleStar, &ui.rightStar};
  engine::Ref<engine::TransitionPlayer>* pops[] = {&ui.leftStarTransition, &ui.middleStarTransition,
                                                   &ui.rightStarTransition};
  GameObject* row = Child("Stars", panel->transform, L.At("Stars"), L.Size("Stars"));
  for (int i = 0; i < 3; ++i) {
    GameObject* slot = Child("Star", row->transform, L.At("Star", i), L.Size("Star"));
    // The outline star stays in place, and the full one lies at the same slot until it is earned.
    // A round with two stars therefore shows two full ones and one outline.
    Label("Empty", slot->transform, L.At("Empty"), L.Size("Empty"), 160, "\u2606", {.color = kGold});
    engine::Text* star = Label("Full", slot->transform, L.At("Full"), L.Size("Full"), 160, "\u2605", {.color = kGold});
    *stars[i] = star->gameObject;
    *pops[i] = Transition(star->gameObject, 0.3f);
    // Each star waits for its turn, so the three can appear one after another.
    star->gameObject->SetActive(false);
  }
  GameObject* rewards = Child("Rewards", panel->transform, L.At("Rewards"), L.Size("Rewards"));
  // Three tiles are made in advance and hidden; the success window receives them as a list and
  // fills as many as it has rewards. More than three rewards would need more tiles here and more
  // places in the layout.
  for (int i = 0; i < 3; ++i) {
    GameObject* slot = Child("Reward", rewards->transform, L.At("Reward", i), L.Size("Reward"));
    auto* item = slot->AddComponent<RumbleRewardUIItem>();
    item->rewardImage = Picture("Icon", slot->transform, L.At("Icon"), L.Size("Icon"));
    item->rewardQuantityTxt = Label("Quantity", slot->transform, L.At("Quantity"), L.Size("Quantity"), 34);
    item->rewardQuantityTxt->SetWordWrap(true);
    success->rewardUIItems.emplace_back(item);
    slot->SetActive(false);
  }
  Press("BtnContinue", panel->transform, L.At("BtnContinue"), L.Size("BtnContinue"), "Continue", &game,
        &RumbleGameManager::ReturnToSelectRounds);
  return success;
}

RumbleFailedWindowController* BuildFail(GameObject* canvas, RumbleGameManager& game, RumbleUIManager& ui) {
  const RumbleLayout::Part L = Layout().part("fail");
  GameObject* panel = nullptr;
  engine::ToggleWindow* window = Window("Fail", canvas->transform, L.Size("Fail"), &panel);
  auto* fail = window->gameObject->AddComponent<RumbleFailedWindowController>();
  fail->gameManager = &game;
  fail->failedWindow = window;
  Label("Title", panel->transform, L.At("Title"), L.Size("Title"), 68, "Out of time!", {.color = kRed});
  Label("Text", panel->transform, L.At("Text"), L.Size("Text"), 40, "No order was finished. Try the shift again?");
  Label("TicketsCaption", panel->transform, L.At("TicketsCaption"), L.Size("TicketsCaption"), 40, "Tickets:");
  fail->miniGameTicketTxt = Label("Tickets", panel->transform, L.At("Tickets"), L.Size("Tickets"), 44, "0/1");
  // Keeps the ticket text up to date from now on; the "0/1" above is what stands there before the
  // first update.
  Listener::MiniGameTicketChangeListener::Attach(*fail->miniGameTicketTxt, true);
  fail->noticeTxt = Label("Notice", panel->transform, L.At("Notice"), L.Size("Notice"), 32, "", {.color = kRed});
  fail->noticeTxt->SetWordWrap(true);
  fail->noticeTxt->gameObject->SetActive(false);
  Press("BtnRetryTicket", panel->transform, L.At("BtnRetryTicket"), L.Size("BtnRetryTicket"), "Retry (1 ticket)", fail,
        &RumbleFailedWindowController::Press_RetryGameByTicket);
  // The ad button and the loading label share this area as alternatives. The button is on at first
  // and the label off, and the controller holds both so it can swap them.
  GameObject* adArea = Child("AdArea", panel->transform, L.At("AdArea"), L.Size("AdArea"));
  engine::Button* ad = Press("BtnRetryAd", adArea->transform, L.At("BtnRetryAd"), L.Size("BtnRetryAd"),
                             "Retry (watch an ad)", fail, &RumbleFailedWindowController::Press_RetryGameByWatchingAd);
  fail->canWatchAdPanel = ad->gameObject;
  fail->canNotWatchAdPanel =
      Label("Loading", adArea->transform, L.At("Loading"), L.Size("Loading"), 40, "Loading the ad...")->gameObject;
  fail->canNotWatchAdPanel->SetActive(false);
  Press("BtnBack", panel->transform, L.At("BtnBack"), L.Size("BtnBack"), "Back to shifts", &game,
        &RumbleGameManager::ReturnToSelectRounds);

  GameObject* outPanel = nullptr;
  // A child of the fail window, so it cannot remain open on its own after its parent is hidden.
  fail->outOfTicketWindow = Window("OutOfTicket", window->transform, L.Size("OutOfTicket"), &outPanel);
  Label("Title", outPanel->transform, L.At("OutOfTicket/Title"), L.Size("OutOfTicket/Title"), 52, "No tickets left");
  // The ad offer and the shop offer are separate groups, each with its texts and button. The
  // controller gets them as lists, so it can show one way to a ticket and hide the other in one
  // pass.
  GameObject* adGroup = Child("ByAd", outPanel->transform, L.At("ByAd"), L.Size("ByAd"));
  Label("Text", adGroup->transform, L.At("ByAd/Text"), L.Size("ByAd/Text"), 38, "Ads you can still watch today:");
  fail->watchAdForTicketTxt = Label("AdsLeft", adGroup->transform, L.At("AdsLeft"), L.Size("AdsLeft"), 40, "0/1");
  // Runs the same method as the ad button on the main panel, so both lead to the same retry.
  Press("BtnWatchAd", adGroup->transform, L.At("BtnWatchAd"), L.Size("BtnWatchAd"), "Watch an ad", fail,
        &RumbleFailedWindowController::Press_RetryGameByWatchingAd);
  GameObject* shopGroup = Child("ByShop", outPanel->transform, L.At("ByShop"), L.Size("ByShop"));
  // The shop is opened by the interface, not by the fail window, so the owner differs from the
  // buttons around it.
  Press("BtnBuyTickets", shopGroup->transform, L.At("BtnBuyTickets"), L.Size("BtnBuyTickets"), "Get tickets", &ui,
        &RumbleUIManager::Press_BtnToPremiumShop);
  fail->listObjectsOfGetTicketByAd.emplace_back(adGroup);
  fail->listObjectsOfBuyTicketByIAP.emplace_back(shopGroup);
  Press("BtnNoThanks", outPanel->transform, L.At("BtnNoThanks"), L.Size("BtnNoThanks"), "No thanks", fail,
        &RumbleFailedWindowController::Press_NoWatchAd);
  return fail;
}

RumblePauseMenu* BuildPause(GameObject* canvas, RumbleUIManager& ui, RumbleGameManager& game) {
  const RumbleLayout::Part L = Layout().part("pause");
  GameObject* panel = nullptr;
  engine::ToggleWindow* window = Window("Pause", canvas->transform, L.Size("Pause"), &panel);
  auto* pause = window->gameObject->AddComponent<RumblePauseMenu>();
  pause->pauseWindow = window;
  Label("Title", panel->transform, L.At("Title"), L.Size("Title"), 64, "Paused");
  Press("BtnResume", panel->transform, L.At("BtnResume"), L.Size("BtnResume"), "Resume", &ui,
        &RumbleUIManager::ClosePauseAndContinuePlaying);
  // Quit just opens the question; leaving happens through the button in the second window, since
  // the ticket is already spent.
  Press("BtnQuit", panel->transform, L.At("BtnQuit"), L.Size("BtnQuit"), "Quit", pause,
        &RumblePauseMenu::ShowWindowConfirm);
  GameObject* confirmPanel = nullptr;
  // Nested in the pause window, so it goes when the pause ends.
  pause->confirmQuitWindow = Window("ConfirmQuit", window->transform, L.Size("ConfirmQuit"), &confirmPanel);
  Label("Question", confirmPanel->transform, L.At("Question"), L.Size("Question"), 46,
        "Leave this shift?\nThe ticket is spent.");
  Press("BtnLeave", confirmPanel->transform, L.At("BtnLeave"), L.Size("BtnLeave"), "Leave", &game,
        &RumbleGameManager::ReturnToSelectRounds);
  engine::Button* stay =
      MakeButton("BtnStay", confirmPanel->transform, L.At("BtnStay"), L.Size("BtnStay"), "Stay", kButton);
  engine::Ref<RumblePauseMenu> self(pause);
  // Hides the question alone, which brings the player back to the pause menu and not straight into
  // the game.
  OnClick(stay, pause, [self] {
    if (self) self->HideWindowConfirm();
  });
  return pause;
}

// ---------------------------------------------------------------- the round selector

void BuildRoundCell(GameObject& root) {
  const RumbleLayout::Part L = Layout().part("roundCell");
  // As the root of a prefab, the cell takes its place and size from the layout here; the scroll
  // list moves it afterwards.
  Place(&root, L.At("Cell"), L.Size("Cell"));
  auto* cell = root.AddComponent<RoundSelectorItemCellView>();
  // Everything visible is a child of this button, so the whole cell can be pressed, not just a
  // part of it.
  engine::Button* button =
      MakeButton("BtnShift", root.transform, L.At("BtnShift"), L.Size("BtnShift"), "", {.sprite = "rumble_shift_cell"});
  cell->button = button;
  cell->backdropImage = Picture("Backdrop", button->transform, L.At("Backdrop"), L.Size("Backdrop"));
  cell->roundNameTxt = Label("Name", button->transform, L.At("Name"), L.Size("Name"), 44, "Shift 1");
  cell->starCountImage = Picture("Stars", button->transform, L.At("Stars"), L.Size("Stars"));
  // One sprite for each result from 0 to 3 stars, so the view changes a single image instead of
  // switching three.
  cell->zeroStarSprite = "rumble_stars_0";
  cell->oneStarSprite = "rumble_stars_1";
  cell->twoStarsSprite = "rumble_stars_2";
  cell->threeStarsSprite = "rumble_stars_3";
  cell->roundUnlockStateImage = Picture("UnlockState", button->transform, L.At("UnlockState"), L.Size("UnlockState"));
  cell->roundIsUnlockedSprite = "rumble_shift_open";
  cell->roundIsLockedSprite = "rumble_shift_locked";
  GameObject* lock = Child("Lock", button->transform, L.At("Lock"), L.Size("Lock"));
  // The cover takes no taps, so a press on a locked cell still reaches the button and the cell
  // view can answer it.
  AddPicture(lock, "rumble_shift_lock_cover", false);
  Label("Text", lock->transform, L.At("Text"), L.Size("Text"), 48, "Locked");
  cell->lockGroup = lock;
  lock->SetActive(false);
}

void BuildStarRewardCell(GameObject& root) {
  const RumbleLayout::Part L = Layout().part("starRewardCell");
  Place(&root, L.At("Cell"), L.Size("Cell"));
  auto* cell = root.AddComponent<Rumble_RewardByStarCellView>();
  engine::Button* button =
      MakeButton("BtnClaim", root.transform, L.At("BtnClaim"), L.Size("BtnClaim"), "", {.sprite = "rumble_reward_row"});
  cell->button = button;
  GameObject* star = Child("Star", button->transform, L.At("Star"), L.Size("Star"));
  Label("Empty", star->transform, L.At("Empty"), L.Size("Empty"), 90, "\u2606", {.color = kGold});
  // The full star lies over the outline, as in the success window, and is handed over as an object
  // so the view can switch it on once the stars are reached.
  cell->fillStar =
      Label("Full", star->transform, L.At("Full"), L.Size("Full"), 90, "\u2605", {.color = kGold})->gameObject;
  cell->starNumberTxt = Label("Stars", button->transform, L.At("Stars"), L.Size("Stars"), 48, "0");
  cell->rewardIcon = Picture("Icon", button->transform, L.At("Icon"), L.Size("Icon"));
  cell->rewardQuantityTxt = Label("Quantity", button->transform, L.At("Quantity"), L.Size("Quantity"), 46, "x0");
  // The red dot and the tick below stand for opposite states of the reward. Neither is hidden
  // here, so the cell view has to set both when it shows an entry.
  cell->redDot = Picture("RedDot", button->transform, L.At("RedDot"), L.Size("RedDot"), "red_dot")->gameObject;
  cell->redDot->GetComponent<engine::Image>()->SetColor(kRed);
  cell->tickIcon =
      Label("Tick", button->transform, L.At("Tick"), L.Size("Tick"), 64, "\u2714", {.color = kGreen})->gameObject;
}

Rumble_RewardByStarScroller* BuildStarRewards(GameObject* selectorRoot, RumbleRoundSelector& selector) {
  const RumbleLayout::Part L = Layout().part("starRewards");
  GameObject* panel = nullptr;
  // The selector owns the window because it opens and closes it, while the list component on the
  // same object fills it.
  selector.starRewardWindow = Window("StarRewards", selectorRoot->transform, L.Size("StarRewards"), &panel);
  auto* scroller = selector.starRewardWindow->gameObject->AddComponent<Rumble_RewardByStarScroller>();
  scroller->roundSelector = &selector;
  Label("Title", panel->transform, L.At("Title"), L.Size("Title"), 56, "Star rewards");
  Press("BtnClose", panel->transform, L.At("BtnClose"), L.Size("BtnClose"), "X", &selector,
        &RumbleRoundSelector::HideStarRewardWindow);
  // This list runs downwards, so it needs a cell height; the list of shifts passes true, runs
  // sideways and sets a cell width instead.
  scroller->scroller =
      MiniGame::BuildScrollList("Rewards", panel->transform, L.At("Rewards"), L.Size("Rewards"), false);
  scroller->cellHeight = 170.0f;
  GameObject* popup = Child("RewardPopup", panel->transform, L.At("RewardPopup"), L.Size("RewardPopup"));
  AddPicture(popup, "popup_background");
  Label("Title", popup->transform, L.At("RewardPopup/Title"), L.Size("RewardPopup/Title"), 48, "You got");
  scroller->rewardIcon = Picture("Icon", popup->transform, L.At("Icon"), L.Size("Icon"));
  scroller->rewardQuantityTxt = Label("Quantity", popup->transform, L.At("Quantity"), L.Size("Quantity"), 56, "");
  // The popup has a toggle of its own inside the panel, so a claimed reward can be shown and
  // closed while the list stays open.
  scroller->rewardWindow = Toggle(popup);
  return scroller;
}

RumbleRoundSelector* BuildRoundSelector(GameObject* canvas, RumbleGameManager& game, RumbleUIManager& ui,
                                        RoundManager& rounds, TutorialUIManager& tutorial) {
  const RumbleLayout::Part L = Layout().part("roundSelector");
  GameObject* root = Stretch("RoundSelector", canvas->transform);
  auto* selector = root->AddComponent<RumbleRoundSelector>();
  // The selector starts the game, asks the round manager for the backgrounds and works with the
  // tutorial, so it is given all three before any button can be pressed.
  selector->gameManager = &game;
  selector->tutorialUIManager = &tutorial;
  selector->roundManager = &rounds;

  GameObject* main = Stretch("Window", root->transform);
  AddPicture(main, "rumble_selector_background");
  // The toggle is on this child rather than on the selector's root. The play, ticket and reward
  // windows are siblings of it and can open and close on their own.
  selector->window = Toggle(main);
  Press("BtnBack", main->transform, L.At("BtnBack"), L.Size("BtnBack"), "Back", selector,
        &RumbleRoundSelector::Press_BackToRestaurant, kSmall);
  // Press offers no choice of anchor, so the button is moved to the corner afterwards. The
  // position has to be set again, because it is measured from the anchor and the old value
  // referred to another point.
  RectOf(main->transform->Find("BtnBack")->gameObject)->SetAnchors(kTopLeft, kTopLeft);
  RectOf(main->transform->Find("BtnBack")->gameObject)->SetPivot(kTopLeft);
  RectOf(main->transform->Find("BtnBack")->gameObject)->SetAnchoredPosition(L.At("BtnBack"));
  engine::Text* title = Label("Title", main->transform, L.At("Title"), L.Size("Title"), 72, "SHIFTS", {.color = kGold});
  RectOf(title->gameObject)->SetAnchors(kTop, kTop);
  RectOf(title->gameObject)->SetPivot(kTop);

  GameObject* tickets = Child("Tickets", main->transform, L.At("Tickets"), L.Size("Tickets"), kTopRight, kTopRight);
  Label("Caption", tickets->transform, L.At("Tickets/Caption"), L.Size("Tickets/Caption"), 30, "Tickets");
  selector->miniGameTicketTxt = Label("Count", tickets->transform, L.At("Count"), L.Size("Count"), 40, "0/1");
  // The same listener as on the fail window, so both ticket texts follow the one count.
  Listener::MiniGameTicketChangeListener::Attach(*selector->miniGameTicketTxt, true);
  Press("BtnShop", tickets->transform, L.At("BtnShop"), L.Size("BtnShop"), "+", &ui,
        &RumbleUIManager::Press_BtnToPremiumShop, kSmall);

  GameObject* stars = Child("StarsBar", main->transform, L.At("StarsBar"), L.Size("StarsBar"), kTop, kTop);
  // The bar itself is the button, and the star, the total and the caption lie on it, so a tap
  // anywhere on the bar opens the rewards.
  engine::Button* starButton =
      Press("BtnStarRewards", stars->transform, L.At("BtnStarRewards"), L.Size("BtnStarRewards"), "", selector,
            &RumbleRoundSelector::ShowStarRewardWindow, kSmall);
  Label("StarIcon", starButton->transform, L.At("StarIcon"), L.Size("StarIcon"), 60, "\u2605", {.color = kGold});
  selector->totalRewardStarsTxt = Label("Total", starButton->transform, L.At("Total"), L.Size("Total"), 44, "0");
  Label("Caption", starButton->transform, L.At("BtnStarRewards/Caption"), L.Size("BtnStarRewards/Caption"), 32,
        "Rewards");
  selector->redDotCanClaimReward =
      Picture("RedDot", starButton->transform, L.At("RedDot"), L.Size("RedDot"), "red_dot")->gameObject;
  selector->redDotCanClaimReward->GetComponent<engine::Image>()->SetColor(kRed);
  // Hidden until the selector finds a reward that can be claimed, so no false hint shows while the
  // data is loading.
  selector->redDotCanClaimReward->SetActive(false);
  selector->dailyLimitWatchAdTxt =
      Label("DailyLimit", stars->transform, L.At("DailyLimit"), L.Size("DailyLimit"), 34, "Daily Limit: 0/1");

  auto* scroller = root->AddComponent<RumbleRoundSelectorScroller>();
  scroller->roundSelector = selector;
  scroller->scroller = MiniGame::BuildScrollList("Shifts", main->transform, L.At("Shifts"), L.Size("Shifts"), true);
  // The step from one cell to the next along the sideways list; it has to fit the cell's width in
  // the layout.
  scroller->cellWidth = 300.0f;
  selector->rumbleRoundScroller = scroller;
  selector->TutorialShiftHand =
      Label("Hand", main->transform, L.At("Hand"), L.Size("Hand"), 110, "\u261F", {.color = kGold})->gameObject;
  // Shown for the tutorial's first shift and otherwise out of the way.
  selector->TutorialShiftHand->SetActive(false);

  // Stands in for the list when it cannot be shown: a message and a retry. The whole group is
  // switched, so the message does not appear without its button.
  GameObject* failed = Child("ListFailed", main->transform, L.At("ListFailed"), L.Size("ListFailed"));
  AddPicture(failed, "popup_background", false);
  selector->listFailedTxt =
      Label("Text", failed->transform, L.At("ListFailed/Text"), L.Size("ListFailed/Text"), 34, "", {.color = kRed});
  selector->listFailedTxt->SetWordWrap(true);
  engine::Button* retry =
      MakeButton("BtnRetry", failed->transform, L.At("BtnRetry"), L.Size("BtnRetry"), "Retry", kSmall);
  engine::Ref<RumbleRoundSelector> self(selector);
  OnClick(retry, selector, [self] {
    // Opening the window again is the retry, so a second attempt goes through the same steps as
    // the first.
    if (self) self->ShowRoundSelectorWindow();
  });
  selector->listFailedGroup = failed;
  failed->SetActive(false);

  GameObject* playPanel = nullptr;
  // A tap on a shift leads here first, so the ticket is not taken until the player confirms with
  // Play.
  selector->playMinusTicketWindow = Window("PlayMinusTicket", root->transform, L.Size("PlayMinusTicket"), &playPanel);
  selector->roundTxtInPlayMinusTicketWindow =
      Label("Round", playPanel->transform, L.At("Round"), L.Size("Round"), 60, "Shift 1");
  selector->_imgBackgroundMinusTicket = Picture("Picture", playPanel->transform, L.At("Picture"), L.Size("Picture"));
  Press("BtnPlay", playPanel->transform, L.At("BtnPlay"), L.Size("BtnPlay"), "Play (1 ticket)", selector,
        &RumbleRoundSelector::Press_PlayGameAndMinusTicket);
  Press("BtnCancel", playPanel->transform, L.At("BtnCancel"), L.Size("BtnCancel"), "Cancel", selector,
        &RumbleRoundSelector::HidePlayMinusWindow);

  GameObject* outPanel = nullptr;
  // Laid out like the window in BuildFail but with the selector as owner, because here the ticket
  // is for a new shift and not for a retry. A change to one usually belongs in the other as well.
  selector->outOfTicketWindow = Window("OutOfTicket", root->transform, L.Size("OutOfTicket"), &outPanel);
  Label("Title", outPanel->transform, L.At("OutOfTicket/Title"), L.Size("OutOfTicket/Title"), 52, "No tickets left");
  GameObject* adGroup = Child("ByAd", outPanel->transform, L.At("ByAd"), L.Size("ByAd"));
  Label("Text", adGroup->transform, L.At("ByAd/Text"), L.Size("ByAd/Text"), 38, "Watch an ad to play this shift");
  GameObject* adArea = Child("AdArea", adGroup->transform, L.At("AdArea"), L.Size("AdArea"));
  engine::Button* watch = Press("BtnWatchAd", adArea->transform, L.At("BtnWatchAd"), L.Size("BtnWatchAd"),
                                "Watch an ad", selector, &RumbleRoundSelector::Press_PurchaseTicketByAd);
  // The same pair as in the fail window: the button while an ad is ready and the label while one
  // loads.
  selector->canWatchAdPanel = watch->gameObject;
  selector->canNotWatchAdPanel =
      Label("Loading", adArea->transform, L.At("Loading"), L.Size("Loading"), 40, "Loading the ad...")->gameObject;
  selector->canNotWatchAdPanel->SetActive(false);
  GameObject* shopGroup = Child("ByShop", outPanel->transform, L.At("ByShop"), L.Size("ByShop"));
  Press("BtnBuyTickets", shopGroup->transform, L.At("BtnBuyTickets"), L.Size("BtnBuyTickets"), "Get tickets", selector,
        &RumbleRoundSelector::Press_PurchaseTicketByIAP);
  selector->listObjectsOfGetTicketByAd.emplace_back(adGroup);
  selector->listObjectsOfBuyTicketByIAP.emplace_back(shopGroup);
  Press("BtnClose", outPanel->transform, L.At("BtnClose"), L.Size("BtnClose"), "Close", selector,
        &RumbleRoundSelector::HideWindow_OutOfTicket);

  // Built with the selector already wired, since its close button and its list both refer back to
  // it.
  selector->rewardByStarScroller = BuildStarRewards(root, *selector);
  selector->skipAdWindowController = BuildSkipAdWindow(root->transform);
  return selector;
}

// ---------------------------------------------------------------- the loading view

void BuildLoadingView(GameObject& root) {
  const RumbleLayout::Part L = Layout().part("loading");
  StretchRect(RectOf(&root));
  // The view component goes on the prefab's root, where the view manager works with it.
  auto* view = AddView<LoadingRumbleGame>(root);
  GameObject* background = Stretch("Background", root.transform);
  AddPicture(background, "loading_rumble_background");
  engine::Button* tap = MakeButton("TapArea", root.transform, L.At("TapArea"), L.Size("TapArea"), "", {.sprite = ""});
  // Fully transparent but still there to be pressed, so a tap on any part of the area counts.
  // Removing the graphic would take away what the tap lands on.
  tap->targetGraphic->SetColor({0, 0, 0, 0});
  view->tapToContinueBig = tap;
  Label("Title", tap->transform, L.At("Title"), L.Size("Title"), 80, "Prep Rumble", {.color = kGold});
  view->tapToContinue =
      Label("Prompt", tap->transform, L.At("Prompt"), L.Size("Prompt"), 50, "Tap to continue")->gameObject;
  // The sequence is: the background comes in, its end starts the loading of the scene, a tap
  // continues the game, and the end of the second transition takes the view away.
  view->manualAnimationIn = Transition(background, 0.5f);
  // This one is on the tap area, which holds the title and the prompt; the background has its own
  // transition.
  view->manualAnimationOut = Transition(tap->gameObject, 0.4f);
  engine::Ref<LoadingRumbleGame> self(view);
  view->manualAnimationIn->onEnd = [self] {
    if (self) self->LoadSceneRumble();
  };
  OnClick(tap, view, [self] {
    if (self) self->ContinueGame();
  });
  view->manualAnimationOut->onEnd = [self] {
    if (!self) return;
    // Must come before the view manager is asked to hide the view, since the message is sent from
    // the view while it is still up.
    self->HideView();
    // The curtain goes once its message is out.
    if (ViewManager* views = Views()) views->Hide(self.get());
  };
}

// ---------------------------------------------------------------- the scene

void BuildScene(engine::Scene&) { BuildPrepRumbleScene(); }

}  // namespace

// Builds the world objects, then the managers, then the links between them, and the canvas last.
// The canvas builders take the game, the interface and the round manager by reference and bind
// buttons to them, so these must exist by then.
void BuildPrepRumbleScene() {
  const RumbleContent& content = Content();
  const BoardSettings& s = content.board;
  BoardLayers::Name();
  // Gravity is a setting of the whole physics world, not of this scene's objects, so it is set
  // again each time the scene is built.
  engine::Physics2D::SetGravity(s.gravity);

  GameObject* cameraGo = GameObject::Create("Main Camera");
  cameraGo->tag = "MainCamera";
  // Ten units in front of the board, which lies at z = 0, so the sprites are in the camera's view.
  cameraGo->transform->SetPosition({0, 0, -10});
  auto* camera = cameraGo->AddComponent<engine::Camera>();
  camera->orthographicSize = s.cameraSize;
  // Pointer events reach the layers in the mask and no others. A new kind of piece that should
  // react to a touch needs its layer included there.
  cameraGo->AddComponent<engine::PhysicsRaycaster2D>()->eventMask = BoardLayers::PointerMask;

  GameObject* backdrop = GameObject::Create("Backdrop");
  auto* backdropLook = backdrop->AddComponent<engine::SpriteRenderer>();
  // The first band's picture serves until a round is chosen and UpdateBackground replaces it; the
  // name at the end is for settings without that entry.
  backdropLook->sprite = s.backgrounds.count("lv1_40") ? s.backgrounds.at("lv1_40") : "rumble_background";
  backdropLook->size = {2, 4};
  backdropLook->sortingOrder = kBackdropOrder;
  auto* fit = backdrop->AddComponent<SpriteFitViewport>();
  fit->mainCamera = camera;
  fit->spriteRenderer = backdropLook;
  auto* backdropController = backdrop->AddComponent<BackdropController>();
  backdropController->look = backdropLook;
  backdropController->normalTransition = Transition(backdrop, 0.4f);
  // The fever transition is on a child of its own, so it and the normal one do not act on the same
  // object.
  backdropController->feverTransition = Transition(GameObject::Create("FeverLook", backdrop->transform), 0.4f);

  GameObject* board = GameObject::Create("Board");
  // The frames hang under this object and take over its offset; their wall and marker data stay
  // relative to their own centre.
  board->transform->SetPosition({s.boardCenter.x, s.boardCenter.y, 0});
  // Icons and sweeps go under this root and not under the board, so their positions are plain
  // world positions.
  GameObject* items = GameObject::Create("Items");

  GameObject* managers = GameObject::Create("PrepRumble");
  auto* spawner = managers->AddComponent<RumbleSpawningManager>();
  auto* orders = managers->AddComponent<OrderManager>();
  auto* rounds = managers->AddComponent<RoundManager>();
  auto* adLoader = managers->AddComponent<PrepRumbleAdLoader>();
  GameObject* canvas = MiniGame::BuildSceneCanvas("PrepRumbleCanvas");
  auto* ui = canvas->AddComponent<RumbleUIManager>();
  ui->worldCamera = camera;

  // The game manager wakes last of the managers: its start hides every layer and frame.
  GameObject* gameObject = GameObject::Create("RumbleGameManager", managers->transform);
  auto* game = gameObject->AddComponent<RumbleGameManager>();
  game->connectRange = s.connectRange;
  // Both the time granted and the running play time start from the same setting; a change to one
  // alone would start the clock at a different value.
  game->playTimePlayerHave = s.playTime;
  game->PlayTime = s.playTime;
  game->adLoader = adLoader;
  game->roundManager = rounds;
  game->orderManager = orders;
  game->uiManager = ui;
  game->spawningManager = spawner;
  game->backdropController = backdropController;
  // Self-returning: a poof is started and forgotten, and comes back after its lifetime.
  game->destroyAnimPool = MakePool("DestroyAnims", managers->transform, PrepRumblePrefabs::DestroyAnim, s.destroyAnimPool, true);
  GameObject* line = GameObject::Create("LinkLine", managers->transform);
  auto* lineRenderer = line->AddComponent<engine::LineRenderer>();
  lineRenderer->startWidth = lineRenderer->endWidth = 0.14f;
  lineRenderer->startColor = lineRenderer->endColor = {1, 1, 1, 0.9f};
  lineRenderer->sortingOrder = kLineOrder;
  // Without a link there is nothing to draw, so the line waits switched off.
  line->SetActive(false);
  game->lineRenderer = lineRenderer;

  spawner->gameManager = game;
  spawner->uiManager = ui;
  spawner->itemParent = items->transform;
  spawner->clearanceParent = items->transform;
  // Sweeps stay on the board until they are used, so they do not return by a timer; whoever
  // removes one has to give it back to the pool.
  spawner->clearancePool = MakePool("Sweeps", managers->transform, PrepRumblePrefabs::Sweep, s.sweepPool, false);
  spawner->storeTypesOfItem = s.storeTypes;
  spawner->butterObstacle = PrepRumblePrefabs::Obstacle(ObstacleType::Butter);
  spawner->caramelObstacle = PrepRumblePrefabs::Obstacle(ObstacleType::Caramel);
  spawner->iceCubeObstacle = PrepRumblePrefabs::Obstacle(ObstacleType::Ice);
  spawner->potatoObstacle = PrepRumblePrefabs::Obstacle(ObstacleType::Potato);
  // The position in this list is the enum value of the type, so it must be filled from 0 upwards
  // without gaps. The interface's ingredient sprites follow the same rule.
  for (int i = 0; i < kIngredientCount; ++i) spawner->jellySprites.push_back(IngredientJellySprite(static_cast<IngredientType>(i)));
  // One template per type: an idle icon of the type, never placed.
  GameObject* templates = GameObject::Create("IconTemplates", managers->transform);
  for (int i = 0; i < kIngredientCount; ++i) {
    const auto type = static_cast<IngredientType>(i);
    GameObject* t = GameObject::Create(std::string(IngredientName(type)), templates->transform);
    // A template carries just the type and the asset key, with no picture, collider or body. It
    // tells the spawner what to ask for; the real icon is made from the prefab behind the key.
    auto* item = t->AddComponent<IngredientItem>();
    item->ingredientType = type;
    item->asset = PrepRumblePrefabs::Icon(type);
    spawner->itemAssets.emplace_back(item);
  }
  // Switching off the parent is enough to keep all templates out of the running scene.
  templates->SetActive(false);
  // All frames are built up front, and a round selects one by its type, so changing rounds does
  // not build walls again.
  for (const FrameData& frame : content.frames) spawner->allFrameItems.emplace_back(BuildFrame(board->transform, frame));

  orders->uiManager = ui;
  orders->gameManager = game;
  rounds->orderManager = orders;
  rounds->uiManager = ui;
  rounds->spawningManager = spawner;
  rounds->_backgroundSpriteRenderer = backdropLook;
  // A missing entry gives the key itself as the sprite name, so the lookup does not throw. The
  // settings are captured by reference, which holds for as long as this function runs.
  auto bg = [&s](const char* key) { return s.backgrounds.count(key) ? s.backgrounds.at(key) : std::string(key); };
  rounds->_backgroundLv1To40 = bg("lv1_40");
  rounds->_backgroundLv41To80 = bg("lv41_80");
  rounds->_backgroundLv81ToEnd = bg("lv81_end");
  // The backdrop variants are separate pictures for the same three bands; getBackgroundByRound
  // chooses between the two sets.
  rounds->_backgroundLv1To40_backdrop = bg("lv1_40_backdrop");
  rounds->_backgroundLv41To80_backdrop = bg("lv41_80_backdrop");
  rounds->_backgroundLv81ToEnd_backdrop = bg("lv81_end_backdrop");
  // Make turns the loaded data into a Round with its orders. The tutorial's round is kept out of
  // the list, so no round index can select it.
  rounds->tutorialRound = content.tutorialRound.Make();
  for (const RoundData& round : content.rounds) rounds->rounds.push_back(round.Make());

  ui->orderManager = orders;
  ui->gameManager = game;
  ui->spawningManager = spawner;
  ui->caramelSprite = "rumble_caramel";
  ui->potatoSprite = "rumble_potato";
  ui->butterSprite = "rumble_butter";
  ui->iceCubeSprite = "rumble_ice_cube";
  ui->jellySprite = s.jellySprite;
  for (int i = 0; i < kIngredientCount; ++i) ui->ingredientSprites.push_back(IngredientSprite(static_cast<IngredientType>(i)));
  // Items, obstacles and sweeps each have their own pool of the same capacity, so a burst of one
  // kind does not use up the others. None returns by itself; a piece goes back when its flight is
  // over.
  ui->flyingItemsPool = MakePool("FlyingItems", managers->transform, PrepRumblePrefabs::FlyingItem, s.flyingPool, false);
  ui->flyingObstaclePool =
      MakePool("FlyingObstacles", managers->transform, PrepRumblePrefabs::FlyingObstacle, s.flyingPool, false);
  ui->flyingClearancePool =
      MakePool("FlyingSweeps", managers->transform, PrepRumblePrefabs::FlyingClearance, s.flyingPool, false);
  ui->flyingDuration = s.flyingDuration;
  ui->spread = s.flyingSpread;
  // The settings hold the ease as text, so the name is compared with that of each value. The loop
  // relies on the enum running from 0 to InOutFlash without gaps. A name that matches none leaves
  // easeType at its default.
  for (int e = 0; e <= static_cast<int>(engine::Ease::InOutFlash); ++e) {
    if (s.flyingEase == engine::Easing::Name(static_cast<engine::Ease>(e))) ui->easeType = static_cast<engine::Ease>(e);
  }
  ui->Environment = backdrop;

  BuildGamePlay(canvas, *ui, *game, camera);
  BuildPawHand(canvas, *ui);
  // Built before the round selector, which takes it by reference.
  TutorialUIManager* tutorial = BuildTutorial(canvas, *game);
  ui->tutorialUIManager = tutorial;
  ui->successWindowController = BuildSuccess(canvas, *ui, *game);
  ui->failedWindowController = BuildFail(canvas, *game, *ui);
  ui->pauseMenu = BuildPause(canvas, *ui, *game);
  // Comes last because it needs the game, the interface, the rounds and the tutorial.
  RumbleRoundSelector* selector = BuildRoundSelector(canvas, *game, *ui, *rounds, *tutorial);
  ui->roundSelector = selector;
  // The round manager reads the chosen round from the selector and falls back to round 0 without
  // it, so this link decides which round is set up.
  rounds->roundSelector = selector;
  game->roundSelector = selector;
}

// Has to run before the scene is loaded: the pools and the scroll lists make their objects by
// these names. Registering stores builders, and no board object is created at this point.
void RegisterPrepRumbleScene() {
  engine::Assets::RegisterPrefabWith<RectTransform>(RumbleRoundSelectorScroller::kCellPrefab, BuildRoundCell);
  engine::Assets::RegisterPrefabWith<RectTransform>(Rumble_RewardByStarScroller::kCellPrefab, BuildStarRewardCell);
  for (int i = 0; i < kIngredientCount; ++i) {
    const auto type = static_cast<IngredientType>(i);
    // The type is captured by value, since the builder runs long after this loop has ended.
    engine::Assets::RegisterPrefab(PrepRumblePrefabs::Icon(type), [type](GameObject& root) { BuildIcon(root, type); });
  }
  // One prefab for each single kind. The mixes are resolved to one of their kinds at round setup,
  // and jelly is a state of an icon, built into the icon prefab.
  for (ObstacleType type : {ObstacleType::Potato, ObstacleType::Caramel, ObstacleType::Ice, ObstacleType::Butter}) {
    engine::Assets::RegisterPrefab(PrepRumblePrefabs::Obstacle(type), [type](GameObject& root) { BuildObstacle(root, type); });
  }
  engine::Assets::RegisterPrefab(PrepRumblePrefabs::Sweep, BuildSweep);
  // A bare picture without a timer; MakePool adds the part that sends it back.
  engine::Assets::RegisterPrefab(PrepRumblePrefabs::DestroyAnim, [](GameObject& root) {
    auto* renderer = root.AddComponent<engine::SpriteRenderer>();
    renderer->sprite = "rumble_poof";
    renderer->size = {1.1f, 1.1f};
    renderer->sortingOrder = kEffectOrder;
  });
  engine::Assets::RegisterPrefab(PrepRumblePrefabs::FlyingItem, [](GameObject& root) {
    BuildFlying(root, "");
    auto* flying = root.AddComponent<FlyingItem>();
    flying->spriteRenderer = root.GetComponent<engine::SpriteRenderer>();
    for (int i = 0; i < kIngredientCount; ++i) {
      // Indexed by the enum value, so one prefab can show any ingredient and the pool need not be
      // split by type.
      flying->sprites[static_cast<std::size_t>(i)] = IngredientSprite(static_cast<IngredientType>(i));
    }
  });
  // As with the items, one prefab covers all kinds: it carries every obstacle sprite and picks one
  // when a flight starts.
  engine::Assets::RegisterPrefab(PrepRumblePrefabs::FlyingObstacle, [](GameObject& root) {
    BuildFlying(root, "");
    auto* flying = root.AddComponent<FlyingObstacle>();
    flying->spriteRenderer = root.GetComponent<engine::SpriteRenderer>();
    flying->butterSprite = "rumble_butter";
    flying->caramelSprite = "rumble_caramel";
    flying->potatoSprite = "rumble_potato";
    flying->iceCubeSprite = "rumble_ice_cube";
    flying->jellySprite = Content().board.jellySprite;
  });
  // A sweep has a single look, so its sprite is fixed here and no further component is needed.
  engine::Assets::RegisterPrefab(PrepRumblePrefabs::FlyingClearance,
                                 [](GameObject& root) { BuildFlying(root, "rumble_sweep"); });
  // The scene manager passes the scene to the builder, which ignores it and creates its objects
  // directly.
  engine::SceneManager::RegisterScene(SceneName::PrepRumble, BuildScene);
}

void RegisterPrepRumbleViews(Utilities::UI_Manager_System::ViewAssets& assets) {
  // Two steps that belong together: the prefab is registered under its name, and the list entry
  // ties the view's id to that name. With one of them missing, the loading view could not be
  // opened by its id.
  engine::Assets::RegisterPrefabWith<RectTransform>(LoadingRumbleGame::kPrefab, BuildLoadingView);
  assets.views.push_back({ViewId::Loading_RumbleGame, LoadingRumbleGame::kPrefab});
}

}  // namespace PrepRumble
