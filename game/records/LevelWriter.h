// Writing a level back to the file format the game reads, laid out as the shipped
// levels are: one member a line, one cell a line, goals one a line. Reading what it
// writes gives the same level; writing a shipped level without an edit gives the
// same bytes. Members are written in a fixed order and always all of them, so a
// saved file never depends on what the reader would have defaulted.
#pragma once
#include <string>

#include "game/records/Level.h"

namespace Korvane::Game::Common {

std::string WriteLevel(const Level& level);

}  // namespace Korvane::Game::Common
