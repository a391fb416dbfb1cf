/*
 * Runs the narrated intro views: text is split into pages that fit a dialog box, shown page by
 * page, and the end is announced through the messenger. Advances come from the box callbacks or
 * from Space and Return, and meet in ShowMessage for paged stories and in Next for conversations.
 * Both first complete a page that is still typing, which they learn from messageStatus, set by the
 * box callbacks. Enabling a view resets its indexes, and the first page waits until the boxes have
 * updated their size, because the split depends on it. Subclasses use the hooks along that walk to
 * drive pictures and decide what follows.
 */
#include "tutorial/IntroViews.h"

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/MessageBus.h"
#include "engine/Timers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Input.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frame/Animation/AutoAnimationUIOnceWithAction.h"
#include "frame/DebugUtil.h"
#include "frame/Events.h"
#include "frame/Services.h"
#include "frame/Utilities/StringUtils.h"
#include "frame/ViewManager.h"
#include "server/APICaller.h"
#include "server/Records/ProfileRecords.h"
#include "frame/Widgets/StateView.h"

namespace Intro {

using Utilities::AutoAnimationUIOnceWithAction;

namespace {

// Returns no pages for empty text or a box without a text component. Callers count on that: a
// message or step without pages is still one stop in the walk, just without text.
std::vector<std::string> Pages(const std::string& text, const DialogView& box) {
  if (text.empty() || !box.textComponent) return {};
  return Utilities::StringUtils::SplitStringByArea(text, *box.textComponent, box.maxLines, box.availableWidthDialog,
                                                   box.availableHeightDialog);
}

void HideView(Utilities::UI_Manager_System::BaseView* view) {
  if (ViewManager* views = Views()) views->Hide(view, 0);
}

}  // namespace

// ---------------------------------------------------------------- paged story

void IntroView::Start() { FirstRun(); }

void IntroView::FirstRun() {
  if (dialogView)
    dialogView->Init([this] { OnMessageStartShowing(); }, [this] { OnMessageShowedCompletely(); },
                     [this] { ShowMessage(); });
}

// Drops the split pages but keeps _RawMessages, from which the next showing builds them again.
// Clearing _isMessageInit makes ShowMessage ignore advances until that has happened.
void IntroView::Reset() {
  messageIdx = 0;
  lastMessageIdx = -1;
  messageSubIdx = 0;
  lastMessageSubIdx = -1;
  messageStatus = MessageStatus::Idle;
  _Messages.clear();
  if (svContent) svContent->SetState(0);
  _isMessageInit = false;
}

void IntroView::OnStartShowing() {
  BaseView::OnStartShowing();
  if (dialogView) dialogView->ShowText(std::string());
  engine::Ref<IntroView> self(this);
  // The view is passed as a parameter, not captured: a coroutine copies its parameters into its
  // own frame, while captures would die with the temporary lambda at the first suspension.
  StartCoroutine([](engine::Ref<IntroView> view) -> engine::Routine {
    co_await engine::WaitForSecondsRealtime{DELAY_INIT_UIS};
    // The view may be gone after the wait, so the reference is tested before use.
    if (!view) co_return;
    // Must come before InitMessagesFromRaw, which splits the text by the box's available width and
    // height.
    if (view->dialogView) view->dialogView->UpdateAvailableSize();
    view->InitMessagesFromRaw();
    view->_isMessageInit = true;
    view->ShowMessage();
  }(self));
}

namespace {
bool AdvanceKeyPressed() {
  return engine::Input::GetKeyDown(engine::KeyCode::Space) || engine::Input::GetKeyDown(engine::KeyCode::Return);
}
}  // namespace

void IntroView::Update() {
  if (AdvanceKeyPressed()) ShowMessage();
}

// Adds an entry even for an empty raw message, so that messageIdx keeps matching the picture of
// the same index in svContent.
void IntroView::InitMessagesFromRaw() {
  _Messages.clear();
  for (const std::string& raw : _RawMessages) {
    MessageData data;
    if (!raw.empty() && dialogView) data.messages = Pages(raw, *dialogView);
    _Messages.push_back(std::move(data));
  }
}

// Shows the page at messageIdx and messageSubIdx, then moves the indexes on, so between calls they
// name the next page and not the visible one. With two messages of 2 and 0 pages, and nothing
// typing, calls 1 and 2 show the pages of message 0, call 3 shows message 1 as a picture only and
// runs OnBeforeEndDialog, and call 4 runs OnEndDialog.
void IntroView::ShowMessage() {
  if (!_isMessageInit) return;
  if (messageStatus == MessageStatus::Showing) {
    if (dialogView) dialogView->SkipText();
    return;
  }
  const int count = static_cast<int>(_Messages.size());
  if (messageIdx >= 0 && messageIdx < count) {
    const auto& pages = _Messages[static_cast<std::size_t>(messageIdx)].messages;
    const int n = static_cast<int>(pages.size());
    const std::string page = n > 0 && messageSubIdx < n ? pages[static_cast<std::size_t>(messageSubIdx)] : std::string();
    if (dialogView) {
      // An empty page hides the whole box, leaving only the picture visible.
      dialogView->gameObject->SetActive(n > 0 && !page.empty());
      dialogView->ShowText(page);
    }
    if (svContent) svContent->SetState(messageIdx);
    // True only for the first page of a message. The hook runs before lastMessageIdx is updated,
    // so an override still finds the message being left there and the new one in messageIdx.
    if (lastMessageIdx < messageIdx) {
      OnGoToNextMessage();
      lastMessageIdx = messageIdx;
    }
    // Runs for every page or beat, before the indexes move, so overrides see the position of what
    // is on screen.
    OnShowMessage();
    // The page count is read again instead of using n, so pages a hook above might add to this
    // message would still be told.
    if (n == 0 || messageSubIdx + 1 >= static_cast<int>(_Messages[static_cast<std::size_t>(messageIdx)].messages.size())) {
      // Called as soon as the last page is put up, not when the player leaves it; messageIdx still
      // names the current message here.
      OnBeforeGoToNextMessage();
      messageSubIdx = 0;
      ++messageIdx;
    } else {
      ++messageSubIdx;
    }
    // The last page has just been put up; the story itself ends on the next advance.
    if (messageIdx == static_cast<int>(_Messages.size())) OnBeforeEndDialog();
  } else if (messageIdx == count) {
    OnEndDialog();
  }
}

void IntroView::OnEndDialog() { engine::Messenger::Broadcast(UIEvent::EndIntro); }

// Gives null for an index out of range, an empty slot or a picture without the animation, so
// callers can pass any index, including the initial -1.
AutoAnimationUIOnceWithAction* IntroView::PictureAnimation(int message) const {
  if (!svContent || message < 0 || message >= static_cast<int>(svContent->stateChildren.size())) return nullptr;
  const auto& child = svContent->stateChildren[static_cast<std::size_t>(message)];
  return child ? child->GetComponent<AutoAnimationUIOnceWithAction>() : nullptr;
}

// ---------------------------------------------------------------- opening story

void BeginningStoryLineView::OnGoToNextMessage() {
  // Only pictures from message 1 on are stopped when the story leaves them.
  if (lastMessageIdx >= 1) {
    if (auto* previous = PictureAnimation(lastMessageIdx)) previous->Stop();
  }
  // Picture 5 holds a StateView of its own with two parts: the first part plays once, and its
  // completion callback switches to the second, which loops. The player's advance is not involved.
  if (messageIdx == 5) {
    if (!svContent || svContent->stateChildren.size() <= 5 || !svContent->stateChildren[5]) return;
    auto* inner = svContent->stateChildren[5]->GetComponent<StateView>();
    if (inner == nullptr) return;
    // Its picture has only just become visible: its parts may not be collected yet.
    if (inner->stateChildren.empty()) inner->AutoReferenceChildren();
    inner->SetState(0);
    if (inner->stateChildren.size() < 2) return;
    auto* first = inner->stateChildren[0] ? inner->stateChildren[0]->GetComponent<AutoAnimationUIOnceWithAction>() : nullptr;
    // The callback can run after the view is gone, so it holds a reference it can test instead of
    // the raw pointer.
    engine::Ref<StateView> keep(inner);
    if (first != nullptr)
      first->PlayAnimation(false, [keep] {
        if (!keep) return;
        keep->SetState(1);
        if (keep->stateChildren.size() > 1 && keep->stateChildren[1]) {
          if (auto* second = keep->stateChildren[1]->GetComponent<AutoAnimationUIOnceWithAction>())
            second->PlayAnimation(true);
        }
      });
  } else if (auto* picture = PictureAnimation(messageIdx)) {
    // Picture 4 plays once, the others loop.
    picture->PlayAnimation(messageIdx != 4);
  }
}

// The beats are added while the last page of message 3 goes up, before ShowMessage counts the
// pages of message 4. If that message has one text page, it then has three stops: text, empty,
// empty. InitMessagesFromRaw rebuilds the list on each showing, so the beats do not pile up.
void BeginningStoryLineView::OnBeforeGoToNextMessage() {
  // Message 4 ends with two beats that show only its picture.
  if (messageIdx == 3 && _Messages.size() > 4) {
    _Messages[4].messages.push_back("");
    _Messages[4].messages.push_back("");
  }
}

// On the second stop of message 4, its play-once animation is told to skip. With a single text
// page, that stop is the first picture-only beat.
void BeginningStoryLineView::OnShowMessage() {
  if (messageIdx == 4 && messageSubIdx == 1) {
    if (auto* picture = PictureAnimation(4)) picture->Skip();
  }
}

// EndIntro is sent by the base before all views are hidden and the entry view is shown.
void BeginningStoryLineView::OnEndDialog() {
  IntroView::OnEndDialog();
  if (ViewManager* views = Views()) views->HideAllAndShow(ViewId::EnterGameVideo);
}

// ---------------------------------------------------------------- picture intro

void IntroBaseView::FirstRun() {
  IntroView::FirstRun();
  engine::Log::Info(fmt::format("IntroBaseView: Start {0}", messageIdx));
}

// Sends this view's own id, which marks it as the running intro until EndIntro is sent.
void IntroBaseView::OnStartShowing() {
  IntroView::OnStartShowing();
  engine::Messenger::Broadcast(UIEvent::StartIntro, Id());
}

void IntroBaseView::OnShowMessage() {
  engine::Log::Info(fmt::format("IntroBaseView: OnShowMessage {0}", messageIdx));
  // This hook runs for every page, so the isPlaying test keeps a message of several pages from
  // restarting its picture on each one.
  if (auto* picture = PictureAnimation(messageIdx); picture != nullptr && !picture->isPlaying()) picture->PlayAnimation(true);
}

// Stops the picture of the message being left; OnShowMessage then starts the new one. On the first
// message lastMessageIdx is -1 and there is nothing to stop.
void IntroBaseView::OnGoToNextMessage() {
  if (lastMessageIdx < 0) return;
  if (auto* picture = PictureAnimation(lastMessageIdx)) picture->Stop();
}

// EndIntro goes out twice, before and after the hide, so a listener has to cope with receiving it
// again.
void IntroBaseView::OnEndDialog() {
  IntroView::OnEndDialog();
  HideView(this);
  // Once more after the hide, when the view manager no longer counts this view.
  engine::Messenger::Broadcast(UIEvent::EndIntro);
}

// ---------------------------------------------------------------- Prep Rumble intro

void IntroPrepRumbleView::FirstRun() {
  IntroView::FirstRun();
  if (btnNext) btnNext->onClick.AddListener(this, [this] { ShowMessage(); });
}

void IntroPrepRumbleView::OnStartShowing() {
  IntroView::OnStartShowing();
  engine::Messenger::Broadcast(UIEvent::StartIntro, ViewId::Tutorial_MiniGame);
}

// Does not call the base, so EndIntro goes out once here, after the hide. Keep the order: the
// mini-game list is opened last, when the intro no longer runs.
void IntroPrepRumbleView::OnEndDialog() {
  // Told to its end once: the level-2 catch-up does not bring it again.
  if (APICaller* api = Api()) api->UpdateIntroPlayed(ProfileData::KEY_TUTORIAL_PREP_RUMBLE_INTRO, nullptr);
  HideView(this);
  // The intro ends with its view: the mini-game list and Prep Rumble's
  // buttons refuse taps while it runs, and nothing later would end it when
  // the round-1 tutorial is not played.
  engine::Messenger::Broadcast(UIEvent::EndIntro);
  if (ViewManager* views = Views()) views->Show(ViewId::ListMiniGames, {}, 0, false, nullptr, true);
}

// ---------------------------------------------------------------- flip-book

void AutoAnimationUI::OnEnable() {
  if (!_image) _image = gameObject->GetComponent<engine::Image>();
  PlayAnimation();
}

// Ends the frame loop with the component; OnEnable starts it again from the first sprite.
void AutoAnimationUI::OnDisable() { _animCo.Stop(); }

void AutoAnimationUI::PlayAnimation() {
  _currentSprite = 0;
  // The old loop is stopped first, since two loops would both advance _currentSprite.
  _animCo.Stop();
  _animCo = StartCoroutine(Frames());
}

// Waits one frame time before setting the first sprite, so the image keeps what it had until then.
// Without sprites the routine ends after that wait.
engine::Routine AutoAnimationUI::Frames() {
  co_await engine::WaitForSeconds{timeForAFrame};
  while (!sprites.empty()) {
    if (_image) _image->sprite = sprites[static_cast<std::size_t>(_currentSprite)];
    // Counting up before the comparison makes frameLastLonger count from 1, and its default 0
    // never matches. With 5 sprites, frameLastLonger 3 and 0.1 s per frame, the third sprite stays
    // 0.2 + 0.1 = 0.3 s. The wrap comes after the test, so the last sprite can be the long one
    // too.
    ++_currentSprite;
    // The longer frame stays three frame times: two more than the others.
    if (_currentSprite == frameLastLonger) co_await engine::WaitForSeconds{2 * timeForAFrame};
    if (_currentSprite >= static_cast<int>(sprites.size())) _currentSprite = 0;
    co_await engine::WaitForSeconds{timeForAFrame};
  }
}

// ---------------------------------------------------------------- conversation

void IntroWithDialogsView::Start() {
  // All boxes share one messageStatus, and a tap on whichever box is showing leads to Next.
  for (auto& box : dialogViews) {
    if (box)
      box->Init([this] { messageStatus = MessageStatus::Showing; }, [this] { messageStatus = MessageStatus::Idle; },
                [this] { Next(); });
  }
}

void IntroWithDialogsView::Update() {
  if (AdvanceKeyPressed()) Next();
}

// Leaves steps alone: they are the script, filled in by the subclass, and only the position in it
// starts over.
void IntroWithDialogsView::Reset() {
  stepIdx = 0;
  lastStepIdx = -1;
  messageIdx = 0;
  lastMessageIdx = -1;
  messageStatus = MessageStatus::Idle;
}

void IntroWithDialogsView::OnEnable() {
  Reset();
  StartCoroutine([](IntroWithDialogsView* view) -> engine::Routine {
    // Waits a frame, then has every box update its size before Next splits the first step's text.
    co_await engine::NextFrame{};
    for (auto& box : view->dialogViews) {
      if (box) box->UpdateAvailableSize();
    }
    view->Next();
  }(this));
}

void IntroWithDialogsView::OnStartShowing() {
  BaseView::OnStartShowing();
  for (auto& box : dialogViews) {
    if (box) box->ShowText(std::string());
  }
}

// Gives null for a negative index, one past the boxes or an unset box; such a step is passed
// through without text.
DialogView* IntroWithDialogsView::BoxOf(const DialogStep& step) const {
  const auto i = static_cast<std::size_t>(step.stateIdx);
  return step.stateIdx >= 0 && i < dialogViews.size() ? dialogViews[i].get() : nullptr;
}

// The counterpart of ShowMessage for steps. With two steps of 2 and 1 pages, and nothing typing,
// calls 1 and 2 show step 0, call 3 shows step 1 and moves stepIdx to 2, call 4 moves it to 3 and
// ends the dialog, and later calls do nothing.
void IntroWithDialogsView::Next() {
  if (messageStatus == MessageStatus::Showing) {
    if (currentStep) {
      if (DialogView* box = BoxOf(*currentStep)) box->SkipText();
    }
    return;
  }
  const int count = static_cast<int>(steps.size());
  if (stepIdx >= 0 && stepIdx < count) {
    // Kept as a copy because HandleIdx moves stepIdx on while the last page may still be typing;
    // the skip above needs the step whose box is talking.
    currentStep = steps[static_cast<std::size_t>(stepIdx)];
    HandleMessage();
    HandleIdx();
  } else if (stepIdx == count) {
    // Once per showing: taps while the view hides do not end it again.
    ++stepIdx;
    OnEndDialog();
  }
}

// Splits the step's text anew on every advance and shows the page at messageIdx. Without a box the
// pages are cleared, which makes HandleIdx move on to the next step.
void IntroWithDialogsView::HandleMessage() {
  DialogView* box = BoxOf(*currentStep);
  if (box == nullptr) {
    currentMessages.clear();
    return;
  }
  currentMessages = Pages(currentStep->text, *box);
  if (dialogState) dialogState->SetState(currentStep->stateIdx);
  if (messageIdx < static_cast<int>(currentMessages.size()))
    box->ShowText(currentMessages[static_cast<std::size_t>(messageIdx)]);
}

// Moves the position after the page has been shown: to the next page, or to the next step after
// the last page or when there are none. The hooks run first and still see the current position.
void IntroWithDialogsView::HandleIdx() {
  using Utilities::DebugUtil;
  if (lastStepIdx < stepIdx) {
    OnGoToNextStep();
    lastStepIdx = stepIdx;
  }
  OnShowMessage();
  DebugUtil::Log(fmt::format("HandleIdx, stepIdx: ${0}, messageIdx: {1}", stepIdx, messageIdx), 0, nullptr, "#8ad4ff");
  if (!currentMessages.empty()) {
    DebugUtil::Log("Step has message --> Check message step", 0, nullptr, "#8ad4ff");
    if (static_cast<int>(currentMessages.size()) == messageIdx + 1) {
      DebugUtil::Log("Last message", 0, nullptr, "#8ad4ff");
      OnBeforeGoToNextStep();
    } else {
      ++messageIdx;
    }
  } else {
    DebugUtil::Log("Step doesn't have message", 0, nullptr, "#8ad4ff");
    OnBeforeGoToNextStep();
  }
  // True once the last step's final page has been put up; the dialog ends on the next advance.
  if (stepIdx == static_cast<int>(steps.size())) OnBeforeEndIntro();
}

void IntroWithDialogsView::OnBeforeGoToNextStep() {
  currentMessages.clear();
  messageIdx = 0;
  ++stepIdx;
}

// Sends no EndIntro itself; a subclass that announced a start has to send it.
void IntroWithDialogsView::OnEndDialog() { HideView(this); }

// ---------------------------------------------------------------- special customers

const std::vector<SpecialCustomerDialog>& IntroSpecialCustomerDialog::All() {
  // Built on the first call and constant afterwards, so the pointers Find returns stay valid. The
  // third value is the speaker state, which is also the index into dialogViews: customer 29 talks
  // from box 6. State 0 is left to the restaurant's speaker, so no customer may use it.
  static const std::vector<SpecialCustomerDialog> dialogs{
      {ViewId::IntroSCustomer_Skipper_Dialog, 23, 1,
       "Hello! My little brother Flipper recommended that I stop by. Would it be alright if I shared some of my tunes "
       "in your restaurant?",
       "Tap on Skipper whenever he appears and watch an ad to let him perform. His music attracts a larger crowd "
       "quickly, bringing more customers into your shop while he plays. If you prefer, you can always decline his "
       "offer. The choice is yours!",
       "IntroDone_Skipper", false},
      {ViewId::IntroSCustomer_DivaDaisy_Dialog, 29, 6,
       "Hello, sweethearts! I\u2019ve heard this restaurant cruise ship is all the rage lately! Don\u2019t mind me "
       "filming my live vlog here. Who knows, I might even draw a big crowd to dine with us!",
       "Let's watch how she draws a crowd with her live vlogging. Thanks to her, our restaurant will be bustling in no "
       "time!",
       "IntroDoneDiva", true},
      {ViewId::IntroSCustomer_Dravsy_Dialog, 26, 2,
       "Hello there! I'm feeling generous today and want to share my happiness and wealth. Let's spread positive vibes "
       "to everyone!",
       "Tap on Tom Dravsy whenever he enters the restaurant to start earning riches! Keep tapping on him to collect "
       "free shells. Take advantage of this opportunity while he's in the restaurant!",
       "IntroDoneDravsy", true},
      {ViewId::IntroSCustomer_Cranky_Dialog, 24, 4,
       "Ugh! I\u2019m having such a bad day! Everything irritates me and I\u2019m going to take it out on everyone!",
       "Oh dear, looks like someone's having a rough day. If we encounter unruly customers, we can tap on them "
       "repeatedly to make them leave. When Scrubby is on duty, he can also help chase them away. Cranky Inky leaves "
       "ink everywhere he goes, and we need to clean up after him by tapping on the ink spots. If we let the mess get "
       "out of control, it will drive customers away. So, let's stay vigilant and keep everything tidy whenever Cranky "
       "Inky shows up!",
       "IntroDoneCranky", true},
      {ViewId::IntroSCustomer_Bully_Dialog, 27, 3,
       "You are all in my territory now! Everyone here must pay me protection money!",
       "Oh no, we have a bully! But don't worry, we can join forces and get rid of him! By tapping on unruly customers "
       "repeatedly, we can chase them away. If Scrubby is on duty, he\u2019ll help too. Together, we can protect our "
       "customers!",
       "IntroDoneBrutus", true},
      {ViewId::IntroSCustomer_Greedy_Dialog, 25, 5,
       "Hehe.. I see something shiny I take it. I heard that the customers here pay in shiny shells which will fit "
       "well in my pocket.",
       "Oh no! We got ourselves a thief in the premises. Whenever Greedy Crowley appears he will go after the shells "
       "left on the floor by our customers. If we encounter unruly customers, we can tap on them repeatedly to make "
       "them leave. When Scrubby is on duty, he can also help chase them away. Keep those shells away from thieving "
       "wings!",
       "IntroDoneGreedyCrowly", true},
  };
  return dialogs;
}

const SpecialCustomerDialog* IntroSpecialCustomerDialog::Find(ViewId view) {
  for (const auto& d : All()) {
    if (d.view == view) return &d;
  }
  return nullptr;
}

int IntroSpecialCustomerDialog::GetStateIdxFromCutomerId(int customerId) {
  for (const auto& d : All()) {
    if (d.customerId == customerId) return d.speakerState;
  }
  return 0;
}

// Clearing first keeps a repeated call from doubling the conversation. For a view id not in the
// table no steps remain, and the first Next ends the dialog at once.
void IntroSpecialCustomerDialog::Initialize(const ViewParams& params) {
  BaseView::Initialize(params);
  steps.clear();
  if (const SpecialCustomerDialog* d = Find(Id())) {
    steps.push_back(DialogStep::Builder().WithStateIdx(d->speakerState).WithText(d->customerLine));
    steps.push_back(DialogStep::Builder().WithStateIdx(0).WithText(d->explanation));
  }
}

void IntroSpecialCustomerDialog::OnStartShowing() {
  IntroWithDialogsView::OnStartShowing();
  // Selects the first speaker's state right away instead of leaving it to the first Next, which
  // waits a frame.
  if (dialogState && !steps.empty()) dialogState->SetState(steps.front().stateIdx);
  engine::Messenger::Broadcast(UIEvent::StartIntro, Id());
}

void IntroSpecialCustomerDialog::OnEndDialog() {
  IntroWithDialogsView::OnEndDialog();
  // The intro runs until the player has read it: the customer holds its act
  // while its introduction or comic is the running intro.
  engine::Messenger::Broadcast(UIEvent::EndIntro);
  const SpecialCustomerDialog* d = Find(Id());
  // Without a table row there is no end message, but the hide and EndIntro have already happened.
  if (d == nullptr) return;
  // The end message goes out either with a true argument or with none; only Skipper's row uses the
  // form without. A new row must choose the form its listener expects.
  if (d->endMessageCarriesTrue) {
    engine::Messenger::Broadcast<bool>(std::string_view(d->endMessage), true);
  } else {
    engine::Messenger::Broadcast(std::string_view(d->endMessage));
  }
}

}  // namespace Intro
