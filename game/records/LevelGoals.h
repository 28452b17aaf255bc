// The goal test of a level, asked by the level flow after every settled move and
// timer tick.
#pragma once
#include "game/records/GameState.h"
#include "game/records/Level.h"

namespace Korvane::Game::Common {

// Goals in file order, stopping at the first incomplete one; no goals is met at once.
bool GoalsMet(const Level& level, const GameState& state);

}  // namespace Korvane::Game::Common
