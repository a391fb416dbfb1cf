#pragma once
// The post bird's parcel (41002): the bird thanks the player in a typed,
// paged dialog and hands over a parcel of ingredients the server chooses;
// the reward window shows it, and when the view has hidden the bird leaves
// ("ClosingPostBirdView").
//
// The parcel is asked for once, when the view opens. A dialog read to its
// end before the answer has come waits for that answer; a second request is
// never sent (the server hands out one parcel per visit). A failed request,
// or an empty parcel, says so and closes the view, so the bird still leaves.
#include <cstdint>
#include <vector>

#include "engine/Object.h"
#include "frame/RewardItemData.h"
#include "frame/Views/BaseView.h"

class RewardWindow;
namespace Intro {
class DialogView;
}

namespace GameView {

class PostBirdView : public Utilities::UI_Manager_System::BaseView {
 public:
  static constexpr float DELAY_INIT_UIS = 0.2f;
  static constexpr const char* TEXT_THANKS =
      "Ah.. thanks for the thirst quencher. That felt good! Here\xE2\x80\x99s your parcel delivery before I set off!";
  static constexpr const char* kVisitParam = "VisitId";
  static constexpr const char* kNoParcel = "Gully has no parcel for you this time.";
  static constexpr const char* kParcelFailed = "The parcel could not be fetched. Try again on Gully's next visit.";

  engine::Ref<Intro::DialogView> dialogView;
  engine::Ref<RewardWindow> windowReward;
  std::vector<RewardItemData> rewards;

  ViewId Id() const override { return ViewId::PostBirdView; }
  void Awake() override;
  void Initialize(const ViewParams& params_) override;
  void OnStartShowing() override;
  void OnEndHiding() override;

  void ApiCall();
  void ShowReward();

  // The parcel request is on its way.
  bool requesting() const { return requesting_; }

 private:
  void ShowDialog();
  void Close();
  bool requesting_ = false;
  bool answered_ = false;
  bool dialogEnded_ = false;
  bool closing_ = false;
  std::int64_t visitId_ = 0;
};

}  // namespace GameView
