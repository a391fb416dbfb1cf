/*
 * Runs a visitor's quiz from intro to reward. Initialize reads the quizzes from the player's
 * profile and resets the view, closing the intro draws a random question, and a coroutine reveals
 * the answers before unlocking them. A right answer claims the reward after a short delay; a wrong
 * one leads to an ad offer, and watching the ad claims it too. Both ways meet in Serve, which asks
 * the server and then opens the reward window. The requesting_ and closing_ flags keep the claim
 * and the closing from running twice, and HideThisView is the common way out.
 */
#include "visitors/OwlbertView.h"

#include <fmt/format.h>

#include "engine/MessageBus.h"
#include "engine/Random.h"
#include "engine/platform/Toast.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UiTweens.h"
#include "frame/DebugUtil.h"
#include "frame/Events.h"
#include "frame/Services.h"
#include "frame/Utilities/AssetUtil.h"
#include "frame/Utilities/YJsonUtil.h"
#include "frame/ViewManager.h"
#include "frame/Widgets/RewardWindow.h"
#include "frame/Widgets/StateView.h"
#include "server/APICaller.h"
#include "server/DataManager.h"
#include "server/Records/CustomerID.h"
#include "ads/AdsManager.h"
#include "tutorial/DialogView.h"

namespace GameView {

// ---------------------------------------------------------------- answer box

namespace OwlbertQuiz {

void AnswerBox::Awake() {
  if (_btnClick) {
    _btnClick->onClick.AddListener(this, [this] {
      // The id passed on is used as an index by OnAnswerClick, so each box's id must equal its
      // position in answerBoxes.
      if (!locked() && OnActionComplete) OnActionComplete(id);
    });
  }
}

void AnswerBox::DisplayAnswer(const std::string& answer) {
  gameObject->SetActive(true);
  // The box appears locked and stays so while it fills; ShowAnswersToChoose unlocks the shown
  // boxes together afterwards.
  Lock();
  if (correct) correct->SetActive(false);
  if (wrong) wrong->SetActive(false);
  if (text) text->SetText(answer);
  if (image) {
    image->SetFillAmount(0);
    engine::UiTweens::FillAmount(image.get(), 1.0f, OwlbertView::kAnswerFillTime);
  }
}

void AnswerBox::Lock() {
  if (image) image->raycastTarget = false;
  if (_btnClick) _btnClick->SetInteractable(false);
}

void AnswerBox::Unlock() {
  if (image) image->raycastTarget = true;
  if (_btnClick) _btnClick->SetInteractable(true);
}

void AnswerBox::ShowCorrect() {
  if (correct) correct->SetActive(true);
}

void AnswerBox::ShowWrong() {
  if (wrong) wrong->SetActive(true);
}

void AnswerBox::Hide() {
  Lock();
  gameObject->SetActive(false);
}

}  // namespace OwlbertQuiz

// ---------------------------------------------------------------- the quiz

namespace {

// The profile's Owlbert: the last special customer 28 it lists.
const CustomerData* OwlbertData() {
  const DataManager* data = Data();
  if (data == nullptr) return nullptr;
  const CustomerData* found = nullptr;
  for (const CustomerData& c : data->profileData.customers) {
    // The loop goes on after a match so that the last one wins. The result points into the
    // profile's own list, so use it at once and don't keep it.
    if (c.IsSpecialCustomer() && c.id == static_cast<int>(Restaurant::CustomerID::OwlbertBrainwick)) found = &c;
  }
  return found;
}

}  // namespace

// Empty and unreadable text both give an empty list, which CloseDialog_FirstIntro handles as
// having nothing to ask.
std::vector<GameData::OwlbertQuizData> OwlbertView::ReadQuizList(const std::string& text) {
  if (text.empty()) return {};
  try {
    return Utilities::YJsonUtil::DESERIALIZE<std::vector<GameData::OwlbertQuizData>>(text);
  } catch (const engine::json::Error& e) {
    Utilities::DebugUtil::LogError(fmt::format("Owlbert's quiz list is not readable: {0}", e.what()));
    return {};
  }
}

void OwlbertView::Awake() {
  BaseView::Awake();
  // The callbacks stored in other objects hold this reference and test it before use, because they
  // may be called after the view is gone.
  engine::Ref<OwlbertView> self(this);
  for (auto& box : answerBoxes) {
    if (box) {
      box->OnActionComplete = [self](int answer) {
        if (self) self->OnAnswerClick(answer);
      };
    }
  }
  if (_btnAds) _btnAds->onClick.AddListener(this, [this] { OnAdsClick(); });
  if (_btnNoThank) _btnNoThank->onClick.AddListener(this, [this] { OnNoThankClick(); });
  if (_btnCloseAdsNotFound) _btnCloseAdsNotFound->onClick.AddListener(this, [this] { HideAdsNotFound(); });
  if (_btnDialogFirstIntro) _btnDialogFirstIntro->onClick.AddListener(this, [this] { CloseDialog_FirstIntro(); });
  if (typeWriterDialogFirstIntro) {
    // The intro can be closed only once its text has been typed out, and this event is what
    // permits it.
    typeWriterDialogFirstIntro->onTextShowed.AddListener(this, [this] { SetDialogIntroPlayedDone(); });
  }
  if (windowReward) {
    windowReward->OnTurnOffAfterClaimReward = [self] {
      if (self) self->HideThisView();
    };
  }
}

void OwlbertView::Initialize(const ViewParams& params_) {
  BaseView::Initialize(params_);
  // A missing visit parameter becomes 0; the value goes to the server with the reward claim.
  visitId_ = GetViewParam<std::int64_t>(params_, kVisitParam).value_or(0);
  rewardData.clear();
  std::vector<int> subs;
  std::string quizList;
  if (const CustomerData* owlbert = OwlbertData()) {
    for (const CustomerAttribute& a : owlbert->attributes) {
      if (a.attributeName == "reward_shell") rewardData.push_back(std::atoi(a.valueStr.c_str()));
      if (a.attributeName == "reward_shell_sub") subs.push_back(std::atoi(a.valueStr.c_str()));
      if (a.attributeName == "quiz_list") quizList = a.valueStr;
    }
  }
  // The main amounts come first and the sub amounts follow, whatever their order in the profile.
  // Attributes sub 5, main 10, sub 7 give 10, 5, 7.
  rewardData.insert(rewardData.end(), subs.begin(), subs.end());
  owlbertQuizData = ReadQuizList(quizList);
  // Both flags must be cleared for each showing: a closing_ left over from the last one would
  // block Serve and HideThisView.
  requesting_ = false;
  closing_ = false;
  Init();
}

void OwlbertView::Init() {
  HideAll();
  // Stops answers still being revealed and delayed steps still pending, which could otherwise
  // break into the new intro.
  StopAllCoroutines();
  CancelInvoke();
  Dialog_Show(_dialogFirstIntroCg.get());
  _watchAdToAnswer = false;
  _dialogIntroPlayedDone = false;
  _dialogFirstIntroClosed = false;
  if (owlbertDialog) owlbertDialog->SetActive(false);
  if (typeWriterDialogFirstIntro) typeWriterDialogFirstIntro->ShowText(DialogFirstIntroTxt);
  if (svOwlbert) svOwlbert->SetState(0);
}

void OwlbertView::HideAll() {
  Dialog_Hide(_dialogFirstIntroCg.get());
  Dialog_Hide(_dialogQuestionCg.get());
  Dialog_Hide(_adConfirmCg.get());
  if (windowReward) windowReward->SetOnInstantly(false);
  if (notiAdsNotFound) notiAdsNotFound->SetActive(false);
  for (auto& box : answerBoxes) {
    if (box) box->Hide();
  }
}

// Works through the canvas group alone, so the dialog's object stays active while hidden, and a
// hidden dialog neither reacts nor blocks taps.
void OwlbertView::Dialog_Show(engine::CanvasGroup* group) {
  if (group == nullptr) return;
  group->alpha = 1;
  group->interactable = true;
  group->blocksRaycasts = true;
}

void OwlbertView::Dialog_Hide(engine::CanvasGroup* group) {
  if (group == nullptr) return;
  group->alpha = 0;
  group->interactable = false;
  group->blocksRaycasts = false;
}

void OwlbertView::SetDialogIntroPlayedDone() { _dialogIntroPlayedDone = true; }

void OwlbertView::CloseDialog_FirstIntro() {
  // Ignores taps while the intro is still being typed, and a repeated tap that would otherwise
  // draw a second question.
  if (_dialogFirstIntroClosed || !_dialogIntroPlayedDone) return;
  _dialogFirstIntroClosed = true;
  Dialog_Hide(_dialogFirstIntroCg.get());
  if (owlbertQuizData.empty()) {
    // Nothing to ask: Owlbert says so, and the next tap on him closes the view.
    Dialog_Show(_dialogQuestionCg.get());
    if (typeWriterDialogQuestion) typeWriterDialogQuestion->ShowText(kNoQuizTxt);
    Dialog_Show(_adConfirmCg.get());
    // The ad offer's panel is reused here without its ad button; ShowAdConfirm switches the button
    // on again.
    if (_btnAds) _btnAds->gameObject->SetActive(false);
    return;
  }
  Dialog_Show(_dialogQuestionCg.get());
  ShowQuizRd();
}

void OwlbertView::ShowQuizRd() {
  if (owlbertQuizData.empty()) return;
  // The upper bound has to be exclusive, since the index is used unchecked: three quizzes allow 0
  // to 2.
  const int index = engine::Random::Range(0, static_cast<int>(owlbertQuizData.size()));
  selectedQuiz = owlbertQuizData[static_cast<std::size_t>(index)];
  // The drawn quiz leaves the list, so it cannot be drawn again until Initialize reads the profile
  // anew.
  owlbertQuizData.erase(owlbertQuizData.begin() + index);
  if (typeWriterDialogQuestion) typeWriterDialogQuestion->ShowText(selectedQuiz.question);
  // Stays -1 when no option is marked as the answer, and then each valid box counts as wrong. If
  // several are marked, the last one is taken.
  correctAnswer = -1;
  for (std::size_t i = 0; i < selectedQuiz.options.size(); ++i) {
    if (selectedQuiz.options[i].isAnswer) correctAnswer = static_cast<int>(i);
  }
  Utilities::DebugUtil::Log("Quiz... question = " + selectedQuiz.question);
  const std::string answer =
      correctAnswer >= 0 ? selectedQuiz.options[static_cast<std::size_t>(correctAnswer)].value : std::string();
  Utilities::DebugUtil::Log(fmt::format("Quiz... correctAnswer id = {0}, answer: {1}", correctAnswer, answer));
  StartCoroutine(ShowAnswersToChoose());
}

engine::Routine OwlbertView::ShowAnswersToChoose() {
  for (auto& box : answerBoxes) {
    if (box) box->Hide();
  }
  co_await engine::WaitForSeconds{kAnswersAppearDelay};
  // Limits the loops to boxes that have an option: four boxes and three options show three, and
  // the fourth stays hidden.
  const std::size_t shown = std::min(answerBoxes.size(), selectedQuiz.options.size());
  for (std::size_t i = 0; i < shown; ++i) {
    // Waiting a frame before each box spreads their appearance, one box per frame.
    co_await engine::NextFrame{};
    if (answerBoxes[i]) answerBoxes[i]->DisplayAnswer(selectedQuiz.options[i].value);
  }
  co_await engine::WaitForSeconds{kAfterAnswersDelay};
  Say(NotiQuestionTxt);
  for (std::size_t i = 0; i < shown; ++i) {
    if (answerBoxes[i]) answerBoxes[i]->Unlock();
  }
}

void OwlbertView::Say(const std::string& text) {
  if (owlbertDialog) owlbertDialog->SetActive(true);
  if (typeWriterCharacter) typeWriterCharacter->ShowText(text);
}

void OwlbertView::OnAnswerClick(int thisAnswer) {
  // Locking comes first, so a second tap during the delay cannot add another answer and schedule
  // another outcome.
  LockAllAnswerButtons();
  if (thisAnswer < 0 || thisAnswer >= static_cast<int>(answerBoxes.size())) return;
  OwlbertQuiz::AnswerBox* box = answerBoxes[static_cast<std::size_t>(thisAnswer)].get();
  // Box i shows option i, so the box index can be compared directly with the option index kept by
  // ShowQuizRd.
  if (thisAnswer == correctAnswer) {
    Choose_CorrectAnswer();
    if (box != nullptr) box->ShowCorrect();
  } else {
    Choose_WrongAnswer();
    if (box != nullptr) box->ShowWrong();
  }
}

void OwlbertView::LockAllAnswerButtons() {
  for (auto& box : answerBoxes) {
    if (box) box->Lock();
  }
}

void OwlbertView::Choose_CorrectAnswer() {
  if (svOwlbert) svOwlbert->SetState(1);
  Say(NotiCorrectAnswerTxt);
  Utilities::DebugUtil::Log("Quiz... Choose -> Correct Answer");
  // The delay leaves time to see the mark and the spoken line. Closing the view cancels the
  // pending call.
  Invoke("ShowRewards", [this] { ShowRewards(); }, kRightAnswerDelay);
}

void OwlbertView::Choose_WrongAnswer() {
  Utilities::DebugUtil::Log("Quiz... Choose...Wrong Answer -> check to ask again.");
  Say(NotiWrongAnswerTxt);
  if (svOwlbert) svOwlbert->SetState(2);
  Invoke("ShowAdConfirm", [this] { ShowAdConfirm(); }, kWrongAnswerDelay);
}

void OwlbertView::ShowAdConfirm() {
  Dialog_Hide(_dialogQuestionCg.get());
  // The button may still be off from an earlier showing that had no quiz.
  if (_btnAds) _btnAds->gameObject->SetActive(true);
  Dialog_Show(_adConfirmCg.get());
}

void OwlbertView::OnAdsClick() {
  AdsManager* ads = Ads();
  if (ads == nullptr) {
    ShowAdsNotFound();
    return;
  }
  // One ad at a time: the offer takes no taps until the ad has ended.
  if (_adConfirmCg) _adConfirmCg->interactable = false;
  engine::Ref<OwlbertView> self(this);
  // The first callback reports whether the ad was watched: if so, the claim is marked as earned by
  // an ad, otherwise a notice appears and the offer can be used again. The second callback closes
  // the view with no claim.
  ads->ShowAd_WithCallBack(
      [self](bool watched) {
        if (!self) return;
        if (self->_adConfirmCg) self->_adConfirmCg->interactable = true;
        if (watched) {
          self->_watchAdToAnswer = true;
          self->ShowRewards();
        } else {
          self->ShowAdsNotFound();
        }
      },
      [self] {
        if (!self) return;
        if (self->_adConfirmCg) self->_adConfirmCg->interactable = true;
        self->HideThisView();
      });
}

void OwlbertView::OnNoThankClick() { HideThisView(); }

void OwlbertView::ShowAdsNotFound() {
  if (!notiAdsNotFound) return;
  notiAdsNotFound->SetActive(true);
  if (cgContentNotiAdsNotFound) {
    // Opacity and scale restart from zero, so the notice plays its full entrance each time it is
    // shown.
    cgContentNotiAdsNotFound->alpha = 0;
    engine::UiTweens::Fade(cgContentNotiAdsNotFound.get(), 1.0f, kNoticeTime);
  }
  if (contentNotiAdsNotFound) {
    contentNotiAdsNotFound->transform->SetLocalScale({0, 0, 1});
    engine::Tweens::Scale(contentNotiAdsNotFound->transform, 1.0f, kNoticeTime);
  }
}

void OwlbertView::HideAdsNotFound() {
  if (!notiAdsNotFound) return;
  if (cgContentNotiAdsNotFound) engine::UiTweens::Fade(cgContentNotiAdsNotFound.get(), 0.0f, kNoticeTime);
  if (!contentNotiAdsNotFound) {
    notiAdsNotFound->SetActive(false);
    return;
  }
  // The notice stays active until it has shrunk, and the completion step holds its own reference
  // to it, so it doesn't depend on the view still existing.
  engine::Ref<engine::GameObject> notice = notiAdsNotFound;
  engine::Tweens::Scale(contentNotiAdsNotFound->transform, 0.0f, kNoticeTime).OnComplete([notice] {
    if (notice) notice->SetActive(false);
  });
}

// The flag is set when an ad has been watched and cleared by Init, so it tells the two kinds of
// claim apart.
void OwlbertView::ShowRewards() {
  if (_watchAdToAnswer) Answer_SecondTime();
  else Answer_FirstTime();
}

void OwlbertView::Answer_FirstTime() {
  Utilities::DebugUtil::Log("Quiz... the first reward");
  Serve(false);
}

void OwlbertView::Answer_SecondTime() {
  Utilities::DebugUtil::Log("Quiz... the second reward, after an ad");
  Serve(true);
}

void OwlbertView::Serve(bool watchAd) {
  APICaller* api = Api();
  // Allows one claim at a time and none once the view is closing. It comes before the test for a
  // missing API, so a closing view shows no failure message.
  if (requesting_ || closing_) return;
  if (api == nullptr) {
    engine::Toast::Show(kRewardFailed);
    HideThisView();
    return;
  }
  requesting_ = true;
  Dialog_Hide(_dialogQuestionCg.get());
  Dialog_Hide(_adConfirmCg.get());
  engine::Ref<OwlbertView> self(this);
  api->ServeOwlbert(
      watchAd,
      [self](int shells) {
        if (!self) return;
        self->requesting_ = false;
        self->ShowReward(shells);
      },
      [self](int, const std::string& message) {
        // Nothing was credited: say why and let Owlbert go.
        engine::Toast::Show(message.empty() ? std::string(kRewardFailed) : message);
        // The toast above doesn't need the view, so the player sees the reason even if the view
        // has gone; the steps below do need it.
        if (!self) return;
        self->requesting_ = false;
        self->HideThisView();
      },
      visitId_);
}

void OwlbertView::ShowReward(int shells) {
  Dialog_Hide(_dialogQuestionCg.get());
  Dialog_Hide(_adConfirmCg.get());
  // The view normally closes when the reward window reports that it is done. Without a window that
  // report would not come, so the view closes here.
  if (!windowReward) {
    HideThisView();
    return;
  }
  windowReward->ShowRewards({RewardItemData(Utilities::AssetUtil::SHELL_ID, std::string(), shells)});
}

void OwlbertView::HideThisView() {
  if (closing_) return;
  // Set before the broadcast, so a listener that calls back into this method returns at once and
  // the event goes out once per showing.
  closing_ = true;
  StopAllCoroutines();
  CancelInvoke();
  engine::Messenger::Broadcast(UIEvent::ClosingOwlbertView);
  if (ViewManager* views = Views()) views->Hide(ViewId::OwlbertView);
}

}  // namespace GameView
