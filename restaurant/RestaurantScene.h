#pragma once
// The "Restaurant" scene, built from the authored layout and the customer
// templates (content/restaurant/): camera and swipe area, the dining room
// and the kitchen with every furniture slot and its style looks, the walls
// and floors, the walkable area and the door's trigger areas, the customer
// controllers with one pool per normal customer, the money effects and the
// alert markers.
#include "restaurant/RestaurantContent.h"

// Adds the scene to the build list.
void RegisterRestaurantScene();

// Builds the scene's objects into the scene being loaded.
void BuildRestaurantScene(const RestaurantContent::Layout& layout, const RestaurantContent::Customers& customers);
