// Boosters used on a chosen piece during a level. The switch has no class: the board
// swaps the two pieces itself (GameBoard::HandleSwitchBoosterInput).
#pragma once
#include <memory>

#include "game/records/Enums.h"

namespace Korvane::Game::Common {

class GameBoard;
class Tile;

class Booster {
public:
    virtual ~Booster() = default;
    virtual void Resolve(GameBoard& board, Tile* tile) = 0;
};

// The chosen piece with its chain; it and its chain count toward the goals.
class LollipopBooster : public Booster {
public:
    void Resolve(GameBoard& board, Tile* tile) override;
};

// The 3 x 3 block around the chosen piece, each with its chain; the pieces themselves
// count toward no goal.
class BombBooster : public Booster {
public:
    void Resolve(GameBoard& board, Tile* tile) override;
};

// The chosen piece goes with its chain and a colour bomb takes its cell.
class ColorBombBooster : public Booster {
public:
    void Resolve(GameBoard& board, Tile* tile) override;
};

// The booster class for a type; none for the switch.
std::unique_ptr<Booster> MakeBooster(BoosterType type);

}  // namespace Korvane::Game::Common
