#pragma once
// The start-journey view (50000): tapping an open island other than the one
// the ship is at drops this panel in, with the island's name, description,
// picture, kind (harvest, fishing or store) and the ingredients found there.
// Its start button records the visit on the server and, once the server has
// agreed, loads the island; a refused visit keeps the player on the map with
// the server's reason.
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frame/Views/BaseView.h"
#include "server/Catalogues/AssetCatalogues.h"
#include "server/Records/IslandId.h"
#include "server/Records/IslandRecords.h"

namespace GameView {

class IngredientStartJourneyCellView;

// The horizontal list of the island's ingredients, one cell each.
class Scroller_IngredientsAtStartJourneyView : public engine::Component {
 public:
  engine::Ref<engine::ScrollRect> scroller;
  std::string cellPrefab;  // the cell template's prefab key
  float cellWidth = 120.0f;
  std::vector<IngredientAtStartJourneyView> _sources;

  void InitScroller(const std::vector<IngredientAtStartJourneyView>& ingredients);
  int GetNumberOfCells() const { return static_cast<int>(_sources.size()); }
  float GetCellViewSize() const { return cellWidth; }
  // The cell showing entry `index`.
  IngredientStartJourneyCellView* GetCellView(int index);
  const std::vector<engine::Ref<IngredientStartJourneyCellView>>& cells() const { return cells_; }

 private:
  std::vector<engine::Ref<IngredientStartJourneyCellView>> cells_;
};

// One ingredient: its picture, and its name in a tag while it is tapped.
class IngredientStartJourneyCellView : public engine::Component {
 public:
  static constexpr float NameTagSeconds = 3.0f;

  std::shared_ptr<AllIngredientAssetsHandler> allIngredientAssetsHandler;
  engine::Ref<engine::RectTransform> rect;
  engine::Ref<engine::Image> image;
  engine::Ref<engine::GameObject> namePopup;
  engine::Ref<engine::Text> nameText;
  int currentId = 0;
  bool _namePopupShowed = false;

  void OnEnable() override;
  void OnDisable() override;

  void SetData(const std::string& name, int ingredientID, int sourceID);
  void Show_NamePopup();
  void JourneyNameTag_Event(int id);
  void Hide_NamePopup();
  void LoadImage(const std::string& /*url*/) {}

 private:
  bool listening_ = false;
  engine::RoutineHandle hideTag_;
};

// A scene holder with no behaviour of its own.
class InstructionScroller : public engine::Component {};

class StartJourneyView : public Utilities::UI_Manager_System::BaseView {
 public:
  static constexpr const char* ClickIslandId = "ClickIslandId";
  static constexpr engine::Vector3 UpPosInit{0, 1500, 0};
  static constexpr float kWalkTime = 0.12f;

  engine::Ref<engine::GameObject> viewContainerGo;
  engine::Ref<engine::Text> islandNameText, islandDescText;
  engine::Ref<engine::Image> islandImage, harvestStoreImg;
  std::string kavraIcon, benjiIcon, caveIcon, easterIcon, hanamiIcon, inconvenientStoreIcon, mapleIcon, toyFareIcon,
      tropicalParadiseIcon, waterfallIcon, zeusIcon, winterIcon;
  std::string harvestIcon, fishingIcon, storeIcon;
  engine::Ref<Scroller_IngredientsAtStartJourneyView> ingredientsScroller;
  // The start button waits while the visit is being saved; the message
  // tells why a visit was refused.
  engine::Ref<engine::Button> startButton;
  engine::Ref<engine::Text> messageText;

  Map::IslandId clickedIslandID{};
  IslandData currentIslandData;
  std::string _travelTimeStrBuilder;
  float _travelTimeInSecond = 0;

  ViewId Id() const override { return ViewId::StartJourneyView; }
  float WalkInTime() const override { return kWalkTime; }
  float WalkOutTime() const override { return kWalkTime; }
  void Initialize(const ViewParams& params_) override;
  void OnStartShowing() override;
  void OnEndHiding() override;

  void Init();
  void ShowTravelingSpriteById();
  void SetHarvestStoreIcon();
  void ShowIngredientsFoundAtTheIsland();
  void OnClickCloseBtn() { CloseThisViewAndShowShipMenu(); }
  void CloseThisViewAndShowShipMenu();
  void PressBtn_StartJourney(engine::RectTransform* rect);
  void CallApiTo_SaveVisitingIsland();
  void Do_StartJourney();
  void SetTravelTime();
  void LoadImage(const std::string& /*url*/) {}

  bool savingVisit() const { return savingVisit_; }

 private:
  void OnVisitRefused(const std::string& message);
  bool savingVisit_ = false;
};

}  // namespace GameView
