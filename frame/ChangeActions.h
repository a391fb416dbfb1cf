#pragma once
// What a currency change was, carried by "ShellChanged", "PearlChanged" and
// "GachaTokenChanged": the counters play their sound for earning and spending.

namespace Listener {

enum class ShellChangeAction : int {
  Earning = 0,
  Spending = 1,
  Unknown = 2,
};

enum class PearlChangeAction : int {
  Earning = 0,
  Spending = 1,
  Unknown = 2,
};

enum class GachaponChangeAction : int {
  Earning = 0,
  Spending = 1,
  Unknown = 2,
};

}  // namespace Listener
