/*
 * Passes entry scene registration straight on to the restaurant's own function.
 */
#include "entry/EntryScenes.h"

#include "restaurant/RestaurantScene.h"

void RegisterEntryScenes() { RegisterRestaurantScene(); }
