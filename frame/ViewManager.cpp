#include "frame/ViewManager.h"

#include "frame/DebugUtil.h"

void ViewManager::HideAllAndShow(ViewId viewIdToShow, std::optional<UI_Manager_System::ViewType> viewTypeToHide,
                                 const ViewParams& /*_params*/, float delay, bool forced) {
  _requests.push_back({viewIdToShow, viewTypeToHide, delay, forced});
  Utilities::DebugUtil::Log("HideAllAndShow asked for view " + std::to_string(static_cast<int>(viewIdToShow)) +
                                "; views are not built yet, so nothing is shown.",
                            10);
}
