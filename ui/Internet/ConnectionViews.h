#pragma once
// Prefabs of the connectivity views and widgets: the no-internet pop-up
// (view 60004) and the slow-connection icon. The app registers them once and
// lists the pop-up in the view catalogue under kNoInternetViewPrefab.
namespace Internet {

inline constexpr const char* kNoInternetViewPrefab = "NotificationView_NoInternet";
inline constexpr const char* kSlowConnectionPrefab = "SlowInternetConnection";

void RegisterConnectionViews();

}  // namespace Internet
