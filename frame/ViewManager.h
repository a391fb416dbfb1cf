#pragma once
// Opens and closes views by id. Until the views themselves exist, a request
// is only recorded and logged, so start-up can be followed in the log.
#include <any>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "frame/ViewId.h"

using ViewParams = std::map<std::string, std::any>;

class ViewManager : public engine::Component {
 public:
  struct Request {
    ViewId id;
    std::optional<UI_Manager_System::ViewType> typeToHide;
    float delay;
    bool forced;
  };

  void HideAllAndShow(ViewId viewIdToShow, std::optional<UI_Manager_System::ViewType> viewTypeToHide = std::nullopt,
                      const ViewParams& _params = {}, float delay = 0, bool forced = false);

  const std::vector<Request>& requests() const { return _requests; }

 private:
  std::vector<Request> _requests;
};
