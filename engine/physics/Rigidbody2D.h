#pragma once
// A body in the 2D physics world (Box2D). Its object's colliders, and those
// of children without a body of their own, move with it.
//
// - Dynamic: moved by gravity, forces and contacts; after each physics step
//   its transform is set to where the body went.
// - Kinematic: moved only by its velocity, MovePosition / MoveRotation or
//   its transform; pushes dynamic bodies, is never pushed.
// - Static: does not move by itself.
//
// Moving the transform of any body (or of a collider without one) is a
// teleport: the body is put there before the next step or query, keeping
// its velocity. MovePosition and MoveRotation instead sweep the body there
// during the next step, pushing what is in the way.
//
// Settings may be given before the body exists (the object inactive); they
// apply when it enters the world. Angles are degrees, as transforms use.
#include <cstdint>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

namespace detail {
class PhysicsWorld;
struct BodyState;
}  // namespace detail

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

// Bits of Rigidbody2D::constraints.
enum RigidbodyConstraints2D : int {
  kConstraintsNone = 0,
  kFreezePositionX = 1,
  kFreezePositionY = 2,
  kFreezeRotation = 4,
  kFreezePosition = kFreezePositionX | kFreezePositionY,
  kFreezeAll = kFreezePosition | kFreezeRotation,
};

class Rigidbody2D : public Component {
 public:
  ~Rigidbody2D() override;

  RigidbodyType2D bodyType() const { return type_; }
  void SetBodyType(RigidbodyType2D type);
  bool isKinematic() const { return type_ == RigidbodyType2D::Kinematic; }
  // True: kinematic; false: dynamic.
  void SetIsKinematic(bool kinematic) { SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic); }

  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);
  // Linear and angular damping.
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  // The mass: from the colliders' areas and densities, unless set.
  float mass() const;
  void SetMass(float mass);
  // Fast bodies that must not pass through thin colliders.
  bool continuous() const { return continuous_; }
  void SetContinuous(bool on);

  int constraints() const { return constraints_; }
  void SetConstraints(int constraints);
  bool freezeRotation() const { return (constraints_ & kFreezeRotation) != 0; }
  void SetFreezeRotation(bool freeze);

  // Out of the simulation: no contacts, no queries, no movement, settings kept.
  bool simulated() const { return simulated_; }
  void SetSimulated(bool on);

  Vector2 velocity() const;
  void SetVelocity(Vector2 v);
  float angularVelocity() const;  // degrees per second
  void SetAngularVelocity(float degreesPerSecond);
  void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
  void MovePosition(Vector2 position);
  void MoveRotation(float degrees);

  // Where the body is in the world (its transform's place until it enters the world).
  Vector2 position() const;
  float rotation() const;

  bool IsSleeping() const;
  bool IsAwake() const { return !IsSleeping(); }
  void Sleep();
  void WakeUp();
  // Whether the body is in the physics world now.
  bool isInWorld() const { return state_ != nullptr; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class detail::PhysicsWorld;
  detail::BodyState* state_ = nullptr;
  RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
  float gravityScale_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  float mass_ = -1.0f;  // < 0: from the colliders
  bool continuous_ = false;
  int constraints_ = kConstraintsNone;
  bool simulated_ = true;
  Vector2 pendingVelocity_{};
  float pendingAngularVelocity_ = 0;
};

}  // namespace engine
