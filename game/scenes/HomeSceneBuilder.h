// Builds the title screen in code: the landscape, the logo over a row of bouncing
// monsters, the big play button to the map, and the sound, music and settings buttons.
#pragma once
#include "engine/World.h"

namespace Korvane::Game::Scenes {

void BuildHomeScene(Engine::World& world);
// Registers the scene as "HomeScene" and the popups it opens.
void RegisterHomeScene(Engine::World& world);

}  // namespace Korvane::Game::Scenes
