// The board grammar: boards as small text grids, for fixtures, dumps and tools.
//
// One row a line, one token a cell, tokens separated by spaces:
//   R G B O P Y     plain pieces (red, green, blue, orange, purple, yellow)
//   Rh Bv Gw        horizontal striped, vertical striped, wrapped
//   *               colour bomb
//   M C U           marshmallow, chocolate, unbreakable
//   ch wm           cherry, watermelon
//   .               empty playable cell (filled by the first refill)
//   x               hole
//   ?               a random plain piece, chosen when the board is built (levels only;
//                   a built board always prints the colour it got)
// A second grid of the same shape gives the element layers:
//   . none   h honey   i ice   s single syrup   S double syrup
// In one text the two grids are separated by a blank line.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/records/Level.h"
#include "game/records/LoadResult.h"

namespace Korvane::Game::Common::BoardGrammar {

// A level whose cells are the grids; an empty `layers` means no layers. The other
// fields keep their start values, except availableColors: all six colours.
// Faults name the cell as pieces[row][column] or layers[row][column].
LoadResult<Level> Parse(const std::vector<std::string>& pieces, const std::vector<std::string>& layers = {});
// Pieces grid, a blank line, then the layers grid (which may be left out).
LoadResult<Level> ParseText(std::string_view text);

// The level record's cells as written (random candies as "?").
std::vector<std::string> LevelPieces(const Level& level);
std::vector<std::string> LevelLayers(const Level& level);

// Pieces grid, blank line, layers grid; every line ends with a newline. A built board
// prints through game/board/BoardDump.h.
std::string Print(const Level& level);

// The pieces the dumps of levels and boards share.
char LetterOf(CandyColor color);
std::string LayerToken(ElementType type);
// Each column as wide as its widest token, one space between columns, no trailing
// spaces: a grid of one-letter tokens prints as "R G B".
std::vector<std::string> Grid(int width, int height, const std::function<std::string(int x, int y)>& token);
// The two grids as one text, a blank line between them.
std::string Text(const std::vector<std::string>& pieces, const std::vector<std::string>& layers);

}  // namespace Korvane::Game::Common::BoardGrammar
