#pragma once

namespace engine {
class GameObject;
}

// The level-up news shows over whatever screen is up when the server says the
// player went up a level (a won race, a served customer); it goes by itself a
// few seconds later and, while it shows, takes the taps meant for what lies
// under it. A player waits for it to go before tapping, and so do the tests'
// taps.
namespace testsupport {

// Whether the news is shown and `target` is not a part of it.
bool LevelUpNewsCovers(const engine::GameObject* target);

}  // namespace testsupport
