// What `validate` warns about in a level's layout: pieces that stop the refill of the
// cells below them (a steel crate, or chocolate placed in a column's top cell), so that
// the board may run out of moves for good. Such a board ends the attempt as out
// of moves (GameBoard::BoardLocked); a designer should know the layout can get there.
#pragma once
#include <string>
#include <vector>

#include "game/records/Level.h"

namespace Korvane::Game::Common {

// One line a risk, without the file name; empty for a layout that always refills.
std::vector<std::string> LayoutLockWarnings(const Level& level);

}  // namespace Korvane::Game::Common
