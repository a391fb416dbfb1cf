/*
 * Fits the shared furniture shop to the kitchen by overriding just its view id and place.
 */
#pragma once
#include "shops/FurnitureShopView.h"

// The kitchen's furniture shop.
class KitchenFurnitureView : public FurnitureShopView {
 public:
  ViewId Id() const override { return ViewId::KitchenFurnitureView; }
  const FurniturePlace& place() const override { return FurniturePlace::Kitchen(); }
};
