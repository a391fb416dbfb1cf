#pragma once
// The five special customers that come to do something for the player, on
// the special-customer frame (restaurant/SpecialCustomer.h):
// - Skipper the Musician (23) sings once paid with an ad or a skip-ad ticket
//   (view 41000): customers then arrive at his rate until he leaves;
// - Diva Daisy (29) live-streams while she hangs out, with the same kind of
//   effect, unless the musician's is in force (they never stack);
// - Tom Dravsy (26) spews four to six shells on the floor at every tap;
// - Owlbert (28) asks his quiz (view 41001) and leaves when it closes;
// - Gully the post bird (30) has a drink, then hands over a parcel (view
//   41002) and leaves when that view has hidden.
// A rate ("customer_flow_update_direct") that is missing or not positive
// changes nothing: the customer clock keeps its interval.
//
// Owlbert's and the post bird's views send the visit the server handed out
// when they walked in with the reward request; the server pays one reward
// per visit.
#include <cstdint>
#include <vector>

#include "engine/Routine.h"
#include "restaurant/SpecialCustomer.h"

class CooldownView;

class SkipperTheMusician : public SpecialCustomer {
 public:
  float newCustomerSpawnRate = -1;
  bool isSeenAlready = false;

  engine::Vector3 WaitingPoint() const override;
  void Init(const std::vector<CustomerAttribute>& attributes) override;
  void CalculateAttributes() override;
  void OnClick() override;
  void OnReachWaitingPoint() override;
  void OnLeave() override;
  void Sing(bool shouldUpdateStayAtRestaurantTime) override;
  void ShowAdDialog();
  void ApplyNewCustomerSpawnRate_BySkipper();
  void ResetSpawnRate();

 protected:
  void SpecialUpdate() override;
  void AddListeners() override;
  void RemoveListeners() override;
};

class DivaDaisy : public SpecialCustomer {
 public:
  float newCustomerSpawnRate = -1;

  engine::Vector3 WaitingPoint() const override;
  const std::vector<engine::Ref<engine::Transform>>* HangingOutPoints() const override;
  void CalculateAttributes() override;
  void Hangout(bool shouldUpdateStayAtRestaurantTime) override;
  void OnLeave() override;
  void DivaDaisy_ChangeSpawnRate();
  void ResetSpawnRate();

 protected:
  void SpecialUpdate() override;
  void AddListeners() override;
  void RemoveListeners() override;
};

class TomDravsy : public SpecialCustomer {
 public:
  static constexpr float DEBOUNCE_TIME = 0.08f;
  // Where a spewed shell lands, from his position.
  static constexpr float kSpewMinX = -2.5f, kSpewMaxX = 1.5f, kSpewMinY = 1.0f, kSpewMaxY = 3.5f;
  static constexpr int kMinShells = 4, kMaxShells = 6;

  float NormalSpeed() const override { return 6.0f; }
  engine::Vector3 WaitingPoint() const override;
  const std::vector<engine::Ref<engine::Transform>>* HangingOutPoints() const override;
  void OnClick() override;
  void Hangout(bool shouldUpdateStayAtRestaurantTime) override;
  engine::Routine SpewShells();
  // Drops one spew's shells; how many it dropped.
  int SpawnShells();
  void SpawnShell();

 protected:
  void SpecialUpdate() override;
  void AddListeners() override;
  void RemoveListeners() override;
};

// While his quiz is open he waits for it; a quiz that closed without its
// own ending (the view hidden by another, or Owlbert restored in the middle
// of one) sends him away as well, so he never stands there for good.
class OwlbertBrainwick : public SpecialCustomer {
 public:
  engine::Vector3 WaitingPoint() const override;
  void OnClick() override;
  void OnReachWaitingPoint() override;
  void Reset() override;
  void OnEndInteractOwlbert();

 protected:
  void SpecialUpdate() override;
  void AddListeners() override;
  void RemoveListeners() override;

 private:
  engine::Ref<engine::GameObject> quiz_;
  bool quizSeenOpen_ = false;
};

class PostBird : public SpecialCustomer {
 public:
  bool isShowingPostBirdView = false;
  engine::Ref<CooldownView> _cooldownView;
  bool isServed = false;

  engine::Vector3 WaitingPoint() const override;
  void OnClick() override;
  void OnReachWaitingPoint() override;
  void OnLeave() override;
  void Reset() override;
  void Drink(bool shouldUpdateStayAtRestaurantTime) override;

 protected:
  void SpecialUpdate() override;
  void AddListeners() override;
  void RemoveListeners() override;

 private:
  void OnViewClosed(bool isAngry);
};

// Registers the five kinds with the special customers' templates
// (specials/SpecialScene.h); once at start-up.
void RegisterVisitorKinds();
