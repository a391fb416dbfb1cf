#pragma once
// The "VedovereZizozi" scene: its canvas with the level select, the play
// view (bowl, plates, recipe strip, octopus, clock and star bar), the
// frame's pop-ups and the thirteen refill pop-ups, and the game manager.
// Recipes, pictures and tuning are read from content/minigames/chirashi.json.

namespace Chirashi {

// Registers the scene and the prefabs it makes at run time (the dragged copies).
void RegisterChirashiScene();
// Builds the scene's objects into the scene being built (the scene's
// builder; tests call it after RegisterChirashiScene).
void BuildChirashiScene();

}  // namespace Chirashi
