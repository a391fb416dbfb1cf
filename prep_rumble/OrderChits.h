#pragma once
// One order chit of the in-round interface: what the order asks for, how
// many are still missing and a completion animation. It keeps no count; the
// interface fills it at every round start and refreshes it as its order
// counts. Three looks: a caption with an amount, an icon (or two or three
// obstacle icons) with an amount, and a caption with a score bar.
#include <array>
#include <string>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "prep_rumble/RumbleTypes.h"

namespace engine {
class Animator;
class Image;
class Text;
}  // namespace engine

namespace PrepRumble {

class UIOrderController : public engine::Component {
 public:
  static constexpr const char* NumberFormat = "N0";
  static constexpr float kScoreFontSize = 67.0f;
  static constexpr float kCaptionFontSize = 80.0f;
  static constexpr float kCompleteDelay = 0.15f;
  static constexpr float kCompleteSeconds = 1.0f;

  OrderType orderType = OrderType::Score;
  IngredientType ingredientType = IngredientType::None;
  ObstacleType obstacleType = ObstacleType::None;
  engine::Ref<engine::Text> orderLabel;
  engine::Ref<engine::Text> orderAmountTxt;
  engine::Ref<engine::Text> typeAmountTxt;
  engine::Ref<engine::Image> typeImage;
  std::array<engine::Ref<engine::Image>, 3> obstaclesImg;
  std::string clearanceSprite;
  engine::Ref<engine::GameObject> scoreGroup;
  engine::Ref<engine::Image> scoreFillImg;
  engine::Ref<engine::Animator> completeAnim;

  void OnEnable() override;

  void SetForScore(int score);
  void SetForItem(const std::string& itemSprite, int itemAmount);
  void SetForNumberOfLinkageCompleted(int linkAmount);
  void OneObstacle(const std::string& sprite, int obstacleAmount);
  void TwoObstacles(const std::string& sprite0, const std::string& sprite1, int obstacleAmount);
  void ThreeObstacles(const std::string& sprite0, const std::string& sprite1, const std::string& sprite2,
                      int obstacleAmount);
  void SetForMaxCombo(int amount);
  void SetForMaxItemsInLinkage(int numberOfItem);
  void SetForFeverMode(int amount);
  void SetForSweepClearance(int amount, bool shouldSetSprite);
  void ShowRemain(int amount);
  void ScoreShowFillBar(int currentScore, int totalScore);
  void ShowCompleteAnim();

  void ResetUI();
  void HideComplete();
  void HideOrderLabel();
  void HideOrderAmount();
  void HideTypeAmount();
  void HideTypeImg();
  void ShowTypeImg();
  void HideObstacles();
  void TypeGroupShowObjects(int amount);
  void SetAmountForObstacles(int obstacleAmount);
  void SetFontSizeLabelText(float size);

  // "{0}x" for a positive amount; "" for 0 where the chit says so.
  static std::string Times(int amount) { return std::to_string(amount) + "x"; }

 private:
  engine::Routine CompleteCo();
  engine::RoutineHandle completing_;
};

}  // namespace PrepRumble
