#pragma once
// A material: named float properties a shader reads ("_Arc2" of a cooldown
// ring, "_ClipUvUp" of a dish that empties). A renderer that needs its own
// values keeps its own copy; copying a material copies its values.
#include <map>
#include <string>
#include <string_view>

namespace engine {

class Material {
 public:
  Material() = default;
  explicit Material(std::string materialName) : name(std::move(materialName)) {}

  std::string name;

  // 0 for a property never set.
  float GetFloat(std::string_view property) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? 0.0f : it->second;
  }
  void SetFloat(std::string_view property, float value) {
    auto it = floats_.find(property);
    if (it == floats_.end()) floats_.emplace(std::string(property), value);
    else it->second = value;
  }
  bool HasProperty(std::string_view property) const { return floats_.find(property) != floats_.end(); }

 private:
  std::map<std::string, float, std::less<>> floats_;
};

}  // namespace engine
