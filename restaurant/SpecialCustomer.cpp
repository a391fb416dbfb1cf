#include "restaurant/SpecialCustomer.h"

#include <charconv>

#include "restaurant/CustomerController.h"
#include "restaurant/CustomerControllerSpecial.h"

void SpecialCustomer::Init(const std::vector<CustomerAttribute>& customerAttributes) {
  Customer::Init();
  attributes = customerAttributes;
}

void SpecialCustomer::OnDeSpawn() {
  if (customerController && customerController->customerControllerSpecial) {
    customerController->customerControllerSpecial->Remove(this);
  }
  Customer::OnDeSpawn();
}

Restaurant::SavedSpecialCustomer SpecialCustomer::Clone() const {
  Restaurant::SavedSpecialCustomer saved;
  static_cast<Restaurant::SavedCustomer&>(saved) = CloneBase();
  saved.isHangoutable = isHangoutable;
  saved.isUsingEffect = false;
  saved.canClick = canClick;
  saved.isIntroPlayed = isIntroPlayed;
  saved.stayAtRestaurantTime = stayAtRestaurantTime;
  saved.tapCount = tapCount;
  return saved;
}

void SpecialCustomer::Copy(const Restaurant::SavedCustomer& record) { Customer::Copy(record); }

void SpecialCustomer::CopySpecial(const Restaurant::SavedSpecialCustomer& record) {
  Copy(record);
  isHangoutable = record.isHangoutable;
  canClick = record.canClick;
  isIntroPlayed = record.isIntroPlayed;
  stayAtRestaurantTime = record.stayAtRestaurantTime;
  tapCount = record.tapCount;
}

float SpecialCustomer::GetAttributeAsFloat(const std::string& name) const {
  for (const CustomerAttribute& a : attributes) {
    if (a.attributeName != name) continue;
    float value = 0;
    const char* begin = a.valueStr.data();
    const char* end = begin + a.valueStr.size();
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    return ec == std::errc() && ptr == end ? value : -1.0f;
  }
  return -1.0f;
}
