// Levels written back to files: every shipped level comes out byte for byte as it
// went in, and every kind of cell and goal reads back as itself.
#include "game/records/LevelWriter.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/TextFile.h"
#include "game/records/BoardGrammar.h"
#include "game/records/JsonMapping.h"

using namespace Korvane::Game::Common;

// Compares the whole text, so the order of members, the spacing and the line ends in the files
// must be those WriteLevel produces.
TEST(LevelWriter, ShippedLevelsComeOutAsTheyWentIn) {
    int levels = 0;
    for (const auto& entry : std::filesystem::directory_iterator(MM_SOURCE_DIR "/assets/Levels")) {
        const std::string file = entry.path().string();
        const auto text = Engine::ReadTextFile(file).text;
        ASSERT_TRUE(text) << file;
        const auto level = ReadLevel(*text, file);
        ASSERT_TRUE(level) << level.ErrorText();
        EXPECT_EQ(WriteLevel(*level), *text) << file;
        ++levels;
    }
    // Catches an empty or incomplete folder, which the loop alone would let pass; change it when a
    // level is added or removed.
    EXPECT_EQ(levels, 30);
}

TEST(LevelWriter, EveryKindOfCellAndGoalReadsBack) {
    // Gives a 4 x 4 board. The values set after it complete the level so that ReadLevel accepts
    // it: at least three colours, all four boosters, and Purple among the colours because the
    // candy goal asks for it.
    auto board = BoardGrammar::ParseText(
        "R Gh Bv Ow\n* M C U\nch wm . x\n? ? P Y\n\nh i s S\n. . . .\n. . . h\ni . . .\n");
    ASSERT_TRUE(board) << board.ErrorText();
    Level level = std::move(*board);
    level.id = 42;
    // Row 2, column 2 of a board 4 wide: 2 * 4 + 2 = 10. TileAt(2, 2) below looks at the same
    // cell.
    level.tiles[10] = nullptr;  // a null entry: a playable cell with no element
    level.limitType = LimitType::Time;
    level.limit = 90;
    level.availableColors = {CandyColor::Red, CandyColor::Green, CandyColor::Blue, CandyColor::Purple};
    level.score1 = 100, level.score2 = 200, level.score3 = 300;
    level.awardSpecialCandies = true;
    level.awardedSpecialCandyType = AwardedSpecialCandyType::Wrapped;
    level.collectableChance = 35;
    level.availableBoosters = {{BoosterType::Lollipop, true},
                               {BoosterType::Bomb, false},
                               {BoosterType::Switch, true},
                               {BoosterType::ColorBomb, false}};
    auto score = std::make_shared<ReachScoreGoal>();
    score->score = 1234;
    auto candy = std::make_shared<CollectCandyGoal>();
    candy->candyType = CandyColor::Purple, candy->amount = 7;
    auto element = std::make_shared<CollectElementGoal>();
    element->elementType = ElementType::Syrup2, element->amount = 3;
    auto block = std::make_shared<CollectSpecialBlockGoal>();
    block->specialBlockType = SpecialBlockType::Chocolate, block->amount = 2;
    auto fruit = std::make_shared<CollectCollectableGoal>();
    fruit->collectableType = CollectableType::Watermelon, fruit->amount = 1;
    level.goals = {score, candy, element, block, fruit, std::make_shared<DestroyAllChocolateGoal>()};

    const std::string written = WriteLevel(level);
    const auto again = ReadLevel(written, "written.json");
    ASSERT_TRUE(again) << again.ErrorText() << "\n" << written;
    EXPECT_EQ(BoardGrammar::Print(*again), BoardGrammar::Print(level));
    // Null must come back as null, not as a plain LevelTile, which is a playable cell as well.
    EXPECT_EQ(again->TileAt(2, 2), nullptr);
    EXPECT_NE(again->TileAt(1, 2), nullptr);
    // Covers members that are not compared one by one, such as limit and the scores: a written
    // value lost in reading would change the second text.
    EXPECT_EQ(WriteLevel(*again), written);
    ASSERT_EQ(again->goals.size(), 6u);
    EXPECT_EQ(again->goals[1]->ToString(), candy->ToString());
    EXPECT_EQ(again->goals[3]->ToString(), block->ToString());
}
