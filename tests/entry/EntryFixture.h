#pragma once
// The loading views as the game assembles them, against the local game
// server: the entry scenes and views registered on the fixture's service
// object, its view layers on an overlay canvas of a portrait screen, the
// intro controller, the staff hints and the document-store listener. The
// views the loading views open (sign-in, opening story, HUD, mini-game
// list) are recording stand-ins.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "entry/EnterGameVideoView.h"
#include "entry/EntryScenes.h"
#include "entry/EntryViews.h"
#include "frame/Views/BaseView.h"
#include "server/FirebaseDbManager.h"
#include "tests/support/ServiceObject.h"
#include "tests/support/server/ServerFixture.h"
#include "tutorial/IntroController.h"
#include "tutorial/StaffBearDialogController.h"

namespace entrytest {

// Counts its showings and keeps the parameters of the last one.
class StandInView : public Utilities::UI_Manager_System::BaseView {
 public:
  static inline std::map<ViewId, int> shown;
  static inline std::map<ViewId, ViewParams> lastParams;
  void Initialize(const ViewParams& params) override {
    ++shown[Id()];
    lastParams[Id()] = params;
  }
};

inline constexpr const char* kStandInPrefab = "entrytest.standin";

class EntryTest : public servertest::ServerTest {
 protected:
  EntryTest() {
    StandInView::shown.clear();
    StandInView::lastParams.clear();
    engine::Screen::SetSize(1080, 1920);

    RegisterEntryScenes();
    auto* canvas = engine::GameObject::CreateWith<engine::RectTransform>("ViewCanvas", serviceObject_->transform);
    canvas->AddComponent<engine::Canvas>();
    views_->parentViewLoading = testsupport::ServiceObject::Layer("Loading", canvas->transform);
    views_->parentViewMenu = testsupport::ServiceObject::Layer("Menu", canvas->transform);
    views_->parentViewUnknown = testsupport::ServiceObject::Layer("Unknown", canvas->transform);

    RegisterEntryViews(*views_->viewAssets);
    engine::Assets::RegisterPrefabWith<engine::RectTransform>(kStandInPrefab, [](engine::GameObject& root) {
      auto* view = root.AddComponent<StandInView>();
      view->canvasGroup = root.AddComponent<engine::CanvasGroup>();
    });
    for (ViewId id : {ViewId::LoginSignUpView, ViewId::StoryLineViewBeginning, ViewId::ShipMenuView,
                      ViewId::ListMiniGames}) {
      StandIn(id);
    }

    intros_ = serviceObject_->AddComponent<IntroController>();
    ddol_->IntroController = intros_;
    hints_ = serviceObject_->AddComponent<StaffBearDialogController>();
    listener_ = serviceObject_->AddComponent<FirebaseDbManager>();
    listener_->dataManager = data_;
    data_->firebaseDbManager = listener_;
  }

  // Views of this id are stand-ins from now on (the catalogue's last entry wins).
  void StandIn(ViewId id) { views_->viewAssets->views.push_back({id, kStandInPrefab}); }
  static int StandInShown(ViewId id) {
    auto it = StandInView::shown.find(id);
    return it == StandInView::shown.end() ? 0 : it->second;
  }

  template <class View>
  View* Find() const {
    return serviceObject_->GetComponentInChildren<View>(true);
  }

  static std::string ActiveScene() { return engine::SceneManager::GetActiveScene().name; }

  // Loads a scene by name and lets it settle.
  void EnterScene(const std::string& name) {
    engine::SceneManager::LoadScene(name);
    eng().RunFrames(2);
    ASSERT_EQ(ActiveScene(), name);
  }

  // Icons of the entry loading whose picture shows.
  static int VisibleIcons(const EnterGameVideoView& view) {
    int n = 0;
    for (const auto& icon : view.salmonImages) {
      n += icon && icon->salmonImage && icon->salmonImage->gameObject->activeSelf() ? 1 : 0;
    }
    return n;
  }
  // Whether the icons that show are the first ones of the row.
  static bool VisibleIconsArePrefix(const EnterGameVideoView& view) {
    const int n = VisibleIcons(view);
    for (int i = 0; i < n; ++i) {
      const auto& icon = view.salmonImages[static_cast<std::size_t>(i)];
      if (!icon->salmonImage->gameObject->activeSelf()) return false;
    }
    return true;
  }

  // Paths the game server received, in order, among those given.
  std::vector<std::string> ReceivedAmong(const std::vector<std::string>& paths) const {
    std::vector<std::string> out;
    for (const auto& got : server_.received()) {
      for (const auto& path : paths) {
        if (got.path == "/api/" + path) out.push_back(path);
      }
    }
    return out;
  }
  int ReceivedCount(const std::string& path) const {
    int n = 0;
    for (const auto& got : server_.received()) n += got.path == "/api/" + path ? 1 : 0;
    return n;
  }

  IntroController* intros_ = nullptr;
  StaffBearDialogController* hints_ = nullptr;
  FirebaseDbManager* listener_ = nullptr;
};

}  // namespace entrytest
