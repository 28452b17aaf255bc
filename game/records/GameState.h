// Per-attempt counters the board fills and the goals read.
#pragma once
#include <map>

#include "game/records/Enums.h"

namespace Korvane::Game::Common {

// Reset puts a zero entry in the maps for each value listed in EnumInfo. The Add methods also work
// on a map without that entry, because operator[] creates a missing count at 0 before the
// increment.
class GameState {
public:
    int score = 0;
    std::map<CandyColor, int> collectedCandies;
    std::map<ElementType, int> collectedElements;
    std::map<SpecialBlockType, int> collectedSpecialBlocks;
    std::map<CollectableType, int> collectedCollectables;
    bool destroyedAllChocolates = false;

    void Reset();
    void AddCandy(CandyColor color) { ++collectedCandies[color]; }
    void AddElement(ElementType type) { ++collectedElements[type]; }
    void AddSpecialBlock(SpecialBlockType type) { ++collectedSpecialBlocks[type]; }
    void AddCollectable(CollectableType type) { ++collectedCollectables[type]; }
};

}  // namespace Korvane::Game::Common
