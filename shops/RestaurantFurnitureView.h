/*
 * Narrows the shared furniture shop to the restaurant by overriding its view id and place.
 */
#pragma once
#include "shops/FurnitureShopView.h"

// The dining room's furniture shop.
class RestaurantFurnitureView : public FurnitureShopView {
 public:
  ViewId Id() const override { return ViewId::RestaurantFurnitureView; }
  const FurniturePlace& place() const override { return FurniturePlace::Restaurant(); }
};
