/*
 * Turns the pieces and element layers of a live board into text tokens, cell by cell. Print joins
 * two grids: one asks PieceToken for each piece, the other asks the board for each cell's element.
 */
#include "game/board/BoardDump.h"

#include "game/board/GameBoard.h"
#include "game/board/Tile.h"

namespace Korvane::Game::Common::BoardGrammar {

// The tests run from the narrower classes to Candy: striped and wrapped candies are candies too,
// so an earlier Candy test would print "Bv" as "B".
std::string PieceToken(const Tile* tile) {
    if (!tile) return ".";
    if (const auto* striped = TileAs<const StripedCandy>(tile))
        return std::string(1, LetterOf(striped->color)) +
               (striped->direction == StripeDirection::Horizontal ? "h" : "v");
    if (const auto* wrapped = TileAs<const WrappedCandy>(tile))
        return std::string(1, LetterOf(wrapped->color)) + "w";
    if (const auto* candy = TileAs<const Candy>(tile)) return std::string(1, LetterOf(candy->color));
    if (TileAs<const ColorBomb>(tile)) return "*";
    if (const auto* block = TileAs<const SpecialBlock>(tile)) {
        switch (block->type) {
        case SpecialBlockType::Marshmallow:
            return "M";
        case SpecialBlockType::Chocolate:
            return "C";
        case SpecialBlockType::Unbreakable:
            return "U";
        }
    }
    if (const auto* collectable = TileAs<const Collectable>(tile))
        return collectable->type == CollectableType::Watermelon ? "wm" : "ch";
    return "?";
}

std::vector<std::string> BoardPieces(const GameBoard& board) {
    return Grid(board.width(), board.height(), [&](int x, int y) {
        // Where no tile stands, IsHole decides between "x" for a hole and "." for an empty cell.
        if (const Tile* tile = board.GetTile(x, y)) return PieceToken(tile);
        return std::string(board.IsHole(x, y) ? "x" : ".");
    });
}

std::vector<std::string> BoardLayers(const GameBoard& board) {
    return Grid(board.width(), board.height(),
                [&](int x, int y) { return LayerToken(board.ElementAt(x, y)); });
}

std::string Print(const GameBoard& board) { return Text(BoardPieces(board), BoardLayers(board)); }

}  // namespace Korvane::Game::Common::BoardGrammar
