// Combos: two special pieces swapped together, or a colour bomb with anything, resolve
// as one bigger effect instead of going through match detection. The detector only
// classifies the pair; each combo removes its own targets one by one, so special pieces
// among them do not fire their own patterns.
#pragma once
#include <array>
#include <cstddef>
#include <memory>
#include <vector>

namespace Korvane::Game::Common {

class GameBoard;
class Tile;
class FxPool;

// Lists the combos fill as they resolve, kept from move to move (sized at level load);
// `generated` goes with the pieces a colour bomb made until they fire.
struct ComboLists {
    std::vector<Tile*> snapshot, targets, generated;
};

class Combo {
public:
    // tileA: the piece the finger moved onto; tileB: the piece dragged. When Resolve runs
    // they have traded cells, so tileB stands on the drag's target cell (the centre).
    Tile* tileA = nullptr;
    Tile* tileB = nullptr;

    virtual ~Combo() = default;
    virtual void Resolve(GameBoard& board, const std::vector<Tile*>& tiles, FxPool& fxPool) = 0;
    // The class name, for tools.
    virtual const char* Name() const = 0;

protected:
    // The lists of the detector that made this combo (combos are made only by one), shared
    // by its combos: one resolves at a time.
    ComboLists& lists() { return *lists_; }

private:
    friend class ComboDetector;
    ComboLists* lists_ = nullptr;
};

class ComboDetector {
public:
    ComboDetector();
    ~ComboDetector();
    ComboDetector(const ComboDetector&) = delete;
    ComboDetector& operator=(const ComboDetector&) = delete;

    // The first of these that holds decides: two colour bombs; bomb with wrapped; bomb with
    // striped; bomb with a candy; two wrapped; wrapped with striped; two striped. The combo
    // is one of the detector's own (a move makes none), its pieces set to this pair until
    // the next call; null when the pair makes none.
    Combo* GetCombo(Tile* tileA, Tile* tileB) const;

    void Reserve(std::size_t cells);
    // A colour bomb's list of pieces, once they have fired, comes back with its room.
    void GiveBack(std::vector<Tile*>&& generated);

private:
    ComboLists lists_;
    std::array<std::unique_ptr<Combo>, 7> combos_;
};

}  // namespace Korvane::Game::Common
