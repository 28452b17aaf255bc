// The coin component of the application manager object. A placeholder until the
// coins work lands: the manager finds it on its object already.
#pragma once
#include "engine/Object.h"

namespace Korvane::Game::Common {

class CoinsSystem : public Engine::Component {};

}  // namespace Korvane::Game::Common
