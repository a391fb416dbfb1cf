/*
 * Fills, hides and animates the widgets of one order chit. Each setter writes a caption, an amount
 * or sprites and turns on the objects it needs, but leaves most widgets of the other looks alone,
 * so a chit that changes its look relies on ResetUI having run first. The numbers come in with
 * each call. Widget references are tested before use, so a chit built without one of them still
 * shows the rest. The completion mark runs on its own routine, held in completing_ so that a new
 * run can replace an old one.
 */
#include "prep_rumble/OrderChits.h"

#include "engine/anim/Animator.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "frame/Utilities/Formatter.h"

namespace PrepRumble {

namespace {
void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (label) label->SetText(text);
}
void Show(const engine::Ref<engine::Text>& label) {
  if (label) label->gameObject->SetActive(true);
}
// 3 gives "3x", but 0 gives an empty text, so a finished count leaves no "0x" behind.
std::string TimesOrEmpty(int amount) { return amount == 0 ? std::string() : UIOrderController::Times(amount); }
}  // namespace

void UIOrderController::OnEnable() {
  SetText(orderLabel, "");
  SetText(orderAmountTxt, "");
  SetText(typeAmountTxt, "");
  HideTypeImg();
  HideComplete();
}

void UIOrderController::ResetUI() {
  HideObstacles();
  SetText(orderLabel, "");
  SetText(orderAmountTxt, "");
  SetText(typeAmountTxt, "");
  // Hiding is not enough: SetForItem keeps the present sprite when it gets an empty name, so an
  // old icon could come back.
  if (typeImage) typeImage->sprite.clear();
  HideTypeImg();
  if (scoreGroup) scoreGroup->SetActive(false);
}

void UIOrderController::SetForScore(int score) {
  SetFontSizeLabelText(kScoreFontSize);
  SetText(orderLabel, "Score: " + Utilities::Formatter::AddNumberGroupdSeparator(score));
  Show(orderLabel);
  if (scoreGroup) scoreGroup->SetActive(true);
  // Emptied at once, without a tween, so the bar grows from zero on the first scoring.
  if (scoreFillImg) scoreFillImg->SetFillAmount(0);
}

void UIOrderController::SetForItem(const std::string& itemSprite, int itemAmount) {
  if (typeImage && !itemSprite.empty()) typeImage->sprite = itemSprite;
  TypeGroupShowObjects(itemAmount);
}

void UIOrderController::SetForNumberOfLinkageCompleted(int linkAmount) {
  SetFontSizeLabelText(kCaptionFontSize);
  SetText(orderLabel, "Linkage:");
  Show(orderLabel);
  SetText(orderAmountTxt, TimesOrEmpty(linkAmount));
  Show(orderAmountTxt);
}

void UIOrderController::OneObstacle(const std::string& sprite, int obstacleAmount) {
  // A single obstacle uses the type icon, so the row of three must be dark.
  HideObstacles();
  if (typeImage) typeImage->sprite = sprite;
  TypeGroupShowObjects(obstacleAmount);
}

void UIOrderController::TwoObstacles(const std::string& sprite0, const std::string& sprite1, int obstacleAmount) {
  HideTypeImg();
  HideObstacles();
  // Two icons take slots 1 and 2; slot 0 stays hidden by the call above.
  if (obstaclesImg[1]) {
    obstaclesImg[1]->sprite = sprite0;
    obstaclesImg[1]->gameObject->SetActive(true);
  }
  if (obstaclesImg[2]) {
    obstaclesImg[2]->sprite = sprite1;
    obstaclesImg[2]->gameObject->SetActive(true);
  }
  SetAmountForObstacles(obstacleAmount);
}

void UIOrderController::ThreeObstacles(const std::string& sprite0, const std::string& sprite1,
                                       const std::string& sprite2, int obstacleAmount) {
  HideTypeImg();
  // Three entries to match the three slots, so one index serves both arrays.
  const std::string* sprites[] = {&sprite0, &sprite1, &sprite2};
  for (std::size_t i = 0; i < obstaclesImg.size(); ++i) {
    if (!obstaclesImg[i]) continue;
    obstaclesImg[i]->sprite = *sprites[i];
    obstaclesImg[i]->gameObject->SetActive(true);
  }
  SetAmountForObstacles(obstacleAmount);
}

void UIOrderController::SetForMaxCombo(int amount) {
  SetFontSizeLabelText(kCaptionFontSize);
  SetText(orderLabel, "Combo:");
  Show(orderLabel);
  SetText(orderAmountTxt, Times(amount));
  Show(orderAmountTxt);
}

void UIOrderController::SetForMaxItemsInLinkage(int numberOfItem) {
  SetFontSizeLabelText(kCaptionFontSize);
  SetText(orderLabel, "Linkage:");
  Show(orderLabel);
  // The "x" stands in front here, "x5", which tells this chit from the count "5x" under the same
  // caption.
  SetText(orderAmountTxt, "x" + std::to_string(numberOfItem));
  Show(orderAmountTxt);
}

void UIOrderController::SetForFeverMode(int amount) {
  SetText(orderLabel, amount == 0 ? "Fever Mode" : "Fever Mode:");
  Show(orderLabel);
  SetText(orderAmountTxt, TimesOrEmpty(amount));
  Show(orderAmountTxt);
}

void UIOrderController::SetForSweepClearance(int amount, bool shouldSetSprite) {
  // With false the icon is left as it is and just the amount is refreshed.
  if (shouldSetSprite && typeImage) {
    typeImage->sprite = clearanceSprite;
    ShowTypeImg();
  }
  SetText(typeAmountTxt, TimesOrEmpty(amount));
  Show(typeAmountTxt);
}

void UIOrderController::ShowRemain(int amount) {
  SetText(typeAmountTxt, TimesOrEmpty(amount));
  Show(typeAmountTxt);
}

void UIOrderController::ScoreShowFillBar(int currentScore, int totalScore) {
  // The test on the total also keeps the division defined. 150 of 600 moves the fill to 0.25;
  // without the casts the integer division would give 0.
  if (currentScore <= 0 || !scoreFillImg || totalScore <= 0) return;
  engine::UiTweens::FillAmount(scoreFillImg.get(), static_cast<float>(currentScore) / static_cast<float>(totalScore),
                               0.2f);
}

void UIOrderController::ShowCompleteAnim() {
  // An older run left alive would switch the animator off in the middle of the new one.
  if (completing_.IsRunning()) completing_.Stop();
  completing_ = engine::Routines::Run(CompleteCo(), this);
}

engine::Routine UIOrderController::CompleteCo() {
  co_await engine::WaitForSeconds{kCompleteDelay};
  if (completeAnim) {
    completeAnim->gameObject->SetActive(true);
    completeAnim->SetEnabled(true);
    completeAnim->Play("Complete", 0.0f);
  }
  co_await engine::WaitForSeconds{kCompleteSeconds};
  // The object stays active, so the mark remains in sight until HideComplete.
  if (completeAnim) completeAnim->SetEnabled(false);
}

void UIOrderController::HideComplete() {
  if (!completeAnim) return;
  completeAnim->gameObject->SetActive(false);
  completeAnim->SetEnabled(false);
}

void UIOrderController::HideOrderLabel() { SetText(orderLabel, ""); }
void UIOrderController::HideOrderAmount() { SetText(orderAmountTxt, ""); }
void UIOrderController::HideTypeAmount() { SetText(typeAmountTxt, ""); }

void UIOrderController::HideTypeImg() {
  if (typeImage) typeImage->gameObject->SetActive(false);
}

void UIOrderController::ShowTypeImg() {
  if (typeImage) typeImage->gameObject->SetActive(true);
}

void UIOrderController::HideObstacles() {
  for (const auto& image : obstaclesImg) {
    if (image) image->gameObject->SetActive(false);
  }
}

void UIOrderController::TypeGroupShowObjects(int amount) {
  // Uses Times directly, so 0 reads "0x" here, while ShowRemain blanks it.
  SetText(typeAmountTxt, Times(amount));
  Show(typeAmountTxt);
  ShowTypeImg();
}

void UIOrderController::SetAmountForObstacles(int obstacleAmount) {
  SetText(typeAmountTxt, Times(obstacleAmount));
  Show(typeAmountTxt);
}

void UIOrderController::SetFontSizeLabelText(float size) {
  if (orderLabel) orderLabel->SetFontSize(size);
}

}  // namespace PrepRumble
