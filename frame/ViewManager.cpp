/*
 * Decides, for a view passed to Show, whether it opens now, waits in the queue or is dropped, and
 * keeps track of what is showing. Show finds or loads the view through GetView, WaitsItsTurn makes
 * the choice, and ShowCore starts the view and records it as currentView or currentAutoView.
 * Either of those two holds the queue back until Hide clears it. CheckQueue, run by a repeating
 * timer, after a Hide and at the end of an intro, hands the head of the queue to Show again. The
 * entry stays queued until that call returns, and the tests in Show and WaitsItsTurn rely on it.
 */
#include "frame/ViewManager.h"

#include <algorithm>

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/MessageBus.h"
#include "engine/Scene.h"
#include "frame/DebugUtil.h"
#include "frame/Events.h"

using Utilities::DebugUtil;
using UI_Manager_System::ViewType;

namespace {
constexpr int kChannel = 10;
// The key of the repeating check: Hide must cancel it under the same name that
// StartRepeatingQueueCheck registers.
constexpr const char* kQueueCheck = "CO_ShowViewInQueue";

template <class T>
bool Contains(const std::vector<T>& list, T value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// The special customers' comics and dialogs, and the staff introductions,
// as the view lists name them.
const std::vector<ViewId> kSpecialCustomerIntros = {
    ViewId::IntroSCustomer_Skipper_Commic, ViewId::IntroSCustomer_Dravsy_Commic,
    ViewId::IntroSCustomer_Cranky_Commic,  ViewId::IntroSCustomer_Bully_Commic,
    ViewId::IntroSCustomer_Greedy_Commic,  ViewId::IntroSCustomer_GullyThePostBird_Commic,
    ViewId::IntroSCustomer_Owlbert_Commic, ViewId::IntroSCustomer_DivaDaisy_Commic,
    ViewId::IntroSCustomer_Skipper_Dialog, ViewId::IntroSCustomer_Dravsy_Dialog,
    ViewId::IntroSCustomer_Cranky_Dialog,  ViewId::IntroSCustomer_Bully_Dialog,
    ViewId::IntroSCustomer_Greedy_Dialog,  ViewId::IntroSCustomer_DivaDaisy_Dialog};
const std::vector<ViewId> kStaffIntros = {ViewId::IntroStaffView_Cashier, ViewId::IntroStaffView_Sweeper,
                                          ViewId::IntroStaffView_GusTheServer, ViewId::IntroStaffView_Influencer,
                                          ViewId::IntroStaffView_Sailor};

// Only membership is tested in this code, so the order of the joined lists has no effect.
std::vector<ViewId> Joined(std::initializer_list<ViewId> first, const std::vector<ViewId>& second,
                           const std::vector<ViewId>& third, std::initializer_list<ViewId> last) {
  std::vector<ViewId> out(first);
  out.insert(out.end(), second.begin(), second.end());
  out.insert(out.end(), third.begin(), third.end());
  out.insert(out.end(), last.begin(), last.end());
  return out;
}

// Both ends count, and the comparison is on the numeric values, not on the order of declaration.
bool Between(ViewId id, ViewId first, ViewId last) {
  return static_cast<int>(id) >= static_cast<int>(first) && static_cast<int>(id) <= static_cast<int>(last);
}

std::string Name(ViewId id) { return ToString(id); }
}  // namespace

// The lists are const, so their contents are settled here. A view in the automatic list may have
// to wait; one in the unique list is refused by Show while an entry of it is queued.
// NotificationView and StaffBearDialog are automatic but not unique, so several entries of either
// can wait together.
ViewManager::ViewManager()
    : LIST_UNIQUE_VIEWS(
          Joined({ViewId::Tutorial_BuyFurnitureIngredient, ViewId::Tutorial_MiniGame, ViewId::TutorialHarvesting,
                  ViewId::TutorialUnlockingRecipe, ViewId::TutorialIslandTraveling, ViewId::Tutorial_FishRace,
                  ViewId::Tutorial_Cabin, ViewId::Tutorial_Chirashi},
                 kSpecialCustomerIntros, kStaffIntros, {ViewId::LevelUpView})),
      LIST_REMOVE_WHEN_LEAVE_RESTAURANT(kSpecialCustomerIntros),
      LIST_AUTO_VIEWS(Joined({ViewId::Tutorial_BuyFurnitureIngredient, ViewId::Tutorial_MiniGame,
                              ViewId::TutorialHarvesting, ViewId::TutorialUnlockingRecipe,
                              ViewId::TutorialIslandTraveling, ViewId::Tutorial_FishRace, ViewId::Tutorial_Cabin},
                             kSpecialCustomerIntros, kStaffIntros,
                             {ViewId::StaffBearDialog, ViewId::LevelUpView, ViewId::NotificationView})),
      LIST_FORCE_SHOW_VIEWTYPES({ViewType::AlertImportant, ViewType::Toast}) {}

// The first check comes one interval (1 s) after waking, not at once.
void ViewManager::Awake() { StartRepeatingQueueCheck(INTERVAL_CHECK_SHOW_VIEW_IN_QUEUE); }

// The end of an intro triggers a check right away instead of leaving the next view to the
// repeating timer. The flag lets OnDestroy remove the listener only if Start has added it.
void ViewManager::Start() {
  engine::Messenger::AddListener(UIEvent::EndIntro, this, &ViewManager::OnEndAnIntro);
  listeningEndIntro_ = true;
}

void ViewManager::OnDestroy() {
  if (_loadHandler) engine::Assets::ReleaseInstance(_loadHandler.get());
  if (listeningEndIntro_) {
    engine::Messenger::RemoveListener(UIEvent::EndIntro, this, &ViewManager::OnEndAnIntro);
    listeningEndIntro_ = false;
  }
}

bool ViewManager::IsAutoView(ViewId id) const { return Contains(LIST_AUTO_VIEWS, id); }
bool ViewManager::IsUniqueView(ViewId id) const { return Contains(LIST_UNIQUE_VIEWS, id); }
bool ViewManager::QueueHas(ViewId id) const {
  return std::any_of(queue.begin(), queue.end(), [id](const ViewData& d) { return d.id == id; });
}

// Derives the layer from the id's number, so a new loading view or tutorial must be numbered
// inside its range here to get its layer. Whatever matches no test is Unknown: the shops, but also
// the staff introductions and the special customers' comics and dialogs. The result also decides
// whether Show bypasses the queue, since AlertImportant and Toast are forced.
ViewType ViewManager::GetViewTypeById(ViewId viewId) {
  if (Between(viewId, ViewId::EnterGameVideo, ViewId::Loading_Splash)) return ViewType::Loading;
  if (Between(viewId, ViewId::Tutorial_BuyFurnitureIngredient, ViewId::Tutorial_Chirashi)) {
    return ViewType::Intro_Tutorial_Dialog;
  }
  if (viewId == ViewId::ShipMenuView) return ViewType::Menu;
  if (viewId == ViewId::UnauthenticatedView || viewId == ViewId::NotificationView_NoInternet) {
    return ViewType::AlertImportant;
  }
  if (viewId == ViewId::NotificationView) return ViewType::Alert;
  if (viewId == ViewId::ToastView) return ViewType::Toast;
  return ViewType::Unknown;
}

engine::Transform* ViewManager::GetParentTransformForViewType(ViewType viewType) {
  switch (viewType) {
    case ViewType::Menu: return parentViewMenu.get();
    case ViewType::Unknown: return parentViewUnknown.get();
    case ViewType::Intro_Tutorial_Dialog: return parentViewIntro.get();
    case ViewType::Loading: return parentViewLoading.get();
    case ViewType::Alert: return parentViewAlert.get();
    case ViewType::AlertImportant: return parentViewImportantAlert.get();
    case ViewType::Toast: return parentViewToast.get();
    // ViewType::Tutorial has no parent of its own and ends up here, directly under the manager.
    default: return transform;
  }
}

// The order of these calls sets what covers what, not the enum's values: Loading is 4 and Alert is
// 5, yet Loading is made later and so covers an ordinary alert. Important alerts and toasts stay
// above both.
void ViewManager::MakeLayerParents(const std::function<engine::Transform*(const char* name)>& makeLayer) {
  parentViewMenu = makeLayer("Menu");
  parentViewUnknown = makeLayer("Unknown");
  parentViewIntro = makeLayer("Intro_Tutorial_Dialog");
  parentViewAlert = makeLayer("Alert");
  parentViewLoading = makeLayer("Loading");
  parentViewImportantAlert = makeLayer("AlertImportant");
  parentViewToast = makeLayer("Toast");
}

engine::Transform* ViewManager::GetParentTransformForViewId(ViewId viewId) {
  return GetParentTransformForViewType(GetViewTypeById(viewId));
}

// Tests run from strongest to weakest: a missing view drops the call, a forced layer shows
// whatever else is open, a unique view already queued is dropped, and only then does the turn
// matter. A queued call loses its delay and its shouldUpdateCurrent, because the entry has no
// place for them.
void ViewManager::Show(ViewId viewID, const ViewParams& _params, float delay, bool forced,
                       std::function<void()> onStartShowing, bool shouldUpdateCurrent, bool isFromQueue) {
  DebugUtil::Log("ViewManager: Ask to show View " + Name(viewID), kChannel);
  if (viewID == ViewId::None) {
    DebugUtil::Log("ViewManager: show View None", kChannel);
    return;
  }
  // The view is looked up, and loaded if need be, before the queue is considered, so an id without
  // a view is never queued from here.
  BaseView* view = GetView(viewID);
  if (view == nullptr) {
    DebugUtil::Log("ViewManager: Not Found view for " + Name(viewID), kChannel);
    return;
  }
  // The start-showing action goes with this call: to the view when it shows
  // now, to its queue entry when it waits, nowhere when the call is dropped.
  if (Contains(LIST_FORCE_SHOW_VIEWTYPES, GetViewTypeById(viewID))) {
    DebugUtil::Log(Name(viewID) + " is forced shown => show immediately.", 0);
    ShowCore(view, _params, delay, shouldUpdateCurrent, std::move(onStartShowing));
    return;
  }
  // CheckQueue passes isFromQueue because its entry is still in the list at that moment; without
  // the exception a unique view would be refused on account of itself.
  if (!isFromQueue && IsUniqueView(viewID) && QueueHas(viewID)) {
    engine::Log::Warning("Cannot show nor put in queue " + Name(viewID) +
                         ", because it is unique and in queue already.");
    return;
  }
  if (!WaitsItsTurn(viewID, forced)) {
    ShowCore(view, _params, delay, shouldUpdateCurrent, std::move(onStartShowing));
    return;
  }
  engine::Log::Warning("Put viewID " + Name(viewID) + " to queue successfully, because " +
                       (currentView ? Name(currentView->Id()) : std::string()) + " or " +
                       (currentAutoView ? Name(currentAutoView->Id()) : std::string()) + " is showing.");
  AddViewToQueue(viewID, _params, std::move(onStartShowing));
}

bool ViewManager::WaitsItsTurn(ViewId viewID, bool forced) const {
  // An automatic view (an intro, a comic, a dialog) waits its turn unless
  // forced: behind the views already queued, and while another view or
  // another automatic view shows.
  if (forced || !IsAutoView(viewID)) return false;
  // An id that is already queued does not count as behind the queue. This lets CheckQueue show the
  // head while its entry is still listed. With only Tutorial_Cabin queued and nothing showing,
  // Tutorial_Cabin may show but LevelUpView must wait.
  const bool notBehindTheQueue = queue.empty() || QueueHas(viewID);
  // The same automatic view may be shown again while it is current, for instance with new
  // parameters, as long as no currentView is set.
  const bool noOtherAutoViewShowing = !currentAutoView || currentAutoView->Id() == viewID;
  return !(notBehindTheQueue && !currentView && noOtherAutoViewShowing);
}

void ViewManager::ShowCore(BaseView* view, const ViewParams& _params, float delay, bool shouldUpdateCurrent,
                           std::function<void()> onStartShowing) {
  // The action must be added before view->Show, which takes the whole OnShow list for this
  // showing; added later, it would run with the next one. A null action is skipped there.
  view->OnShow.push_back(std::move(onStartShowing));
  view->Show(true, delay);
  view->Initialize(_params);
  const ViewId id = view->Id();
  DebugUtil::Log("ViewManager: Show view " + Name(id) + " successfully", kChannel, view);
  // A caller that passes false opens the view without holding back the queue. The main view is
  // left out for the same reason: as currentView it would block the queue for as long as the menu
  // stays open.
  if (shouldUpdateCurrent) {
    if (IsAutoView(id)) {
      currentAutoView = view;
    } else if (id != _mainView) {
      currentView = view;
    }
  }
  // Going to sign-in discards all waiting views together with their start-showing actions.
  if (id == LOGIN_SIGNUP_VIEWS) {
    queue.clear();
    // The hooks run from a copy, so one that adds or removes hooks does not disturb the loop.
    auto hooks = onLoginSignUpShown;
    for (auto& hook : hooks) {
      if (hook) hook();
    }
  }
}

// Serials start at 1 and are not reused, so CheckQueue can find exactly the entry it showed, even
// among several with the same id.
ViewData ViewManager::Entry(ViewId viewId, const ViewParams& _params, std::function<void()> onStartShowing) {
  return ViewData{viewId, _params, std::move(onStartShowing), nextSerial_++};
}

void ViewManager::AddViewToQueue(ViewId viewId, const ViewParams& _params, std::function<void()> onStartShowing) {
  if (viewId == ViewId::None) {
    DebugUtil::Log("ViewManager: show View None", kChannel);
    return;
  }
  // A level-up goes ahead of everything, notifications included.
  if (viewId == ViewId::LevelUpView) {
    queue.insert(queue.begin(), Entry(viewId, _params, std::move(onStartShowing)));
    return;
  }
  // Other views go before the first waiting notification, or to the end if there is none. With
  // Tutorial_Cabin and NotificationView queued, IntroStaffView_Sailor lands between them.
  auto it = std::find_if(queue.begin(), queue.end(), [](const ViewData& d) { return d.id == ViewId::NotificationView; });
  queue.insert(it, Entry(viewId, _params, std::move(onStartShowing)));
}

void ViewManager::StartRepeatingQueueCheck(float firstDelay) {
  InvokeRepeating(kQueueCheck, [this] { CheckQueue(); }, firstDelay, INTERVAL_CHECK_SHOW_VIEW_IN_QUEUE);
}

void ViewManager::CheckQueue() {
  // These conditions are tested again when the timer below fires, as they can change during the
  // wait.
  if (engine::SceneManager::GetActiveScene().name != "Restaurant" || currentAutoView || currentView) return;
  if (queue.empty()) return;
  // A copy, because the timer's action uses it later, when the queue may have changed.
  const ViewData first = queue.front();
  DebugUtil::Log("ViewManager: Ask to show view in queue " + Name(first.id), 0);
  // A wait for this id is already running. The check repeats every second and a notification waits
  // 2.5 s, so restarting the timer each time would keep it from ever firing.
  if (currentViewWaitToShowInQueue == first.id) return;
  currentViewWaitToShowInQueue = first.id;
  // Another id has come to the head, so the wait for the earlier one is given up; that entry is
  // still queued and gets a new wait later.
  timerShowViewInQueue.Cancel();
  const float wait = first.id == ViewId::NotificationView ? DELAY_SHOW_NOTIFICAION_VIEW : 0.0f;
  timerShowViewInQueue = engine::Timers::Register(
      wait,
      [this, first] {
        // A view that opened during the wait holds the entry back where it
        // stands: shown now, it would only go to the back of the queue.
        if (engine::SceneManager::GetActiveScene().name != "Restaurant" || currentAutoView || currentView) {
          // Without this reset, later checks would take the wait as still running and never try
          // this id again.
          currentViewWaitToShowInQueue = ViewId::None;
          return;
        }
        DebugUtil::Log("ViewManager: Show view in queue " + Name(first.id), 0);
        Show(first.id, first.data, 0, false, first.onStartShowing, true, true);
        // The entry that was shown leaves the queue; during a notification's
        // wait another one (a level-up) may have come to the head.
        auto shown = std::find_if(queue.begin(), queue.end(),
                                  [&first](const ViewData& d) { return d.serial == first.serial; });
        // The entry goes even if Show found no view for it, so it cannot block those behind it. It
        // may also be gone already, as when showing the sign-in view clears the queue.
        if (shown != queue.end()) queue.erase(shown);
        currentViewWaitToShowInQueue = ViewId::None;
      },
      this);
}

// Only a registered view can be hidden. The current references are cleared at once, before the
// closing has finished, so a Show that follows directly is no longer held back by this view.
void ViewManager::Hide(BaseView* view, float delay) {
  DebugUtil::Log("ViewManager: Ask to hide view " + (view ? Name(view->Id()) : std::string("None")), kChannel);
  if (view == nullptr || _instantiatedViews.count(view->Id()) == 0) {
    DebugUtil::LogWarning("ViewManager: Cannot find " + (view ? Name(view->Id()) : std::string("None")) + " to hide",
                          kChannel);
    return;
  }
  const ViewId id = view->Id();
  DebugUtil::Log("ViewManager: Start Hide view " + Name(id), kChannel, view);
  if (currentView && currentView->Id() == id) currentView.reset();
  if (currentAutoView && currentAutoView->Id() == id && IsAutoView(id)) currentAutoView.reset();
  view->Hide(delay);
  // The object is not destroyed here; the next GetView for this id searches the hierarchy again.
  _instantiatedViews.erase(id);
  // The repeating check pauses so that the next queued view does not open in the same moment. It
  // resumes with a check after 0.5 s, then the next one 1 s later. Another Hide in between starts
  // the half second afresh.
  CancelInvoke(kQueueCheck);
  timerRestartCheckingViewInQueue.Cancel();
  timerRestartCheckingViewInQueue = engine::Timers::Register(
      TEMPORAYY_STOP_CHECK_SHOW_VIEW_IN_QUEUE,
      [this] {
        CheckQueue();
        StartRepeatingQueueCheck(INTERVAL_CHECK_SHOW_VIEW_IN_QUEUE);
      },
      this);
}

void ViewManager::Hide(ViewId viewId, float delay) { Hide(GetView(viewId), delay); }

// An empty list means every layer. The views are collected first because Hide erases from
// _instantiatedViews, which would break a loop running over it.
void ViewManager::HideAll(const std::vector<ViewType>& viewTypes, float delay) {
  std::vector<engine::Ref<BaseView>> toHide;
  for (auto& [id, view] : _instantiatedViews) {
    if (viewTypes.empty() || Contains(viewTypes, GetViewTypeById(id))) toHide.push_back(view);
  }
  // Hiding one view runs its hooks, which may remove another, so each reference is tested before
  // use.
  for (auto& view : toHide) {
    if (view) Hide(view.get(), delay);
  }
}

void ViewManager::HideAll(std::optional<ViewType> viewType, float delay) {
  HideAll(viewType ? std::vector<ViewType>{*viewType} : std::vector<ViewType>{}, delay);
}

void ViewManager::HideAllAndShow(ViewId viewIdToShow, std::optional<ViewType> viewTypeToHide,
                                 const ViewParams& _params, float delay, bool forced) {
  HideAllAndShow(viewIdToShow, viewTypeToHide ? std::vector<ViewType>{*viewTypeToHide} : std::vector<ViewType>{},
                 _params, delay, forced);
}

void ViewManager::HideAllAndShow(ViewId viewIdToShow, const std::vector<ViewType>& viewTypesToHide,
                                 const ViewParams& _params, float delay, bool forced) {
  // A view that waits its turn clears nothing now: the views in its way stay
  // until they close, and it comes from the queue after them.
  if (!Contains(LIST_FORCE_SHOW_VIEWTYPES, GetViewTypeById(viewIdToShow)) && WaitsItsTurn(viewIdToShow, forced)) {
    Show(viewIdToShow, _params, 0, forced, nullptr, true, false);
    return;
  }
  HideAll(viewTypesToHide, delay);
  // When the new view's layer is among those being hidden, it starts 0.01 s after the hiding does:
  // a delay of 0.5 gives 0.51. Otherwise, and also for an empty list, it starts without delay.
  const float showDelay = Contains(viewTypesToHide, GetViewTypeById(viewIdToShow)) ? delay + 0.01f : 0.0f;
  Show(viewIdToShow, _params, showDelay, forced, nullptr, true, false);
}

void ViewManager::HideAndShow(ViewId viewIdToHide, ViewId viewIdToShow, const ViewParams& _params, float delay) {
  // Hiding comes first so that the old view no longer counts as current when Show decides whether
  // the new one must wait.
  Hide(viewIdToHide, delay);
  Show(viewIdToShow, _params, delay);
}

// Unknown also covers staff introductions and the special customers' comics and dialogs, so these
// close too; the tutorials, loading views, alerts and toasts stay.
void ViewManager::HideAllSceneIgnoreTutorial() { HideAll(std::vector<ViewType>{ViewType::Unknown, ViewType::Menu}, 0); }

// Appends as it is: no lookup of the view, no test for a duplicate, and no place ahead of
// notifications, unlike queueing through Show.
void ViewManager::AddQueue(ViewId viewID, const ViewParams& _params) { queue.push_back(Entry(viewID, _params, nullptr)); }

// Drops the waiting comics and dialogs of special customers; tutorials, staff introductions,
// level-ups and notifications stay queued. The loop runs over a copy because it erases from the
// queue, and each copied entry removes one match, so duplicates go as well.
void ViewManager::RemoveViewWhenChangeScene() {
  const std::vector<ViewData> snapshot = queue;
  for (const auto& entry : snapshot) {
    if (!Contains(LIST_REMOVE_WHEN_LEAVE_RESTAURANT, entry.id)) continue;
    auto it = std::find_if(queue.begin(), queue.end(), [&](const ViewData& d) { return d.id == entry.id; });
    if (it != queue.end()) queue.erase(it);
  }
}

// Looks in the register first, then among the manager's children, and last loads the view's asset.
// Returns null when no asset is known or loading fails. A registered reference whose view is gone
// counts as not found and is replaced.
ViewManager::BaseView* ViewManager::GetView(ViewId id) {
  if (auto it = _instantiatedViews.find(id); it != _instantiatedViews.end() && it->second) {
    DebugUtil::Log("ViewManager: found view " + Name(id) + " from dictionary", kChannel);
    return it->second.get();
  }
  BaseView* view = nullptr;
  for (BaseView* candidate : gameObject->GetComponentsInChildren<BaseView>(true)) {
    if (candidate->Id() == id) {
      view = candidate;
      DebugUtil::Log("ViewManager: found view " + Name(id) + " from hierarchy", kChannel);
      break;
    }
  }
  if (view == nullptr) {
    std::optional<std::string> asset = viewAssets ? viewAssets->GetAssetById(id) : std::nullopt;
    if (!asset || asset->empty()) return nullptr;
    engine::GameObject* made = engine::Assets::Instantiate(*asset, GetParentTransformForViewId(id));
    if (made == nullptr) return nullptr;
    _loadHandler = made;
    // A new view stays inactive until its show routine activates it, so it does not appear when it
    // is only being queued.
    made->SetActive(false);
    view = made->GetComponent<BaseView>();
    if (view == nullptr) return nullptr;
    // The id must be set before the view is used, since ShowCore and Hide identify a view by Id().
    view->SetId(id);
    DebugUtil::Log("ViewManager: Instantiate new view " + Name(id), kChannel);
  }
  _instantiatedViews[id] = view;
  return view;
}
