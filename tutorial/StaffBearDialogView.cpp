/*
 * Shows one staff hint as a dialog with a single step. Initialize turns the queued message and
 * speaker into that step, and its state index selects both the portrait and the speech box.
 * BuildStaffHint creates the six states in index order, so the numbers from
 * GetStateIdxFromStaffId, the children of the state view and the entries of dialogViews have to
 * agree.
 */
#include "tutorial/StaffBearDialogView.h"

#include <string>

#include "engine/Assets.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "frame/ViewParams.h"
#include "frame/Views/ViewAssets.h"
#include "frame/Views/ViewBuilder.h"
#include "frame/Widgets/StateView.h"
#include "tutorial/StaffBearDialogController.h"
#include "tutorial/TutorialViews.h"

using engine::GameObject;
using StaffID = GameController::StaffController::StaffID;
using namespace ViewBuilder;

namespace Intro {

// Ids 2 to 6 map to states 1 to 5, so id 4 gives state 3; an id outside that range, such as 7,
// gives 0.
int StaffBearDialogView::GetStateIdxFromStaffId(StaffID id) {
  const int value = static_cast<int>(id);
  return value >= 2 && value <= 6 ? value - 1 : 0;
}

void StaffBearDialogView::Initialize(const ViewParams& params) {
  BaseView::Initialize(params);
  const auto staff = GetViewParam<StaffID>(params, StaffBearDialogController::KEY_PARAM_STAFF_ID);
  const auto message = GetViewParam<std::string>(params, StaffBearDialogController::KEY_PARAM_MESSAGE);
  if (!staff || !message) return;
  steps.clear();
  steps.push_back(DialogStep::Builder().WithStateIdx(GetStateIdxFromStaffId(*staff)).WithText(*message));
  if (dialogState) dialogState->SetState(steps.front().stateIdx);
}

void StaffBearDialogView::OnStartShowing() {
  IntroWithDialogsView::OnStartShowing();
  // The steps are empty if Initialize got no complete parameters, and front() on an empty list is
  // undefined.
  if (dialogState && !steps.empty()) dialogState->SetState(steps.front().stateIdx);
}

namespace {

constexpr const char* kPrefab = "TutorialView_40017";
constexpr const char* kSpeakers[] = {"", "Sailor", "Server", "Sweeper", "Cashier", "Influencer"};

void BuildStaffHint(GameObject& root) {
  StretchRect(RectOf(&root));
  auto* view = AddView<StaffBearDialogView>(root);
  AddPicture(Stretch("Shade", root.transform), "tutorial_shade", true)->SetColor({0, 0, 0, 0.35f});
  GameObject* states = Stretch("Speakers", root.transform);
  view->dialogState = states->AddComponent<StateView>();
  // State 0 gets a speech box but no portrait or name. Boxes are appended in loop order, so
  // dialogViews[3] belongs to state 3, the Sweeper.
  for (int i = 0; i < 6; ++i) {
    const std::string name = "Speaker" + std::to_string(i);
    GameObject* state = Stretch(name.c_str(), states->transform);
    if (i > 0) {
      Picture("Portrait", state->transform, {-300, -240}, {420, 420}, "staff_portrait_" + std::to_string(i));
      Label("Speaker", state->transform, {-250, -525}, {460, 60}, 40, kSpeakers[i]);
    }
    view->dialogViews.emplace_back(MakeSpeechBox("Dialog", state->transform, {0, -700}));
  }
}

}  // namespace

}  // namespace Intro

// The catalogue entry refers to the prefab by name, so both lines must use the same constant.
void RegisterStaffHintView(Utilities::UI_Manager_System::ViewAssets& assets) {
  engine::Assets::RegisterPrefabWith<engine::RectTransform>(Intro::kPrefab, Intro::BuildStaffHint);
  assets.views.push_back({ViewId::StaffBearDialog, Intro::kPrefab});
}
