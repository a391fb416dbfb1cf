#pragma once
// The prizes of a Gachapon draw: one slot for a single draw, ten for a
// ten-draw. When the player taps to continue, the won currencies are added
// (the close action) and every duplicate accessory turns into a shell that
// flies to the counter, after which its shells are added (the duplicate
// action, once per duplicate). Hiding always tells the draw screen to
// refresh (CLOSE_DRAW), once per showing.
#include <functional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frame/Animation/AutoAnimationUIOnceWithAction.h"
#include "server/Records/GachaponRecords.h"

namespace Gachapon {

class GachaponItemView : public engine::Component {
 public:
  engine::Ref<engine::GameObject> mainContent;
  engine::Ref<engine::GameObject> _effect;  // the highlight of a new accessory
  engine::Ref<engine::Transform> _border;
  engine::Ref<engine::Image> _icon;
  engine::Ref<engine::GameObject> dupContent;
  engine::Ref<Utilities::AutoAnimationUIOnceWithAction> animDup;
  engine::Ref<engine::Image> dupShell;
  float _animTime = 0.5f;

  // Shows the prize's picture (PrizeSprite) popping up, and the highlight of a new accessory.
  void ShowReward(const std::string& sprite, bool showEffect);
  void ShowDuplicateAnim(std::function<void()> onStart, std::function<void()> onEnd);
  engine::Vector3 GetDupShellPos() const;
};

class GachaponDrawRewardPopup : public engine::Component {
 public:
  engine::Ref<engine::Transform> _content;
  std::vector<engine::Ref<GachaponItemView>> _items;
  engine::Ref<engine::Transform> _trCongratulation;
  engine::Ref<engine::Text> _tmpYouHave;  // may be absent
  engine::Ref<engine::Transform> _effConfecti;
  engine::Ref<engine::Transform> _tapToContinue;
  engine::Ref<engine::Button> _close;
  engine::Ref<engine::Image> shellClone;
  engine::Ref<engine::GameObject> target;
  std::function<void()> _onClosePopupReward;
  std::function<void()> _onEndDuplicateShellShow;
  std::vector<GachaponItem> rewards;
  float _animTime = 1.25f;
  float _delayAnim = 0.6f;

  void Awake() override;
  void Init(std::vector<GachaponItem> prizes, std::function<void()> onClose, std::function<void()> onDuplicate);
  void PlayRewardAnimation();
  void Hide(bool withAnim);
  void ResetUI();
  void ShowDuplicate(int index);
  void OnTapToContinue();

  // The line naming a prize: "You have received 1 Token!".
  static std::string YouHaveText(const GachaponItem& prize);
  // The prize's picture id: item_id, or the item's own id when item_id is 0.
  static int PrizeId(const GachaponItem& prize);
  // The prize's picture: an accessory's by its id ("accessory_501", the
  // picture the wiki shows it by), else the item's large picture from the
  // ingredient catalogue.
  static std::string PrizeSprite(const GachaponItem& prize);

 private:
  int duplicatesFlying_ = 0;
};

}  // namespace Gachapon
