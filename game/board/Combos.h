// The seven combos of two special pieces.
#pragma once
#include <vector>

#include "game/board/ComboDetector.h"

namespace Korvane::Game::Common {

// The step every colour-bomb combo but two bombs starts with: the bomb goes with its
// flash and sound.
class ColorBombCombo : public Combo {
public:
    void Resolve(GameBoard& board, const std::vector<Tile*>& tiles, FxPool& fxPool) override;
};

class ColorBombWithCandyCombo : public ColorBombCombo {
public:
    void Resolve(GameBoard& board, const std::vector<Tile*>& tiles, FxPool& fxPool) override;
    const char* Name() const override { return "ColorBombWithCandyCombo"; }
};

class ColorBombWithStripedCandyCombo : public ColorBombCombo {
public:
    void Resolve(GameBoard& board, const std::vector<Tile*>& tiles, FxPool& fxPool) override;
    const char* Name() const override { return "ColorBombWithStripedCandyCombo"; }
};

class ColorBombWithWrappedCandyCombo : public ColorBombCombo {
public:
    void Resolve(GameBoard& board, const std::vector<Tile*>& tiles, FxPool& fxPool) override;
    const char* Name() const override { return "ColorBombWithWrappedCandyCombo"; }
};

class TwoColorBombCombo : public ColorBombCombo {
public:
    void Resolve(GameBoard& board, const std::vector<Tile*>& tiles, FxPool& fxPool) override;
    const char* Name() const override { return "TwoColorBombCombo"; }
};

// Row and column sweeps shared by the two line combos. A row adds every piece it meets;
// a column skips pieces a row already listed, but still shows its effect on them.
void ExplodeRow(GameBoard& board, FxPool& fxPool, std::vector<Tile*>& tilesToExplode, int y);
void ExplodeColumn(GameBoard& board, FxPool& fxPool, std::vector<Tile*>& tilesToExplode, int x);

class TwoStripedCandyCombo : public Combo {
public:
    void Resolve(GameBoard& board, const std::vector<Tile*>& tiles, FxPool& fxPool) override;
    const char* Name() const override { return "TwoStripedCandyCombo"; }
    static void ExplodeRow(GameBoard& board, FxPool& fxPool, std::vector<Tile*>& tilesToExplode, int y) {
        Common::ExplodeRow(board, fxPool, tilesToExplode, y);
    }
    static void ExplodeColumn(GameBoard& board, FxPool& fxPool, std::vector<Tile*>& tilesToExplode, int x) {
        Common::ExplodeColumn(board, fxPool, tilesToExplode, x);
    }
};

class TwoWrappedCandyCombo : public Combo {
public:
    void Resolve(GameBoard& board, const std::vector<Tile*>& tiles, FxPool& fxPool) override;
    const char* Name() const override { return "TwoWrappedCandyCombo"; }
};

class WrappedWithStripedCandyCombo : public Combo {
public:
    void Resolve(GameBoard& board, const std::vector<Tile*>& tiles, FxPool& fxPool) override;
    const char* Name() const override { return "WrappedWithStripedCandyCombo"; }
    static void ExplodeRow(GameBoard& board, FxPool& fxPool, std::vector<Tile*>& tilesToExplode, int y) {
        Common::ExplodeRow(board, fxPool, tilesToExplode, y);
    }
    static void ExplodeColumn(GameBoard& board, FxPool& fxPool, std::vector<Tile*>& tilesToExplode, int x) {
        Common::ExplodeColumn(board, fxPool, tilesToExplode, x);
    }
};

}  // namespace Korvane::Game::Common
