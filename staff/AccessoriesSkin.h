#pragma once
// The accessories a staff bear can wear: each is a full set of frame lists
// that replaces the bear's own when the accessory is equipped.
#include <vector>

#include "engine/Object.h"
#include "frame/Animation/Staff_AutoAnim.h"

namespace GameController::StaffController {

struct AccessorySkinData {
  int accessoryId = 0;  // the accessory's server id
  Staff_AutoAnim::SpriteList idleSpriteList;
  Staff_AutoAnim::SpriteList walkingSpriteList;
  Staff_AutoAnim::SpriteList workingSpriteList;
  Staff_AutoAnim::SpriteList chasingSpriteList;
};

class AccessoriesSkin : public engine::Component {
 public:
  engine::Ref<Staff_AutoAnim> _autoAnim;
  std::vector<AccessorySkinData> _skin;
  int accessoryIdx = -1;

  // Applies, in list order, the first skin entry of each id; ids this bear
  // has no entry for are skipped, so the last matching id shows.
  void ApplyAccessoryByIds(const std::vector<int>& ids);
  void ApplyAccessoryById(int id);
  Staff_AutoAnim* GetAutoAnim() const { return _autoAnim.get(); }

 private:
  void Apply(const AccessorySkinData& data);
};

}  // namespace GameController::StaffController
