// Combos: two special pieces swapped together, or a colour bomb with anything, resolve
// as one bigger effect instead of going through match detection. The detector only
// classifies the pair; each combo removes its own targets one by one, so special pieces
// among them do not fire their own patterns.
#pragma once
#include <memory>
#include <vector>

namespace Korvane::Game::Common {

class GameBoard;
class Tile;
class FxPool;

class Combo {
public:
    // tileA: the piece the finger moved onto; tileB: the piece dragged. When Resolve runs
    // they have traded cells, so tileB stands on the drag's target cell (the centre).
    Tile* tileA = nullptr;
    Tile* tileB = nullptr;

    virtual ~Combo() = default;
    virtual void Resolve(GameBoard& board, std::vector<Tile*>& tiles, FxPool& fxPool) = 0;
    // The class name, for tools.
    virtual const char* Name() const = 0;
};

class ComboDetector {
public:
    // The first of these that holds decides: two colour bombs; bomb with wrapped; bomb with
    // striped; bomb with a candy; two wrapped; wrapped with striped; two striped.
    std::unique_ptr<Combo> GetCombo(Tile* tileA, Tile* tileB) const;
};

}  // namespace Korvane::Game::Common
