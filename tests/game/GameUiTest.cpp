// The interim goal line: each goal with its progress, a tick once met, and the
// chocolate goal completed by the display once no chocolate is left.
#include <gtest/gtest.h>

#include <memory>

#include "engine/UI.h"
#include "engine/World.h"
#include "game/common/GameState.h"
#include "game/common/Goal.h"
#include "game/ui/GameUi.h"

namespace {

using namespace Korvane::Game;

TEST(GameUi, GoalLineShowsProgressAndTheDisplayCompletesTheChocolateGoal) {
    Engine::World world;
    auto& object = world.CreateObject("GameUi");
    auto& ui = object.AddComponent<UI::GameUi>();
    auto& text = object.AddComponent<Engine::Text>();
    ui.goalText = &text;

    auto red = std::make_shared<Common::CollectCandyGoal>();
    red->candyType = Common::CandyColor::Red;
    red->amount = 3;
    auto chocolate = std::make_shared<Common::DestroyAllChocolateGoal>();
    ui.SetGoals({red, chocolate}, true);
    EXPECT_EQ(text.text, "Collect 3 Red   Destroy all chocolate");

    Common::GameState state;
    state.Reset();
    state.AddCandy(Common::CandyColor::Red);
    ui.UpdateGoals(state);
    EXPECT_EQ(text.text, "Collect 3 Red 1/3   Destroy all chocolate");
    EXPECT_FALSE(chocolate->completed);

    for (int i = 0; i < 4; ++i) state.AddCandy(Common::CandyColor::Red);  // overshoot stays met
    state.destroyedAllChocolates = true;
    ui.UpdateGoals(state);
    EXPECT_TRUE(chocolate->completed);
    EXPECT_EQ(text.text, "Collect 3 Red \u2713   Destroy all chocolate \u2713");

    // Later states without the flag do not take the goal back.
    state.destroyedAllChocolates = false;
    ui.UpdateGoals(state);
    EXPECT_TRUE(chocolate->completed);
}

}  // namespace
