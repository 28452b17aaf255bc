// Building a board from a level: cell positions, background parity, holes and layers,
// the colour rule for new pieces, the collectables the goals still allow, a reset
// that reuses every pooled object, the camera zoom and a refused load.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>

#include "BoardFixture.h"
#include "engine/Render.h"

using namespace MMTest;

namespace {

// Active objects directly under a pool, by world position.
std::vector<Engine::Vec3> ActivePositions(const Korvane::Core::ObjectPool* pool) {
    // A pool keeps its spare objects as inactive children, so an active child is one that has been
    // handed out.
    std::vector<Engine::Vec3> positions;
    for (auto* child : pool->gameObject().children())
        if (child->activeSelf()) positions.push_back(child->transform.position());
    return positions;
}

bool Contains(const std::vector<Engine::Vec3>& positions, Engine::Vec3 p) {
    for (const auto& q : positions)
        if (Engine::Vec3::Distance(p, q) < 1e-5f) return true;
    return false;
}

TEST(BoardLayout, ThreeByThreeCentredWithDarkCornersAndRowsFromTheTop) {
    BoardFixture f({"R G B", "G B R", "B R G"});
    ASSERT_TRUE(f.loaded) << f.error;
    EXPECT_EQ(f.board->TileW(), 1.0f);
    EXPECT_EQ(f.board->TileH(), 1.0f);
    // Cells lie one unit apart around the centre: x - (3 - 1) / 2 across and (3 - 1) / 2 - y
    // upwards. Cell (0, 0) gives (-1, 1) and cell (2, 2) gives (1, -1), so row 0 is the top one.
    EXPECT_EQ(f.CellWorld(0, 0), (Engine::Vec3{-1, 1, 0}));
    EXPECT_EQ(f.CellWorld(1, 0), (Engine::Vec3{0, 1, 0}));
    EXPECT_EQ(f.CellWorld(2, 2), (Engine::Vec3{1, -1, 0}));
    EXPECT_EQ(f.At(0, 0)->gameObject().transform.position(), f.CellWorld(0, 0));
    EXPECT_EQ(f.At(2, 1)->gameObject().transform.position(), f.CellWorld(2, 1));
    EXPECT_EQ(f.At(2, 1)->x, 2);
    EXPECT_EQ(f.At(2, 1)->y, 1);
    EXPECT_EQ(f.At(2, 1)->board, f.board);

    // A background is dark where x + y is even. In a 3 by 3 grid that is the four corners and the
    // middle, five dark against four light.
    const auto dark = ActivePositions(f.tilePool->darkBgTilePool);
    const auto light = ActivePositions(f.tilePool->lightBgTilePool);
    EXPECT_EQ(dark.size(), 5u);
    EXPECT_EQ(light.size(), 4u);
    EXPECT_TRUE(Contains(dark, {-1, 1, 0}));  // top-left
    EXPECT_TRUE(Contains(light, {0, 1, 0}));  // its right neighbour
    EXPECT_TRUE(Contains(dark, {1, -1, 0}));

    // The board told the display about the level.
    EXPECT_EQ(f.events->limit, 30);
    EXPECT_EQ(f.events->stars, (std::vector<int>{1000, 2000, 3000}));
    EXPECT_EQ(f.events->score, 0);
}

TEST(BoardLayout, OneRowLiesOnTheBoardCentre) {
    BoardOptions options;
    options.boardCenterY = 2.5f;
    BoardFixture f({"R G B O P"}, {}, options);
    ASSERT_TRUE(f.loaded);
    // With one row the vertical offset is (1 - 1) / 2 = 0, so the cells take the height of the
    // centre itself. Across, five columns run from -2 to 2.
    for (int x = 0; x < 5; ++x) EXPECT_EQ(f.CellWorld(x, 0).y, 2.5f);
    EXPECT_EQ(f.CellWorld(0, 0).x, -2.0f);
    EXPECT_EQ(f.CellWorld(4, 0).x, 2.0f);
}

TEST(BoardLayout, HoleHasAPositionButNoPieceOrBackgroundAndKeepsItsLayer) {
    BoardFixture f({"R x G", ". B Y"}, {". h i", "s . S"});
    ASSERT_TRUE(f.loaded) << f.error;
    // The position list has an entry for the hole too, because cells are found in it by x + y *
    // width; leaving one out would shift the cells after it.
    ASSERT_EQ(f.board->TilePositions().size(), 6u);
    EXPECT_EQ(f.CellWorld(1, 0), (Engine::Vec3{0, 0.5f, 0}));
    EXPECT_EQ(f.At(1, 0), nullptr);
    EXPECT_EQ(f.At(0, 1), nullptr);  // an empty cell: no piece, but a background
    EXPECT_EQ(ActivePositions(f.tilePool->darkBgTilePool).size() +
                  ActivePositions(f.tilePool->lightBgTilePool).size(),
              5u);
    EXPECT_FALSE(Contains(ActivePositions(f.tilePool->lightBgTilePool), f.CellWorld(1, 0)));

    // Layers stay aligned with the cells, one list per kind.
    ASSERT_EQ(f.board->Layers(ElementType::Honey).size(), 6u);
    // The layer lists use the same index as the cells, here with a width of 3: the h at (1, 0) is
    // entry 1, the i at (2, 0) entry 2, the s at (0, 1) entry 3 and the S at (2, 1) entry 5.
    ASSERT_NE(f.board->Layers(ElementType::Honey)[1], nullptr);
    EXPECT_EQ(f.board->Layers(ElementType::Honey)[1]->transform.position(), f.CellWorld(1, 0));
    EXPECT_EQ(f.board->Layers(ElementType::Honey)[1]->GetComponent<Engine::SpriteRenderer>()->sortingOrder,
              -1);
    ASSERT_NE(f.board->Layers(ElementType::Ice)[2], nullptr);
    EXPECT_EQ(f.board->Layers(ElementType::Ice)[2]->GetComponent<Engine::SpriteRenderer>()->sortingOrder, 1);
    EXPECT_NE(f.board->Layers(ElementType::Syrup1)[3], nullptr);
    EXPECT_NE(f.board->Layers(ElementType::Syrup2)[5], nullptr);
    for (std::size_t i = 0; i < 6; ++i) {
        // Each comparison adds 0 or 1, so the sum counts the kinds present at the cell. Cells 0
        // and 4 have a dot in the layer grid; a sum of 2 would mean that one element was put in
        // two lists.
        const int layers = (f.board->Layers(ElementType::Honey)[i] != nullptr) +
                           (f.board->Layers(ElementType::Ice)[i] != nullptr) +
                           (f.board->Layers(ElementType::Syrup1)[i] != nullptr) +
                           (f.board->Layers(ElementType::Syrup2)[i] != nullptr);
        EXPECT_EQ(layers, i == 0 || i == 4 ? 0 : 1) << "cell " << i;
    }
    EXPECT_TRUE(f.board->IsHole(1, 0));
    EXPECT_TRUE(f.board->IsIced(2, 0));
    EXPECT_EQ(f.board->ElementAt(5, 5), ElementType::None);
    EXPECT_EQ(f.Dump(), "R x G\n. B Y\n\n. h i\ns . S\n");
}

TEST(BoardSetup, CellAccessorsReadAndWriteNothingOffTheBoard) {
    BoardFixture f({"R G", "B Y"});
    ASSERT_TRUE(f.loaded);
    Tile* red = f.At(0, 0);
    // The right edge needs its own check: with a width of 2, (2, 0) would index 2 + 0 * 2 = 2,
    // which is a real entry, the B at (0, 1). Writing red there would show in the grid compared
    // below. The other points lie left, above, below and far outside.
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 2}, {-5, 9}}) {
        EXPECT_EQ(f.board->GetTile(x, y), nullptr);
        f.board->SetTile(red, x, y);
    }
    EXPECT_EQ(f.Pieces(), "R G\nB Y");
    f.board->SetTile(nullptr, 1, 1);
    EXPECT_EQ(f.At(1, 1), nullptr);
    EXPECT_EQ(f.board->IndexOf(red), 0);
    EXPECT_EQ(f.board->IndexOf(nullptr), -1);
    EXPECT_TRUE(GameBoard::IsNormalCandy(red));
    EXPECT_FALSE(GameBoard::IsSpecialCandy(red));
}

TEST(BoardSetup, SpawnParticlesStandWhereAskedAndPlay) {
    BoardFixture f({"R G"}, {}, {.presentation = true});
    ASSERT_TRUE(f.loaded);
    f.board->CreateSpawnParticles({0.5f, -2, 0});
    const auto out = ActivePositions(f.fxPool->spawnParticles);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], (Engine::Vec3{0.5f, -2, 0}));
    for (auto* child : f.fxPool->spawnParticles->gameObject().children())
        if (child->activeSelf()) {
            ASSERT_NE(child->GetComponent<Engine::ParticleSystem>(), nullptr);
            EXPECT_TRUE(child->GetComponent<Engine::ParticleSystem>()->isPlaying());
        }
    f.Advance(1.1f);  // the spawn effect gives itself back after a second
    EXPECT_TRUE(ActivePositions(f.fxPool->spawnParticles).empty());
}

TEST(BoardSetup, KindsOfPiecesAndTheirFlags) {
    BoardFixture f({"Rh Bv Gw * M C U ch wm"});
    ASSERT_TRUE(f.loaded) << f.error;
    EXPECT_EQ(f.Pieces(), "Rh Bv Gw * M C U ch wm");
    EXPECT_FALSE(GameBoard::IsNormalCandy(f.At(0, 0)));
    for (int x = 0; x < 4; ++x) EXPECT_TRUE(GameBoard::IsSpecialCandy(f.At(x, 0))) << x;
    for (int x = 4; x < 9; ++x) EXPECT_FALSE(GameBoard::IsSpecialCandy(f.At(x, 0))) << x;
    EXPECT_FALSE(f.At(6, 0)->destructable);
    EXPECT_TRUE(f.At(5, 0)->destructable);
}

// The colour of many new pieces for cell (2, 2) of a board whose left and upper
// neighbours are fixed, with the given colours available.
std::map<CandyColor, int> NewColours(const std::vector<std::string>& rows, std::vector<CandyColor> colors) {
    BoardOptions options;
    options.colors = std::move(colors);
    BoardFixture f(rows, {}, options);
    std::map<CandyColor, int> seen;
    // A failed load returns an empty map. No case expects an empty set, so the caller's comparison
    // fails instead of the loop running on a board without a level.
    if (!f.loaded) return seen;
    // Four hundred draws make a missing colour practically impossible: with five even choices, a
    // given one is absent with a chance of 0.8 to the power of 400. Each piece is returned before
    // the next is made, so the loop holds one at a time.
    for (int i = 0; i < 400; ++i) {
        Tile* tile = f.board->CreateTile(2, 2, false);
        if (auto* candy = dynamic_cast<Candy*>(tile)) ++seen[candy->color];
        EXPECT_TRUE(GameBoard::IsNormalCandy(tile));
        f.board->ReturnTile(tile);
    }
    return seen;
}

TEST(ColourRule, NewPiecesNeverCompleteALineToTheLeftOrAbove) {
    const std::vector<CandyColor> all = {CandyColor::Blue,   CandyColor::Green, CandyColor::Orange,
                                         CandyColor::Purple, CandyColor::Red,   CandyColor::Yellow};
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::vector<CandyColor> colors;
        std::set<CandyColor> expected;
    };
    // The open cell is (2, 2). Its left pair is (0, 2) and (1, 2), its upper pair (2, 0) and (2,
    // 1); a pair of one colour takes that colour out of the draw. A removal drops a single list
    // entry, so Red, Red, Blue still leaves Red and Blue. When nothing is left, the draw falls
    // back to the full list, even though that can complete a line.
    const std::vector<Case> cases = {
        {"red left, blue above",
         {". . B", ". . B", "R R ."},
         all,
         {CandyColor::Green, CandyColor::Orange, CandyColor::Purple, CandyColor::Yellow}},
        {"red on both sides: only red goes",
         {". . R", ". . R", "R R ."},
         all,
         {CandyColor::Blue, CandyColor::Green, CandyColor::Orange, CandyColor::Purple, CandyColor::Yellow}},
        {"striped and wrapped count by colour",
         {". . Bw", ". . B", "Rh Rv ."},
         {CandyColor::Red, CandyColor::Blue, CandyColor::Green},
         {CandyColor::Green}},
        {"a colour bomb breaks the pair",
         {". . .", ". . .", "R * ."},
         {CandyColor::Red, CandyColor::Blue},
         {CandyColor::Red, CandyColor::Blue}},
        {"a colour listed twice loses one entry",
         {". . .", ". . .", "R R ."},
         {CandyColor::Red, CandyColor::Red, CandyColor::Blue},
         {CandyColor::Red, CandyColor::Blue}},
        {"everything excluded: drawn from every available colour",
         {". . B", ". . B", "R R ."},
         {CandyColor::Red, CandyColor::Blue},
         {CandyColor::Red, CandyColor::Blue}},
        {"one colour, excluded", {". . .", ". . .", "R R ."}, {CandyColor::Red}, {CandyColor::Red}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto seen = NewColours(c.rows, c.colors);
        std::set<CandyColor> colours;
        for (const auto& [color, n] : seen) colours.insert(color);
        // Equality checks both ways: an excluded colour must not turn up, and each allowed one
        // must.
        EXPECT_EQ(colours, c.expected);
    }
}

TEST(ColourRule, RandomCellsOfABuiltBoardMakeNoLineToTheLeftOrAbove) {
    BoardOptions options;
    // Three colours are the fewest that make this certain: the left pair can rule out one and the
    // upper pair another, which still leaves a third. With two, the fallback to the full list
    // could make a line.
    options.colors = {CandyColor::Red, CandyColor::Blue, CandyColor::Green};
    for (std::uint64_t seed = 1; seed <= 5; ++seed) {
        options.seed = seed;
        BoardFixture f({"? ? ? ? ? ? ?", "? ? ? ? ? ? ?", "? ? ? ? ? ? ?", "? ? ? ? ? ? ?"}, {}, options);
        ASSERT_TRUE(f.loaded);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 7; ++x) {
                ASSERT_NE(f.At(x, y), nullptr);
                EXPECT_FALSE(f.board->HasMatch(x, y)) << "seed " << seed << " cell " << x << "," << y << "\n"
                                                      << f.Dump();
            }
    }
}

TEST(Collectables, GoalsAllowWhatTheLevelDoesNotAlreadyPlace) {
    BoardOptions options;
    // The tweak runs on the parsed level before the build. Each collectable goal adds its amount
    // less what the level already places: three cherries minus the ch at (1, 0) give two, and two
    // melons minus none give two. The score goal between them adds nothing.
    options.tweak = [](Level& level) {
        auto cherries = std::make_shared<CollectCollectableGoal>();
        cherries->collectableType = CollectableType::Cherry;
        cherries->amount = 3;
        auto melons = std::make_shared<CollectCollectableGoal>();
        melons->collectableType = CollectableType::Watermelon;
        melons->amount = 2;
        level.goals = {cherries, std::make_shared<ReachScoreGoal>(), melons};
        level.collectableChance = 99;
    };
    BoardFixture f({"R ch G", "B G R"}, {}, options);
    ASSERT_TRUE(f.loaded);
    EXPECT_EQ(f.board->EligibleCollectables(),
              (std::vector<CollectableType>{CollectableType::Cherry, CollectableType::Cherry,
                                            CollectableType::Watermelon, CollectableType::Watermelon}));

    // A refill with the chance at 99 always brings one while entries remain.
    std::map<CollectableType, int> spawned;
    // Each collectable made takes its entry off the list. Which kind comes first is left open, so
    // only the totals are compared.
    for (int i = 0; i < 4; ++i) {
        auto* collectable = dynamic_cast<Collectable*>(f.board->CreateTile(0, 1, true));
        ASSERT_NE(collectable, nullptr);
        EXPECT_EQ(collectable->x, 0);
        EXPECT_EQ(collectable->y, 1);
        ++spawned[collectable->type];
    }
    EXPECT_EQ(spawned[CollectableType::Cherry], 2);
    EXPECT_EQ(spawned[CollectableType::Watermelon], 2);
    EXPECT_TRUE(f.board->EligibleCollectables().empty());
    EXPECT_NE(dynamic_cast<Candy*>(f.board->CreateTile(0, 1, true)), nullptr);

    // A restart counts again from the goals.
    ASSERT_TRUE(f.board->ResetLevelData());
    // The reset places the ch again and subtracts it again, so the count is 3 - 1 + 2 = 4.
    EXPECT_EQ(f.board->EligibleCollectables().size(), 4u);
}

TEST(BoardReset, EveryPooledObjectOfThePreviousBoardGoesBack) {
    BoardFixture f({"R R B R", "G B R G", "B R G B"}, {"h . i .", ". s . S", ". . . ."},
                   {.presentation = true});
    ASSERT_TRUE(f.loaded);
    // Counts the objects handed out across the tile pools. The explosion spawned below belongs to
    // the effect pools and is checked on its own after the reset.
    auto countOut = [&] {
        std::vector<Korvane::Core::ObjectPool*> pools;
        f.tilePool->gameObject().GetComponentsInChildren(pools, true);
        std::size_t out = 0;
        for (auto* pool : pools) out += ActivePositions(pool).size();
        return out;
    };
    // Counts spare objects as well as those handed out. An unchanged total after the reset shows
    // that it took returned objects instead of making new ones.
    const auto children = [&] {
        std::size_t n = 0;
        std::vector<Korvane::Core::ObjectPool*> pools;
        f.tilePool->gameObject().GetComponentsInChildren(pools, true);
        for (auto* pool : pools) n += pool->gameObject().children().size();
        return n;
    };
    EXPECT_EQ(countOut(), 12u + 12u + 4u);  // pieces, backgrounds, layers
    const std::size_t made = children();
    SpawnEffect(f.fxPool->redCandyExplosion, {});

    // A move charged and a pass made by hand, left falling: score, limit and cascade count move.
    f.board->PerformMove();
    const auto swaps = f.board->DetectPossibleSwaps();
    ASSERT_FALSE(swaps.empty());
    // Exchanging the pieces does not charge a move; PerformMove above did, which is why the limit
    // reads 30 - 1 = 29 afterwards. HandleMatches must return true here, or there would be no
    // score or cascade for the reset to clear.
    f.board->ExchangePieces(swaps[0].tileA->x, swaps[0].tileA->y, swaps[0].tileB->x, swaps[0].tileB->y);
    ASSERT_TRUE(f.board->HandleMatches(false));
    ASSERT_GT(f.board->GameState().score, 0);
    ASSERT_EQ(f.board->CurrentLimit(), 29);
    ASSERT_EQ(f.board->ConsecutiveCascades(), 1);
    ASSERT_TRUE(f.board->ResetLevelData());
    EXPECT_EQ(countOut(), 28u);
    EXPECT_EQ(children(), made) << "the pools grew";
    EXPECT_TRUE(ActivePositions(f.fxPool->redCandyExplosion).empty());
    EXPECT_EQ(f.board->GameState().score, 0);
    EXPECT_EQ(f.board->CurrentLimit(), 30);
    EXPECT_EQ(f.board->ConsecutiveCascades(), 0);
    EXPECT_EQ(f.Dump(), "R R B R\nG B R G\nB R G B\n\nh . i .\n. s . S\n. . . .\n");
}

TEST(BoardReset, RefusedLevelKeepsTheBoardItHad) {
    BoardFixture f({"R G B"});
    ASSERT_TRUE(f.loaded);
    f.board->levelOverride.reset();  // now "Levels/<levelNumber>" decides, and there is no level 0
    // The level has to be found before the old pieces are given back; clearing first would leave
    // an empty board after a refusal.
    EXPECT_FALSE(f.board->ResetLevelData());
    EXPECT_EQ(f.Pieces(), "R G B");
    EXPECT_EQ(f.board->width(), 3);
}

TEST(BoardZoom, VisibleWidthIsZoomTimesTheOuterColumnDistance) {
    BoardOptions options;
    options.screenWidth = 600;
    options.screenHeight = 1000;
    BoardFixture f({"R G B R G", "G B R G B"}, {}, options);
    ASSERT_TRUE(f.loaded);
    const float z = f.board->gameConfig.GetZoomLevel(600, 1000);
    ASSERT_GT(z, 0);
    // The orthographic size is half the visible height. The outer columns of five are 4 units
    // apart, so at a zoom of 1.1 the width would be 4.4, the height 4.4 * 1000 / 600 = 7.33 and
    // the size about 3.67.
    EXPECT_FLOAT_EQ(f.camera->orthographicSize, 1.0f * 4 * z * (1000.0f / 600.0f) / 2);
    const float visibleWidth = 2 * f.camera->orthographicSize * 600.0f / 1000.0f;
    EXPECT_FLOAT_EQ(visibleWidth, z * (f.CellWorld(4, 0).x - f.CellWorld(0, 0).x));
}

TEST(BoardSetup, PossibleMovesAreKnownAfterTheBuildAlsoWhenATutorialRestarts) {
    const std::vector<std::string> rows = {"R G R", "B R B", "G B G"};  // moving (1,1) up makes a red row
    BoardFixture f(rows);
    ASSERT_TRUE(f.loaded);
    EXPECT_FALSE(f.board->PossibleSwaps().empty());

    BoardOptions tutorial;
    tutorial.currentLevel = 1;
    BoardFixture t(rows, {}, tutorial);
    ASSERT_TRUE(t.loaded);
    // The lesson list of the last attempt is cleared by the restart; kept frozen and
    // empty, it would refuse every move of the new one.
    ASSERT_TRUE(t.board->Tutorial().isDeductSwap);
    ASSERT_TRUE(t.board->ResetLevelData());
    EXPECT_FALSE(t.board->PossibleSwaps().empty());
    EXPECT_TRUE(t.board->Tutorial().isDeductSwap);
}

// A colour bomb's swap keeps the last swap's direction for the striped piece its cascade
// makes; a restart forgets the last attempt's, or its first such piece would point as
// the last attempt's last swap did.
TEST(BoardReset, RestartForgetsTheLastSwap) {
    BoardFixture f({"R G B", "G R R", "B O Y"});
    ASSERT_TRUE(f.loaded) << f.error;
    // Taken as a copy, because the board's own record changes with the exchange below.
    const GameBoard::SwapMemo fresh = f.board->LastSwap();
    f.board->ExchangePieces(0, 0, 0, 1);  // down column 0: a red row
    ASSERT_EQ(f.board->LastSwap().swapDirection, GameBoard::SwapDirection::Vertical);
    ASSERT_TRUE(f.board->ResetLevelData());
    const auto& memo = f.board->LastSwap();
    EXPECT_EQ(memo.swapDirection, fresh.swapDirection);
    // Pieces go back to their pool on a reset and may be handed out again for other cells, so the
    // record must not keep pointing at them.
    EXPECT_EQ(memo.lastSelectedTile, nullptr);
    EXPECT_EQ(memo.lastOtherSelectedTile, nullptr);
    // Tying the fields compares the remaining six in one step, against the values of a board that
    // had seen no swap.
    EXPECT_EQ(std::tie(memo.lastSelectedTileX, memo.lastSelectedTileY, memo.lastOtherSelectedTileX,
                       memo.lastOtherSelectedTileY, memo.lastSelectedCandyColor,
                       memo.lastOtherSelectedCandyColor),
              std::tie(fresh.lastSelectedTileX, fresh.lastSelectedTileY, fresh.lastOtherSelectedTileX,
                       fresh.lastOtherSelectedTileY, fresh.lastSelectedCandyColor,
                       fresh.lastOtherSelectedCandyColor));
}

TEST(BoardSetup, RestartEndsWhateverTheLastAttemptStillHadRunning) {
    // Dragging (1,0) left makes a red row; the chocolate would spread when a move settles.
    const std::vector<std::string> rows = {"R G R R C", "B O Y P B", "G B O Y G"};
    struct Case {
        const char* name;
        float after;  // seconds after the drag
    };
    for (const Case c : {Case{"during the swap", 0.05f}, Case{"while pieces fall", 0.3f},
                         Case{"before the next pass", 1.0f}}) {
        BoardFixture f(rows);
        ASSERT_TRUE(f.loaded) << f.error;
        // The events are only queued here and are applied one per frame once Advance runs, so the
        // drag takes up the first frames of c.after.
        f.Press(1, 0);
        f.MoveTo(0, 0);
        f.Release(0, 0);
        f.Advance(c.after);
        // Had the board already settled, the reset would have nothing to interrupt and the checks
        // below would prove nothing.
        ASSERT_FALSE(f.board->Settled()) << c.name;

        ASSERT_TRUE(f.board->ResetLevelData());
        // Checked before another frame runs, so the reset itself must end the fall routines and
        // bring their count to zero.
        EXPECT_EQ(f.board->RunningGravityRoutines(), 0) << c.name;
        EXPECT_TRUE(f.board->Settled()) << c.name;
        const std::string fresh = f.Pieces();
        EXPECT_EQ(fresh, "R G R R C\nB O Y P B\nG B O Y G") << c.name;
        // Three seconds is well past the longest wait used above, so a routine that outlived the
        // reset would show as changed pieces, score or limit.
        f.Advance(3.0f);
        EXPECT_EQ(f.Pieces(), fresh) << c.name;  // no pass, fall or spreading of the old move
        EXPECT_EQ(f.board->GameState().score, 0) << c.name;
        EXPECT_EQ(f.board->CurrentLimit(), 30) << c.name;
    }
}

}  // namespace
