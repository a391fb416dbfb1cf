#pragma once
// The view catalogue: which prefab each view is made from.
#include <optional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "frame/ViewId.h"

namespace Utilities::UI_Manager_System {

struct View {
  ViewId viewId = ViewId::None;
  std::string viewAsset;  // prefab key; empty when none was authored
};

class ViewAssets : public engine::Component {
 public:
  std::vector<View> views;
  // The asset of the last entry with this id; none when no entry has it.
  std::optional<std::string> GetAssetById(ViewId selectId) const;
  // Authoring: an entry for every id that has none, in declaration order.
  void AddViews();
  void ClearViews() { views.clear(); }
};

}  // namespace Utilities::UI_Manager_System
