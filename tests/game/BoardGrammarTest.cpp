// The board grammar: every token in and out again, level records and built boards
// printed alike, and faults that name the cell.
#include <gtest/gtest.h>

#include "BoardFixture.h"

using namespace MMTest;

namespace {

TEST(BoardGrammar, EveryTokenRoundTripsThroughALevelAndABuiltBoard) {
    const std::vector<std::string> pieces = {"R  G  B  O P Y", "Rh Bv Gw * M C", "U  ch wm . x Yv"};
    const std::vector<std::string> layers = {". h i s S .", "h . . . . i", ". . . S s ."};
    // Columns are padded to their widest token. The first three hold a two-letter one, so R and G
    // get a second space there, while O and P do not, and the last column gets no trailing spaces.
    // The exact spacing matters because whole strings are compared.
    const std::string text = "R  G  B  O P Y\nRh Bv Gw * M C\nU  ch wm . x Yv\n\n"
                             ". h i s S .\nh . . . . i\n. . . S s .\n";
    auto level = BoardGrammar::Parse(pieces, layers);
    ASSERT_TRUE(level) << level.ErrorText();
    EXPECT_EQ(level->width, 6);
    EXPECT_EQ(level->height, 3);
    EXPECT_EQ(level->availableColors.size(), 6u);
    EXPECT_EQ(BoardGrammar::Print(*level), text);

    // TileAt takes x before y, so (1, 1) is the Bv of the second row and (4, 2) the x of the
    // third. The s at the same place in the layer grid shows that a hole keeps its element.
    const auto* striped = dynamic_cast<const SpecialCandyTile*>(level->TileAt(1, 1));
    ASSERT_NE(striped, nullptr);
    EXPECT_EQ(striped->type, SpecialCandyType::BlueCandyVerticalStriped);
    EXPECT_NE(dynamic_cast<const HoleTile*>(level->TileAt(4, 2)), nullptr);
    EXPECT_EQ(level->TileAt(4, 2)->elementType, ElementType::Syrup1);

    BoardFixture f(pieces, layers);
    ASSERT_TRUE(f.loaded) << f.error;
    EXPECT_EQ(f.Dump(), text);

    auto again = BoardGrammar::ParseText(text);
    ASSERT_TRUE(again);
    EXPECT_EQ(BoardGrammar::Print(*again), text);
}

TEST(BoardGrammar, SingleLetterGridsPrintWithSingleSpacesAndLayersDefaultToNone) {
    auto level = BoardGrammar::ParseText("R G\n  B   Y \n");
    ASSERT_TRUE(level);
    EXPECT_EQ(BoardGrammar::Print(*level), "R G\nB Y\n\n. .\n. .\n");
}

TEST(BoardGrammar, RandomCellsStayRandomInTheLevelAndGetAColourOnTheBoard) {
    auto level = BoardGrammar::Parse({"? R"});
    ASSERT_TRUE(level);
    EXPECT_EQ(BoardGrammar::LevelPieces(*level), (std::vector<std::string>{"? R"}));
    BoardFixture f({"? R"});
    ASSERT_TRUE(f.loaded);
    // The colour drawn depends on the seed, so the test only rules out a leftover question mark.
    EXPECT_NE(f.Pieces()[0], '?');
}

TEST(BoardGrammar, FaultsNameTheCell) {
    struct Case {
        std::vector<std::string> pieces, layers;
        std::string member;
    };
    // The member gives the row first and the cell second, so the Q is pieces[1][1]. A row of the
    // wrong length is named without a cell, and a wrong number of layer rows names the whole grid.
    const std::vector<Case> cases = {
        {{"R G", "B Q"}, {}, "pieces[1][1]"}, {{"R Gx"}, {}, "pieces[0][1]"},
        {{"Rhh"}, {}, "pieces[0][0]"},        {{"R G", "B"}, {}, "pieces[1]"},
        {{"R G"}, {". z"}, "layers[0][1]"},   {{"R G"}, {". .", ". ."}, "layers"},
        {{"R G"}, {"."}, "layers[0]"},        {{}, {}, "pieces"},
    };
    for (const auto& c : cases) {
        auto level = BoardGrammar::Parse(c.pieces, c.layers);
        ASSERT_FALSE(level) << c.member;
        ASSERT_FALSE(level.faults.empty());
        EXPECT_EQ(level.faults[0].member, c.member);
    }
}

}  // namespace
