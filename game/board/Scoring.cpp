// Points per piece category and per element layer, from the configuration's
// overrides (first match in file order) or its default.
#include <optional>

#include "game/board/Tile.h"
#include "game/records/GameConfiguration.h"

namespace Korvane::Game::Common {

namespace {
// Striped and wrapped candies also carry the Candy bit, so they must be tested before plain Candy
// or they would score as NormalCandy. A null tile fails every TileAs and yields nullopt.
std::optional<TileScoreType> CategoryOf(const Tile* tile) {
    if (TileAs<const StripedCandy>(tile) || TileAs<const WrappedCandy>(tile) || TileAs<const ColorBomb>(tile))
        return TileScoreType::SpecialCandy;
    // The subclasses Chocolate, Marshmallow and Unbreakable set this bit too, so they share one
    // category score.
    if (TileAs<const SpecialBlock>(tile)) return TileScoreType::SpecialBlock;
    if (TileAs<const Collectable>(tile)) return TileScoreType::Collectable;
    if (TileAs<const Candy>(tile)) return TileScoreType::NormalCandy;
    return std::nullopt;
}
}  // namespace

int GameConfiguration::GetTileScore(const Tile* tile) const {
    const auto category = CategoryOf(tile);
    if (!category) return defaultTileScore;
    // Entries of other override kinds fail the cast and are passed over; the first entry of this
    // category wins, so a later duplicate has no effect.
    for (const auto& entry : scoreOverrides)
        if (const auto* tileScore = dynamic_cast<const TileScore*>(entry.get());
            tileScore && tileScore->type == *category)
            return tileScore->score;
    return defaultTileScore;
}

int GameConfiguration::GetElementScore(ElementType type) const {
    for (const auto& entry : scoreOverrides)
        if (const auto* elementScore = dynamic_cast<const ElementScore*>(entry.get());
            elementScore && elementScore->type == type)
            return elementScore->score;
    return defaultTileScore;
}

}  // namespace Korvane::Game::Common
