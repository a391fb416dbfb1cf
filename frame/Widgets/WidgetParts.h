#pragma once
// What the common widgets need from the scene that the engine does not
// model yet, and where they read the player's data.
//
// - AnimatorParameters: the named bool parameters of an animator ("Visible"
//   of the banners); the art's states read them, the renderer draws by them.
// - RendererMaterial: the material of the renderer on the same object
//   ("_Arc2" of the cooldown ring). A renderer shares its material until
//   someone asks for its own copy.
// - SpriteName: a sprite passed as a view parameter, so that a picture and a
//   text (both names) can be told apart.
// - PlayerReaders: the player data lives above the frame, so it installs
//   these readers when it is assembled; until then a widget reads user id 0
//   and no picture.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Object.h"
#include "engine/render/Material.h"

namespace Widgets {

class AnimatorParameters : public engine::Component {
 public:
  void SetBool(const std::string& name, bool value) { bools_[name] = value; }
  // False for a parameter never set.
  bool GetBool(std::string_view name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
  }

 private:
  std::map<std::string, bool, std::less<>> bools_;
};

// The material of the renderer on the same object.
class RendererMaterial : public engine::Component {
 public:
  std::shared_ptr<engine::Material> sharedMaterial;

  // The renderer's own material: made on the first call as a copy of the
  // shared one, so changing it changes this renderer only.
  engine::Material* material();
  bool hasOwnMaterial() const { return own_ != nullptr; }

 private:
  std::shared_ptr<engine::Material> own_;
};

struct SpriteName {
  std::string name;
};

struct PlayerReaders {
  // The signed-in player's id (the profile's id).
  static inline std::function<int()> userId;
  // The picture of an item id; `big` asks for the large version.
  static inline std::function<std::string(int itemId, bool big)> itemImage;

  static int UserId() { return userId ? userId() : 0; }
  static std::string ItemImage(int itemId, bool big) { return itemImage ? itemImage(itemId, big) : std::string(); }
  static void Reset() {
    userId = nullptr;
    itemImage = nullptr;
  }
};

}  // namespace Widgets
