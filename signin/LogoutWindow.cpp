/*
 * Hands the window's two callbacks straight to the API's logout request.
 */
#include "signin/LogoutWindow.h"

#include <utility>

void LogoutWindow::Send(APICaller& api, APICaller::Action success, APICaller::OnError error) {
  api.Logout(std::move(success), std::move(error));
}
