// One resolution pass: which special piece a match makes, where and in which colour,
// how the first match of four or more ends creation for the pass, and the cascade
// count with its compliments.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>

#include "BoardTestSupport.h"

using namespace MMTest;
using Korvane::Game::Common::ComplimentType;

namespace {

// Builds boards from small token grids, resolves them through HandleMatches and compares the
// outcome with the first recorded pass or with the board's own counters. A PassRecorder is created
// before the pass and keeps a report and a text snapshot of the pieces; Rows and TokenAt turn that
// text back into cells. A table of swaps covers which special piece appears, and the later tests
// cover gravity and the cascade count. CascadeByHand supplies further passes without letting time
// run.
std::vector<std::vector<std::string>> Rows(const std::string& pieces) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(pieces);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream tokens(line);
        rows.emplace_back();
        // Extraction stops at white space, so a two-character piece such as "Rh" stays one token
        // and the index in the row is still the column.
        for (std::string t; tokens >> t;) rows.back().push_back(t);
    }
    return rows;
}

std::string TokenAt(const std::string& pieces, int x, int y) {
    const auto rows = Rows(pieces);
    // The row comes first, then the column. Checked access makes a wrong coordinate fail the test
    // instead of reading outside the grid.
    return rows.at(static_cast<std::size_t>(y)).at(static_cast<std::size_t>(x));
}

// One drag and the piece expected from it. The place and colour are compared only when kind is
// set, so cases that make nothing leave them at their defaults.
struct SwapCase {
    const char* name;
    std::vector<std::string> rows;
    int ax, ay, bx, by;               // drag (ax, ay) onto (bx, by); ax < 0: no swap, a cascade pass
    std::optional<std::string> kind;  // nullopt: no special piece
    int x = 0, y = 0;
    // Left empty for a colour bomb, which is expected to report no colour.
    std::optional<CandyColor> color;
};

// In the first case the red at (4, 0) is dragged onto the green at (3, 0), turning "R R R G R"
// into "R R R R G": four in columns 0 to 3, with the piece at the drop cell. The stripe follows
// the drag and not the line: the second case also completes a horizontal four, but with a vertical
// drag, and gets vertical stripes. In the T case the drop at (1, 1) completes row 1 and column 1
// at once, and the wrapped candy takes the crossing cell.
const SwapCase kSwapCases[] = {
    {"FourByHorizontalSwap",
     {"R R R G R", "B O P B O", "O P B O P"},
     4,
     0,
     3,
     0,
     "HorizontalStriped",
     3,
     0,
     CandyColor::Red},
    {"FourByVerticalSwap",
     {"R R B R O", "B O R B P", "O P B O P"},
     2,
     1,
     2,
     0,
     "VerticalStriped",
     2,
     0,
     CandyColor::Red},
    {"FourWhereTheOtherPieceWent",  // the dragged blue is in no line; the red it displaced is
     {"R R B R O", "B O R B P", "O P B O P"},
     2,
     0,
     2,
     1,
     "VerticalStriped",
     2,
     0,
     CandyColor::Red},
    {"FiveInARowMakesAColourBomb",
     {"R R B R R", "B O R B P", "O P B O P"},
     2,
     1,
     2,
     0,
     "ColorBomb",
     2,
     0,
     std::nullopt},
    {"TShapeMakesAWrappedCandy",
     {"B R O P Y", "R G R Y O", "P R Y O B", "O R B P G", "Y B P G O"},
     1,
     0,
     1,
     1,
     "Wrapped",
     1,
     1,
     CandyColor::Red},
    {"LShapeMakesAWrappedCandy",
     {"R O B P Y", "G R R Y O", "R B Y O B", "R O B P G", "Y B P G O"},
     0,
     0,
     0,
     1,
     "Wrapped",
     0,
     1,
     CandyColor::Red},
    {"FourWithNeitherSwappedPieceMakesNothing",  // the three comes first and keeps creation open
     {"O R B R P", "B O R B P", "O P B O G", "Y Y Y Y B"},
     2,
     1,
     2,
     0,
     std::nullopt},
    {"SpecialExplodedFirstMakesNothing",
     {"Rh R R B O", "B O P Y P", "G G G G B", "O P B O P"},
     -1,
     0,
     0,
     0,
     std::nullopt},
};

class SpecialPieceRules : public ::testing::TestWithParam<SwapCase> {};

TEST_P(SpecialPieceRules, KindPlaceAndColour) {
    const auto& c = GetParam();
    BoardFixture f(c.rows);
    ASSERT_TRUE(f.loaded) << f.error;
    PassRecorder passes(f);
    // A negative ax marks a cascade pass: nothing is swapped and HandleMatches is told that no
    // player moved.
    const bool player = c.ax >= 0;
    if (player) SimulateSwap(f, c.ax, c.ay, c.bx, c.by);

    ASSERT_TRUE(f.board->HandleMatches(player));
    // Stops the test before index 0 is read from an empty list. Further passes may follow; the
    // rules are checked on the first.
    ASSERT_GE(passes.passes.size(), 1u);
    const auto& report = passes.passes[0].report;
    EXPECT_EQ(report.player, player);
    if (!c.kind) {
        // The message reads created, which is fine although it is expected to be empty: streamed
        // text is evaluated only when the expectation fails, and then there is a value.
        EXPECT_FALSE(report.created.has_value()) << report.created->kind;
        return;
    }
    ASSERT_TRUE(report.created.has_value());
    EXPECT_EQ(report.created->kind, *c.kind);
    EXPECT_EQ(report.created->x, c.x);
    EXPECT_EQ(report.created->y, c.y);
    EXPECT_EQ(report.created->color, c.color);
    // The piece stands where the report says, before anything falls, and is the only special.
    const char* token = *c.kind == "ColorBomb"         ? "*"
                        : *c.kind == "Wrapped"         ? "Rw"
                        : *c.kind == "VerticalStriped" ? "Rv"
                                                       : "Rh";
    const auto& pieces = passes.passes[0].pieces;
    EXPECT_EQ(TokenAt(pieces, c.x, c.y), token) << pieces;
    int specials = 0;
    for (const auto& row : Rows(pieces))
        for (const auto& t : row) specials += (t.size() == 2 || t == "*") ? 1 : 0;
    EXPECT_EQ(specials, 1) << pieces;
}

// The name of the case becomes part of the test's name, so names in the table must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Resolution, SpecialPieceRules, ::testing::ValuesIn(kSwapCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ResolutionTest, MatchCellsAreReportedAsMatchedBeforeExploding) {
    BoardFixture f({"R R R G R", "B O P B O", "O P B O P"});
    ASSERT_TRUE(f.loaded) << f.error;
    PassRecorder passes(f);
    SimulateSwap(f, 4, 0, 3, 0);
    ASSERT_TRUE(f.board->HandleMatches(true));
    const auto& report = passes.passes.at(0).report;
    ASSERT_EQ(report.matches.size(), 1u);
    EXPECT_EQ(report.matches[0].type, MatchType::Horizontal);
    // The comparison is ordered, so the cells must come from left to right. Cell (3, 0) is in the
    // list because the swap is done before matches are looked for.
    const std::vector<std::pair<int, int>> cells = {{0, 0}, {1, 0}, {2, 0}, {3, 0}};
    EXPECT_EQ(report.matches[0].cells, cells);
    // This is the board's first pass, so the points of the pass and the total of the game must be
    // equal.
    EXPECT_EQ(report.score, f.board->GameState().score);
    EXPECT_GT(report.score, 0);
}

// The reds in row 0 and the yellows in row 2 are both fours, with a green three between them. The
// first four uses up the one creation of the pass, so the yellows are cleared like a plain match.
TEST(ResolutionTest, OnlyTheFirstOfTwoFoursMakesAPieceInACascade) {
    BoardFixture f({"R R R R B", "O G G G P", "B Y Y Y Y", "P O B P O"});
    ASSERT_TRUE(f.loaded) << f.error;
    PassRecorder passes(f);
    ASSERT_TRUE(f.board->HandleMatches(false));
    const auto& pass = passes.passes.at(0);
    ASSERT_TRUE(pass.report.created.has_value());
    EXPECT_EQ(pass.report.created->kind, "HorizontalStriped");  // no swap yet: horizontal
    EXPECT_EQ(pass.report.created->y, 0);
    // With no swapped cell to mark the place, the test accepts any column of the red line and
    // builds its expectation from the reported one.
    EXPECT_GE(pass.report.created->x, 0);
    EXPECT_LE(pass.report.created->x, 3);
    EXPECT_EQ(pass.report.created->color, CandyColor::Red);
    std::vector<std::string> expected = {". . . . B", "O . . . P", "B . . . .", "P O B P O"};
    // Cells are one character plus a space, so column x starts at character 2x. For x = 2,
    // character 4 of ". . . . B" is replaced, giving ". . Rh . B".
    expected[0].replace(static_cast<std::size_t>(2 * pass.report.created->x), 1, "Rh");
    // Comparing split rows ignores spacing differences in the snapshot. Empty cells in row 2 prove
    // that the second four left no piece behind.
    EXPECT_EQ(Rows(pass.pieces),
              Rows(expected[0] + "\n" + expected[1] + "\n" + expected[2] + "\n" + expected[3]))
        << pass.pieces;
}

TEST(ResolutionTest, ASpecialInTheFirstMatchDelaysGravityByHalfASecond) {
    BoardFixture f({"Rh R R B O", "B O P Y P", "G G G G B", "O P B O P"});
    ASSERT_TRUE(f.loaded) << f.error;
    ASSERT_TRUE(f.board->HandleMatches(false));
    EXPECT_TRUE(f.board->InputLocked());
    EXPECT_EQ(f.At(0, 0), nullptr);  // nothing has fallen yet
    // The two steps bracket the half second: at 0.45 the cell is still empty, and at 0.55 it is
    // filled. Input stays locked from the start of that wait.
    f.Advance(0.45f);
    EXPECT_EQ(f.At(0, 0), nullptr);
    f.Advance(0.1f);
    EXPECT_NE(f.At(0, 0), nullptr);  // fallen and refilled
}

TEST(ResolutionTest, PlainPassStartsFallingAtOnce) {
    BoardFixture f({"R R R G", "B O P B", "O P B O"});
    ASSERT_TRUE(f.loaded) << f.error;
    ASSERT_TRUE(f.board->HandleMatches(false));
    // No time has passed since HandleMatches, so the three cleared cells must have been given new
    // pieces inside the call itself.
    for (int x = 0; x < 3; ++x) EXPECT_NE(f.At(x, 0), nullptr) << x;
}

// One more pass that is no player's move: the first move the board knows of is made
// by hand, without waiting for what the last pass dropped, and resolved as a cascade.
bool CascadeByHand(BoardFixture& f, bool player = false) {
    const auto swaps = f.board->DetectPossibleSwaps();
    // False also when the board knows no move, so callers assert the result; a pass that never ran
    // would otherwise leave the count unchanged without a clear reason.
    if (swaps.empty()) return false;
    // The cells from the grid: a piece still falling knows its new cell only on landing.
    const int w = f.board->width(), a = f.board->IndexOf(swaps.front().tileA),
              b = f.board->IndexOf(swaps.front().tileB);
    // An index counts along the rows, so the remainder is the column and the quotient the row: on
    // a board 8 wide, index 19 is column 3, row 2.
    f.board->ExchangePieces(a % w, a / w, b % w, b / w);
    return f.board->HandleMatches(player);
}

// The three reds at the left of the top row are the only match at the start, so the first pass
// needs no swap.
const std::vector<std::string> kCascadeBoard = {"R R R G B P O Y", "P R P R O B P G", "G Y O P P O O G",
                                                "G Y G P O Y R R", "B P R B R B O P", "Y O Y O O Y O G",
                                                "B R R B O G B Y", "O Y B O Y O P B"};

TEST(ResolutionTest, BoardWithoutMatchesChangesNothing) {
    BoardFixture f(kCascadeBoard);
    ASSERT_TRUE(f.loaded) << f.error;
    ASSERT_TRUE(f.board->HandleMatches(false));
    f.world->AdvanceUntil([&f] { return f.board->Settled(); }, 30.0f);  // falls and cascades until it rests
    // AdvanceUntil also ends when its 30 seconds are used up, so rest has to be confirmed before
    // the board is taken as free of matches.
    ASSERT_TRUE(f.board->Settled());
    const int cascades = f.board->ConsecutiveCascades();
    ASSERT_GE(cascades, 1);
    const auto before = f.Pieces();
    // A pass that finds nothing returns false and must leave no trace: the count is neither raised
    // nor reset, no piece moves, the input stays open and no gravity starts.
    EXPECT_FALSE(f.board->HandleMatches(false));
    EXPECT_EQ(f.board->ConsecutiveCascades(), cascades);
    EXPECT_EQ(f.Pieces(), before);
    EXPECT_FALSE(f.board->InputLocked());
    EXPECT_EQ(f.board->RunningGravityRoutines(), 0);
}

TEST(ResolutionTest, CascadeComplimentsComeWithTheSecondFourthAndSixthCascade) {
    // The compliment of the pass made with `before` cascades counted.
    const std::optional<ComplimentType> expected[] = {
        std::nullopt, ComplimentType::Good,  std::nullopt, ComplimentType::Super,
        std::nullopt, ComplimentType::Yummy, std::nullopt, std::nullopt};
    BoardFixture f(kCascadeBoard);
    ASSERT_TRUE(f.loaded) << f.error;
    for (int before = 0; before < 8; ++before) {
        ASSERT_EQ(f.board->ConsecutiveCascades(), before);
        // Emptied in each round, so the list holds the compliments of this one pass.
        f.events->compliments.clear();
        if (before == 0)
            ASSERT_TRUE(f.board->HandleMatches(false));
        else
            ASSERT_TRUE(CascadeByHand(f)) << before;
        EXPECT_EQ(f.board->ConsecutiveCascades(), before + 1);
        const auto& compliment = expected[before];
        if (compliment) {
            ASSERT_EQ(f.events->compliments.size(), 1u) << before;
            EXPECT_EQ(f.events->compliments[0], *compliment) << before;
        } else {
            EXPECT_TRUE(f.events->compliments.empty()) << before;
        }
    }
}

// Three cascades are counted first so that the reset is visible. The player's pass leaves 0 and
// not 1, because it is not a cascade itself.
TEST(ResolutionTest, PlayerPassResetsTheCascadeCount) {
    BoardFixture f(kCascadeBoard);
    ASSERT_TRUE(f.loaded) << f.error;
    ASSERT_TRUE(f.board->HandleMatches(false));
    ASSERT_TRUE(CascadeByHand(f));
    ASSERT_TRUE(CascadeByHand(f));
    ASSERT_EQ(f.board->ConsecutiveCascades(), 3);
    // The second cascade has already paid a compliment, which would otherwise be mistaken for one
    // from the player's pass.
    f.events->compliments.clear();
    ASSERT_TRUE(CascadeByHand(f, true));
    EXPECT_EQ(f.board->ConsecutiveCascades(), 0);
    EXPECT_TRUE(f.events->compliments.empty());
}

}  // namespace
