#pragma once
// A table of the dining room: free or taken by one seated customer, the seat
// a customer walks to, the point its serve shells land on, and the dish that
// empties during the 4.5 s meal. Its furniture object decides whether it is
// in the room (RestaurantFurnitureObject, furnitureID = the table id).
#include <cstdint>
#include <optional>

#include "engine/Object.h"
#include "engine/Timers.h"
#include "engine/render/Material.h"

namespace engine {
class SpriteRenderer;
}
class NormalCustomer;
class RestaurantFurnitureObject;

class TableController : public engine::Component {
 public:
  static constexpr float EATING_TIME = 4.5f;
  static constexpr const char* kClipProperty = "_ClipUvUp";

  engine::Ref<RestaurantFurnitureObject> restaurantFo;
  engine::Ref<engine::SpriteRenderer> _foodIcon;
  // The dish's material; none logs and leaves the dish as it is.
  std::optional<engine::Material> _foodIconMat;
  engine::Ref<engine::Transform> _customerSeatTransform;
  engine::Ref<NormalCustomer> customerIsServingByThis;
  engine::Ref<engine::Transform> shellSpawnPoint;

  void OnDestroy() override;

  void InitTable();
  void OnActiveTable();
  void OnOccupied(NormalCustomer* customer);
  bool IsAvailable() const;
  void PlayEatingAnim(int recipeID);
  void LoadImageOfRecipe(int recipeID);
  void OnChangeFoodIconMatValue(float value);
  int TableId() const;

 private:
  engine::TimerHandle meal_;
};
