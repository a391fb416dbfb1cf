#pragma once
// A button that opens a view.
#include "engine/Object.h"
#include "frame/ViewId.h"

class ChangeView : public engine::Component {
 public:
  ViewId _viewId = ViewId::None;

  void Start() override;
};
