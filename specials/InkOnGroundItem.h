#pragma once
// An ink blot Cranky Inky throws on the floor. A customer walking into it is
// chased out (trouble-makers and specials busy with their act are not), the
// sweeper wipes it away, and a tap turns it into a special customer's shell
// worth a claim. Blots are listed, with the trash, in the floor's dirt
// registry; they are not kept when the restaurant is left.
#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/physics/Physics2D.h"

namespace engine {
class BoxCollider2D;
class Button;
class Canvas;
class Rigidbody2D;
class SpriteRenderer;
}  // namespace engine

class InkOnGroundItem : public engine::Component, public engine::ITriggerEnter2DHandler {
 public:
  static constexpr float ButtonAnimTime = 0.12f;
  static constexpr float PressScale = 1.03f;
  static constexpr float DestroyDelay = 0.12f;
  // Below this y a blot is drawn in front of the characters, else behind.
  static constexpr float FrontBelowY = -1.69f;
  static constexpr int FrontOrder = 4;
  static constexpr int BehindOrder = -4;
  static constexpr const char* SweeperTag = "Sweeper";
  static constexpr const char* CustomerTag = "Customer";
  static constexpr const char* SpecialCustomerTag = "SpecialCustomer";

  engine::Ref<engine::Canvas> canvas;
  engine::Ref<engine::Button> button;
  std::vector<engine::Ref<engine::SpriteRenderer>> inkSprites;
  engine::Ref<engine::Rigidbody2D> rb;
  engine::Ref<engine::BoxCollider2D> boxCol2D;
  engine::Ref<engine::GameObject> ink1, ink2, ink3;
  engine::Ref<engine::GameObject> destroyFx;
  float throwForce = 1;
  float gravity = 1;
  // The visit of Cranky Inky's it was thrown in; its shell names it.
  std::int64_t visitId = 0;
  // Our floor has no ground under it: a thrown blot settles after this long.
  float landAfterSeconds = 0.3f;

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;

  void ThrowItOnGround(int inkIndex);
  void ChooseOneInkToActive(int inkIndex);
  void ThrowItem();
  void TapOnInk();
  static void Press_(engine::GameObject* target, std::function<void()> action);
  // A special customer's shell of Cranky Inky's in its place; the blot goes.
  void SpawnShellByInk_AndDespawn();
  void InkCleaned_BySweeper();
  void DestroyThisShell();
  void ChangeSortingOrder();
  void SetCharacterSortingOrder(int order);

  // Tapped or wiped: going, and takes nothing more.
  bool removed() const { return removed_; }
  // The look shown: 0, 1 or 2; -1 when none is.
  int shownLook() const;

 private:
  engine::Routine Settle();
  bool removed_ = false;
};
