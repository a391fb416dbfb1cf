#pragma once
// The ship's travel pop-up (40015): to the world map, to the cabin, or close.
#include "engine/ui/Selectable.h"
#include "frame/Views/BaseView.h"

class PopupTravel : public Utilities::UI_Manager_System::BaseView {
 public:
  engine::Ref<engine::Button> btnWorldMap;
  engine::Ref<engine::Button> btnCabin;
  engine::Ref<engine::Button> btnClose;

  void Start() override;

  // What the three buttons do.
  void GoToWorldMap();
  void GoToCabin();
  void Close();
};
