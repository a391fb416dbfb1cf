#pragma once
// The visiting customers' views against the local server: the offers'
// fixture (ads, toasts) with the visitors' views registered as the game
// does, the server's received requests kept, and the bus messages the
// views send Owlbert and the post bird away with.
#include <string>

#include "frame/Events.h"
#include "frame/Widgets/RewardWindow.h"
#include "visitors/VisitorViews.h"
#include "tests/bars/BarsFixture.h"

namespace restauranttest {

class VisitorsTest : public BarsTest {
 protected:
  VisitorsTest() {
    RegisterVisitorViews(*views_->viewAssets);
    server_.RecordRequests(true);
    owlbertGone_ = engine::Messenger::AddListener(UIEvent::ClosingOwlbertView, [this] { ++owlbertClosings_; });
    birdGone_ = engine::Messenger::AddListener(UIEvent::ClosingPostBirdView, [this](bool angry) {
      ++birdClosings_;
      birdAngry_ = angry;
    });
  }
  ~VisitorsTest() override {
    engine::Messenger::RemoveListener(UIEvent::ClosingOwlbertView, owlbertGone_);
    engine::Messenger::RemoveListener(UIEvent::ClosingPostBirdView, birdGone_);
  }

  template <class V>
  V* Open(ViewId id, const ViewParams& params = {}) {
    views_->Show(id, params);
    Run(0.1f);
    return dynamic_cast<V*>(views_->GetView(id));
  }

  // The view of that id is shown (or showing).
  bool Active(ViewId id) const {
    auto* view = views_->GetView(id);
    return view != nullptr && view->gameObject->activeSelf();
  }

  // The form field of the last request to the path; empty when it had none.
  std::string LastField(const std::string& path, const std::string& field) const {
    std::string value;
    for (const auto& got : server_.received()) {
      if (got.path != "/api/" + path) continue;
      value.clear();
      for (const auto& [name, v] : got.fields) {
        if (name == field) value = v;
      }
    }
    return value;
  }

  // The amount the reward window's first cell shows.
  static std::string FirstAmount(RewardWindow* window) {
    auto cells = window->CellsFor(1);
    return cells.empty() || cells[0] == nullptr ? std::string() : cells[0]->amountText->text();
  }

  int owlbertClosings_ = 0;
  int birdClosings_ = 0;
  bool birdAngry_ = true;
  engine::ListenerToken owlbertGone_, birdGone_;
};

}  // namespace restauranttest
