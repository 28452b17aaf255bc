// Swap input through the engine's pointer queue: selection, drags that do nothing,
// blockers and ice, valid and refused swaps, and the move charge.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Audio.h"
#include "engine/Render.h"
#include "game/BoardFixture.h"

namespace {

using namespace MMTest;

// One queued pointer event is applied per frame.
void Flush(BoardFixture& f) {
    while (f.world->input().HasQueued()) f.Frames(1);
}

bool Played(BoardFixture& f, const std::string& name) {
    auto* device = dynamic_cast<Engine::RecordingAudioDevice*>(&f.world->audio());
    if (!device) return false;
    const auto& played = device->played();
    return std::find(played.begin(), played.end(), name) != played.end();
}

bool Near(Engine::Vec3 a, Engine::Vec3 b) { return Engine::Vec3::Distance(a, b) < 1e-3f; }

// Swapping (1,0) with (2,0) lines up three reds in the top row.
const std::vector<std::string> kOneMove = {
    "R G R R",
    "B O Y P",
    "G B O Y",
};

TEST(SwapInput, ValidSwapIsChargedAtOnceAndResolves) {
    BoardFixture f(kOneMove);
    ASSERT_TRUE(f.loaded) << f.error;
    Tile* red = f.At(0, 0);
    Tile* green = f.At(1, 0);
    ASSERT_FALSE(f.board->PossibleSwaps().empty());

    f.Press(1, 0);
    f.MoveTo(0, 0);
    f.Release(0, 0);
    Flush(f);

    // Grid and bookkeeping change with the drag; the move is charged before any match.
    EXPECT_EQ(f.At(1, 0), red);
    EXPECT_EQ(f.At(0, 0), green);
    EXPECT_EQ(f.board->CurrentLimit(), 29);
    EXPECT_EQ(f.events->limit, 29);
    EXPECT_TRUE(f.board->currentlySwapping);
    EXPECT_EQ(f.board->LastSwap().swapDirection, GameBoard::SwapDirection::Horizontal);
    EXPECT_EQ(f.board->LastSwap().lastSelectedTile, green);
    EXPECT_EQ(f.board->LastSwap().lastSelectedTileX, 0);
    EXPECT_EQ(f.board->LastSwap().lastOtherSelectedTile, red);
    EXPECT_EQ(f.board->LastSwap().lastOtherSelectedTileX, 1);
    EXPECT_EQ(f.board->LastSwap().lastSelectedCandyColor, CandyColor::Green);
    EXPECT_EQ(f.board->LastSwap().lastOtherSelectedCandyColor, CandyColor::Red);
    EXPECT_EQ(f.board->SelectedTile(), nullptr);

    f.Advance(0.2f);
    EXPECT_FALSE(f.board->currentlySwapping);
    EXPECT_TRUE(f.board->InputLocked());  // gravity took over from the swap
    EXPECT_GT(f.board->GameState().score, 0);
    EXPECT_EQ(Collected(*f.board, CandyColor::Red), 3);
}

TEST(SwapInput, VerticalSwapSetsVerticalDirection) {
    BoardFixture f({"R G B", "G R R", "B O Y"});
    ASSERT_TRUE(f.loaded) << f.error;
    f.Press(0, 0);
    f.MoveTo(0, 1);
    f.Release(0, 1);
    Flush(f);
    EXPECT_EQ(f.board->LastSwap().swapDirection, GameBoard::SwapDirection::Vertical);
    EXPECT_EQ(f.board->CurrentLimit(), 29);
}

TEST(SwapInput, DiagonalAndTwoCellDragsDoNothingUntilAnOrthogonalNeighbour) {
    BoardFixture f(kOneMove);
    ASSERT_TRUE(f.loaded) << f.error;
    Tile* green = f.At(1, 0);

    f.Press(1, 0);
    f.MoveTo(2, 1);  // diagonal
    f.MoveTo(3, 0);  // two cells away
    Flush(f);
    EXPECT_EQ(f.At(1, 0), green);
    EXPECT_EQ(f.board->SelectedTile(), green);
    EXPECT_EQ(f.board->CurrentLimit(), 30);

    f.MoveTo(0, 0);  // on to a neighbour: the swap goes ahead
    Flush(f);
    EXPECT_EQ(f.At(0, 0), green);
    EXPECT_EQ(f.board->CurrentLimit(), 29);
}

TEST(SwapInput, SelectionSurvivesAReleaseButNotAPressThatTakesNothing) {
    // The green at (1, 0) is tapped first; then a press on a hole, an iced piece or a
    // blocker drags onto the green's neighbour (0, 0): nothing moves, nothing is charged.
    const struct {
        const char* name;
        std::vector<std::string> layers;
        const char* middle;  // the piece at (2, 1)
    } cases[] = {{"hole", {}, "x"}, {"ice", {". . . .", ". . i .", ". . . ."}, "Y"}, {"blocker", {}, "M"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BoardFixture f({"R G R R", std::string("B O ") + c.middle + " P", "G B O Y"}, c.layers);
        ASSERT_TRUE(f.loaded) << f.error;
        Tile* green = f.At(1, 0);
        f.Press(1, 0);
        f.Release(1, 0);
        Flush(f);
        EXPECT_EQ(f.board->SelectedTile(), green);

        const std::string before = f.Pieces();
        f.Press(2, 1);
        f.MoveTo(0, 0);
        f.Release(0, 0);
        Flush(f);
        f.Advance(0.5f);
        EXPECT_EQ(f.Pieces(), before);
        EXPECT_EQ(f.board->CurrentLimit(), 30);
        EXPECT_EQ(f.board->SelectedTile(), nullptr);
    }
}

struct BlockCase {
    const char* name;
    std::vector<std::string> pieces, layers;
    int pressX, pressY;
    std::vector<std::pair<int, int>> dragTo;
    bool selects;         // the press makes a selection
    bool keepsSelection;  // after the drags
};

class BlockersAndIce : public ::testing::TestWithParam<BlockCase> {};

TEST_P(BlockersAndIce, NothingMoves) {
    const auto& c = GetParam();
    BoardFixture f(c.pieces, c.layers);
    ASSERT_TRUE(f.loaded) << f.error;
    const std::string before = f.Pieces();
    Tile* pressed = f.At(c.pressX, c.pressY);

    f.Press(c.pressX, c.pressY);
    for (const auto& [x, y] : c.dragTo) f.MoveTo(x, y);
    Flush(f);
    f.Advance(0.5f);

    EXPECT_EQ(f.Pieces(), before);
    EXPECT_EQ(f.board->CurrentLimit(), 30);
    EXPECT_EQ(f.board->SelectedTile(), c.keepsSelection ? pressed : nullptr);
    if (c.selects) {
        auto* animator = pressed->gameObject().GetComponent<Engine::Animator>();
        ASSERT_NE(animator, nullptr);
        EXPECT_EQ(animator->TriggerLog().front(), "Pressed");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BlockersAndIce,
    ::testing::Values(
        BlockCase{"PressOnIce", {"R G R R", "B O Y P"}, {". i . .", ". . . ."}, 1, 0, {{0, 0}}, false, false},
        BlockCase{"PressOnBlocker", {"R M R R", "B O Y P"}, {}, 1, 0, {{0, 0}}, false, false},
        BlockCase{"DragOntoBlocker", {"R G M R", "B O Y P"}, {}, 1, 0, {{2, 0}}, true, true},
        BlockCase{"DragOntoIce", {"R G R R", "B O Y P"}, {". . i .", ". . . ."}, 1, 0, {{2, 0}}, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SwapInput, IcedNeighbourKeepsTheSelectionForAnotherNeighbour) {
    BoardFixture f({"R G R R", "B R Y P"}, {". . i .", ". . . ."});
    ASSERT_TRUE(f.loaded) << f.error;
    Tile* green = f.At(1, 0);
    f.Press(1, 0);
    f.MoveTo(2, 0);  // iced: nothing
    f.MoveTo(1, 0);
    f.MoveTo(0, 0);  // plain neighbour: RGRR -> GRRR
    Flush(f);
    EXPECT_EQ(f.At(0, 0), green);
}

TEST(SwapInput, RefusedSwapBouncesInFourTweensAndCostsNothing) {
    BoardFixture f(kOneMove);
    ASSERT_TRUE(f.loaded) << f.error;
    Tile* blue = f.At(0, 1);
    Tile* orange = f.At(1, 1);
    const Engine::Vec3 p = f.CellWorld(0, 1), q = f.CellWorld(1, 1);
    const std::string before = f.Pieces();

    f.Press(0, 1);
    f.MoveTo(1, 1);
    Flush(f);
    EXPECT_TRUE(f.board->currentlySwapping);
    EXPECT_TRUE(Played(f, "Error"));
    EXPECT_EQ(f.board->SelectedTile(), nullptr);

    // Out to each other's cell in 0.15 s, then back in another 0.15 s.
    f.Advance(0.16f);
    EXPECT_TRUE(f.board->currentlySwapping);
    EXPECT_LT(Engine::Vec3::Distance(blue->gameObject().transform.position(), q),
              Engine::Vec3::Distance(blue->gameObject().transform.position(), p));
    EXPECT_LT(Engine::Vec3::Distance(orange->gameObject().transform.position(), p),
              Engine::Vec3::Distance(orange->gameObject().transform.position(), q));
    f.Advance(0.2f);
    EXPECT_FALSE(f.board->currentlySwapping);
    EXPECT_TRUE(Near(blue->gameObject().transform.position(), p));
    EXPECT_TRUE(Near(orange->gameObject().transform.position(), q));

    EXPECT_EQ(f.Pieces(), before);
    EXPECT_EQ(blue->x, 0);
    EXPECT_EQ(orange->x, 1);
    EXPECT_EQ(f.board->CurrentLimit(), 30);
    EXPECT_EQ(f.board->LastSwap().lastSelectedTile, nullptr);
}

struct ChargeCase {
    LimitType type;
    int limit;
    int expected;
};

class MoveCharge : public ::testing::TestWithParam<ChargeCase> {};

TEST_P(MoveCharge, ChargedOnMoveLevelsOnlyAndNeverBelowZero) {
    const auto c = GetParam();
    BoardOptions options;
    options.tweak = [c](Level& level) {
        level.limitType = c.type;
        level.limit = c.limit;
    };
    BoardFixture f(kOneMove, {}, options);
    ASSERT_TRUE(f.loaded) << f.error;
    Tile* green = f.At(1, 0);
    f.Press(1, 0);
    f.MoveTo(0, 0);
    Flush(f);
    EXPECT_EQ(f.At(0, 0), green);  // the swap went ahead
    EXPECT_EQ(f.board->CurrentLimit(), c.expected);
    EXPECT_EQ(f.events->limit, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Limits, MoveCharge,
                         ::testing::Values(ChargeCase{LimitType::Moves, 1, 0},
                                           ChargeCase{LimitType::Moves, 0, 0},
                                           ChargeCase{LimitType::Time, 30, 30}));

TEST(SwapInput, LockedBoardIgnoresThePointer) {
    BoardFixture f(kOneMove);
    ASSERT_TRUE(f.loaded) << f.error;
    f.board->ApplyGravity();  // locks input until the board has landed, a second later
    ASSERT_TRUE(f.board->InputLocked());
    f.Press(1, 0);
    f.MoveTo(0, 0);
    Flush(f);
    EXPECT_EQ(f.board->SelectedTile(), nullptr);
    EXPECT_EQ(f.board->CurrentLimit(), 30);
}

}  // namespace

// A pass that takes a piece in the middle of its swap gives it back to its pool, which
// stops its tween; the board must still end the swap and take moves again.
TEST(SwapInput, APieceTakenMidSwapLeavesTheBoardAcceptingInput) {
    for (const bool refused : {false, true}) {
        BoardFixture f(kOneMove);
        ASSERT_TRUE(f.loaded) << f.error;
        // (1,0)->(2,0) is the known move; (0,1)->(1,1) bounces.
        const int ax = refused ? 0 : 1, ay = refused ? 1 : 0, bx = refused ? 1 : 2, by = refused ? 1 : 0;
        Tile* taken = f.At(ax, ay);
        f.Press(ax, ay);
        f.MoveTo(bx, by);
        Flush(f);
        ASSERT_TRUE(f.board->currentlySwapping) << refused;
        f.Advance(refused ? 0.2f : 0.1f);  // the bounce is on its way back; the swap is halfway
        f.board->ExplodeTileNonRecursive(taken);
        ASSERT_EQ(f.board->IndexOf(taken), -1) << refused;
        f.Advance(0.5f);
        EXPECT_FALSE(f.board->currentlySwapping) << refused;
        EXPECT_EQ(f.board->GameState().score, f.board->gameConfig.GetTileScore(taken)) << "no match resolved";
    }
}
