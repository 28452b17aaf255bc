// Element layers, blockers and collectables: what one hit does to each, chocolate
// spreading, collection at the bottom, and a blocker reached as its own chain entry.
#include <gtest/gtest.h>

#include <tuple>

#include "BoardTestSupport.h"

using namespace MMTest;

namespace {

TEST(ObstacleTest, EachLayerLosesOneLevelPerExplosion) {
    const struct {
        char layer;
        ElementType counted;
        char after;
        const char* sound;
    } cases[] = {{'h', ElementType::Honey, '.', "Honey"},
                 {'i', ElementType::Ice, '.', "Ice"},
                 {'s', ElementType::Syrup1, '.', "Syrup"},
                 {'S', ElementType::Syrup2, 's', "Syrup"}};
    for (const auto& c : cases) {
        BoardFixture f({"R G B", "B R G"}, {std::string(". ") + c.layer + " .", ". . ."});
        ASSERT_TRUE(f.loaded) << f.error;
        TakeSounds(f);
        const int before = f.board->GameState().score;
        f.board->DestroyElements(f.At(1, 0));
        EXPECT_EQ(f.Layers(), std::string(". ") + c.after + " .\n. . .") << c.layer;
        EXPECT_EQ(f.board->GameState().collectedElements.at(c.counted), 1) << c.layer;
        EXPECT_EQ(f.board->GameState().score - before, f.board->gameConfig.GetElementScore(c.counted))
            << c.layer;
        EXPECT_EQ(CountOf(TakeSounds(f), c.sound), 1) << c.layer;
        EXPECT_EQ(f.board->Level().TileAt(1, 0)->elementType,
                  c.after == 's' ? ElementType::Syrup1 : ElementType::None);
    }
}

TEST(ObstacleTest, DoubleSyrupNeedsTwoExplosionsScoringEachLayer) {
    BoardFixture f({"R G B", "B R G"}, {". S .", ". . ."});
    ASSERT_TRUE(f.loaded) << f.error;
    auto& config = f.board->gameConfig;
    f.board->DestroyElements(f.At(1, 0));
    f.board->DestroyElements(f.At(1, 0));
    f.board->DestroyElements(f.At(1, 0));  // nothing left to remove
    EXPECT_EQ(f.Layers(), ". . .\n. . .");
    EXPECT_EQ(f.board->GameState().collectedElements.at(ElementType::Syrup2), 1);
    EXPECT_EQ(f.board->GameState().collectedElements.at(ElementType::Syrup1), 1);
    EXPECT_EQ(f.board->GameState().score,
              config.GetElementScore(ElementType::Syrup2) + config.GetElementScore(ElementType::Syrup1));
    EXPECT_EQ(f.board->Layers(ElementType::Syrup1)[1], nullptr);
    EXPECT_EQ(f.board->Layers(ElementType::Syrup2)[1], nullptr);
}

TEST(ObstacleTest, PlainMatchDestroysANeighbouringMarshmallow) {
    BoardFixture f({"R R R M", "B O P Y", "O P B O"});
    ASSERT_TRUE(f.loaded) << f.error;
    PassRecorder passes(f);
    ASSERT_TRUE(f.board->HandleMatches(false));
    EXPECT_EQ(passes.passes.at(0).pieces, ". . . .\nB O P Y\nO P B O");
    EXPECT_EQ(f.board->GameState().collectedSpecialBlocks.at(SpecialBlockType::Marshmallow), 1);
}

TEST(ObstacleTest, AStripedMatchEarlierInThePassTurnsAdjacencyDamageOff) {
    BoardFixture f({"Bh B B O P", "O P Y G Y", "R R R M O"});
    ASSERT_TRUE(f.loaded) << f.error;
    PassRecorder passes(f);
    ASSERT_TRUE(f.board->HandleMatches(false));
    EXPECT_EQ(passes.passes.at(0).pieces, ". . . . .\nO P Y G Y\n. . . M O");
    EXPECT_EQ(f.board->GameState().collectedSpecialBlocks.at(SpecialBlockType::Marshmallow), 0);
}

// A blocker inside an explosion set is its own chain entry; it used to be counted,
// scored and shown a second time by the blocker step's hit on itself.
TEST(ObstacleTest, BlockerReachedAsItsOwnChainEntryCountsOnce) {
    for (const auto& [token, type, pool, sound] :
         {std::tuple{"M", SpecialBlockType::Marshmallow, &FxPool::marshmallowExplosion, "Marshmallow"},
          std::tuple{"C", SpecialBlockType::Chocolate, &FxPool::chocolateExplosion, "Chocolate"}}) {
        // The line fires from its middle, so the blocker's own entry comes up before any
        // neighbour's blocker step could reach it.
        BoardFixture f({std::string(token) + " O Rh P", "O P Y G"}, {}, {.presentation = true});
        ASSERT_TRUE(f.loaded) << f.error;
        ScoreUpdates told(*f.board);
        const auto& config = f.board->gameConfig;
        int expected = 0;
        for (int x = 0; x < 4; ++x) expected += config.GetTileScore(f.At(x, 0));
        TakeSounds(f);

        f.board->ExplodeTile(f.At(2, 0), false);

        EXPECT_EQ(f.Pieces(), ". . . .\nO P Y G") << token;
        EXPECT_EQ(f.board->GameState().collectedSpecialBlocks.at(type), 1) << token;
        EXPECT_EQ(f.board->GameState().score, expected) << token;
        EXPECT_EQ(told.scores, std::vector<int>{expected}) << token;
        EXPECT_EQ(ActiveEffects(f.fxPool->*pool), 1) << token;
        EXPECT_EQ(CountOf(TakeSounds(f), sound), 1) << token;
    }
}

TEST(ObstacleTest, ChocolateTakenByALineStillCountsAsDestroyedChocolate) {
    // A striped match turns adjacency damage off for the pass; the chocolate inside
    // the line still goes, stops this move's spreading and may be the last one.
    BoardFixture f({"Bh B B C", "O P Y G", "P Y O B"});
    ASSERT_TRUE(f.loaded) << f.error;
    ASSERT_TRUE(f.board->HandleMatches(false));
    EXPECT_EQ(f.board->GameState().collectedSpecialBlocks.at(SpecialBlockType::Chocolate), 1);
    EXPECT_TRUE(f.board->ExplodedChocolate());
    EXPECT_TRUE(f.board->GameState().destroyedAllChocolates);
}

// With a special piece in the pass the blocker step is off: a blocker the chain takes
// plays no sound of its own, and only a chocolate touches the chocolate flags.
TEST(ObstacleTest, BlockersTakenByAStripedChainPlayOnlyTheMatchSound) {
    for (const char* token : {"M", "C"}) {
        BoardFixture f({std::string("Bh B B ") + token, "O P Y G", "P Y O B"});
        ASSERT_TRUE(f.loaded) << f.error;
        TakeSounds(f);
        ASSERT_TRUE(f.board->HandleMatches(false));
        const auto sounds = TakeSounds(f);
        EXPECT_EQ(CountOf(sounds, "Marshmallow") + CountOf(sounds, "Chocolate"), 0) << token;
        EXPECT_GT(CountOf(sounds, "CandyMatch"), 0) << token;
        const bool chocolate = std::string(token) == "C";
        EXPECT_EQ(f.board->ExplodedChocolate(), chocolate) << token;
        EXPECT_EQ(f.board->GameState().destroyedAllChocolates, chocolate) << token;
    }
}

TEST(ObstacleTest, DestroyingTheLastChocolateSetsTheFlag) {
    {  // adjacency damage, one chocolate left elsewhere, then none
        BoardFixture f({"R C B C", "B R G O"});
        ASSERT_TRUE(f.loaded) << f.error;
        f.board->ExplodeTile(f.At(0, 0), false);
        EXPECT_FALSE(f.board->GameState().destroyedAllChocolates);
        EXPECT_TRUE(f.board->ExplodedChocolate());
        f.board->ExplodeTile(f.At(2, 0), false);
        EXPECT_TRUE(f.board->GameState().destroyedAllChocolates);
    }
    {  // a single explosion never marks chocolate as exploded
        BoardFixture f({"R C B", "B R G"});
        ASSERT_TRUE(f.loaded) << f.error;
        f.board->ExplodeTileNonRecursive(f.At(1, 0));
        EXPECT_EQ(f.At(1, 0), nullptr);
        EXPECT_TRUE(f.board->GameState().destroyedAllChocolates);
        EXPECT_FALSE(f.board->ExplodedChocolate());
    }
}

TEST(ObstacleTest, UnbreakableIsNeverDestroyed) {
    BoardFixture f({"R U B", "B R G"});
    ASSERT_TRUE(f.loaded) << f.error;
    f.board->ExplodeTile(f.At(0, 0), false);  // beside it
    f.board->DestroySpecialBlocksInternal(f.At(1, 0));
    EXPECT_NE(f.At(1, 0), nullptr);
    EXPECT_EQ(f.board->GameState().collectedSpecialBlocks.at(SpecialBlockType::Unbreakable), 0);
}

TEST(ObstacleTest, ChocolateSpreadsOnceUnlessChocolateWasDestroyed) {
    {  // a chocolate went this move: none spreads
        BoardFixture f({"R C B O", "G B O P", "O P C Y"});
        ASSERT_TRUE(f.loaded) << f.error;
        f.board->ExplodeTile(f.At(0, 0), false);  // takes the chocolate beside it
        ASSERT_TRUE(f.board->ExplodedChocolate());
        ASSERT_EQ(CountPieces(f, "C"), 1);
        f.board->ExpandChocolate();
        EXPECT_EQ(CountPieces(f, "C"), 1);
    }
    BoardFixture f({"Y G R B", "C R B O", "G B O P", "O P C Y"});
    ASSERT_TRUE(f.loaded) << f.error;
    ASSERT_FALSE(f.board->ExplodedChocolate());
    TakeSounds(f);
    f.board->ExpandChocolate();
    EXPECT_EQ(CountPieces(f, "C"), 3);
    EXPECT_EQ(CountOf(TakeSounds(f), "ChocolateExpand"), 1);
    // The new chocolate took the first free neighbour of one of the two.
    const bool fromFirst = BoardGrammar::PieceToken(f.At(1, 1)) == "C";
    const bool fromSecond = BoardGrammar::PieceToken(f.At(1, 3)) == "C";
    EXPECT_NE(fromFirst, fromSecond) << f.Pieces();
    EXPECT_EQ(f.board->GameState().score, 0);  // eaten, not exploded
    EXPECT_EQ(f.board->GameState().collectedCandies.at(CandyColor::Red), 0);
}

TEST(ObstacleTest, BoxedInChocolateLeavesTheSpreadToAnother) {
    BoardFixture f({"C U B O", "M x P Y", "O P C ."});
    ASSERT_TRUE(f.loaded) << f.error;
    f.board->ExpandChocolate();
    EXPECT_EQ(f.Pieces(), "C U B O\nM x P Y\nO C C .");
}

// New pieces come into a column at its top cell (below any holes): chocolate never takes
// one, so the refill always reaches every column and a board cannot shut for good.
TEST(ObstacleTest, ChocolateNeverSpreadsIntoTheCellsWhereNewPiecesEnter) {
    const struct {
        std::vector<std::string> board;
        const char* after;
    } cases[] = {
        // Up is the top row, right is the top cell of a column under a hole: nowhere to go.
        {{"R x B", "C G O", "U U U"}, "R x B\nC G O\nU U U"},
        // Lower down, the cell beside it is no column's entry.
        {{"R x B", "G O P", "C Y U"}, "R x B\nG O P\nC C U"},
        // A chocolate on the top row spreads only downwards.
        {{"G C R", "B Y O"}, "G C R\nB C O"},
    };
    for (const auto& c : cases) {
        BoardFixture f(c.board);
        ASSERT_TRUE(f.loaded) << f.error;
        f.board->ExpandChocolate();
        EXPECT_EQ(f.Pieces(), c.after) << c.board[0];
    }
}

TEST(ObstacleTest, ChocolateEatsACollectableWithoutCountingIt) {
    BoardFixture f({"R G B", "C ch U", "U U U"}, {}, {.tweak = [](Level& level) {
                       auto goal = std::make_shared<CollectCollectableGoal>();
                       goal->collectableType = CollectableType::Cherry;
                       goal->amount = 2;
                       level.goals.push_back(goal);
                   }});
    ASSERT_TRUE(f.loaded) << f.error;
    ASSERT_EQ(f.board->EligibleCollectables().size(), 1u);
    f.board->ExpandChocolate();
    EXPECT_EQ(f.Pieces(), "R G B\nC C U\nU U U");
    EXPECT_EQ(f.board->GameState().collectedCollectables.at(CollectableType::Cherry), 0);
    EXPECT_EQ(f.board->EligibleCollectables().size(), 1u);
}

TEST(ObstacleTest, CollectablesAreCollectedAsTheLowestPieceOfTheirColumn) {
    BoardFixture f({"ch wm ch", ". U M", ". . ."});
    ASSERT_TRUE(f.loaded) << f.error;
    TakeSounds(f);
    EXPECT_TRUE(f.board->CheckCollectables());
    EXPECT_EQ(f.Pieces(), ". . ch\n. U M\n. . .");
    EXPECT_EQ(f.board->GameState().collectedCollectables.at(CollectableType::Cherry), 1);
    EXPECT_EQ(f.board->GameState().collectedCollectables.at(CollectableType::Watermelon), 1);
    EXPECT_EQ(f.board->GameState().score, 2 * f.board->gameConfig.GetTileScore(f.At(2, 0)));
    EXPECT_EQ(CountOf(TakeSounds(f), "Collectable"), 2);
    EXPECT_FALSE(f.board->CheckCollectables());  // the one on the marshmallow stays
}

}  // namespace
