#pragma once
// Whether the player holds enough shells for a purchase.
namespace Utilities {

class ShellChecker {
 public:
  // The player's shell balance is at least price. Without the service
  // object or its data manager the balance counts as 0. A shortfall is
  // reported as a warning in development builds.
  static bool IsEnoughMoney(int price);
};

}  // namespace Utilities
