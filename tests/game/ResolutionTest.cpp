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

std::vector<std::vector<std::string>> Rows(const std::string& pieces) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(pieces);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream tokens(line);
        rows.emplace_back();
        for (std::string t; tokens >> t;) rows.back().push_back(t);
    }
    return rows;
}

std::string TokenAt(const std::string& pieces, int x, int y) {
    const auto rows = Rows(pieces);
    return rows.at(static_cast<std::size_t>(y)).at(static_cast<std::size_t>(x));
}

struct SwapCase {
    const char* name;
    std::vector<std::string> rows;
    int ax, ay, bx, by;               // drag (ax, ay) onto (bx, by); ax < 0: no swap, a cascade pass
    std::optional<std::string> kind;  // nullopt: no special piece
    int x = 0, y = 0;
    std::optional<CandyColor> color;
};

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
    const bool player = c.ax >= 0;
    if (player) SimulateSwap(f, c.ax, c.ay, c.bx, c.by);

    ASSERT_TRUE(f.board->HandleMatches(player));
    ASSERT_GE(passes.passes.size(), 1u);
    const auto& report = passes.passes[0].report;
    EXPECT_EQ(report.player, player);
    if (!c.kind) {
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
    const std::vector<std::pair<int, int>> cells = {{0, 0}, {1, 0}, {2, 0}, {3, 0}};
    EXPECT_EQ(report.matches[0].cells, cells);
    EXPECT_EQ(report.score, f.board->gameState.score);
    EXPECT_GT(report.score, 0);
}

TEST(ResolutionTest, OnlyTheFirstOfTwoFoursMakesAPieceInACascade) {
    BoardFixture f({"R R R R B", "O G G G P", "B Y Y Y Y", "P O B P O"});
    ASSERT_TRUE(f.loaded) << f.error;
    PassRecorder passes(f);
    ASSERT_TRUE(f.board->HandleMatches(false));
    const auto& pass = passes.passes.at(0);
    ASSERT_TRUE(pass.report.created.has_value());
    EXPECT_EQ(pass.report.created->kind, "HorizontalStriped");  // no swap yet: horizontal
    EXPECT_EQ(pass.report.created->y, 0);
    EXPECT_GE(pass.report.created->x, 0);
    EXPECT_LE(pass.report.created->x, 3);
    EXPECT_EQ(pass.report.created->color, CandyColor::Red);
    std::vector<std::string> expected = {". . . . B", "O . . . P", "B . . . .", "P O B P O"};
    expected[0].replace(static_cast<std::size_t>(2 * pass.report.created->x), 1, "Rh");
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
    f.Advance(0.45f);
    EXPECT_EQ(f.At(0, 0), nullptr);
    f.Advance(0.1f);
    EXPECT_NE(f.At(0, 0), nullptr);  // fallen and refilled
}

TEST(ResolutionTest, PlainPassStartsFallingAtOnce) {
    BoardFixture f({"R R R G", "B O P B", "O P B O"});
    ASSERT_TRUE(f.loaded) << f.error;
    ASSERT_TRUE(f.board->HandleMatches(false));
    for (int x = 0; x < 3; ++x) EXPECT_NE(f.At(x, 0), nullptr) << x;
}

TEST(ResolutionTest, BoardWithoutMatchesChangesNothing) {
    BoardFixture f({"R G B", "B R G", "G B R"});
    ASSERT_TRUE(f.loaded) << f.error;
    f.board->consecutiveCascades = 4;
    const auto before = f.Pieces();
    EXPECT_FALSE(f.board->HandleMatches(false));
    EXPECT_EQ(f.board->consecutiveCascades, 4);
    EXPECT_EQ(f.Pieces(), before);
    EXPECT_FALSE(f.board->InputLocked());
    EXPECT_EQ(f.board->RunningGravityRoutines(), 0);
}

TEST(ResolutionTest, CascadeComplimentsComeWithTheSecondFourthAndSixthCascade) {
    const struct {
        int before;  // consecutiveCascades before the pass
        std::optional<ComplimentType> compliment;
    } cases[] = {{0, std::nullopt}, {1, ComplimentType::Good},  {2, std::nullopt}, {3, ComplimentType::Super},
                 {4, std::nullopt}, {5, ComplimentType::Yummy}, {6, std::nullopt}, {7, std::nullopt}};
    for (const auto& c : cases) {
        BoardFixture f({"R R R G", "B O P B", "O P B O"});
        ASSERT_TRUE(f.loaded) << f.error;
        f.board->consecutiveCascades = c.before;
        ASSERT_TRUE(f.board->HandleMatches(false));
        EXPECT_EQ(f.board->consecutiveCascades, c.before + 1);
        if (c.compliment) {
            ASSERT_EQ(f.events->compliments.size(), 1u) << c.before;
            EXPECT_EQ(f.events->compliments[0], *c.compliment) << c.before;
        } else {
            EXPECT_TRUE(f.events->compliments.empty()) << c.before;
        }
    }
}

TEST(ResolutionTest, PlayerPassResetsTheCascadeCount) {
    BoardFixture f({"R R G R", "B O P B", "O P B O"});
    ASSERT_TRUE(f.loaded) << f.error;
    f.board->consecutiveCascades = 3;
    SimulateSwap(f, 3, 0, 2, 0);
    ASSERT_TRUE(f.board->HandleMatches(true));
    EXPECT_EQ(f.board->consecutiveCascades, 0);
    EXPECT_TRUE(f.events->compliments.empty());
}

}  // namespace
