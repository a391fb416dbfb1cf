/*
 * Shows the island the player picked on the map and starts the trip there. Initialising takes the
 * island id from the parameters, looks up its record and fills in the name, pictures and
 * ingredient cells. Pressing start locks the button and asks the server to save the visit; success
 * loads the island, or only updates the map if the view has been closed, while a refusal unlocks
 * the button and shows why. The ingredient cells are kept between openings, and they message one
 * another so that opening one name tag closes those of other ingredients.
 */
#include "world/StartJourneyView.h"

#include <fmt/format.h>

#include "engine/Assets.h"
#include "engine/MessageBus.h"
#include "engine/tween/Tween.h"
#include "entry/LoadingViews.h"
#include "frame/Buttons/Button_.h"
#include "frame/Events.h"
#include "frame/Services.h"
#include "frame/ViewManager.h"
#include "server/APICaller.h"
#include "server/DataManager.h"

namespace GameView {

using Map::IslandId;

// ---------------------------------------------------------------- the ingredient list

void Scroller_IngredientsAtStartJourneyView::InitScroller(
    const std::vector<IngredientAtStartJourneyView>& ingredients) {
  // The list is stored first because the cell count and every cell's data are read from it.
  _sources = ingredients;
  engine::RectTransform* content = scroller ? scroller->content.get() : nullptr;
  // Hides all kept cells; filling a cell switches it on again. Going from five ingredients to
  // three thus leaves the last two cells hidden instead of showing old entries.
  for (auto& cell : cells_) {
    if (cell) cell->gameObject->SetActive(false);
  }
  if (content != nullptr) {
    content->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, cellWidth * static_cast<float>(_sources.size()));
    content->SetAnchoredPosition({0, content->anchoredPosition().y});
  }
  if (scroller) scroller->StopMovement();
  // Every cell is built at once, not as it scrolls into sight, so the cost grows with the list.
  for (int i = 0; i < GetNumberOfCells(); ++i) GetCellView(i);
}

IngredientStartJourneyCellView* Scroller_IngredientsAtStartJourneyView::GetCellView(int index) {
  if (index < 0 || index >= GetNumberOfCells()) return nullptr;
  const auto at = static_cast<std::size_t>(index);
  // Cells are created up to the wanted index and their place in the vector is that index. A failed
  // creation still adds an empty entry, so the loop ends and the null test below handles it.
  while (cells_.size() <= at) {
    engine::RectTransform* content = scroller ? scroller->content.get() : nullptr;
    engine::GameObject* go = engine::Assets::Instantiate(cellPrefab, content);
    cells_.emplace_back(go != nullptr ? go->GetComponent<IngredientStartJourneyCellView>() : nullptr);
  }
  IngredientStartJourneyCellView* cell = cells_[at].get();
  if (cell == nullptr) return nullptr;
  if (auto* rt = dynamic_cast<engine::RectTransform*>(cell->transform)) {
    // The half puts the cell's anchor point in the middle of its slot: at a width of 100, index 2
    // lands at 250.
    rt->SetAnchoredPosition({cellWidth * (static_cast<float>(index) + 0.5f), 0});
  }
  const IngredientAtStartJourneyView& entry = _sources[at];
  // The ingredient's id also serves as the source id, so it is what the name tag messages compare.
  cell->SetData(entry.name, entry.id, entry.id);
  return cell;
}

void IngredientStartJourneyCellView::OnEnable() {
  if (listening_) return;
  engine::Messenger::AddListener(MapEvent::JourneyNameTag, this, &IngredientStartJourneyCellView::JourneyNameTag_Event);
  listening_ = true;
}

void IngredientStartJourneyCellView::OnDisable() {
  if (!listening_) return;
  engine::Messenger::RemoveListener(MapEvent::JourneyNameTag, this,
                                    &IngredientStartJourneyCellView::JourneyNameTag_Event);
  listening_ = false;
}

void IngredientStartJourneyCellView::SetData(const std::string& name, int ingredientID, int sourceID) {
  if (!allIngredientAssetsHandler) {
    if (DataManager* data = Data()) allIngredientAssetsHandler = data->allIngredientAsset;
  }
  if (image && allIngredientAssetsHandler) {
    const std::string sprite = allIngredientAssetsHandler->GetImage(ingredientID, false);
    // With no sprite name found, the cell keeps the picture it already has.
    if (!sprite.empty()) image->sprite = sprite;
  }
  gameObject->SetActive(true);
  if (nameText) nameText->SetText(name);
  if (namePopup) namePopup->SetActive(false);
  _namePopupShowed = false;
  currentId = sourceID;
}

namespace {
// Takes the reference by value because the routine outlives the call that starts it, and tests it
// after the wait in case the cell is gone by then.
engine::Routine HideAfter(engine::Ref<IngredientStartJourneyCellView> cell, float seconds) {
  co_await engine::WaitForSeconds{seconds};
  if (cell) cell->Hide_NamePopup();
}
}  // namespace

void IngredientStartJourneyCellView::Show_NamePopup() {
  // A press while the tag is open is ignored, so it does not lengthen the time the tag stays up.
  if (namePopup && namePopup->activeSelf()) return;
  engine::Ref<IngredientStartJourneyCellView> self(this);
  Button_::Press_(rect.get(), [self] {
    if (!self) return;
    // Tells the other cells to close their tags. This cell hears the message too, but its own id
    // matches, so it leaves itself alone.
    engine::Messenger::Broadcast(MapEvent::JourneyNameTag, self->currentId);
    if (self->namePopup) self->namePopup->SetActive(true);
    self->_namePopupShowed = true;
    // A timer left from an earlier showing would hide the new tag too soon, so it is stopped
    // before another starts.
    self->hideTag_.Stop();
    self->hideTag_ = self->StartCoroutine(HideAfter(self, NameTagSeconds));
  });
}

void IngredientStartJourneyCellView::JourneyNameTag_Event(int id) {
  if (id != currentId) Hide_NamePopup();
}

void IngredientStartJourneyCellView::Hide_NamePopup() {
  if (namePopup) namePopup->SetActive(false);
  _namePopupShowed = false;
}

// ---------------------------------------------------------------- the view

void StartJourneyView::Initialize(const ViewParams& params_) {
  BaseView::Initialize(params_);
  if (!params_.empty()) {
    if (auto id = GetViewParam<IslandId>(params_, ClickIslandId)) clickedIslandID = *id;
    if (DataManager* data = Data()) {
      for (const IslandData& island : data->islands) {
        if (island.id == static_cast<int>(clickedIslandID)) currentIslandData = island;
      }
    }
  }
  // Comes last because it fills the view from the island id and record chosen above.
  Init();
}

void StartJourneyView::Init() {
  if (viewContainerGo) viewContainerGo->transform->SetLocalPosition(UpPosInit);
  if (islandNameText) islandNameText->SetText(currentIslandData.name);
  if (islandDescText) islandDescText->SetText(currentIslandData.description);
  ShowTravelingSpriteById();
  SetHarvestStoreIcon();
  _travelTimeInSecond = 2;
  ShowIngredientsFoundAtTheIsland();
  // Clears what an earlier trip left behind, so a view opened again has a working button and no
  // old message.
  savingVisit_ = false;
  if (startButton) startButton->SetInteractable(true);
  if (messageText) messageText->SetText("");
}

void StartJourneyView::ShowTravelingSpriteById() {
  // Stays null for an id without a case, and the image is then left untouched.
  const std::string* sprite = nullptr;
  switch (clickedIslandID) {
    case IslandId::KavraFujiSan:
      sprite = &kavraIcon;
      break;
    case IslandId::BenjiRanch:
      sprite = &benjiIcon;
      break;
    case IslandId::CaveIsland:
      sprite = &caveIcon;
      break;
    case IslandId::InconvenientStore:
      sprite = &inconvenientStoreIcon;
      break;
    case IslandId::WinterWonderland:
      sprite = &winterIcon;
      break;
    case IslandId::TropicalParadise:
      sprite = &tropicalParadiseIcon;
      break;
    case IslandId::HanamiIsland:
      sprite = &hanamiIcon;
      break;
    case IslandId::EasterNest:
      sprite = &easterIcon;
      break;
    case IslandId::ToyFare:
      sprite = &toyFareIcon;
      break;
    case IslandId::WaterfallBoost:
      sprite = &waterfallIcon;
      break;
    case IslandId::MapleTown:
      sprite = &mapleIcon;
      break;
    case IslandId::ZeusCreek:
      sprite = &zeusIcon;
      break;
  }
  if (sprite != nullptr && islandImage) islandImage->sprite = *sprite;
}

void StartJourneyView::SetHarvestStoreIcon() {
  const std::string* sprite = nullptr;
  switch (clickedIslandID) {
    case IslandId::KavraFujiSan:
    case IslandId::BenjiRanch:
    case IslandId::TropicalParadise:
    case IslandId::EasterNest:
    case IslandId::MapleTown:
      sprite = &harvestIcon;
      break;
    case IslandId::InconvenientStore:
    case IslandId::HanamiIsland:
    case IslandId::ToyFare:
    case IslandId::ZeusCreek:
      sprite = &storeIcon;
      break;
    case IslandId::CaveIsland:
    case IslandId::WaterfallBoost:
      sprite = &fishingIcon;
      break;
    // Named without an icon of its own, so the image keeps its current sprite.
    case IslandId::WinterWonderland:
      break;
  }
  if (sprite != nullptr && harvestStoreImg) harvestStoreImg->sprite = *sprite;
}

void StartJourneyView::ShowIngredientsFoundAtTheIsland() {
  if (ingredientsScroller) ingredientsScroller->InitScroller(currentIslandData.allIngredients);
}

// The container was put at its raised position by Init and slides from there to the origin; hiding
// sends it back the same way.
void StartJourneyView::OnStartShowing() {
  BaseView::OnStartShowing();
  if (viewContainerGo) {
    engine::Tweens::LocalMove(viewContainerGo->transform, {0, 0, 0}, WalkInTime()).SetEase(engine::Ease::InOutQuad);
  }
}

void StartJourneyView::OnEndHiding() {
  BaseView::OnEndHiding();
  // Map nodes that test this flag, such as the ship's, count the interface as closed from here on.
  if (DataManager* data = Data()) data->isShowingUI = false;
  if (viewContainerGo) {
    engine::Tweens::LocalMove(viewContainerGo->transform, UpPosInit, WalkOutTime()).SetEase(engine::Ease::InOutQuad);
  }
}

void StartJourneyView::CloseThisViewAndShowShipMenu() {
  // Only hides this view; the rest of the closing happens in OnEndHiding.
  if (ViewManager* views = Views()) views->Hide(this);
}

void StartJourneyView::PressBtn_StartJourney(engine::RectTransform* rect) {
  // The flag is set before the button's press callback runs, so further presses are dropped until
  // the save succeeds or is refused, or the view is initialised again.
  if (savingVisit_) return;
  savingVisit_ = true;
  if (startButton) startButton->SetInteractable(false);
  if (messageText) messageText->SetText("");
  engine::Ref<StartJourneyView> self(this);
  Button_::Press_(rect, [self] {
    if (self) self->CallApiTo_SaveVisitingIsland();
  });
}

void StartJourneyView::CallApiTo_SaveVisitingIsland() {
  APICaller* api = Api();
  if (api == nullptr) {
    // Takes the same path as a server refusal, so the button is unlocked; the empty text selects
    // the general message.
    OnVisitRefused("");
    return;
  }
  // The island is loaded only once the server holds the visit, so the ship
  // and the server never disagree about where it is.
  engine::Ref<StartJourneyView> self(this);
  // The answer may arrive after the view is destroyed, so both callbacks test their reference
  // before touching it.
  api->SaveIslandsVisiting(
      clickedIslandID,
      [self] {
        if (!self) return;
        self->savingVisit_ = false;
        // Loading the island hides other views and takes over the screen, so it happens only if
        // the player still has this view open.
        if (self->gameObject->activeInHierarchy()) {
          self->Do_StartJourney();
        } else {
          // Closed while the visit was being saved: the ship still moves there on the map.
          engine::Messenger::Broadcast(MapEvent::MapDataLoaded_SetShipPosition_SetIslandState);
        }
      },
      [self](int, const std::string& message) {
        if (self) self->OnVisitRefused(message);
      });
}

// Unlocks the button so the player can try again. A server text is added to the sentence: "No
// wind" gives "The ship could not set sail: No wind".
void StartJourneyView::OnVisitRefused(const std::string& message) {
  savingVisit_ = false;
  if (startButton) startButton->SetInteractable(true);
  if (messageText) {
    messageText->SetText(message.empty() ? std::string("The ship could not set sail. Please try again.")
                                         : "The ship could not set sail: " + message);
  }
}

void StartJourneyView::Do_StartJourney() { Loading_MapToIsland::HideAll_ShowThisView(clickedIslandID); }

// Drops any fraction of a second and splits the rest: 125 gives "2 minutes 5 seconds" and 61 gives
// "1 minute 1 second". Zero minutes are left out, but seconds are always written, so 60 gives "1
// minute 0 second".
void StartJourneyView::SetTravelTime() {
  const int total = static_cast<int>(_travelTimeInSecond);
  const int minutes = total / 60;
  const int seconds = total % 60;
  std::string text;
  if (minutes >= 2)
    text += fmt::format("{0} minutes ", minutes);
  else if (minutes == 1)
    text += "1 minute ";
  if (seconds >= 2)
    text += fmt::format("{0} seconds", seconds);
  else if (seconds == 1)
    text += "1 second";
  else
    text += "0 second";
  _travelTimeStrBuilder = text;
}

}  // namespace GameView
