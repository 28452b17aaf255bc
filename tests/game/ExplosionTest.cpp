// Chained explosions: what each special piece takes with it, chains through other
// special pieces, pieces that stay, and what a chain counts, scores and plays.
#include <gtest/gtest.h>

#include "BoardTestSupport.h"

using namespace MMTest;

namespace {

// One board, the piece to explode and the board expected right after. In the rows a dot is an
// empty cell, x a hole, U an unbreakable piece and * a colour bomb; h, v and w after a colour mark
// striped and wrapped pieces.
struct ChainCase {
    // Becomes part of the GoogleTest name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::vector<std::string> rows;
    // Column and row, both from 0, with the first string as row 0.
    int x, y;  // the piece that explodes
    std::vector<std::string> after;
};

// No time passes after the explosion, so gaps stay where they are. Take the wrapped piece at
// (1,1): it clears columns 0 to 2 of rows 0 to 2, which reaches the vertical striped piece at
// (2,1); that one clears column 2 and so also takes (2,3).
const ChainCase kChains[] = {
    {"HorizontalStripedClearsItsRow", {"Rh B O P", "O P Y G"}, 0, 0, {". . . .", "O P Y G"}},
    {"StripedLineSkipsHolesAndEmptyCells",
     {"B x Rv .", "O P Y G", "P . B O"},
     2,
     0,
     {"B x . .", "O P . G", "P . . O"}},
    {"WrappedInACornerTakesItsFourCells", {"Rw B O", "O P Y", "P Y O"}, 0, 0, {". . O", ". . Y", "P Y O"}},
    {"StripedInsideWrappedClearsItsColumn",
     {"B O P Y G", "O Gw Bv P Y", "P Y O G B", "Y P G B O"},
     1,
     1,
     {". . . Y G", ". . . P Y", ". . . G B", "Y P . B O"}},
    {"WrappedInsideALineClearsItsBlock",
     {"B O P Y G", "Rh O P Gw Y", "P Y O G B"},
     0,
     1,
     {"B O . . .", ". . . . .", "P Y . . ."}},
    {"ColourBombReachedByALineOnlyDisappears", {"Bh * B O", "B O B P"}, 0, 0, {". . . .", "B O B P"}},
    {"UnbreakableStaysInALine", {"Bh U O P", "O P Y G"}, 0, 0, {". U . .", "O P Y G"}},
    {"UnbreakableAsTheStartingPieceGoes", {"U B O", "O P Y"}, 0, 0, {". B O", "O P Y"}},
    {"StripedPairFiresEachLineOnce", {"Rh B Bv", "O P Y", "P Y O"}, 0, 0, {". . .", "O P .", "P Y ."}},
};

class ChainRules : public ::testing::TestWithParam<ChainCase> {};

TEST_P(ChainRules, BoardAfterTheChain) {
    const auto& c = GetParam();
    BoardFixture f(c.rows);
    ASSERT_TRUE(f.loaded) << f.error;
    f.board->ExplodeTile(f.At(c.x, c.y), false);
    std::string expected;
    // The line break goes before every row but the first, since the comparison is with one exact
    // string that has none at the end.
    for (const auto& row : c.after) expected += (expected.empty() ? "" : "\n") + row;
    EXPECT_EQ(f.Pieces(), expected);
}

INSTANTIATE_TEST_SUITE_P(Explosions, ChainRules, ::testing::ValuesIn(kChains),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ExplosionTest, ChainCountsScoresOnceAndPlaysPerEntry) {
    // The same board and start as the striped-inside-wrapped case, now with presentation on so
    // that sounds and effects can be counted.
    BoardFixture f({"B O P Y G", "O Gw Bv P Y", "P Y O G B", "Y P G B O"}, {}, {.presentation = true});
    ASSERT_TRUE(f.loaded) << f.error;
    ScoreUpdates told(*f.board);
    const auto& config = f.board->gameConfig;
    int expectedScore = 0;
    // The expected score has to be added up before the explosion, while the pieces can still be
    // read: nine in the block and then (2,3).
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) expectedScore += config.GetTileScore(f.At(x, y));
    expectedScore += config.GetTileScore(f.At(2, 3));
    // Takes out whatever was played while the board loaded, so the counts below belong to the
    // chain alone.
    TakeSounds(f);

    f.board->ExplodeTile(f.At(1, 1), false);

    EXPECT_EQ(told.scores, std::vector<int>{expectedScore});  // one update for the chain
    const auto& candies = f.board->GameState().collectedCandies;
    // The five colour counts add up to 2 + 2 + 3 + 2 + 1 = 10, one for each piece, although pieces
    // appear twice in the exploded list.
    EXPECT_EQ(candies.at(CandyColor::Blue), 2);   // (0,0) and the vertical striped
    EXPECT_EQ(candies.at(CandyColor::Green), 2);  // the wrapped and (2,3)
    EXPECT_EQ(candies.at(CandyColor::Orange), 3);
    EXPECT_EQ(candies.at(CandyColor::Purple), 2);
    EXPECT_EQ(candies.at(CandyColor::Yellow), 1);
    const auto sounds = TakeSounds(f);
    // 10 pieces: the starting piece once, every other piece twice, in the exploded list.
    EXPECT_EQ(CountOf(sounds, "CandyMatch"), 19);
    EXPECT_EQ(CountOf(sounds, "CandyWrap"), 1);
    EXPECT_EQ(CountOf(sounds, "LineVerticalHorizontal"), 1);
    EXPECT_EQ(ActiveEffects(f.fxPool->verticalStripedCandyExplosion), 4);  // one per piece of the column
    EXPECT_EQ(ActiveEffects(f.fxPool->wrappedCandyExplosion), 1);
}

TEST(ExplosionTest, ColourBombCountsNothingButShowsItsOwnEffect) {
    BoardFixture f({"Bh * B O", "B O B P"}, {}, {.presentation = true});
    ASSERT_TRUE(f.loaded) << f.error;
    TakeSounds(f);
    f.board->ExplodeTile(f.At(0, 0), false);
    // Four pieces leave the row but the counts reach 3: the striped piece and the plain blue one,
    // then one orange. The bomb adds to no colour.
    EXPECT_EQ(f.board->GameState().collectedCandies.at(CandyColor::Blue), 2);
    EXPECT_EQ(f.board->GameState().collectedCandies.at(CandyColor::Orange), 1);
    EXPECT_EQ(CountOf(TakeSounds(f), "ColorBomb"), 1);
    EXPECT_EQ(ActiveEffects(f.fxPool->colorBombExplosion), 1);
    EXPECT_EQ(f.Pieces(), ". . . .\nB O B P");  // no colour cleared
}

TEST(ExplosionTest, SingleExplosionScoresAtOnceAndRefusesCollectables) {
    BoardFixture f({"R ch Rh", "O P Y"});
    ASSERT_TRUE(f.loaded) << f.error;
    ScoreUpdates told(*f.board);
    f.board->ExplodeTileNonRecursive(f.At(1, 0));
    EXPECT_NE(f.At(1, 0), nullptr);  // a collectable never goes this way
    f.board->ExplodeTileNonRecursive(f.At(0, 0));
    f.board->ExplodeTileNonRecursive(f.At(2, 0));
    EXPECT_EQ(f.At(0, 0), nullptr);
    EXPECT_EQ(f.At(2, 0), nullptr);
    EXPECT_NE(f.At(1, 0), nullptr);  // the striped piece fired no line
    // Two updates for three calls: each red piece reports its own score at once, and the refused
    // collectable reports nothing.
    ASSERT_EQ(told.scores.size(), 2u);
    EXPECT_EQ(f.board->GameState().collectedCandies.at(CandyColor::Red), 2);
}

TEST(ExplosionTest, TutorialPointerHidesOnlyOnTheFirstLevel) {
    // Each pass builds its own board and pointer, so the level number is the one thing that
    // differs. On level 1 the explosion hides the pointer, on level 2 it stays active.
    for (const int currentLevel : {1, 2}) {
        BoardOptions options;
        options.currentLevel = currentLevel;
        BoardFixture f({"R G B", "B R G"}, {}, options);
        ASSERT_TRUE(f.loaded) << f.error;
        auto& pointer = f.world->CreateObject("Pointer");
        f.board->tutorialViews.pointer = &pointer;
        f.board->ExplodeTile(f.At(0, 0), false);
        EXPECT_EQ(pointer.activeSelf(), currentLevel != 1) << currentLevel;
    }
}

TEST(ExplosionTest, GeneratedPiecesExplodeAfterTheirWaitThenGravityFollows) {
    BoardFixture f({"B O P Y", "Rh P Y G", "P Y O B"});
    ASSERT_TRUE(f.loaded) << f.error;
    Tile* striped = f.At(0, 1);
    f.board->ExplodeGeneratedTiles({striped});
    EXPECT_FALSE(f.board->Settled());  // pending explosions keep the board busy
    // The checks close in on the wait from both sides: the piece is still there at 1.45 s and gone
    // at 1.55 s.
    f.Advance(1.45f);
    EXPECT_EQ(f.At(0, 1), striped);
    f.Advance(0.1f);
    // The old pointer is used just as a value to look up, since the piece it named is no longer on
    // the board.
    EXPECT_EQ(f.board->IndexOf(striped), -1);
    EXPECT_EQ(f.At(1, 1), nullptr);  // the line went; gravity waits 0.5 s
    EXPECT_TRUE(f.board->InputLocked());
    // About 2.05 s after the start gravity has run, and the cell emptied by the line is filled
    // again from above.
    f.Advance(0.5f);
    EXPECT_NE(f.At(1, 1), nullptr);
}

}  // namespace
