// Registers the templates of the popups a level opens under their resource paths.
#pragma once
#include "engine/World.h"

namespace Korvane::Game::Popups {

void RegisterInLevelPopupTemplates(Engine::World& world);

}  // namespace Korvane::Game::Popups
