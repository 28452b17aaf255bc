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
    for (int x = 0; x < level.width; ++x) {
        // New pieces enter a column at its top cell and stop at its first blocker.
        // Chocolate never spreads into that top cell, so only one placed there (or a
        // crate anywhere) can stop a column's refill.
        int top = 0;
        while (top < level.height && HoleAt(level, x, top)) ++top;
        for (int y = top; y < level.height; ++y) {
            const auto* block = BlockAt(level, x, y);
            if (!block) continue;
            const bool crate = block->type == SpecialBlockType::Unbreakable;
            const bool entry = block->type == SpecialBlockType::Chocolate && y == top;
            if (!crate && !entry) continue;
            int below = 0;
            for (int b = y + 1; b < level.height; ++b) below += !HoleAt(level, x, b) && !BlockAt(level, x, b);
            if (below > 0)
                warnings.push_back(
                    std::string(crate ? "the steel crate" : "the chocolate") + " at (" + std::to_string(x) +
                    ", " + std::to_string(y) + ") stops the refill of the " + std::to_string(below) +
                    (below == 1 ? " cell" : " cells") + " below it" + (crate ? "" : " until it is broken"));
            break;  // the cells below the first such block are counted once
        }
    }
    return warnings;
}

}  // namespace Korvane::Game::Common
