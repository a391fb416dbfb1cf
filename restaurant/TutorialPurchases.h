#pragma once
// The first tutorial's furniture purchases, as far as the restaurant needs
// them: a first-level player who lacks the first table (178) or the first
// stove (201) gets them bought on the server and shown at once, with the
// first recipe's Chilli when the stove was missing (the tutorial buys it
// before the stove), then the profile is read again. The tutorial's own steps and views are not here.
#include <functional>

#include "engine/Routine.h"

class TutorialBuyIngredientFurniture {
 public:
  // OnDone once the profile was read again; onFailed (when given) when that reading failed.
  static void CompleteImportantApis(std::function<void()> OnDone, std::function<void()> onFailed = nullptr);

  // What the tutorial buys for the first recipe, Spicy Yakiniku.
  static constexpr int kTutorialIngredient = 97;  // Chilli
  static constexpr int kTutorialIngredientQuantity = 1;

 private:
  static engine::Routine Purchases(std::function<void()> OnDone, std::function<void()> onFailed);
};
