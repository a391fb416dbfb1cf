#pragma once
// A view registers the elements a tutorial points at under their target
// names (the tutorials' registry, TutorialTargetRegistry).
#include <string>

namespace engine {
class GameObject;
}

// Registers target with the game's registry under name; nothing without a
// service object (a view built outside the game).
void RegisterTutorialTarget(engine::GameObject* target, const std::string& name);
