#pragma once
// Opens and closes views by id. There is no view stack: one current view,
// one current automatic view (tutorials, intros, comics, dialogs, level-up,
// notifications) and a wait queue of automatic views, drained only in the
// restaurant and only while nothing is current.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/Timers.h"
#include "frame/ViewId.h"
#include "frame/ViewParams.h"
#include "frame/Views/BaseView.h"
#include "frame/Views/ViewAssets.h"

struct ViewData {
  ViewId id = ViewId::None;
  ViewParams data;
  // The start-showing action of the call that queued the entry: it runs
  // when this entry shows and is dropped with the entry.
  std::function<void()> onStartShowing;
  // Tells two entries of one id apart (notifications queue more than once).
  std::uint64_t serial = 0;
};

class ViewManager : public engine::Component {
 public:
  using BaseView = Utilities::UI_Manager_System::BaseView;
  using ViewType = UI_Manager_System::ViewType;

  static constexpr float INTERVAL_CHECK_SHOW_VIEW_IN_QUEUE = 1.0f;
  static constexpr float TEMPORAYY_STOP_CHECK_SHOW_VIEW_IN_QUEUE = 0.5f;
  static constexpr float DELAY_SHOW_NOTIFICAION_VIEW = 2.5f;
  static constexpr ViewId LOGIN_SIGNUP_VIEWS = ViewId::LoginSignUpView;
  static constexpr ViewId _mainView = ViewId::ShipMenuView;

  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::Ref<engine::Transform> parentViewMenu, parentViewUnknown, parentViewIntro, parentViewAlert,
      parentViewLoading, parentViewImportantAlert, parentViewToast;
  engine::Ref<Utilities::UI_Manager_System::ViewAssets> viewAssets;

  engine::Ref<BaseView> currentView;
  engine::Ref<BaseView> currentAutoView;
  ViewId currentViewWaitToShowInQueue = ViewId::None;
  std::vector<ViewData> queue;

  const std::vector<ViewId> LIST_UNIQUE_VIEWS;
  const std::vector<ViewId> LIST_REMOVE_WHEN_LEAVE_RESTAURANT;
  const std::vector<ViewId> LIST_AUTO_VIEWS;
  const std::vector<ViewType> LIST_FORCE_SHOW_VIEWTYPES;

  // Run when the sign-in view is shown; the player data resets the current
  // experience here (it lives above the frame, so it subscribes itself).
  std::vector<std::function<void()>> onLoginSignUpShown;

  ViewManager();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void Show(ViewId viewID, const ViewParams& _params = {}, float delay = 0, bool forced = false,
            std::function<void()> onStartShowing = nullptr, bool shouldUpdateCurrent = true, bool isFromQueue = false);
  void Hide(BaseView* view, float delay = 0);
  void Hide(ViewId viewId, float delay = 0);
  void HideAll(const std::vector<ViewType>& viewTypes, float delay = 0);
  void HideAll(std::optional<ViewType> viewType = std::nullopt, float delay = 0);
  void HideAllAndShow(ViewId viewIdToShow, std::optional<ViewType> viewTypeToHide = std::nullopt,
                      const ViewParams& _params = {}, float delay = 0, bool forced = false);
  void HideAllAndShow(ViewId viewIdToShow, const std::vector<ViewType>& viewTypesToHide, const ViewParams& _params,
                      float delay, bool forced);
  void HideAndShow(ViewId viewIdToHide, ViewId viewIdToShow, const ViewParams& _params = {}, float delay = 0);
  void HideAllSceneIgnoreTutorial();
  void AddQueue(ViewId viewID, const ViewParams& _params = {});
  void RemoveViewWhenChangeScene();

  // Makes the seven layer parents with makeLayer (given each layer's name),
  // in drawing order: a later layer draws above an earlier one.
  void MakeLayerParents(const std::function<engine::Transform*(const char* name)>& makeLayer);

  BaseView* GetView(ViewId id);
  static ViewType GetViewTypeById(ViewId viewId);
  engine::Transform* GetParentTransformForViewId(ViewId viewId);
  engine::Transform* GetParentTransformForViewType(ViewType viewType);

  bool IsAutoView(ViewId id) const;
  bool IsUniqueView(ViewId id) const;
  bool QueueHas(ViewId id) const;

 private:
  // Whether Show would put the view in the queue instead of showing it now.
  bool WaitsItsTurn(ViewId viewID, bool forced) const;
  void ShowCore(BaseView* view, const ViewParams& _params, float delay, bool shouldUpdateCurrent,
                std::function<void()> onStartShowing);
  void AddViewToQueue(ViewId viewId, const ViewParams& _params, std::function<void()> onStartShowing);
  ViewData Entry(ViewId viewId, const ViewParams& _params, std::function<void()> onStartShowing);
  void CheckQueue();
  void StartRepeatingQueueCheck(float firstDelay);
  void OnEndAnIntro() { CheckQueue(); }

  std::map<ViewId, engine::Ref<BaseView>> _instantiatedViews;
  engine::Ref<engine::GameObject> _loadHandler;
  engine::TimerHandle timerRestartCheckingViewInQueue;
  engine::TimerHandle timerShowViewInQueue;
  bool listeningEndIntro_ = false;
  std::uint64_t nextSerial_ = 1;
};
