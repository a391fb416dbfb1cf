#pragma once
// The base of the special customers (the musician, the trouble-makers, the
// visitors). The clock brings at most one at a time; the special-customer
// controller spawns, saves and restores them through the operations below.
// What each one does in the restaurant belongs to its own class: this base
// only keeps the attributes it was given, its saved fields, and takes
// itself off the list of present specials when it goes back to its pool.
#include <string>
#include <vector>

#include "restaurant/Customer.h"
#include "server/Records/ProfileRecords.h"

class SpecialCustomer : public Customer {
 public:
  std::vector<CustomerAttribute> attributes;
  bool isHangoutable = false;
  bool isUsingEffect = false;
  bool canClick = false;
  bool isIntroPlayed = false;
  float stayAtRestaurantTime = 0;
  int tapCount = 0;

  using Customer::Init;
  virtual void Init(const std::vector<CustomerAttribute>& customerAttributes);
  void OnDeSpawn() override;
  virtual Restaurant::SavedSpecialCustomer Clone() const;
  void Copy(const Restaurant::SavedCustomer& record) override;
  virtual void CopySpecial(const Restaurant::SavedSpecialCustomer& record);

  // What a restored special customer resumes; each kind gives them meaning.
  virtual void ShowStarAndCanClick() {}
  virtual void Sing(bool /*shouldUpdateStayAtRestaurantTime*/) {}
  virtual void Hangout(bool /*shouldUpdateStayAtRestaurantTime*/) {}
  virtual void Drink(bool /*shouldUpdateStayAtRestaurantTime*/) {}

  // An attribute's value by name; -1 when it is missing or not a number.
  float GetAttributeAsFloat(const std::string& name) const;
};
