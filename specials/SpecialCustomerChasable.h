#pragma once
// The trouble-makers' shared part: hanging out with a chase-out bar that
// each accepted tap (and each half second of the sweeper's touch) fills by
// one step until a full bar sends them out; the search for the nearest
// normal customer to chase; and the components that let trouble-makers and
// ink chase customers out, and the sweeper hit trouble-makers.
#include <array>
#include <cstdint>
#include <set>

#include "engine/Math.h"
#include "engine/physics/Physics2D.h"
#include "restaurant/SpecialCustomer.h"

namespace engine {
class Image;
class Collider2D;
}  // namespace engine
class NormalCustomer;

class SpecialCustomerChasable : public SpecialCustomer {
 public:
  static constexpr float DefaultDetectionRadius = 5.0f;

  // The layers of normal customers, for the nearest-customer query (template value).
  int customerLayer = 1;
  engine::Ref<engine::Image> chaseOutBarFillImg;
  engine::Ref<engine::GameObject> chaseOutBarGo;
  int tapCount = 0;
  // Taps that send it out, from "number_tap_to_chase"; -1 when missing
  // (then the first tap is enough).
  int numberTapToChase = -1;
  float detectionRadius = DefaultDetectionRadius;
  // The rectangle a chase target is clamped into (template values).
  engine::Vector2 roomMinBounds{};
  engine::Vector2 roomMaxBounds{};
  std::array<engine::Collider2D*, 20> colliders{};

  void GoIntoRestaurant() override;
  void LeaveRestaurant(bool isAngry) override;
  void Reset() override;
  Restaurant::SavedSpecialCustomer Clone() const override;
  void CopySpecial(const Restaurant::SavedSpecialCustomer& record) override;
  void Hangout(bool shouldUpdateStayAtRestaurantTime) override;
  void CalculateAttributes() override;
  // The trouble-makers' tap: the frame's tap; with it taken, the press and,
  // once both intros were seen, one chase-out tap.
  void OnClick() override;

  // One chase-out tap, taken only while it hangs out.
  virtual void OnTapToChaseOut();
  // The sweeper's touch counts as one tap.
  virtual void OnHitBySweeper();
  // Runs at the nearest normal customer in reach (fast), or hangs out on;
  // when the one it ran at is no longer a target (it sat down, left or is
  // out of reach) it sets off for a hangout point at once, at its own pace,
  // rather than pressing on towards where that customer stood.
  void ChaseNearestCustomerOrHangout();
  // The nearest normal customer within the detection radius that is walking
  // to a table, visiting furniture or hanging out; null when none.
  NormalCustomer* GetNearestCustomer();
  void ShowChaseOutBar();
  void HideChaseOutBar();
  void ResetChaseData();
  engine::Vector3 ClampPositionToRoom(engine::Vector3 p) const;
  // The bar's fill: taps over taps needed (1 when one tap is enough).
  float ChaseFill() const;

 private:
  bool chasing_ = false;
};

// On every customer object: what a trouble-maker or ink does to it.
class CollideWithTroubleMaker : public engine::Component {
 public:
  engine::Ref<NormalCustomer> customerMovement;
  engine::Ref<SpecialCustomer> specialCustomer;

  void Awake() override;
  void WasChaseOutByBrutus();
  void SpecialCustomer_WasChaseOutBySpecialCustomer();
  void WasChaseOutByInk();
};

// On Brutus's collider: the customers it touches are chased out.
class TroubleMaker_CollideAndChaseOutCustomers : public engine::Component, public engine::ITriggerEnter2DHandler {
 public:
  static constexpr const char* CustomerTag = "Customer";
  static constexpr const char* SpecialCustomerTag = "SpecialCustomer";
  void OnTriggerEnter2D(engine::Collider2D* other) override;
};

// On each trouble-maker: the sweeper's triggers touching it hit it once
// every half second of contact.
class TroubleMaker_CollideWithSweeper : public engine::Component,
                                        public engine::ITriggerEnter2DHandler,
                                        public engine::ITriggerStay2DHandler,
                                        public engine::ITriggerExit2DHandler {
 public:
  static constexpr float TapDuration = 0.5f;
  static constexpr const char* SweeperTag = "Sweeper";
  engine::Ref<SpecialCustomerChasable> brutusTheBully;
  engine::Ref<SpecialCustomerChasable> crankyInky;
  engine::Ref<SpecialCustomerChasable> greedyCrowley;
  float _stayTime = 0;

  void OnEnable() override {
    _stayTime = 0;
    touching_.clear();
  }
  // The step the touch begins counts too, so 2.5 s of touch is five hits.
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerStay2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;

 private:
  float lastStep_ = -1;
  // The sweeper's colliders touching it now (by instance id).
  std::multiset<std::uint64_t> touching_;
};
