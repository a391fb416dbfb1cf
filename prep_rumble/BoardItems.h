#pragma once
// An ingredient icon on the board: a small physics body that falls and
// settles in the frame and hands its press, the drag over it and the release
// to the game manager. It holds no game rules itself; the game manager, the
// obstacles and the obstacle growth tell it when to change state: selected
// in a link, being destroyed, frozen by ice (8 s, then it turns into ice),
// stuck to caramel, covered by jelly, turned into an obstacle, hidden.
#include <string>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/ui/PointerEvents.h"
#include "engine/window/ToggleWindow.h"
#include "prep_rumble/RumbleTypes.h"

namespace engine {
class Collider2D;
class Rigidbody2D;
class SpriteRenderer;
}  // namespace engine

namespace PrepRumble {

class RumbleGameManager;
class LinkageTrigger;
class Jelly;

class IngredientItem : public RumbleItem,
                       public engine::IPointerDownHandler,
                       public engine::IPointerEnterHandler,
                       public engine::IPointerUpHandler {
 public:
  static constexpr float kFrozenSeconds = 8.0f;

  IngredientType ingredientType = IngredientType::None;
  std::string asset;  // the prefab icons of this type are made from
  engine::Ref<engine::GameObject> shadow;
  engine::Ref<engine::GameObject> highlight;
  engine::Ref<engine::GameObject> ice;
  engine::Ref<engine::GameObject> explosionEffect;
  engine::Ref<engine::TransitionPlayer> iconPressTransition;
  engine::Ref<engine::Collider2D> thisCol;
  engine::Ref<LinkageTrigger> linkageTrigger;
  engine::Ref<engine::Rigidbody2D> rigid;
  engine::Ref<Jelly> jelly;
  bool becameJelly = false;
  engine::Ref<RumbleGameManager> gameManager;
  engine::RoutineHandle _becomeIceCo;

  bool IsFreeze = false;    // stuck to caramel
  bool IsFrozen = false;    // frozen by an ice cube
  bool IsSelected = false;  // in the open link
  bool ItemGonnaBeDestroy = false;
  bool ShowingTimerAtThis = false;
  bool BecameJelly() const { return becameJelly; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerEnter(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
  // Offers this icon to the open link, as the pointer coming onto it does.
  void OfferToLink();

  void Hide();
  void RandomRotation();
  void SetGameManager(RumbleGameManager* manager);
  void SetIsSelected(bool value);
  void PlayScaleUpAnim();
  void ShowHighlight();
  void HideHighlight();
  void HideHighlightAndResetList();
  void ShowLinkageTrigger();
  void ShowExplosionFx();
  void DestroyByExplosion();
  void JellyExplode();
  void DestroyJelly();

  void StickWithCaramel();
  void UnFreeze();
  void BeginFrozen();
  void UnFrozen();
  void KillIceRoutine();

  void BecomeIce(bool isFirstTimeSpawnIce);
  void BecomeButter();
  void BecomeCaramel();
  void BecomePotato();
  void BecomeJellyItem(const std::string& sprite);
  void HideLinkageTimerWhenSelectingThis();

  void AddToListOfAllItemSurroundButters();
  void RemoveFromListOfAllItemSurroundButters();
  void SelfRemoveFromAllItemAndSelected();
  void HideItemObj();
  void FreezeForTutorial();

 private:
  // The shared scheme of the four obstacle transformations.
  void TurnIntoObstacle(const std::string& prefab, float destroyDelay);
  bool RoundStopsInput() const;
  engine::Routine BecomeIceCountdown();
  engine::Routine ExplodeAndGo();
  bool listening_ = false;
};

}  // namespace PrepRumble
