#pragma once
// The restaurant side of the first-day tutorial: the tutorial sits below the
// restaurant and reaches it through the FirstDayRestaurant this installs.

namespace app {

// Installs the game's restaurant as the first-day tutorial's; once per program.
void InstallFirstDayRestaurant();

}  // namespace app
