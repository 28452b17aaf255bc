// The four detectors and the match set of one pass: maximal runs, colours through
// special pieces, colour bombs ending lines, T and L templates with their arms, and
// the priorities that combine them.
#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "engine/Log.h"

using namespace MMTest;

namespace {

using Cells = std::vector<std::pair<int, int>>;

// Keeps the order in which the match stores its tiles, so comparing two Cells lists checks that
// order as well as the positions. Pairs are (column, row), counted from the top left.
Cells CellsOf(const Match& match) {
    Cells cells;
    for (const auto* tile : match.tiles) cells.emplace_back(tile->x, tile->y);
    return cells;
}

// The first four lists hold what each detector finds alone; combined holds what is left after the
// priorities, so a test can show which matches were dropped.
struct Found {
    std::vector<Match> t, l, h, v, combined;
};

// Every detector runs on the same unchanged board. The matches point at the board's own tiles, so
// the fixture must outlive the result.
Found Detect(BoardFixture& f) {
    Found found;
    found.t = TshapedMatchDetector{}.DetectMatches(*f.board);
    found.l = LshapedMatchDetector{}.DetectMatches(*f.board);
    found.h = HorizontalMatchDetector{}.DetectMatches(*f.board);
    found.v = VerticalMatchDetector{}.DetectMatches(*f.board);
    found.combined = f.board->FindMatches();
    return found;
}

TEST(LineDetectors, MaximalRunsLeftToRightNeverOverlapping) {
    BoardFixture f({"R R R R R", "R R R B B", "B R G B .", ". R G B G", "G G . G G"});
    ASSERT_TRUE(f.loaded) << f.error;
    const auto found = Detect(f);
    // Row 0 is one run of five, not three overlapping threes. Row 1 stops at three because its
    // fourth tile is blue.
    ASSERT_EQ(found.h.size(), 2u);
    EXPECT_EQ(CellsOf(found.h[0]), (Cells{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}));
    EXPECT_EQ(CellsOf(found.h[1]), (Cells{{0, 1}, {1, 1}, {2, 1}}));
    EXPECT_EQ(found.h[0].type, MatchType::Horizontal);
    // Columns from the left, each from the top.
    ASSERT_EQ(found.v.size(), 2u);
    // Column 1 reads R R R R G, a run of four. Column 3 reads R B B B G, so its run starts at row
    // 1. Column 0 has only two reds and gives nothing.
    EXPECT_EQ(CellsOf(found.v[0]), (Cells{{1, 0}, {1, 1}, {1, 2}, {1, 3}}));
    EXPECT_EQ(CellsOf(found.v[1]), (Cells{{3, 1}, {3, 2}, {3, 3}}));
    EXPECT_EQ(found.v[0].type, MatchType::Vertical);
}

TEST(LineDetectors, ThreeAndThreeOfTwoColoursAreTwoMatches) {
    BoardFixture f({"R R R B B B"});
    const auto found = Detect(f);
    ASSERT_EQ(found.h.size(), 2u);
    // The tile that ends the red run begins the next one: the blue run starts at column 3 and
    // loses no tile.
    EXPECT_EQ(CellsOf(found.h[1]), (Cells{{3, 0}, {4, 0}, {5, 0}}));
}

TEST(LineDetectors, SpecialPiecesMatchByColourAndEverythingElseEndsALine) {
    struct Case {
        const char* row;
        std::size_t matches;
        // Checked only when a match is expected; the rows without one carry 0 here. In "R R ch R R
        // R" the two reds before the break are too few, so the first match is the three after it.
        std::size_t firstLength;
    };
    const std::vector<Case> cases = {
        {"R Rh Rw", 1, 3},      {"Rv R R R", 1, 4},  {"R R * R R", 0, 0}, {"R R M R", 0, 0},
        {"R R ch R R R", 1, 3}, {"R R . R R", 0, 0}, {"R R x R", 0, 0},   {"R R B R R", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        BoardFixture f({c.row});
        ASSERT_TRUE(f.loaded) << f.error;
        const auto h = HorizontalMatchDetector{}.DetectMatches(*f.board);
        ASSERT_EQ(h.size(), c.matches);
        if (c.matches) {
            EXPECT_EQ(h[0].tiles.size(), c.firstLength);
        }
    }
    // The same down a column.
    BoardFixture column({"Bh", "B", "Bw", "*", "B"});
    const auto v = VerticalMatchDetector{}.DetectMatches(*column.board);
    // The bomb at row 3 closes the run of three, and the lone B below it is too short to count.
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(CellsOf(v[0]), (Cells{{0, 0}, {0, 1}, {0, 2}}));
}

TEST(ShapeDetectors, BarWithAStemBelowItsCentreIsOneTAndOutranksItsLines) {
    BoardFixture f({". . . . . . .", ". . . . . . .", ". . . . . . .", ". . R R R . .", ". . . R . . .",
                    ". . . R . . ."});
    int lShapeLines = 0;
    // Subscribed before Detect, so the count covers the detectors run alone as well as
    // FindMatches.
    const int id = Engine::SubscribeLog([&](Engine::LogLevel, const std::string& line) {
        if (line == "L shape Match") ++lShapeLines;
    });
    const auto found = Detect(f);
    // The callback holds a reference to a local counter, so it is removed before the first ASSERT,
    // which could leave the test early.
    Engine::UnsubscribeLog(id);
    ASSERT_EQ(found.t.size(), 1u);
    EXPECT_EQ(found.t[0].type, MatchType::TShaped);
    EXPECT_EQ(CellsOf(found.t[0]), (Cells{{3, 3}, {2, 3}, {4, 3}, {3, 4}, {3, 5}}));  // template T4
    EXPECT_TRUE(found.l.empty());
    EXPECT_EQ(found.h.size(), 1u);
    EXPECT_EQ(found.v.size(), 1u);
    // The bar and the stem are also found as plain lines, but both share tiles with the T, so
    // neither is left.
    ASSERT_EQ(found.combined.size(), 1u);
    EXPECT_EQ(found.combined[0].type, MatchType::TShaped);
    EXPECT_EQ(lShapeLines, 1);
}

TEST(ShapeDetectors, CornerAtTheRightEdgeIsAnLAndOutranksItsLines) {
    // The same five tiles are placed on both boards. At width 5 column 4 is the last one, so the
    // template must fit with nothing to its right.
    for (const int width : {8, 5}) {
        SCOPED_TRACE(width);
        std::vector<std::string> rows(8, "");
        for (auto& row : rows) {
            for (int x = 0; x < width; ++x) row += x ? " ." : ".";
        }
        // Cells are one character wide with a space between, so column x is at character 2x:
        // column 4 is character 8, the last of a row of width 5.
        auto set = [&](int x, int y) { rows[y][static_cast<std::size_t>(2 * x)] = 'R'; };
        set(2, 5), set(3, 5), set(4, 5), set(4, 6), set(4, 7);
        BoardFixture f(rows);
        ASSERT_TRUE(f.loaded) << f.error;
        const auto found = Detect(f);
        EXPECT_TRUE(found.t.empty());
        ASSERT_EQ(found.l.size(), 1u);
        EXPECT_EQ(found.l[0].type, MatchType::LShaped);
        EXPECT_EQ(CellsOf(found.l[0]), (Cells{{4, 5}, {3, 5}, {2, 5}, {4, 6}, {4, 7}}));  // template L3
        ASSERT_EQ(found.combined.size(), 1u);
        EXPECT_EQ(found.combined[0].type, MatchType::LShaped);
    }
}

TEST(ShapeDetectors, LongerArmsAreExtendedAndOneGroupFitsSeveralTemplates) {
    // A bar of five with a stem of two under its centre: T4 with both arms, and two Ls.
    BoardFixture f({"G G G G G B", ". . G . . B", ". . G . . B"});
    const auto found = Detect(f);
    ASSERT_EQ(found.t.size(), 1u);
    // The centre comes first, then the template's other four tiles, and the two tiles that
    // lengthen the bar, (0, 0) and (4, 0), come last.
    EXPECT_EQ(CellsOf(found.t[0]), (Cells{{2, 0}, {1, 0}, {3, 0}, {2, 1}, {2, 2}, {0, 0}, {4, 0}}));
    // Both Ls share the corner (2, 0) and the stem; one takes the right half of the bar and the
    // other the left.
    ASSERT_EQ(found.l.size(), 2u);
    EXPECT_EQ(CellsOf(found.l[0]), (Cells{{2, 0}, {3, 0}, {4, 0}, {2, 1}, {2, 2}}));  // L1
    EXPECT_EQ(CellsOf(found.l[1]), (Cells{{2, 0}, {1, 0}, {0, 0}, {2, 1}, {2, 2}}));  // L3
    // The T decides; the blue column shares nothing with it and stays.
    ASSERT_EQ(found.combined.size(), 2u);
    EXPECT_EQ(found.combined[0].type, MatchType::TShaped);
    EXPECT_EQ(found.combined[1].type, MatchType::Vertical);
    EXPECT_EQ(CellsOf(found.combined[1]), (Cells{{5, 0}, {5, 1}, {5, 2}}));
}

TEST(ShapeDetectors, ArmsExtendPastTheTemplateInTheirListedOrder) {
    // L2 at corner (0, 3): right arm from (3, 3), then up from (0, 0).
    BoardFixture f({"P . . . .", "P . . . .", "P . . . .", "P P P P .", "B . . . ."});
    const auto found = Detect(f);
    ASSERT_EQ(found.l.size(), 1u);
    EXPECT_EQ(CellsOf(found.l[0]), (Cells{{0, 3}, {1, 3}, {2, 3}, {0, 2}, {0, 1}, {3, 3}, {0, 0}}));
}

TEST(Combination, PlusShapeIsLinesAndTheCrossingVerticalIsDropped) {
    BoardFixture f(
        {". . . . . .", ". . . . . .", ". . . R . .", ". . R R R .", ". . . R . .", ". . . . . ."});
    // Each arm of the plus is one tile long, too short for a T or an L, so only the two lines of
    // three remain. They cross at (3, 3), and the horizontal one is kept.
    const auto found = Detect(f);
    EXPECT_TRUE(found.t.empty());
    EXPECT_TRUE(found.l.empty());
    ASSERT_EQ(found.combined.size(), 1u);
    EXPECT_EQ(found.combined[0].type, MatchType::Horizontal);
    EXPECT_EQ(CellsOf(found.combined[0]), (Cells{{2, 3}, {3, 3}, {4, 3}}));
}

TEST(Combination, GroupsKeepTheirDetectorsOrder) {
    // Builds a match by hand, without a board or a detector, so the combination is tested on
    // chosen overlaps alone.
    const auto add = [](std::vector<Match>& out, MatchType type, std::vector<Tile*> tiles) {
        Match m;
        m.type = type;
        m.tiles = std::move(tiles);
        out.push_back(std::move(m));
    };
    // Stand-in pieces: only identity matters to the combination.
    Engine::World world;
    std::vector<Tile*> p;
    for (int i = 0; i < 12; ++i) p.push_back(&world.CreateObject("p").AddComponent<Candy>());
    std::vector<Match> t, l, h, v;
    add(l, MatchType::LShaped, {p[0], p[1], p[2], p[3], p[4]});
    add(h, MatchType::Horizontal, {p[5], p[6], p[7]});
    add(h, MatchType::Horizontal, {p[4], p[8], p[9]});  // shares p[4] with the L
    add(v, MatchType::Vertical, {p[5], p[10], p[11]});  // shares with a kept line, not with the L
    const auto combined = CombineMatches(t, l, h, v);
    // Four matches go in and one is dropped, the horizontal sharing p[4] with the L. Unlike on the
    // plus board, where there was no T or L, the vertical stays although it shares p[5] with a
    // kept horizontal.
    ASSERT_EQ(combined.size(), 3u);
    EXPECT_EQ(combined[0].type, MatchType::LShaped);
    // Both horizontals have the same type, so the first tile tells which of them was kept.
    EXPECT_EQ(combined[1].tiles.front(), p[5]);
    EXPECT_EQ(combined[2].type, MatchType::Vertical);

    EXPECT_TRUE(CombineMatches({}, {}, {}, {}).empty());
}

TEST(HasMatch, SingleCellLineTest) {
    BoardFixture f({"R R R G", "M G B G", "R G * G", "R Y B B"});
    EXPECT_TRUE(f.board->HasHorizontalMatch(1, 0));
    // A cell at the end of a run counts as much as the one in its middle.
    EXPECT_TRUE(f.board->HasHorizontalMatch(0, 0));
    EXPECT_FALSE(f.board->HasVerticalMatch(0, 0));
    EXPECT_FALSE(f.board->HasMatch(0, 1));  // a blocker
    EXPECT_FALSE(f.board->HasMatch(2, 2));  // a colour bomb
    // Column 3 reads G G G B from the top, so rows 0 to 2 match; this asks at the middle and the
    // next check at the lower end.
    EXPECT_TRUE(f.board->HasVerticalMatch(3, 1));
    EXPECT_TRUE(f.board->HasMatch(3, 2));
    EXPECT_FALSE(f.board->HasMatch(1, 1));  // two greens down, one across
    // A position off the board answers false, so callers can ask about neighbours at the edge.
    EXPECT_FALSE(f.board->HasMatch(-1, 0));
    EXPECT_FALSE(f.board->HasMatch(0, 3));  // two reds only
}

}  // namespace
