/*
 * Sorts a swapped pair of tiles into at most one combo by runtime class. GetCombo works out what
 * each tile is, then walks an ordered list of pairings, and Make builds the object for the first
 * that fits; the caller owns it.
 */
#include "game/common/ComboDetector.h"

#include "game/common/Combos.h"
#include "game/common/Tile.h"

namespace Korvane::Game::Common {

namespace {
template <class T>
bool Is(const Tile* tile) {
    return dynamic_cast<const T*>(tile) != nullptr;
}

// The tiles keep the caller's order even when the pair matched the other way round, so tileB is
// still the dragged piece.
template <class C>
std::unique_ptr<Combo> Make(Tile* tileA, Tile* tileB) {
    auto combo = std::make_unique<C>();
    combo->tileA = tileA;
    combo->tileB = tileB;
    return combo;
}
}  // namespace

std::unique_ptr<Combo> ComboDetector::GetCombo(Tile* tileA, Tile* tileB) const {
    if (!tileA || !tileB) return nullptr;
    const bool bombA = Is<ColorBomb>(tileA), bombB = Is<ColorBomb>(tileB);
    const bool wrappedA = Is<WrappedCandy>(tileA), wrappedB = Is<WrappedCandy>(tileB);
    const bool stripedA = Is<StripedCandy>(tileA), stripedB = Is<StripedCandy>(tileB);
    // Striped and wrapped candies are candies too; the tests above the candy row catch them.
    const bool candyA = Is<Candy>(tileA), candyB = Is<Candy>(tileB);

    if (bombA && bombB) return Make<TwoColorBombCombo>(tileA, tileB);
    if ((bombA && wrappedB) || (wrappedA && bombB)) return Make<ColorBombWithWrappedCandyCombo>(tileA, tileB);
    if ((bombA && stripedB) || (stripedA && bombB)) return Make<ColorBombWithStripedCandyCombo>(tileA, tileB);
    // Must stay below the wrapped and striped rows, as a bomb with a striped candy passes this
    // test too. A bomb with a block or a collectable passes none and gets nullptr.
    if ((bombA && candyB) || (candyA && bombB)) return Make<ColorBombWithCandyCombo>(tileA, tileB);
    if (wrappedA && wrappedB) return Make<TwoWrappedCandyCombo>(tileA, tileB);
    if ((wrappedA && stripedB) || (stripedA && wrappedB)) return Make<WrappedWithStripedCandyCombo>(tileA, tileB);
    if (stripedA && stripedB) return Make<TwoStripedCandyCombo>(tileA, tileB);
    return nullptr;
}

}  // namespace Korvane::Game::Common
