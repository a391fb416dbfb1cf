#pragma once
// The restaurant's scene, which the loading views carry the player back to.
// It is for now a camera and a root object named after the scene. The world
// map and the islands register their own scenes (world/WorldScenes.h).

// Adds the scene to the build list.
void RegisterEntryScenes();
