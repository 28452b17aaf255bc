// Level counters and goals: what a fresh attempt holds, when each goal kind is
// complete, its description, and the level's goal test.
#include <gtest/gtest.h>

#include <memory>

#include "game/records/GameState.h"
#include "game/records/Goal.h"
#include "game/records/LevelGoals.h"

using namespace Korvane::Game::Common;

// Reset must leave an entry at zero for each enumerator, not just empty the maps. A cleared map
// would fail the size checks, and at() would find no None entry. The score, the flag and the red
// count are dirtied first so that the zeros can't come from a fresh state.
TEST(GameStateTest, ResetHoldsEveryMemberAtZero) {
    GameState state;
    state.score = 70;
    state.destroyedAllChocolates = true;
    state.collectedCandies[CandyColor::Red] = 4;
    state.Reset();
    EXPECT_EQ(state.score, 0);
    EXPECT_FALSE(state.destroyedAllChocolates);
    EXPECT_EQ(state.collectedCandies.size(), 6u);
    EXPECT_EQ(state.collectedElements.size(), 5u);  // None included
    EXPECT_EQ(state.collectedSpecialBlocks.size(), 3u);
    EXPECT_EQ(state.collectedCollectables.size(), 2u);
    for (const auto& [color, count] : state.collectedCandies) EXPECT_EQ(count, 0) << EnumName(color);
    EXPECT_EQ(state.collectedElements.at(ElementType::None), 0);
}

// Keeps the concrete type in the returned pointer. It converts to a Goal pointer where a case
// table or a level's goal list needs one.
template <class G>
std::shared_ptr<G> MakeGoal(auto&& fill) {
    auto goal = std::make_shared<G>();
    fill(*goal);
    return goal;
}

// The text is built from the enumerator's own name, so Syrup2 appears as "Syrup2" here, while
// GoalName gives the popup "Double syrup".
TEST(GoalTest, DescriptionsUseEnumerationNames) {
    const struct {
        std::shared_ptr<Goal> goal;
        const char* text;
    } cases[] = {
        {MakeGoal<ReachScoreGoal>([](auto& g) { g.score = 5000; }), "Reach 5000 points"},
        {MakeGoal<CollectCandyGoal>([](auto& g) {
             g.candyType = CandyColor::Blue;
             g.amount = 20;
         }),
         "Collect 20 Blue"},
        {MakeGoal<CollectElementGoal>([](auto& g) {
             g.elementType = ElementType::Ice;
             g.amount = 12;
         }),
         "Collect 12 Ice"},
        {MakeGoal<CollectElementGoal>([](auto& g) {
             g.elementType = ElementType::Syrup2;
             g.amount = 3;
         }),
         "Collect 3 Syrup2"},
        {MakeGoal<CollectSpecialBlockGoal>([](auto& g) {
             g.specialBlockType = SpecialBlockType::Marshmallow;
             g.amount = 6;
         }),
         "Collect 6 Marshmallow"},
        {MakeGoal<CollectCollectableGoal>([](auto& g) {
             g.collectableType = CollectableType::Cherry;
             g.amount = 3;
         }),
         "Collect 3 Cherry"},
        {std::make_shared<DestroyAllChocolateGoal>(), "Destroy all chocolate"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.goal->ToString(), c.text);
}

// One state serves all four goals and its counts only grow after the initial Reset, so the order
// of the steps matters. The goals hold just a kind and a target; progress is read from the state
// at each call.
TEST(GoalTest, CompletionIsGreaterOrEqualPerKind) {
    GameState state;
    state.Reset();
    const auto red = MakeGoal<CollectCandyGoal>([](auto& g) {
        g.candyType = CandyColor::Red;
        g.amount = 10;
    });
    const auto honey = MakeGoal<CollectElementGoal>([](auto& g) {
        g.elementType = ElementType::Honey;
        g.amount = 1;
    });
    const auto choc = MakeGoal<CollectSpecialBlockGoal>([](auto& g) {
        g.specialBlockType = SpecialBlockType::Chocolate;
        g.amount = 2;
    });
    const auto melon = MakeGoal<CollectCollectableGoal>([](auto& g) {
        g.collectableType = CollectableType::Watermelon;
        g.amount = 1;
    });

    // The lower boundary: a score of 0 against a target of 0 is already complete.
    EXPECT_TRUE(MakeGoal<ReachScoreGoal>([](auto& g) { g.score = 0; })->IsComplete(state));
    for (int i = 0; i < 9; ++i) state.AddCandy(CandyColor::Red);
    // The tenth candy is blue, so red stays at 9 of 10 and the goal stays open. A count over all
    // colours would pass here by mistake.
    state.AddCandy(CandyColor::Blue);
    EXPECT_FALSE(red->IsComplete(state));
    state.AddCandy(CandyColor::Red);
    EXPECT_TRUE(red->IsComplete(state));
    // Red reaches 14 against a target of 10, which a plain equality test would reject.
    for (int i = 0; i < 4; ++i) state.AddCandy(CandyColor::Red);
    EXPECT_TRUE(red->IsComplete(state));  // overshooting stays complete

    EXPECT_FALSE(honey->IsComplete(state));
    state.AddElement(ElementType::Ice);
    EXPECT_FALSE(honey->IsComplete(state));
    state.AddElement(ElementType::Honey);
    EXPECT_TRUE(honey->IsComplete(state));

    state.AddSpecialBlock(SpecialBlockType::Chocolate);
    // Two blocks are now collected, but only one is chocolate, so the target of 2 chocolates isn't
    // met.
    state.AddSpecialBlock(SpecialBlockType::Marshmallow);
    EXPECT_FALSE(choc->IsComplete(state));
    state.AddSpecialBlock(SpecialBlockType::Chocolate);
    EXPECT_TRUE(choc->IsComplete(state));

    state.AddCollectable(CollectableType::Cherry);
    EXPECT_FALSE(melon->IsComplete(state));
    state.AddCollectable(CollectableType::Watermelon);
    EXPECT_TRUE(melon->IsComplete(state));
}

TEST(GoalTest, ChocolateGoalFollowsItsOwnFlagOnly) {
    GameState state;
    state.Reset();
    DestroyAllChocolateGoal goal;
    state.destroyedAllChocolates = true;
    EXPECT_FALSE(goal.IsComplete(state));  // the goal display sets the flag, not the state
    goal.completed = true;
    // Reset puts the state's chocolate flag back to false, so the goal's own completed flag is the
    // only thing that can make it complete. It also shows that resetting the state leaves the goal
    // untouched.
    state.Reset();
    EXPECT_TRUE(goal.IsComplete(state));
}

TEST(GoalTest, LevelGoalTestStopsAtFirstIncompleteGoal) {
    GameState state;
    state.Reset();
    state.score = 100;
    Level level;
    EXPECT_TRUE(GoalsMet(level, state));  // no goals: met at once

    level.goals.push_back(MakeGoal<ReachScoreGoal>([](auto& g) { g.score = 100; }));
    EXPECT_TRUE(GoalsMet(level, state));
    // With the score at 100 of 100 but green at 0 of 1, one open goal is enough to fail the level.
    level.goals.push_back(MakeGoal<CollectCandyGoal>([](auto& g) {
        g.candyType = CandyColor::Green;
        g.amount = 1;
    }));
    EXPECT_FALSE(GoalsMet(level, state));
    state.AddCandy(CandyColor::Green);
    EXPECT_TRUE(GoalsMet(level, state));
    // Both counters drop below their targets again (score 0 of 100, green 0 of 1), while the level
    // keeps its goals.
    state.Reset();  // a replay starts from zero
    EXPECT_FALSE(GoalsMet(level, state));
}
