#pragma once
// The "Gachapon" scene: a capsule machine. One draw costs a gachapon token,
// or is free while the player holds a free draw, or costs the configured
// pearls ("GACHAPON_PEARL_PRICE"), or is paid by watching a rewarded ad; ten
// draws cost ten tokens. The server decides the prizes; the machine plays its
// animation and the reward pop-up shows them, closing it adds the won
// currencies, and the balances are then read from the server again.
//
// Nothing is taken before the server has answered: the tokens, pearls, free
// draw or ad draw a draw uses are taken from the working copy when the
// server accepts it, so a refusal leaves every balance as it was. From a
// tap on a draw until the reward pop-up closes (or the server refuses)
// every button, the back button too, stays off.
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frame/ChangeActions.h"
#include "frame/Widgets/StateView.h"
#include "minigames/Gachapon/RewardPopup.h"
#include "minigames/UIGameManager.h"

namespace Gachapon {

// What the single-draw button spends.
enum class OneDrawState : int { NONE = 0, FREE = 1, PEARL = 2, SHOWADS = 3 };

class GachaponMainView : public MiniGame::UIViewBase {
 public:
  static constexpr int NUMBER_SINGLE_DRAW = 1;
  static constexpr int NUMBER_MULTIPLE_DRAW = 10;
  static constexpr const char* PEARL_PRICE = "GACHAPON_PEARL_PRICE";
  static constexpr const char* kNotEnoughTokens = "Not enough gachapon token!";
  static constexpr const char* kNotEnoughPearls = "Not enough pearls!";
  static constexpr const char* kNoPearlDraw = "The pearl draw is not available now.";
  static constexpr const char* kAdsNotFound = "Ads not found !!!";
  static constexpr const char* kWrongAnswer = "The draw could not be shown. Your balance has been refreshed.";
  static constexpr const char* DUPLICATED_ACCESSORY_SHELL_PRICE = "DUPLICATED_ACCESSORY_SHELL_PRICE";

  OneDrawState _oneDrawState = OneDrawState::NONE;
  engine::Ref<engine::Button> _btnBack, _btnDrawOne, _btnDrawTen, _btnBuyToken;
  engine::Ref<engine::GameObject> _notiFree, _notiBuyToken;
  engine::Ref<engine::Transform> _trHand, _trHandTarget;
  engine::Ref<engine::Transform> _trSwivelHead;
  engine::Ref<StateView> _shuffleBall;  // 0 still, 1 shuffling, 2 after the drop
  engine::Ref<engine::GameObject> _goBall1;
  engine::Ref<StateView> _ball1StateView;
  engine::Ref<engine::Transform> _trBall1Target;
  engine::Ref<engine::GameObject> _goBall2;
  engine::Ref<StateView> _ball2StateView;
  engine::Ref<engine::Transform> _trBall2Target;
  engine::Ref<GachaponDrawRewardPopup> _oneDraw, _tenDraw;
  engine::Ref<engine::Text> _tmpOneDraw;
  engine::Ref<StateView> _swivelHeadStateView;  // 1 while turning
  engine::Vector3 _posHandStart, _posBall1Start, _posHand2Start;  // local
  float _animTime = 0.5f;
  int freeGachaponToken = 0;
  int adWatchGachaponTokenTimeLeft = 0;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void Draw(int numberOfDraw);
  void OnBuyToken();
  void OnBack();
  void Refresh();
  void UpdateStateByData();
  void getDataByDataManager();
  void updateNotiFreeView();
  static std::string GetTypeByData(int numberOfDraw, OneDrawState state);

  void DRAW_ONE_FROM_AD(const MiniGame::Payload& params);
  void CLOSE_DRAW(const MiniGame::Payload& params);
  void OnGachaTokenChanged(Listener::GachaponChangeAction action);

  // The configured pearls of one draw; -1 when the configuration has none.
  static int PearlPrice();

  // The close action: the won currencies into the working copy.
  static void CreditPrizes(const std::vector<GachaponItem>& prizes);
  // The duplicate action: the configured shells for one duplicate (none when not configured).
  static void CreditDuplicate();

  bool drawing() const { return drawing_; }

 private:
  enum class Payment { Tokens, Free, Pearls, Ad };
  void CallAPIGacha(int n, Payment payment);
  void OnDrawn(int n, Payment payment, std::vector<GachaponItem> prizes);
  void OnRefused(const std::string& message);
  void ReadBalances();
  void Pay(int n, Payment payment);
  void SetButtons(bool on);
  void PlayAnimDraw(std::vector<GachaponItem> prizes);
  void PlayAnimHand();
  engine::Routine PlayAnimBall();
  engine::Routine ShowPrizesAfter(float seconds, std::vector<GachaponItem> prizes);
  void KillMachineTweens();
  bool drawing_ = false;
};

// The pop-up that offers one draw for watching a rewarded ad.
class UIPopupFreeGacha : public MiniGame::UIPopupBase {
 public:
  engine::Ref<engine::Button> _btnAd;
  engine::Ref<engine::Button> _btnBack;

  void OnAd();
  void OnBack();

 protected:
  void OnStartUp() override;

 private:
  void NoAd();
};

// The scene root: the registry, then the draw screen.
class UIGameManager : public MiniGame::UIGameManager {
 public:
  UIGameManager() { SetViewDefault(MiniGame::ViewType::GamePlay); }
  void Start() override;
};

}  // namespace Gachapon
