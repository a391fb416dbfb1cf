#pragma once
// The base of the special customers (the musician, the trouble-makers, the
// visitors). The clock brings at most one at a time. Each walks in to its
// own waiting point, shows a star and waits for a tap; the first tap shows
// its intro comic and dialog (through the intro scheduler), later taps start
// what the kind does. It may hang out between its hangout points, and leaves
// through a door, reporting the player's interaction (and, for the
// trouble-makers, the chase) as missions. The special-customer controller
// spawns, saves and restores them through the operations below; what each
// kind does belongs to its own class (specials/).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "restaurant/Customer.h"
#include "server/Records/ProfileRecords.h"

namespace engine {
class Button;
}
class CustomerControllerSpecial;
class IntroController;

class SpecialCustomer : public Customer {
 public:
  static constexpr float ButtonAnimTime = 0.1f;
  static constexpr float PressScale = 1.04f;
  // Held still this near its waiting point or door (others stand there), it is there.
  static constexpr float CrowdedArrivalDistance = 1.5f;

  // The server's attribute names.
  static constexpr const char* number_tap_to_chase = "number_tap_to_chase";
  static constexpr const char* decrease_number_tab_to_chase_customer = "decrease_number_tab_to_chase_customer";
  static constexpr const char* customer_flow_update = "customer_flow_update";
  static constexpr const char* customer_flow_update_direct = "customer_flow_update_direct";
  static constexpr const char* reward_shell = "reward_shell";
  static constexpr const char* interval_spew_trash = "interval_spew_trash";
  static constexpr const char* active_time = "active_time";
  static constexpr const char* wait_time = "wait_time";
  static constexpr const char* num_trash_left_to_take_effect = "num_trash_left_to_take_effect";
  static constexpr const char* num_shell_steal_before_leave = "number_steal";

  // The star above the head, shown while the customer waits for a tap.
  engine::Ref<engine::GameObject> starAnimObj;
  // The template's button over the customer; a press runs OnClick.
  engine::Ref<engine::Button> button;
  // Whether reaching the waiting point starts the hangout by itself once
  // the intro dialog was seen (template value).
  bool isHangoutable = false;
  // Its own act is running (singing, live-streaming, drinking): Brutus and
  // ink do not send it out meanwhile.
  bool isUsingEffect = false;
  bool canClick = false;
  bool isIntroDialogPlayed = false;
  bool isIntroComicPlayed = false;
  // The running countdown of the current phase (waiting or act), seconds.
  float stayAtRestaurantTime = 0;
  std::vector<CustomerAttribute> rawAttributesList;
  // From "wait_time" and "active_time"; -1 until read and when missing.
  float waitTime = -1;
  float activeTime = -1;
  // Mission reports still to send: the player tapped it; it was chased out.
  bool _clickInteract = false;
  bool _clickChase = false;
  // The visit the server handed out when it walked in; whatever it gives
  // (shells, a reward, the mission reports) names it. 0 until the answer.
  std::int64_t visitId = 0;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  using Customer::Init;
  virtual void Init(const std::vector<CustomerAttribute>& attributes);
  void GoIntoRestaurant() override;
  void LeaveRestaurant(bool isAngry) override;
  void OnDeSpawn() override;
  void Reset() override;
  virtual Restaurant::SavedSpecialCustomer Clone() const;
  void Copy(const Restaurant::SavedCustomer& record) override;
  // Copy from a saved special customer: id, state, tap, seen dialog, countdown.
  virtual void CopySpecial(const Restaurant::SavedSpecialCustomer& record);

  // Where it waits for its tap; the kinds give their own point.
  virtual engine::Vector3 WaitingPoint() const { return {}; }
  virtual void OnClick();
  virtual void Hangout(bool shouldUpdateStayAtRestaurantTime);
  virtual void OnLeave() {}
  virtual void OnReachWaitingPoint();
  virtual void CalculateAttributes();

  // What a restored special customer resumes; each kind gives them meaning.
  virtual void Sing(bool /*shouldUpdateStayAtRestaurantTime*/) {}
  virtual void Drink(bool /*shouldUpdateStayAtRestaurantTime*/) {}

  // Attributes by name. A value that is not a number reads as missing (-1),
  // with a warning, so one bad value never stops a customer.
  const CustomerAttribute* GetAttribute(const std::string& name) const;
  int GetAttributeAsInt(const std::string& name) const;
  float GetAttributeAsFloat(const std::string& name) const;
  // The value text; empty when missing.
  std::string GetAttributeAsString(const std::string& name) const;

  // Asks the server for this customer's visit. While the answer is out a tap
  // on it waits, and is answered once the visit is in; a refusal or a
  // failure sends it away, as nothing it gave could be paid.
  void StartVisit();
  bool visitPending() const { return visitPending_; }

  void UpdateIntroPlayed();
  void ShowStar();
  void HideStar();
  void ShowStarAndCanClick();
  void SubmitMissionProgress();

  // The tap feedback of special customers: the object grows to 1.04 times
  // its size in 0.1 s and back to 1 in 0.1 s, then the action runs (not when
  // the object went meanwhile). Ink on the floor presses the same way, by
  // its own measure.
  static void Press(engine::GameObject* target, std::function<void()> action, float scale = PressScale,
                    float seconds = ButtonAnimTime);

  void Do_ChaseOut_Customer() { _clickChase = true; }
  void Shoo();
  // Leaves, unless it is a trouble-maker or busy with its own act.
  void OnBeChaseOutBySpecialCustomer();

  // Its intro comic or dialog is on screen now.
  bool IsShowingIntro() const;
  CustomerControllerSpecial* Controller() const;

 protected:
  void OnReachedDestination() override;
  // The kind's own step, every frame while its intro is not on screen.
  virtual void SpecialUpdate() {}
  // The kind's bus listeners, added while it is active.
  virtual void AddListeners() {}
  virtual void RemoveListeners() {}
  // The scheduler, when the service object has one.
  static IntroController* Intros();

 private:
  bool listening_ = false;
  bool visitPending_ = false;
  bool tapWaiting_ = false;  // tapped while its visit was being asked for
  int visitAsk_ = 0;  // tells this stay's answer from an earlier one's
};
