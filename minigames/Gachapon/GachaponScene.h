#pragma once
// The "Gachapon" scene: the draw screen with the capsule machine and its
// buttons, the one- and ten-prize reward pop-ups, the ad-draw pop-up and
// the notice pop-up.

namespace Gachapon {

void RegisterGachaponScene();
// Builds the scene's objects into the scene being built (the scene's
// builder; tests call it after RegisterGachaponScene).
void BuildGachaponScene();

}  // namespace Gachapon
