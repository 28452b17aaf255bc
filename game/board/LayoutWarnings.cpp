#include "game/board/LayoutWarnings.h"

#include <memory>

namespace Korvane::Game::Common {

namespace {
const SpecialBlockTile* BlockAt(const Level& level, int x, int y) {
    const auto i = static_cast<std::size_t>(x + y * level.width);
    if (i >= level.tiles.size()) return nullptr;
    return dynamic_cast<const SpecialBlockTile*>(level.tiles[i].get());
}
bool HoleAt(const Level& level, int x, int y) {
    const auto i = static_cast<std::size_t>(x + y * level.width);
    return i < level.tiles.size() && dynamic_cast<const HoleTile*>(level.tiles[i].get());
}
}  // namespace

std::vector<std::string> LayoutLockWarnings(const Level& level) {
    std::vector<std::string> warnings;
    bool chocolate = false;
    for (int x = 0; x < level.width; ++x) {
        bool crateAbove = false;  // the cells below the topmost crate are counted once
        for (int y = 0; y < level.height; ++y) {
            const auto* block = BlockAt(level, x, y);
            if (!block) continue;
            chocolate |= block->type == SpecialBlockType::Chocolate;
            if (block->type != SpecialBlockType::Unbreakable || crateAbove) continue;
            crateAbove = true;
            // New pieces enter a column from the top and stop at its first blocker.
            int below = 0;
            for (int b = y + 1; b < level.height; ++b) below += !HoleAt(level, x, b) && !BlockAt(level, x, b);
            if (below > 0)
                warnings.push_back("the steel crate at (" + std::to_string(x) + ", " + std::to_string(y) +
                                   ") stops the refill of the " + std::to_string(below) +
                                   (below == 1 ? " cell" : " cells") + " below it");
        }
    }
    if (chocolate) warnings.push_back("chocolate can spread across the top of a column and stop its refill");
    return warnings;
}

}  // namespace Korvane::Game::Common
