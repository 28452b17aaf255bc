// Gravity and refill, and the timeline of a whole move: when pieces fall, when the
// next pass runs, when input opens and the end of the level is checked.
#include <gtest/gtest.h>

#include <cmath>

#include "BoardTestSupport.h"

using namespace MMTest;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

TEST(GravityTest, PiecesFallThroughHolesToTheLowestEmptyCell) {
    BoardFixture f({"R B", ". G", "x Y", ". O"});
    ASSERT_TRUE(f.loaded) << f.error;
    Tile* red = f.At(0, 0);
    f.board->ApplyGravityInternal();
    EXPECT_EQ(f.At(0, 3), red);
    EXPECT_EQ(f.At(0, 2), nullptr);  // the hole stays empty
    EXPECT_NE(f.At(0, 0), nullptr);  // refilled
    EXPECT_NE(f.At(0, 1), nullptr);
    EXPECT_EQ(red->y, 0);  // the piece's own row follows when its fall ends
    f.Advance(0.15f + kFrame);
    EXPECT_EQ(red->y, 3);
    const auto landed = red->gameObject().transform.position();
    EXPECT_NEAR(landed.y, f.CellWorld(0, 3).y, 1e-4);
}

TEST(GravityTest, PiecesStopOnABlockerAndRefillsStayAboveIt) {
    BoardFixture f({". B", "R G", "C Y", ". O"});
    ASSERT_TRUE(f.loaded) << f.error;
    Tile* red = f.At(0, 1);
    f.board->ApplyGravityInternal();
    EXPECT_EQ(f.At(0, 1), red);
    EXPECT_NE(f.At(0, 0), nullptr);
    EXPECT_EQ(f.At(0, 3), nullptr);  // below the chocolate nothing comes
    EXPECT_EQ(BoardGrammar::PieceToken(f.At(0, 2)), "C");
}

// A cell left empty below a blocker is marked as waiting, never shown as a bare cell;
// the mark goes once a piece can fall in again. Holes and filled cells have none.
TEST(GravityTest, CellsNothingCanFallIntoAreMarkedUntilTheRefillReachesThem) {
    for (const char* blocker : {"M Y", "C Y", "U Y"}) {
        BoardFixture f({". B", "R G", blocker, ". O", "x P"});
        ASSERT_TRUE(f.loaded) << f.error;
        f.board->ApplyGravityInternal();
        const auto marked = [&] {
            std::string cells;
            for (int y = 0; y < f.board->height(); ++y)
                for (int x = 0; x < f.board->width(); ++x) {
                    const auto* mark = f.board->WaitingCells()[std::size_t(x + y * f.board->width())];
                    if (!mark) continue;
                    EXPECT_TRUE(mark->activeInHierarchy()) << blocker;
                    EXPECT_NEAR(Engine::Vec3::Distance(mark->transform.position(), f.CellWorld(x, y)), 0,
                                1e-4)
                        << blocker;
                    cells.append("(")
                        .append(std::to_string(x))
                        .append(",")
                        .append(std::to_string(y))
                        .append(")");
                }
            return cells;
        };
        EXPECT_EQ(marked(), "(0,3)") << blocker;
        f.Advance(1.0f);
        const auto* sprite = f.board->WaitingCells()[6]->GetComponent<Engine::SpriteRenderer>();
        ASSERT_NE(sprite, nullptr);
        EXPECT_FLOAT_EQ(sprite->color.a, 1.0f) << blocker << ": faded in once the refill is down";

        // The blocker goes: the refill comes down past its cell and the mark goes back.
        Engine::GameObject* mark = f.board->WaitingCells()[6];
        f.board->ReturnTile(f.At(0, 2));
        f.board->SetTile(nullptr, 0, 2);
        f.board->ApplyGravityInternal();
        EXPECT_EQ(marked(), "") << blocker;
        EXPECT_FALSE(mark->activeSelf()) << blocker;
        EXPECT_NE(f.At(0, 3), nullptr) << blocker;
    }
}

TEST(GravityTest, RefillsStartStackedAboveTheBoardAndLandTogether) {
    BoardFixture f({". B O", ". G P", ". Y B", "R O G"});
    ASSERT_TRUE(f.loaded) << f.error;
    f.board->ApplyGravityInternal();
    const auto top = f.CellWorld(0, 0);
    const float h = f.board->TileH();
    ASSERT_GT(h, 0);
    for (int r = 0; r < 3; ++r) {
        const auto start = f.At(0, r)->gameObject().transform.position();
        EXPECT_NEAR(start.x, top.x, 1e-4) << r;
        EXPECT_NEAR(start.y, top.y + h * float(3 - r), 1e-4) << r;  // the lowest target starts lowest
    }
    f.Advance(0.15f + kFrame);
    for (int r = 0; r < 3; ++r)
        EXPECT_NEAR(f.At(0, r)->gameObject().transform.position().y, f.CellWorld(0, r).y, 1e-4) << r;
}

TEST(GravityTest, FallingPiecesTriggerTheirAnimationAndOneSound) {
    BoardFixture f({"R B O", "G . P", ". . B"});
    ASSERT_TRUE(f.loaded) << f.error;
    TakeSounds(f);
    Tile* red = f.At(0, 0);
    f.board->ApplyGravityInternal();
    f.Advance(0.2f);
    const auto sounds = TakeSounds(f);
    EXPECT_EQ(CountOf(sounds, "CandyFalling"), 1);
    const auto* animator = red->gameObject().GetComponent<Engine::Animator>();
    ASSERT_NE(animator, nullptr);
    const auto& log = animator->TriggerLog();
    EXPECT_NE(std::find(log.begin(), log.end(), "Falling"), log.end());
}

// The course of one move after the swap tween: pass, fall, 1.0 s, next pass ... settle.
TEST(GravityTest, WholeMoveTimeline) {
    BoardFixture f({"R R G R O", "B O P B P", "O P B O B", "P B O P O"});
    ASSERT_TRUE(f.loaded) << f.error;
    PassRecorder passes(f);
    SimulateSwap(f, 3, 0, 2, 0);
    const double start = f.world->time().time;
    ASSERT_TRUE(f.board->HandleMatches(true));
    EXPECT_TRUE(f.board->InputLocked());
    EXPECT_FALSE(f.board->Settled());
    for (int x = 0; x < 3; ++x) EXPECT_NE(f.At(x, 0), nullptr) << "fell at once";

    double settledAt = -1;
    const int endChecksBefore = f.events->endChecks;
    for (int frame = 0; frame < 60 * 30 && settledAt < 0; ++frame) {
        f.Frames(1);
        if (f.board->Settled()) settledAt = f.world->time().time;
    }
    ASSERT_GE(settledAt, 0) << "the board never settled";
    ASSERT_GE(passes.passes.size(), 1u);
    EXPECT_TRUE(passes.passes[0].report.player);
    for (std::size_t i = 1; i < passes.passes.size(); ++i) {
        EXPECT_FALSE(passes.passes[i].report.player);
        const double gap = passes.passes[i].time - passes.passes[i - 1].time;
        EXPECT_GE(gap, 1.0 - 1e-3) << i;  // 1.0 s after the fall, plus 0.5 s after specials
        EXPECT_LE(gap, 1.5 + 2 * kFrame) << i;
    }
    // Settling is the pass that finds nothing, 1.0 s after the last fall.
    const double last = passes.passes.back().time;
    EXPECT_GE(settledAt - last, 1.0 - 1e-3);
    EXPECT_LE(settledAt - last, 1.5 + 2 * kFrame);
    EXPECT_GE(settledAt - start, 1.0);
    EXPECT_EQ(f.board->ConsecutiveCascades(), static_cast<int>(passes.passes.size()) - 1);
    // One end check per gravity routine: after every cascade pass and at the settle.
    EXPECT_EQ(f.events->endChecks - endChecksBefore, static_cast<int>(passes.passes.size()));
    EXPECT_FALSE(f.board->InputLocked());
    EXPECT_FALSE(f.board->ExplodedChocolate());
}

TEST(GravityTest, NextPassWaitsOneSecondAfterTheFall) {
    BoardFixture f({"R R R G", "B O P B", "O P B O"}, {}, {.seed = 3});
    ASSERT_TRUE(f.loaded) << f.error;
    int passes = 0;
    f.board->onResolutionPass.AddListener([&](const PassReport&) { ++passes; });
    ASSERT_TRUE(f.board->HandleMatches(false));
    const int checks = f.events->endChecks;
    f.Advance(1.0f - 2 * kFrame);
    EXPECT_EQ(f.events->endChecks, checks);  // the routine still waits
    EXPECT_TRUE(f.board->InputLocked());
    f.Advance(3 * kFrame);
    EXPECT_EQ(f.events->endChecks, checks + 1);
}

TEST(GravityTest, AwardRunsNoPassButChecksTheEndAndCollects) {
    BoardFixture f({"R R R G", "B O P B", "O ch B O"});
    ASSERT_TRUE(f.loaded) << f.error;
    f.board->AwardSpecialCandies();  // its first step waits a second
    ASSERT_TRUE(f.board->CurrentlyAwarding());
    int passes = 0;
    f.board->onResolutionPass.AddListener([&](const PassReport&) { ++passes; });
    f.board->ApplyGravity();
    f.Advance(1.0f + 2 * kFrame);
    EXPECT_EQ(passes, 0);
    EXPECT_EQ(f.board->GameState().collectedCollectables.at(CollectableType::Cherry), 1);
    EXPECT_GE(f.events->endChecks, 2);    // before and after collecting
    EXPECT_TRUE(f.board->InputLocked());  // only a settle opens input
}

TEST(GravityTest, CollectedCollectablesStartAnotherGravityCycle) {
    BoardFixture f({"R G B O", "B O P B", "O ch B O"});
    ASSERT_TRUE(f.loaded) << f.error;
    f.board->ApplyGravity();
    f.Advance(1.0f + 2 * kFrame);  // settles, collects the cherry, starts gravity again
    EXPECT_EQ(f.board->GameState().collectedCollectables.at(CollectableType::Cherry), 1);
    EXPECT_EQ(f.board->RunningGravityRoutines(), 1);
    EXPECT_NE(f.At(1, 2), nullptr);  // the column fell into the cherry's cell
    for (int frame = 0; frame < 60 * 20 && !f.board->Settled(); ++frame) f.Frames(1);
    EXPECT_TRUE(f.board->Settled());
    EXPECT_EQ(f.board->RunningGravityRoutines(), 0);
}

}  // namespace

namespace {

void RunUntilSettled(BoardFixture& f) {
    for (int frame = 0; frame < 60 * 30 && !f.board->Settled(); ++frame) f.Frames(1);
}

TEST(GravityTest, SettlingSpreadsChocolateOnlyAfterAMoveThatDestroyedNone) {
    {  // no chocolate lost: one spreads onto its only free neighbour
        BoardFixture f({"R R R G O", "B O P B P", "O P B U Y", "P B O U C"});
        ASSERT_TRUE(f.loaded) << f.error;
        ASSERT_TRUE(f.board->HandleMatches(false));
        RunUntilSettled(f);
        ASSERT_TRUE(f.board->Settled());
        EXPECT_EQ(CountPieces(f, "C"), 2) << f.Pieces();
        EXPECT_EQ(BoardGrammar::PieceToken(f.At(4, 2)), "C");
    }
    {  // the match takes a chocolate: the other one does not spread this move
        BoardFixture f({"R R R C O", "B O P B P", "O P B U Y", "P B O U C"});
        ASSERT_TRUE(f.loaded) << f.error;
        ASSERT_TRUE(f.board->HandleMatches(false));
        EXPECT_TRUE(f.board->ExplodedChocolate());
        RunUntilSettled(f);
        ASSERT_TRUE(f.board->Settled());
        EXPECT_EQ(CountPieces(f, "C"), 1) << f.Pieces();
        EXPECT_FALSE(f.board->ExplodedChocolate());  // cleared once the board settled
    }
}

}  // namespace
