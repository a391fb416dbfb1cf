#pragma once
// A table of the dining room: free or taken by one seated customer, the seat
// a customer walks to, the point its serve shells land on, and the dish that
// empties during the 4.5 s meal, announced on `onMealFinished` when it ends.
// Whoever seats the customers takes and frees it. Its furniture object
// decides whether it is in the room (RestaurantFurnitureObject, furnitureID =
// the table id).
#include <cstdint>
#include <optional>

#include "engine/Object.h"
#include "engine/Signal.h"
#include "engine/Timers.h"
#include "engine/pool/PoolRef.h"
#include "engine/render/Material.h"

namespace engine {
class SpriteRenderer;
}
class NormalCustomer;
class RestaurantFurnitureObject;
class TableController;

// A meal that ended: the table, and the visit of the customer who sat down
// to it (null once that visit ended).
struct MealFinished {
  TableController* table = nullptr;
  engine::PoolRef<NormalCustomer> diner;
};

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
  // Announced when a meal's 4.5 s are over.
  engine::Signal<const MealFinished&> onMealFinished;

  void OnDestroy() override;

  void InitTable();
  void OnActiveTable();
  // Taken by the customer, or free again.
  void OnOccupied(engine::Ref<NormalCustomer> customer) { customerIsServingByThis = std::move(customer); }
  void Free() { customerIsServingByThis = nullptr; }
  bool IsAvailable() const;
  // The dish shows and empties over the meal, which ends for `diner`.
  void PlayEatingAnim(int recipeID, engine::PoolRef<NormalCustomer> diner);
  void LoadImageOfRecipe(int recipeID);
  void OnChangeFoodIconMatValue(float value);
  int TableId() const;

 private:
  engine::TimerHandle meal_;
};
