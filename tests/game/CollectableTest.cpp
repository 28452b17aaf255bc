// Collectables cannot be lost: whatever reaches one (a line, a wrapped block, a combo's
// pieces, a booster) leaves it standing, and it still falls and is collected at the bottom.
#include <gtest/gtest.h>

#include <functional>

#include "BoardTestSupport.h"
#include "game/board/Booster.h"

using namespace MMTest;

namespace {

struct ReachCase {
    const char* name;
    std::vector<std::string> rows;
    std::function<void(BoardFixture&)> hit;
};

void Drag(BoardFixture& f, int fx, int fy, int tx, int ty) {
    f.Press(fx, fy);
    f.MoveTo(tx, ty);
    f.Release(tx, ty);
    while (f.world->input().HasQueued()) f.Frames(1);
}

void Explode(BoardFixture& f, int x, int y) {
    f.board->ExplodeTile(f.At(x, y), false);
    f.board->ApplyGravity();
}

class CollectableReached : public ::testing::TestWithParam<ReachCase> {};

TEST_P(CollectableReached, StaysAndIsCollectedAtTheBottom) {
    const auto& c = GetParam();
    BoardFixture f(c.rows);
    ASSERT_TRUE(f.loaded) << f.error;
    c.hit(f);
    // Past every explosion (the combo's pieces fire 1.5 s after the swap): the cherry is on
    // the board or already collected, never gone uncounted.
    f.Advance(2.0f);
    const auto& collected = f.board->GameState().collectedCollectables;
    EXPECT_EQ(CountPieces(f, "ch") + collected.at(CollectableType::Cherry), 1) << f.Pieces();
    for (int frame = 0; frame < 60 * 30 && !f.board->Settled(); ++frame) f.Frames(1);
    ASSERT_TRUE(f.board->Settled());
    EXPECT_EQ(collected.at(CollectableType::Cherry), 1) << f.Pieces();
    EXPECT_EQ(CountPieces(f, "ch"), 0) << f.Pieces();
}

INSTANTIATE_TEST_SUITE_P(
    Collectables, CollectableReached,
    ::testing::Values(ReachCase{"StripedLineThroughIt",
                                {"B  O  P  Y", "O  P  Y  G", "Rh ch P  O"},
                                [](BoardFixture& f) { Explode(f, 0, 2); }},
                      ReachCase{"WrappedBlockAroundIt",
                                {"B  O  P  Y", "O  Rw ch G", "G  B  P  O"},
                                [](BoardFixture& f) { Explode(f, 1, 1); }},
                      // Every red becomes a wrapped piece; the one beside the cherry takes its block.
                      ReachCase{"ColourBombWithWrappedFiresNextToIt",
                                {"*  Rw O  P", "O  P  R  ch", "G  B  P  O"},
                                [](BoardFixture& f) { Drag(f, 0, 0, 1, 0); }},
                      ReachCase{"BombBoosterBeside",
                                {"B  O  P  Y", "O  R  ch G", "G  B  P  O"},
                                [](BoardFixture& f) {
                                    Korvane::Game::Common::BombBooster{}.Resolve(*f.board, f.At(1, 1));
                                    f.board->ApplyGravity();
                                }},
                      ReachCase{"LollipopOnAStripedInItsColumn",
                                {"B  ch P  Y", "O  Gv O  G", "G  B  P  O"},
                                [](BoardFixture& f) {
                                    Korvane::Game::Common::LollipopBooster{}.Resolve(*f.board, f.At(1, 1));
                                    f.board->ApplyGravity();
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
