// Combos of two special pieces (or a colour bomb with anything). Until the combos
// land, no pair is a combo.
#pragma once
#include <memory>
#include <vector>

namespace Korvane::Game::Common {

class GameBoard;
class Tile;
class FxPool;

class Combo {
public:
    virtual ~Combo() = default;
    virtual void Resolve(GameBoard& board, std::vector<Tile*>& tiles, FxPool& fxPool) = 0;
};

class ComboDetector {
public:
    std::unique_ptr<Combo> GetCombo(Tile* tileA, Tile* tileB) const;
};

}  // namespace Korvane::Game::Common
