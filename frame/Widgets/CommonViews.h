#pragma once
// The prefabs of the shared pop-ups: the notification banner (60003), the
// toast (70000), the travel pop-up (40015), and the reward window that
// other views place inside themselves.
#include "frame/Views/ViewAssets.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class RewardWindow;

struct CommonViewPrefabs {
  static constexpr const char* Notification = "NotificationView";
  static constexpr const char* Toast = "ToastView";
  static constexpr const char* PopupTravel = "PopupTravel";
  static constexpr const char* RewardWindow = "RewardWindow";
};

// Registers the four prefabs and adds the three views to the catalogue.
void RegisterCommonViews(Utilities::UI_Manager_System::ViewAssets& assets);

// Builds a reward window with its two rows and seven cells under parent.
RewardWindow* BuildRewardWindow(engine::Transform* parent);
