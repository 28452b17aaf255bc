// Boosters on the board: what each takes, what it counts, what it costs, and how a
// touch that misses or lands on a piece that cannot be taken is handled.
#include <gtest/gtest.h>

#include "BoardTestSupport.h"
#include "game/records/PersistentKeys.h"
#include "game/ui/BuyBoosterButton.h"

using namespace MMTest;
using Korvane::Game::UI::BuyBoosterButton;
namespace Keys = Korvane::Game::Common::PersistentKeys;

namespace {

// Booster mode is the scene's: every board here stands in the real game scene.
BoardOptions InScene() {
    BoardOptions options;
    options.scene = true;
    return options;
}

// A booster armed from a bar button with `stock` in the store.
struct Armed {
    BuyBoosterButton* button = nullptr;
    // The board listener in the constructor fills this in firing order, so a test can check both
    // how many effects ran and what each one took.
    std::vector<EffectReport> effects;

    Armed(BoardFixture& f, BoosterType type, int stock = 2) {
        button = f.boosterBar->ButtonFor(type);
        f.world->store().SetInt(Keys::BoosterKey(type), stock);
        f.board->onEffect.AddListener([this](const EffectReport& r) { effects.push_back(r); });
        f.scene->EnableBoosterMode(button);
    }
};

int Stock(BoardFixture& f, BoosterType type) { return f.world->store().GetInt(Keys::BoosterKey(type)); }

// One touch on a cell (press and release), one event a frame.
void Tap(BoardFixture& f, int x, int y) {
    // Press and release are both queued, so two frames are needed for the board to see both.
    f.Press(x, y);
    f.Release(x, y);
    f.Frames(2);
}

// Takes a copy, so the report keeps its own order. Sorting lets a test compare which cells were
// cleared without depending on the order in which they went.
std::vector<std::pair<int, int>> Sorted(std::vector<std::pair<int, int>> cells) {
    std::sort(cells.begin(), cells.end());
    return cells;
}

}  // namespace

TEST(Booster, BombInTheCornerTakesItsFourCellsAndAStripedFiresItsLine) {
    BoardFixture f({"R  B  O P", "Gv Y  P O", "B  O  Y G", "Y  P  O B"}, {}, InScene());
    ASSERT_TRUE(f.loaded) << f.error;
    Armed armed(f, BoosterType::Bomb);
    Tap(f, 0, 0);
    ASSERT_EQ(armed.effects.size(), 1u);
    EXPECT_EQ(armed.effects[0].type, "Bomb");
    // The block's four cells and the striped candy's whole column.
    const std::vector<std::pair<int, int>> cleared = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 1}};
    EXPECT_EQ(Sorted(armed.effects[0].cleared), cleared);
    EXPECT_EQ(Stock(f, BoosterType::Bomb), 1);
    EXPECT_EQ(f.board->CurrentLimit(), 30);  // no move charged
    EXPECT_FALSE(f.scene->boosterMode);
    EXPECT_TRUE(f.board->InputLocked());  // gravity started
}

TEST(Booster, BombCountsNoPiecesButTheBlockersItBreaks) {
    BoardFixture f({"B O P Y", "O R G M", "M Y O B", "G P Y O"}, {}, InScene());
    ASSERT_TRUE(f.loaded) << f.error;
    Armed armed(f, BoosterType::Bomb);
    Tap(f, 1, 1);  // the block reaches the marshmallow at (0, 2); the one at (3, 1) is next to it
    const auto& state = f.board->GameState();
    for (const auto& [color, n] : state.collectedCandies) EXPECT_EQ(n, 0) << EnumName(color);
    const auto it = state.collectedSpecialBlocks.find(SpecialBlockType::Marshmallow);
    ASSERT_NE(it, state.collectedSpecialBlocks.end());
    EXPECT_EQ(it->second, 2);
    EXPECT_GT(state.score, 0);
}

TEST(Booster, LollipopOnAWrappedCandyTakesItsBlockAndCounts) {
    BoardFixture f({"B O P Y", "O Rw G B", "G Y O B", "Y P G O"}, {}, InScene());
    ASSERT_TRUE(f.loaded) << f.error;
    Armed armed(f, BoosterType::Lollipop);
    Tap(f, 1, 1);
    ASSERT_EQ(armed.effects.size(), 1u);
    EXPECT_EQ(armed.effects[0].type, "Lollipop");
    EXPECT_EQ(armed.effects[0].cleared.size(), 9u);
    EXPECT_EQ(Collected(*f.board, CandyColor::Red), 1);
    EXPECT_EQ(Collected(*f.board, CandyColor::Orange), 3);
    EXPECT_EQ(Stock(f, BoosterType::Lollipop), 1);
}

TEST(Booster, ColorBombOnAStripedFiresItsLineThenLeavesABomb) {
    BoardFixture f({"B O P Y", "O Rh G B", "G Y O B"}, {}, InScene());
    ASSERT_TRUE(f.loaded) << f.error;
    Armed armed(f, BoosterType::ColorBomb);
    Tap(f, 1, 1);
    ASSERT_EQ(armed.effects.size(), 1u);
    const auto& effect = armed.effects[0];
    EXPECT_EQ(effect.type, "ColorBomb");
    EXPECT_EQ(effect.cleared.size(), 4u);  // the whole row
    ASSERT_EQ(effect.created.size(), 1u);
    EXPECT_EQ(effect.created[0].kind, "ColorBomb");
    EXPECT_EQ(effect.created[0].x, 1);
    EXPECT_EQ(effect.created[0].y, 1);
    EXPECT_EQ(Stock(f, BoosterType::ColorBomb), 1);
    // Only the row went: the bomb stays where the striped candy stood.
    f.Advance(3.0f);
    EXPECT_NE(dynamic_cast<ColorBomb*>(f.At(1, 1)), nullptr) << f.Pieces();
}

TEST(Booster, SwitchWithoutAMatchLeavesThePiecesSwappedAndCostsNoMove) {
    BoardFixture f({"R G B O", "Y P O G", "B O Y P"}, {}, InScene());
    ASSERT_TRUE(f.loaded) << f.error;
    Tile* red = f.At(0, 0);
    Tile* green = f.At(1, 0);
    Armed armed(f, BoosterType::Switch, 1);
    f.Press(0, 0);
    f.MoveTo(1, 0);
    f.Release(1, 0);
    f.Frames(3);
    EXPECT_EQ(f.At(1, 0), red);
    EXPECT_EQ(f.At(0, 0), green);
    EXPECT_TRUE(f.scene->boosterMode);  // until the pieces arrive
    f.Advance(0.3f);
    EXPECT_FALSE(f.scene->boosterMode);
    EXPECT_EQ(Stock(f, BoosterType::Switch), 0);
    EXPECT_EQ(f.board->CurrentLimit(), 30);
    EXPECT_EQ(f.Pieces(), "G R B O\nY P O G\nB O Y P");
    EXPECT_TRUE(f.board->Settled());
}

TEST(Booster, SwitchThatMatchesResolvesAsAPlayersMove) {
    BoardFixture f({"R G R R", "Y P O G", "B O Y P"}, {}, InScene());
    ASSERT_TRUE(f.loaded) << f.error;
    PassRecorder passes(f);
    Armed armed(f, BoosterType::Switch);
    f.Press(1, 0);
    f.MoveTo(0, 0);
    f.Release(0, 0);
    f.Advance(0.3f);
    ASSERT_FALSE(passes.passes.empty());
    EXPECT_TRUE(passes.passes[0].report.player);
    EXPECT_EQ(Collected(*f.board, CandyColor::Red), 3);
    EXPECT_EQ(f.board->CurrentLimit(), 30);
}

// The switch is no swipe of the player's: a striped piece it makes runs the way the
// player's last swap went, whichever way the switch went.
TEST(Booster, SwitchLeavesTheStripeDirectionToThePlayersLastSwap) {
    for (const auto last : {GameBoard::SwapDirection::Horizontal, GameBoard::SwapDirection::Vertical}) {
        BoardFixture f({"R R G R", "Y P R O", "B O Y P"}, {}, InScene());
        ASSERT_TRUE(f.loaded) << f.error;
        // The player's last swap, matching nothing: O and P down the right, or B and O along the bottom.
        if (last == GameBoard::SwapDirection::Vertical)
            f.board->ExchangePieces(3, 1, 3, 2);
        else
            f.board->ExchangePieces(0, 2, 1, 2);
        ASSERT_EQ(f.board->LastSwap().swapDirection, last);
        PassRecorder passes(f);
        Armed armed(f, BoosterType::Switch);
        f.Press(2, 1);
        f.MoveTo(2, 0);
        f.Release(2, 0);
        f.Advance(0.3f);
        ASSERT_FALSE(passes.passes.empty());
        ASSERT_TRUE(passes.passes[0].report.created);
        EXPECT_EQ(passes.passes[0].report.created->kind,
                  last == GameBoard::SwapDirection::Vertical ? "VerticalStriped" : "HorizontalStriped");
        EXPECT_EQ(f.board->LastSwap().swapDirection, last);
    }
}

TEST(Booster, AMissLeavesBoosterModeForFreeAndAnUnbreakableKeepsIt) {
    BoardFixture f({"R G B", "U ch O", "B O Y"}, {}, InScene());
    ASSERT_TRUE(f.loaded) << f.error;
    const std::string before = f.Pieces();
    Armed armed(f, BoosterType::Lollipop);
    Tap(f, 0, 1);  // the unbreakable block
    EXPECT_TRUE(f.scene->boosterMode);
    Tap(f, 1, 1);  // the cherry
    EXPECT_TRUE(f.scene->boosterMode);
    EXPECT_TRUE(armed.effects.empty());
    f.world->input().QueuePress({2, 2});  // far outside the board
    f.world->input().QueueRelease({2, 2});
    f.Frames(2);
    EXPECT_FALSE(f.scene->boosterMode);
    EXPECT_EQ(Stock(f, BoosterType::Lollipop), 2);
    EXPECT_EQ(f.Pieces(), before);
}

TEST(Booster, ATouchWhilePiecesFallWaitsForTheBoardToRest) {
    for (const auto type : {BoosterType::Lollipop, BoosterType::Bomb, BoosterType::Switch}) {
        SCOPED_TRACE(EnumName(type));
        BoardFixture f({"R G R R", "Y P O G", "B O Y P", "G Y B O"}, {}, InScene());
        ASSERT_TRUE(f.loaded) << f.error;
        f.Press(1, 0);
        f.MoveTo(0, 0);
        f.Release(0, 0);
        f.Advance(0.3f);  // three reds went; the pieces above fall
        ASSERT_FALSE(f.board->Settled());
        Armed armed(f, type);
        auto use = [&] {
            if (type == BoosterType::Switch) {
                f.Press(0, 3);
                f.MoveTo(1, 3);
                f.Release(1, 3);
                f.Frames(4);
            } else {
                Tap(f, 1, 3);
            }
        };
        use();
        EXPECT_TRUE(armed.effects.empty());
        EXPECT_TRUE(f.scene->boosterMode);
        f.Advance(3.0f);
        ASSERT_TRUE(f.board->Settled());
        EXPECT_EQ(Stock(f, type), 2);
        use();
        f.Advance(0.3f);
        ASSERT_EQ(armed.effects.size(), 1u);
        EXPECT_EQ(armed.effects[0].type, EnumName(type));
        EXPECT_EQ(Stock(f, type), 1);
        EXPECT_FALSE(f.scene->boosterMode);
    }
}

// What each booster clears in the middle of a board of plain pieces, as a mask (x for
// a cell it took): the bomb its whole block, rows above and below included, past
// anything that cannot be taken.
TEST(Booster, EachClearsItsMaskInTheMiddleOfTheBoard) {
    const std::vector<std::string> plain = {"R G B O P", "B O P R G", "P R G B O", "G B O P R", "O P R G B"};
    std::vector<std::string> withCrate = plain;
    withCrate[1] = "B U P R G";
    const struct {
        BoosterType type;
        std::vector<std::string> pieces;
        int x, y;
        std::vector<std::string> mask;
    } cases[] = {
        {BoosterType::Bomb, plain, 2, 2, {".....", ".xxx.", ".xxx.", ".xxx.", "....."}},
        {BoosterType::Bomb, plain, 3, 1, {"..xxx", "..xxx", "..xxx", ".....", "....."}},
        {BoosterType::Bomb, withCrate, 2, 2, {".....", "..xx.", ".xxx.", ".xxx.", "....."}},
        {BoosterType::Lollipop, plain, 2, 2, {".....", ".....", "..x..", ".....", "....."}},
        {BoosterType::ColorBomb, plain, 2, 2, {".....", ".....", "..x..", ".....", "....."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(EnumName(c.type)) + " at (" + std::to_string(c.x) + ", " +
                     std::to_string(c.y) + ")");
        BoardFixture f(c.pieces, {}, InScene());
        ASSERT_TRUE(f.loaded) << f.error;
        Armed armed(f, c.type);
        Tap(f, c.x, c.y);
        ASSERT_EQ(armed.effects.size(), 1u);
        std::vector<std::string> mask(c.mask.size(), std::string(c.mask[0].size(), '.'));
        for (const auto& [x, y] : armed.effects[0].cleared) mask.at(std::size_t(y)).at(std::size_t(x)) = 'x';
        EXPECT_EQ(mask, c.mask);
        EXPECT_EQ(Stock(f, c.type), 1);
    }
}
