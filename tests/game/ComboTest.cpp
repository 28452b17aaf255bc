// Combos of two special pieces: which pairs are combos, and what each of the seven
// clears, makes, shows and plays when the pair is swapped through the pointer.
#include <gtest/gtest.h>

#include <set>

#include "BoardTestSupport.h"
#include "game/board/Combos.h"

using namespace MMTest;

namespace {

void Flush(BoardFixture& f) {
    while (f.world->input().HasQueued()) f.Frames(1);
}

// Drags (fx, fy) onto (tx, ty) and lets the swap's 0.15 s tween end; returns the reports
// of every combo that went off.
std::vector<EffectReport> SwapAndResolve(BoardFixture& f, int fx, int fy, int tx, int ty) {
    std::vector<EffectReport> reports;
    f.board->onEffect.AddListener([&reports](const EffectReport& r) { reports.push_back(r); });
    f.Press(fx, fy);
    f.MoveTo(tx, ty);
    f.Release(tx, ty);
    Flush(f);
    f.Advance(0.2f);
    return reports;
}

// The cleared cells drawn as a grid: X cleared, . not.
std::string Mask(const BoardFixture& f, const std::vector<std::pair<int, int>>& cells) {
    std::vector<std::string> rows(static_cast<std::size_t>(f.board->height()),
                                  std::string(static_cast<std::size_t>(f.board->width()), '.'));
    for (const auto& [x, y] : cells) rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = 'X';
    std::string text;
    for (const auto& row : rows) {
        if (!text.empty()) text += '\n';
        text += row;
    }
    return text;
}

std::string Lines(std::initializer_list<const char*> rows) {
    std::string text;
    for (const char* row : rows) {
        if (!text.empty()) text += '\n';
        text += row;
    }
    return text;
}

bool Unique(const std::vector<std::pair<int, int>>& cells) {
    return std::set<std::pair<int, int>>(cells.begin(), cells.end()).size() == cells.size();
}

}  // namespace

TEST(ComboDetector, ClassifiesPairsInOrder) {
    // Cells: 0 bomb, 1 bomb, 2 wrapped, 3 horizontal striped, 4 vertical striped,
    // 5 plain, 6 plain, 7 cherry, 8 marshmallow, 9 wrapped.
    BoardFixture f({"* * Rw Gh Bv O P ch M Yw"});
    ASSERT_TRUE(f.loaded) << f.error;
    const struct {
        int a, b;
        const char* combo;  // nullptr: no combo
    } cases[] = {
        {0, 1, "TwoColorBombCombo"},
        {0, 2, "ColorBombWithWrappedCandyCombo"},
        {2, 0, "ColorBombWithWrappedCandyCombo"},
        {0, 3, "ColorBombWithStripedCandyCombo"},
        {4, 0, "ColorBombWithStripedCandyCombo"},
        {0, 5, "ColorBombWithCandyCombo"},
        {5, 1, "ColorBombWithCandyCombo"},
        {2, 9, "TwoWrappedCandyCombo"},
        {2, 3, "WrappedWithStripedCandyCombo"},
        {4, 9, "WrappedWithStripedCandyCombo"},
        {3, 4, "TwoStripedCandyCombo"},
        {5, 6, nullptr},
        {0, 7, nullptr},
        {7, 1, nullptr},
        {0, 8, nullptr},
        {3, 5, nullptr},
        {2, 6, nullptr},
    };
    for (const auto& c : cases) {
        auto combo = f.board->ComboDetector().GetCombo(f.At(c.a, 0), f.At(c.b, 0));
        SCOPED_TRACE(std::to_string(c.a) + " with " + std::to_string(c.b));
        if (!c.combo) {
            EXPECT_EQ(combo, nullptr);
            continue;
        }
        ASSERT_NE(combo, nullptr);
        EXPECT_STREQ(combo->Name(), c.combo);
        EXPECT_EQ(combo->tileA, f.At(c.a, 0));
        EXPECT_EQ(combo->tileB, f.At(c.b, 0));
    }
}

struct SweepCase {
    const char* name;
    std::vector<std::string> rows;
    int fx, fy, tx, ty;  // the drag; (tx, ty) is the centre
    const char* combo;
    std::string cleared;  // mask
    const char* sound;
};

class ComboSweep : public ::testing::TestWithParam<SweepCase> {};

TEST_P(ComboSweep, ClearsItsCellsOnce) {
    const auto& c = GetParam();
    BoardFixture f(c.rows);
    ASSERT_TRUE(f.loaded) << f.error;
    TakeSounds(f);
    const auto reports = SwapAndResolve(f, c.fx, c.fy, c.tx, c.ty);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].type, c.combo);
    EXPECT_EQ(Mask(f, reports[0].cleared), c.cleared);
    EXPECT_TRUE(Unique(reports[0].cleared));
    EXPECT_TRUE(reports[0].created.empty());
    EXPECT_GE(CountOf(TakeSounds(f), c.sound), 1);
    EXPECT_EQ(f.board->CurrentLimit(), 29);  // charged as any swap
    EXPECT_TRUE(f.board->InputLocked());     // gravity has started
}

INSTANTIATE_TEST_SUITE_P(
    Combos, ComboSweep,
    ::testing::Values(
        // Two horizontal striped on the top row: rows 0 and 1 only; the vertical striped
        // in row 1 goes without firing its column.
        SweepCase{"TwoHorizontalOnTheTopRow",
                  {"B Rh Gh O P", "O P Bv Y G", "Y O P G B", "G B O P Y"},
                  1,
                  0,
                  2,
                  0,
                  "TwoStripedCandyCombo",
                  Lines({"XXXXX", "XXXXX", ".....", "....."}),
                  "LineVerticalHorizontal"},
        SweepCase{"TwoVerticalClearThreeColumns",
                  {"B O Y P G", "O Rv P Y B", "Y Gv O G P", "G B Y P O"},
                  1,
                  1,
                  1,
                  2,
                  "TwoStripedCandyCombo",
                  Lines({"XXX..", "XXX..", "XXX..", "XXX.."}),
                  "LineVerticalHorizontal"},
        SweepCase{"MixedStripedClearRowAndColumn",
                  {"B O Y P G", "O Rv Gh Y B", "Y P O G P", "G B Y P O"},
                  1,
                  1,
                  2,
                  1,
                  "TwoStripedCandyCombo",
                  Lines({"..X..", "XXXXX", "..X..", "..X.."}),
                  "LineVerticalHorizontal"},
        // The unbreakable block gets the line's effect but stays.
        SweepCase{
            "WrappedWithStripedClearsAWideCross",
            {"B O Y P G O", "O P Y G B Y", "Y P Rw Gh P U", "G B O Y B O", "P Y G B O G", "B O P G Y P"},
            2,
            2,
            3,
            2,
            "WrappedWithStripedCandyCombo",
            Lines({"..XXX.", "XXXXXX", "XXXXX.", "XXXXXX", "..XXX.", "..XXX."}),
            "LineVerticalHorizontal"},
        // In a corner the 5 x 5 block keeps its nine cells on the board.
        SweepCase{"TwoWrappedInTheCorner",
                  {"Rw Gw B O P", "O P Y G B", "Y O P B G", "G B O Y P"},
                  1,
                  0,
                  0,
                  0,
                  "TwoWrappedCandyCombo",
                  Lines({"XXX..", "XXX..", "XXX..", "....."}),
                  "CandyWrap"},
        SweepCase{"ColorBombWithPlainTakesTheWholeColour",
                  {"R * B O", "O Rh Y R", "Rw G P B"},
                  0,
                  0,
                  1,
                  0,
                  "ColorBombWithCandyCombo",
                  Lines({"XX..", ".X.X", "X..."}),
                  "ColorBomb"},
        // Only candies and bombs: the marshmallow, the unbreakable block and the cherry stay.
        SweepCase{"TwoColorBombsLeaveBlockersAndCollectables",
                  {"* * M G", "Rh ch U Bw", "O C Y *"},
                  0,
                  0,
                  1,
                  0,
                  "TwoColorBombCombo",
                  Lines({"XX.X", "X..X", "X.XX"}),
                  "ColorBomb"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Combo, ColorBombWithPlainScoresEachPieceAndLeavesOtherColours) {
    BoardFixture f({"R * B O", "O Rh Y R", "Rw G P B"});
    ASSERT_TRUE(f.loaded) << f.error;
    ScoreUpdates told(*f.board);
    const auto reports = SwapAndResolve(f, 0, 0, 1, 0);
    ASSERT_EQ(reports.size(), 1u);
    // The bomb, then the reds from the bottom-right to the top-left.
    const std::vector<std::pair<int, int>> order = {{0, 0}, {0, 2}, {3, 1}, {1, 1}, {1, 0}};
    EXPECT_EQ(reports[0].cleared, order);
    EXPECT_EQ(Collected(*f.board, CandyColor::Red), 4);
    EXPECT_EQ(Collected(*f.board, CandyColor::Blue), 0);
    EXPECT_EQ(told.scores.size(), 5u);  // one score update per piece
}

TEST(Combo, ColorBombWithStripedMakesStripedPiecesThatFireLater) {
    BoardFixture f({"R * B O Y", "O Rh Y R G", "R G P B O", "B O R Y P"});
    ASSERT_TRUE(f.loaded) << f.error;
    const auto reports = SwapAndResolve(f, 1, 0, 1, 1);  // the bomb onto the striped piece
    ASSERT_EQ(reports.size(), 1u);
    const auto& r = reports[0];
    EXPECT_EQ(r.type, "ColorBombWithStripedCandyCombo");
    // Bottom-right to top-left; the bomb went first from its new cell (1, 1).
    ASSERT_EQ(r.created.size(), 5u) << Mask(f, r.cleared);
    std::vector<std::pair<int, int>> made;
    for (const auto& c : r.created) {
        made.emplace_back(c.x, c.y);
        EXPECT_EQ(c.color, CandyColor::Red);
        EXPECT_TRUE(c.kind == "HorizontalStriped" || c.kind == "VerticalStriped") << c.kind;
    }
    const std::vector<std::pair<int, int>> expected = {{2, 3}, {0, 2}, {3, 1}, {1, 0}, {0, 0}};
    EXPECT_EQ(made, expected);
    for (const auto& [x, y] : made) EXPECT_NE(dynamic_cast<StripedCandy*>(f.At(x, y)), nullptr);

    // Nothing falls and input stays shut until they fire 1.5 s after the combo.
    f.Advance(1.2f);
    EXPECT_TRUE(f.board->InputLocked());
    for (const auto& [x, y] : made) EXPECT_NE(dynamic_cast<StripedCandy*>(f.At(x, y)), nullptr);
    f.Advance(0.5f);  // fired; gravity waits another 0.5 s
    for (const auto& [x, y] : made) EXPECT_EQ(f.At(x, y), nullptr) << x << "," << y;
    f.Advance(8.0f);
    EXPECT_TRUE(f.board->Settled());
}

TEST(Combo, ColorBombWithWrappedMakesWrappedPieces) {
    BoardFixture f({"G * B O Y", "O Gw Y R G", "R B P G O"});
    ASSERT_TRUE(f.loaded) << f.error;
    const auto reports = SwapAndResolve(f, 1, 1, 1, 0);  // the wrapped piece onto the bomb
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].type, "ColorBombWithWrappedCandyCombo");
    ASSERT_EQ(reports[0].created.size(), 4u);
    for (const auto& c : reports[0].created) {
        EXPECT_EQ(c.kind, "Wrapped");
        EXPECT_EQ(c.color, CandyColor::Green);
        EXPECT_NE(dynamic_cast<WrappedCandy*>(f.At(c.x, c.y)), nullptr);
    }
}

TEST(Combo, SwapOfTwoSpecialsNeedsNoPossibleMove) {
    BoardFixture f({"B Rh Gv O", "O P Y G", "Y O P B"});
    ASSERT_TRUE(f.loaded) << f.error;
    // The pair is no possible move: the swap stands on the combo alone.
    const Tile* a = f.At(1, 0);
    const Tile* b = f.At(2, 0);
    for (const auto& swap : f.board->PossibleSwaps())
        ASSERT_FALSE((swap.tileA == a && swap.tileB == b) || (swap.tileA == b && swap.tileB == a));
    const auto reports = SwapAndResolve(f, 1, 0, 2, 0);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(f.board->CurrentLimit(), 29);
}

// The detector hands out its own combos: one asked about meanwhile (a bot's search, a
// hint) must not move the pair a swap in flight resolves.
TEST(Combo, ASwapInFlightKeepsItsPairWhenTheDetectorIsAskedAgain) {
    BoardFixture f({"B Rh Gv O", "O Bh Yv G", "Y O P B"});
    ASSERT_TRUE(f.loaded) << f.error;
    std::vector<EffectReport> reports;
    f.board->onEffect.AddListener([&reports](const EffectReport& r) { reports.push_back(r); });
    f.Press(1, 0);
    f.MoveTo(2, 0);
    f.Release(2, 0);
    Flush(f);
    ASSERT_NE(f.board->ComboDetector().GetCombo(f.At(1, 1), f.At(2, 1)), nullptr);
    f.Advance(0.2f);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].type, "TwoStripedCandyCombo");
    // A horizontal with a vertical: the row and the column of the drag's target (2, 0).
    EXPECT_EQ(Mask(f, reports[0].cleared), Lines({"XXXX", "..X.", "..X."}));
}
