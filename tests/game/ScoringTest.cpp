// Points per piece category and element layer from the configuration's overrides.
#include <gtest/gtest.h>

#include <memory>

#include "game/board/Tile.h"
#include "game/records/GameConfiguration.h"

using namespace Korvane::Game::Common;

namespace {
// Checks GetTileScore and GetElementScore on configurations built in memory, with no file or
// world. The two helpers hand out pieces' and elements' overrides as pointers to their common
// base, so that both kinds can share the one ordered list. A lookup takes the first entry of the
// fitting kind and category, or the default score when there is none.
std::shared_ptr<const ScoreOverride> TileOverride(TileScoreType type, int score) {
    auto o = std::make_shared<TileScore>();
    o->type = type;
    o->score = score;
    return o;
}
std::shared_ptr<const ScoreOverride> ElementOverride(ElementType type, int score) {
    auto o = std::make_shared<ElementScore>();
    o->type = type;
    o->score = score;
    return o;
}
}  // namespace

TEST(ScoringTest, WithoutOverridesEverythingScoresTheDefault) {
    GameConfiguration config;
    config.defaultTileScore = 15;
    Candy candy;
    StripedCandy striped;
    Chocolate chocolate;
    Collectable cherry;
    EXPECT_EQ(config.GetTileScore(&candy), 15);
    EXPECT_EQ(config.GetTileScore(&striped), 15);
    EXPECT_EQ(config.GetTileScore(&chocolate), 15);
    EXPECT_EQ(config.GetTileScore(&cherry), 15);
    // A null piece is a permitted argument and scores the default too.
    EXPECT_EQ(config.GetTileScore(nullptr), 15);
    for (auto type : {ElementType::Honey, ElementType::Ice, ElementType::Syrup1, ElementType::Syrup2})
        EXPECT_EQ(config.GetElementScore(type), 15);
}

TEST(ScoringTest, OverridesByCategoryFirstInFileOrderWins) {
    GameConfiguration config;
    config.defaultTileScore = 10;
    // Order matters: of the two entries for SpecialCandy, 60 comes first and 999 is never reached.
    // The two kinds are mixed on purpose, so a lookup has to step over entries of the other kind.
    config.scoreOverrides = {
        ElementOverride(ElementType::Syrup2, 90),  // never matches a piece
        TileOverride(TileScoreType::NormalCandy, 20),   TileOverride(TileScoreType::SpecialCandy, 60),
        TileOverride(TileScoreType::SpecialCandy, 999),  // shadowed by the first
        TileOverride(TileScoreType::SpecialBlock, 40),  ElementOverride(ElementType::Syrup1, 30),
        TileOverride(TileScoreType::Collectable, 500),
    };
    Candy candy;
    StripedCandy striped;
    WrappedCandy wrapped;
    ColorBomb bomb;
    Marshmallow marshmallow;
    Unbreakable unbreakable;
    Collectable melon;
    const struct {
        const Tile* tile;
        int score;
    } pieces[] = {{&candy, 20},       {&striped, 60},     {&wrapped, 60}, {&bomb, 60},
                  {&marshmallow, 40}, {&unbreakable, 40}, {&melon, 500}};
    for (const auto& p : pieces) EXPECT_EQ(config.GetTileScore(p.tile), p.score);

    EXPECT_EQ(config.GetElementScore(ElementType::Syrup2), 90);
    EXPECT_EQ(config.GetElementScore(ElementType::Syrup1), 30);
    EXPECT_EQ(config.GetElementScore(ElementType::Honey), 10);  // no override: the default, not 0
}
