#pragma once
// The one way back to the sign-in choice once the player is signed out (a
// rejected token, logout, account deletion): load the sign-in scene, then
// forget the player — the stored sign-in tokens, the player data and the
// token in memory, and with wipeStoredState everything the device keeps but
// the sound volumes, which are the device's settings — and show the sign-in
// choice. `done` runs at the end.
#include <functional>

namespace SignIn {

void ReturnToSignIn(bool wipeStoredState, std::function<void()> done = nullptr);

}  // namespace SignIn
