/*
 * Finds a view's prefab key by id and fills the catalogue with entries for the ids it lacks.
 */
#include "frame/Views/ViewAssets.h"

#include <algorithm>

namespace Utilities::UI_Manager_System {

std::optional<std::string> ViewAssets::GetAssetById(ViewId selectId) const {
  // Walking backwards lets an entry appended later override an earlier one with the same id.
  for (auto it = views.rbegin(); it != views.rend(); ++it) {
    if (it->viewId == selectId) return it->viewAsset;
  }
  return std::nullopt;
}

void ViewAssets::AddViews() {
  int position = 0;
  for (ViewId id : kAllViewIds) {
    if (id == ViewId::None) continue;
    const bool present = std::any_of(views.begin(), views.end(), [id](const View& v) { return v.viewId == id; });
    if (!present) {
      // If only the third id is listed, the first goes in at 0 and the second at 1, ahead of it;
      // the clamp keeps the insert within a shorter list.
      const auto at = views.begin() + std::min<std::ptrdiff_t>(position, static_cast<std::ptrdiff_t>(views.size()));
      views.insert(at, View{id, {}});
    }
    ++position;
  }
}

}  // namespace Utilities::UI_Manager_System
