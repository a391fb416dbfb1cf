#pragma once
// Owlbert's quiz (41001): Owlbert introduces the quiz, asks one question
// drawn from the quiz list the server sends in his attributes, and shows the
// answers one by one. A right answer earns his first reward; after a wrong
// one the player may watch a rewarded ad to earn the second anyway.
//
// The reward window shows what the server credited, once it has answered;
// a refused or failed reward says why and nothing is shown as won. Every
// way out of the view sends Owlbert away ("ClosingOwlbertView").
//
// A quiz list that is missing or not readable gives Owlbert nothing to ask:
// he says so and the view closes on the next tap. A question with fewer
// options than boxes leaves the extra boxes hidden.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frame/Views/BaseView.h"
#include "server/Records/ServeRecords.h"

class RewardWindow;
class StateView;
namespace Intro {
class TextTypewriter;
}

namespace GameView {
namespace OwlbertQuiz {

// One answer slot: its image fills in as the answer appears; while locked
// (the image takes no taps and the button is off) a tap does nothing.
class AnswerBox : public engine::Component {
 public:
  int id = 0;
  std::function<void(int)> OnActionComplete;
  engine::Ref<engine::Image> image;
  engine::Ref<engine::Text> text;
  engine::Ref<engine::GameObject> correct;
  engine::Ref<engine::GameObject> wrong;
  engine::Ref<engine::Button> _btnClick;

  void Awake() override;
  void DisplayAnswer(const std::string& answer);
  void Lock();
  void Unlock();
  void ShowCorrect();
  void ShowWrong();
  void Hide();
  bool locked() const { return image && !image->raycastTarget; }
};

}  // namespace OwlbertQuiz

class OwlbertView : public Utilities::UI_Manager_System::BaseView {
 public:
  static constexpr const char* NotiCorrectAnswerTxt = "Hoo..!\nYou got it right! Here\xE2\x80\x99s your prize!";
  static constexpr const char* NotiWrongAnswerTxt = "Hoo..!\nYou didn\xE2\x80\x99t get it right.";
  static constexpr const char* DialogFirstIntroTxt =
      "Hoo..! Have a pop quiz with me! Select the correct answer to win a prize!";
  static constexpr const char* NotiQuestionTxt = "Hoo..!\nSelect the right answer to win!";
  static constexpr const char* kNoQuizTxt = "Hoo..! I have no quiz for you today.";
  static constexpr const char* kRewardFailed = "Owlbert's prize could not be fetched. Try again on his next visit.";
  static constexpr const char* kVisitParam = "VisitId";
  static constexpr float kAnswersAppearDelay = 1.0f;
  static constexpr float kAnswerFillTime = 0.5f;
  static constexpr float kAfterAnswersDelay = 0.5f;
  static constexpr float kRightAnswerDelay = 1.5f;
  static constexpr float kWrongAnswerDelay = 1.0f;
  static constexpr float kNoticeTime = 0.5f;

  engine::Ref<engine::GameObject> owlbertDialog;
  engine::Ref<Intro::TextTypewriter> typeWriterCharacter;
  engine::Ref<StateView> svOwlbert;
  engine::Ref<engine::CanvasGroup> _dialogFirstIntroCg;
  engine::Ref<Intro::TextTypewriter> typeWriterDialogFirstIntro;
  engine::Ref<engine::Button> _btnDialogFirstIntro;
  engine::Ref<engine::CanvasGroup> _dialogQuestionCg;
  engine::Ref<Intro::TextTypewriter> typeWriterDialogQuestion;
  std::vector<engine::Ref<OwlbertQuiz::AnswerBox>> answerBoxes;
  engine::Ref<RewardWindow> windowReward;
  engine::Ref<engine::CanvasGroup> _adConfirmCg;
  engine::Ref<engine::Button> _btnAds;
  engine::Ref<engine::Button> _btnNoThank;
  engine::Ref<engine::Button> _btnCloseAdsNotFound;
  engine::Ref<engine::GameObject> notiAdsNotFound;
  engine::Ref<engine::CanvasGroup> cgContentNotiAdsNotFound;
  engine::Ref<engine::GameObject> contentNotiAdsNotFound;

  int correctAnswer = -1;
  std::vector<GameData::OwlbertQuizData> owlbertQuizData;
  std::vector<int> rewardData;
  GameData::OwlbertQuizData selectedQuiz;
  bool _watchAdToAnswer = false;
  bool _dialogIntroPlayedDone = false;
  bool _dialogFirstIntroClosed = false;

  ViewId Id() const override { return ViewId::OwlbertView; }
  void Awake() override;
  void Initialize(const ViewParams& params_) override;

  void Init();
  void HideAll();
  static void Dialog_Show(engine::CanvasGroup* group);
  static void Dialog_Hide(engine::CanvasGroup* group);
  void SetDialogIntroPlayedDone();
  void CloseDialog_FirstIntro();
  void ShowQuizRd();
  engine::Routine ShowAnswersToChoose();
  void OnAnswerClick(int thisAnswer);
  void LockAllAnswerButtons();
  void Choose_CorrectAnswer();
  void Choose_WrongAnswer();
  void ShowAdConfirm();
  void OnAdsClick();
  void OnNoThankClick();
  void ShowAdsNotFound();
  void HideAdsNotFound();
  void ShowRewards();
  void Answer_FirstTime();
  void Answer_SecondTime();
  void ShowReward(int shells);
  void HideThisView();

  // The reward request is on its way.
  bool requesting() const { return requesting_; }

  // The questions of a "quiz_list" text; none when it is not a readable list.
  static std::vector<GameData::OwlbertQuizData> ReadQuizList(const std::string& text);

 private:
  void Serve(bool watchAd);
  void Say(const std::string& text);
  bool requesting_ = false;
  bool closing_ = false;
  std::int64_t visitId_ = 0;
};

}  // namespace GameView
