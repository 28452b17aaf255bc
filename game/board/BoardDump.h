// A built board in the board grammar (see game/records/BoardGrammar.h): what stands on
// each cell now and the element layers it still has.
#pragma once
#include <string>
#include <vector>

#include "game/records/BoardGrammar.h"

namespace Korvane::Game::Common {

class GameBoard;
class Tile;

namespace BoardGrammar {

// The token of one piece ("R", "Bv", "*", "ch"); "." for no piece.
std::string PieceToken(const Tile* tile);

std::vector<std::string> BoardPieces(const GameBoard& board);
std::vector<std::string> BoardLayers(const GameBoard& board);
// Pieces grid, blank line, layers grid; every line ends with a newline.
std::string Print(const GameBoard& board);

}  // namespace BoardGrammar
}  // namespace Korvane::Game::Common
