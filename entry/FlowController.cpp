#include "entry/FlowController.h"

#include "frame/DDOL.h"
#include "frame/ViewId.h"
#include "frame/ViewManager.h"
#include "server/DataManager.h"

void FlowController::StartGame() {
  DDOL* ddol = DDOL::Instance();
  if (ddol == nullptr || !ddol->ViewManager) return;
  const bool signUp = ddol->DataManager && ddol->DataManager->isStartGameBySignUp;
  ddol->ViewManager->HideAllAndShow(signUp ? ViewId::StoryLineViewBeginning : ViewId::EnterGameVideo);
}
