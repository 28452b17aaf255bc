/*
 * Each booster takes the chosen piece off the board through GameBoard's explode calls, and
 * MakeBooster picks the class for a type.
 */
#include "game/board/Booster.h"
#include "game/board/GameBoard.h"

namespace Korvane::Game::Common {

void LollipopBooster::Resolve(GameBoard& board, Tile* tile) { board.ExplodeTile(tile, false); }

void BombBooster::Resolve(GameBoard& board, Tile* tile) {
    if (!tile) return;
    const int x = tile->x, y = tile->y;
    // The block is read in full before the first explosion, because a chain can change what stands
    // in these cells.
    std::vector<Tile*> block;
    block.reserve(9);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) block.push_back(board.GetTile(x + dx, y + dy));
    for (auto* piece : block) {
        // A piece an earlier entry's chain has taken is gone already.
        if (piece && piece->destructable && board.IndexOf(piece) >= 0) board.ExplodeTileViaBooster(piece);
    }
}

void ColorBombBooster::Resolve(GameBoard& board, Tile* tile) {
    if (!tile) return;
    // The cell is noted first, since the explosion takes the piece away from it.
    const int x = tile->x, y = tile->y;
    board.ExplodeTile(tile, false);
    board.CreateColorBomb(x, y);
}

std::unique_ptr<Booster> MakeBooster(BoosterType type) {
    switch (type) {
    case BoosterType::Lollipop:
        return std::make_unique<LollipopBooster>();
    case BoosterType::Bomb:
        return std::make_unique<BombBooster>();
    case BoosterType::ColorBomb:
        return std::make_unique<ColorBombBooster>();
    case BoosterType::Switch:
        break;
    }
    // The switch ends here, so callers must expect null.
    return nullptr;
}

}  // namespace Korvane::Game::Common
