#include "game/records/GameState.h"

namespace Korvane::Game::Common {

namespace {
// Every member present at zero, so goals and counters never meet a missing entry.
template <class E>
void FillZero(std::map<E, int>& counts) {
    counts.clear();
    for (const auto& entry : EnumInfo<E>::values) counts[entry.value] = 0;
}
}  // namespace

void GameState::Reset() {
    score = 0;
    FillZero(collectedCandies);
    FillZero(collectedElements);
    FillZero(collectedSpecialBlocks);
    FillZero(collectedCollectables);
    destroyedAllChocolates = false;
}

}  // namespace Korvane::Game::Common
