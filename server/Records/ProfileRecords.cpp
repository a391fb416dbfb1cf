/*
 * Answers questions about the profile's customers and keeps its list of shown tutorials. That list
 * is one comma-separated text, tutorialsShowed: the Tutorial...Done methods add their key through
 * UpdateIntroShowedLocally, which first asks IsShowedTutorial. Changes stay in this object;
 * nothing here sends them.
 */
#include "server/Records/ProfileRecords.h"

#include <algorithm>

Restaurant::CustomerID CustomerData::IdEnum() const {
  // Checked before the cast, so switches on the result meet declared values only.
  return Restaurant::IsDefinedCustomerID(id) ? static_cast<Restaurant::CustomerID>(id)
                                             : Restaurant::CustomerID::UNKNOWN;
}

std::string ProfileData::GetStringOfIntro(ViewId viewId) {
  switch (viewId) {
    case ViewId::Tutorial_BuyFurnitureIngredient: return KEY_TUTORIAL_BUY_FURNITURE_INGREDIENT;
    case ViewId::Tutorial_MiniGame: return KEY_TUTORIAL_MINI_GAME;
    case ViewId::TutorialHarvesting: return KEY_TUTORIAL_HARVEST;
    case ViewId::TutorialIslandTraveling: return KEY_TUTORIAL_TRAVEL;
    case ViewId::TutorialUnlockingRecipe: return KEY_TUTORIAL_UNLOCK_RECIPE;
    case ViewId::Tutorial_FishRace: return KEY_TUTORIAL_FISH_RACE;
    case ViewId::Tutorial_Cabin: return KEY_TUTORIAL_CABIN;
    case ViewId::Tutorial_Chirashi: return KEY_TUTORIAL_CHIRASHI;
    // This text is not empty, so UpdateIntroShowedLocally would store it as a key.
    default: return "Unknown";
  }
}

bool ProfileData::IsShowedTutorial(std::string_view tutorialKey) const {
  // Without this an empty key would match an empty list.
  if (tutorialKey.empty()) return false;
  const std::string_view list = tutorialsShowed;
  for (std::size_t from = 0; from <= list.size();) {
    // min turns "not found" into the list's end, so the last key is compared too. For
    // "cabin,harvest" from goes 0, 6, 14 and passes the size, 13.
    const std::size_t comma = std::min(list.find(',', from), list.size());
    if (list.substr(from, comma - from) == tutorialKey) return true;
    from = comma + 1;
  }
  return false;
}

bool ProfileData::HaveToShowTutorialLv2_MiniGame() const { return !IsShowedTutorial(KEY_TUTORIAL_MINI_GAME); }

void ProfileData::UpdateIntroShowedLocally(std::string_view introName) {
  if (introName.empty() || IsShowedTutorial(introName)) return;
  if (!tutorialsShowed.empty()) tutorialsShowed += ',';
  tutorialsShowed += introName;
}

void ProfileData::TutorialLv2Done() { UpdateIntroShowedLocally(KEY_TUTORIAL_MINI_GAME); }

void ProfileData::TutorialLv3HarvestDone() { UpdateIntroShowedLocally(KEY_TUTORIAL_HARVEST); }

void ProfileData::TutorialLv3RecipeDone() { UpdateIntroShowedLocally(KEY_TUTORIAL_UNLOCK_RECIPE); }

void ProfileData::TutorialLv5Done() { UpdateIntroShowedLocally(KEY_TUTORIAL_TRAVEL); }

void ProfileData::TutorialPrepRumbleLevelDone(int level) {
  // Level 2 adds "mini-game_2", which leaves "mini-game" itself unshown.
  UpdateIntroShowedLocally(std::string(KEY_TUTORIAL_MINI_GAME) + "_" + std::to_string(level));
}

std::vector<CustomerData> ProfileData::SpecialCustomers() const {
  std::vector<CustomerData> special;
  for (const CustomerData& customer : customers) {
    // Copies the customer, so edits to the result don't reach the profile.
    if (customer.IsSpecialCustomer()) special.push_back(customer);
  }
  return special;
}

void ProfileData::Reset_Profile() {
  id = 0;
  level = 0;
  email.clear();
  miniGameTicket = 0;
  staffs.clear();
  restaurants.clear();
  kitchens.clear();
  customers.clear();
  orderableRecipes.clear();
}
