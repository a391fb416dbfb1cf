#pragma once
// The persistent service object as fixtures assemble it: an object named
// "DDOL" holding the DDOL component, and the services a fixture asks for,
// each a component of that object set on its DDOL field.
//
//   engine::BuildBatch batch;  // when the services should wake together
//   testsupport::ServiceObject services;
//   DataManager* data = services.With<&DDOL::DataManager>();
//   auto* intros = services.With<&DDOL::IntroController, IntroController>();
//
// Header only: a test binary links the libraries of the services it adds.
#include <type_traits>
#include <utility>

#include <string>

#include "engine/Object.h"
#include "engine/ui/RectTransform.h"
#include "frame/DDOL.h"
#include "frame/ViewManager.h"
#include "frame/Views/ViewAssets.h"
#include "frame/Views/ViewBuilder.h"

namespace testsupport {

namespace detail {
template <class R>
struct RefTarget;
template <class T>
struct RefTarget<engine::Ref<T>> {
  using type = T;
};
}  // namespace detail

// The component type of a DDOL field.
template <auto Field>
using ServiceOf = typename detail::RefTarget<std::remove_cvref_t<decltype(std::declval<DDOL&>().*Field)>>::type;

class ServiceObject {
 public:
  struct Options {
    bool uiRoot = false;  // a UI rectangle, for fixtures that lay views out under it
    bool tagged = false;  // tagged "DDOL", as the launcher finds it
  };

  ServiceObject() : ServiceObject(Options{}) {}
  explicit ServiceObject(Options options)
      : root(options.uiRoot ? engine::GameObject::CreateWith<engine::RectTransform>("DDOL")
                            : engine::GameObject::Create("DDOL")) {
    if (options.tagged) root->tag = "DDOL";
    ddol = root->AddComponent<DDOL>();
  }

  // Adds the service of a DDOL field (or T, a type derived from it) and sets the field.
  template <auto Field, class T = ServiceOf<Field>>
  T* With() {
    T* service = root->AddComponent<T>();
    ddol->*Field = service;
    return service;
  }

  // A view manager with its catalogue on a "Views" rectangle under the root,
  // and every layer the program gives it, each over the whole screen below
  // the manager, so a hidden view is found again as in the game.
  ViewManager* WithViewLayers() {
    engine::RectTransform* views = Layer("Views", root->transform);
    auto* assets = views->gameObject->AddComponent<Utilities::UI_Manager_System::ViewAssets>();
    auto* manager = views->gameObject->AddComponent<ViewManager>();
    manager->viewAssets = assets;
    manager->MakeLayerParents([views](const char* name) -> engine::Transform* { return Layer(name, views); });
    ddol->ViewManager = manager;
    return manager;
  }

  // A rectangle over the whole of its parent.
  static engine::RectTransform* Layer(const std::string& name, engine::Transform* parent) {
    return ViewBuilder::RectOf(ViewBuilder::Stretch(name.c_str(), parent));
  }

  engine::GameObject* root;
  DDOL* ddol = nullptr;
};

}  // namespace testsupport
