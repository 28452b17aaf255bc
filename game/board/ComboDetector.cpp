/*
 * Picks the combo for a swapped pair from seven objects that are built once and reused. The
 * constructor points each of them at the detector's one set of lists, which Reserve sizes ahead of
 * play. GetCombo classifies the two pieces, stores them in the chosen combo and returns a pointer
 * the detector still owns.
 */
#include "game/board/ComboDetector.h"

#include "game/board/Combos.h"
#include "game/board/Tile.h"

namespace Korvane::Game::Common {

namespace {
template <class T>
bool Is(const Tile* tile) {
    return TileAs<const T>(tile) != nullptr;
}

// The detector's combos, in the order GetCombo tries them.
enum Kind : std::size_t {
    // Each value is an index into combos_, so this order must match the constructor's list.
    kTwoBombs,
    kBombWrapped,
    kBombStriped,
    kBombCandy,
    kTwoWrapped,
    kWrappedStriped,
    kTwoStriped,
};
}  // namespace

ComboDetector::ComboDetector()
    : combos_{std::make_unique<TwoColorBombCombo>(),
              std::make_unique<ColorBombWithWrappedCandyCombo>(),
              std::make_unique<ColorBombWithStripedCandyCombo>(),
              std::make_unique<ColorBombWithCandyCombo>(),
              std::make_unique<TwoWrappedCandyCombo>(),
              std::make_unique<WrappedWithStripedCandyCombo>(),
              std::make_unique<TwoStripedCandyCombo>()} {
    // The pointer stays good because the detector cannot be copied, so lists_ keeps its address.
    for (auto& combo : combos_) combo->lists_ = &lists_;
}

ComboDetector::~ComboDetector() = default;

void ComboDetector::Reserve(std::size_t cells) {
    lists_.snapshot.reserve(cells);
    lists_.targets.reserve(cells);
    lists_.generated.reserve(cells);
}

void ComboDetector::GiveBack(std::vector<Tile*>&& generated) {
    // The list with more room is kept. The kept one was moved from when the pieces went out, so
    // the returned one normally wins.
    if (generated.capacity() <= lists_.generated.capacity()) return;
    generated.clear();
    lists_.generated = std::move(generated);
}

Combo* ComboDetector::GetCombo(Tile* tileA, Tile* tileB) const {
    if (!tileA || !tileB) return nullptr;
    // Each class is tested on both pieces, so the pair gives the same combo whichever piece was
    // dragged.
    const bool bombA = Is<ColorBomb>(tileA), bombB = Is<ColorBomb>(tileB);
    const bool wrappedA = Is<WrappedCandy>(tileA), wrappedB = Is<WrappedCandy>(tileB);
    const bool stripedA = Is<StripedCandy>(tileA), stripedB = Is<StripedCandy>(tileB);
    // Striped and wrapped candies are candies too; the tests above the candy row catch them.
    const bool candyA = Is<Candy>(tileA), candyB = Is<Candy>(tileB);

    Kind kind;
    if (bombA && bombB)
        kind = kTwoBombs;
    else if ((bombA && wrappedB) || (wrappedA && bombB))
        kind = kBombWrapped;
    else if ((bombA && stripedB) || (stripedA && bombB))
        kind = kBombStriped;
    else if ((bombA && candyB) || (candyA && bombB))
        kind = kBombCandy;
    else if (wrappedA && wrappedB)
        kind = kTwoWrapped;
    else if ((wrappedA && stripedB) || (stripedA && wrappedB))
        kind = kWrappedStriped;
    else if (stripedA && stripedB)
        kind = kTwoStriped;
    else
        return nullptr;
    Combo* combo = combos_[kind].get();
    combo->tileA = tileA;
    combo->tileB = tileB;
    return combo;
}

}  // namespace Korvane::Game::Common
