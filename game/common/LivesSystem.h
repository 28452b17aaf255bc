// The lives component of the application manager object. A placeholder until the
// lives work lands: the manager finds it on its object already.
#pragma once
#include "engine/Object.h"

namespace Korvane::Game::Common {

class LivesSystem : public Engine::Component {};

}  // namespace Korvane::Game::Common
