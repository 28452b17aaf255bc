// One level file as a record. Loaded by FileUtils::LoadJsonFile<Level>("Levels/7");
// the loader refuses a file whose parts do not fit together (see JsonMapping.h).
#pragma once
#include <map>
#include <memory>
#include <vector>

#include "game/core/ClonePtr.h"
#include "game/records/Enums.h"
#include "game/records/Goal.h"
#include "game/records/LevelTile.h"

namespace Korvane::Game::Common {

class Level {
public:
    int id = 0;
    int width = 0;
    int height = 0;
    // Cell (x, y) is tiles[x + y * width]. An entry may be empty (a null in the file):
    // a playable cell with no element. Copies of a Level copy the tiles, since the
    // board updates its own copy's element layers.
    std::vector<ClonePtr<LevelTile>> tiles;
    LimitType limitType = LimitType::Moves;
    int limit = 0;
    // Never null entries. A copy of a Level has goals of its own.
    GoalList goals;
    std::vector<CandyColor> availableColors;
    int score1 = 0;
    int score2 = 0;
    int score3 = 0;
    bool awardSpecialCandies = false;
    AwardedSpecialCandyType awardedSpecialCandyType = AwardedSpecialCandyType::Striped;
    int collectableChance = 0;
    std::map<BoosterType, bool> availableBoosters;

    // The level tile of a cell; null off the board or for an empty entry.
    const LevelTile* TileAt(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return nullptr;
        const auto i = static_cast<std::size_t>(x + y * width);
        return i < tiles.size() ? tiles[i].get() : nullptr;
    }
    LevelTile* TileAt(int x, int y) {
        return const_cast<LevelTile*>(static_cast<const Level&>(*this).TileAt(x, y));
    }
};

}  // namespace Korvane::Game::Common
