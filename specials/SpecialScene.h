#pragma once
// The special customers' templates and pools in the restaurant scene, and
// the ink blot's template. Their looks and sizes are content/restaurant/
// specials.json; the class each one is made of is its kind, registered by
// id (the trouble-makers here, the visitors with their own classes). An id
// whose kind is not registered gets no pool, so the clock never brings it.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {
class GameObject;
class Transform;
}
class RestaurantSceneMaster;
class SpecialCustomer;

namespace SpecialContent {

struct Template {
  int id = 0;
  std::string name;
  int pool = 1;
  bool hangoutable = false;
  // Placeholder sprites by act: "idle", "sing", "livestream", "spew_shell", "drink".
  std::map<std::string, std::string> sprites;
  float detectionRadius = 5;
  engine::Vector3 throwInkOffset{};
  float stealRadius = 0.5f;
  std::optional<engine::Vector2> chaseCollider;
};

struct Ink {
  std::vector<std::string> looks;  // three
  engine::Vector2 size;
  engine::Vector2 tapSize;
  engine::Vector2 collider;
  float throwForce = 1;
  float gravity = 1;
  float landAfterSeconds = 0.3f;
};

struct Specials {
  engine::Vector2 size;
  float triggerRadius = 0.35f;
  engine::Vector2 tapSize;
  engine::Vector2 starOffset, starSize;
  engine::Vector2 barOffset, barSize;
  // Where the sweeper's touch reaches a trouble-maker: the chasing sweeper
  // stops 2 away and the agents keep apart, so the feet alone never meet.
  engine::Vector2 hitBoxOffset, hitBoxSize;
  int customerLayer = 0;
  engine::Vector2 roomMin, roomMax;
  Ink ink;
  std::vector<Template> specials;

  const Template* Find(int id) const;
};

// Reads a specials file; a fault names the file and the member.
Specials Read(const std::string& text, const std::string& file = "specials.json");
// The compiled-in content/restaurant/specials.json.
const Specials& DefaultSpecials();

}  // namespace SpecialContent

// Makes the kind's component (and parts of its own) on a special customer's
// template root; the common parts are there already.
using SpecialKind = std::function<SpecialCustomer*(engine::GameObject& root, const SpecialContent::Template& t)>;
void RegisterSpecialKind(int id, SpecialKind kind);
// The kinds of Brutus, Cranky Inky and Greedy Crowley.
void RegisterTroubleMakerKinds();

// The name of the ink blot's prefab.
inline constexpr const char* kInkPrefab = "restaurant.ink";

// Builds one special customer's template object under parent (asleep);
// null when its id has no kind.
engine::GameObject* MakeSpecialCustomer(engine::Transform* parent, const SpecialContent::Template& t,
                                        const SpecialContent::Specials& all);
// Adds the special customers' pools, the customers' trouble-maker parts and
// the ink prefab to the restaurant scene of this master.
void BuildRestaurantSpecials(RestaurantSceneMaster& master, const SpecialContent::Specials& specials);
// Builds them into every "Restaurant" scene this engine loads; returns the
// listener's id (engine::SceneManager::RemoveSceneLoaded).
int RegisterRestaurantSpecials();
