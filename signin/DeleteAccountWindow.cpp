/*
 * Sends the deletion request, moving both callbacks into the API call.
 */
#include "signin/DeleteAccountWindow.h"

#include <utility>

void DeleteAccountWindow::Send(APICaller& api, APICaller::Action success, APICaller::OnError error) {
  api.DeleteAccount(std::move(success), std::move(error));
}
