// The popups of the title screen and the map: start game, daily bonus, settings, the
// prize wheel and its prize. Both scenes register them (registering twice is harmless).
#pragma once
#include "engine/World.h"

namespace Korvane::Game::Popups {

void RegisterMetaPopupTemplates(Engine::World& world);

}  // namespace Korvane::Game::Popups
