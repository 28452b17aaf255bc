// A goal looks the same in every popup: the start popup's goal line shows the picture
// of the end popups' badge, with the count written "x5" where the badge writes "5", and
// each goal has a name for the goals popup.
#include <gtest/gtest.h>

#include <memory>

#include "engine/World.h"
#include "game/popups/GoalBadge.h"
#include "game/popups/GoalLine.h"
#include "game/records/Goal.h"

namespace {

using namespace Korvane::Game;

// The setter is called on the concrete goal type, so a generic lambda can reach fields such as
// candyType. The result is returned as the base Goal pointer, which lets goals of different kinds
// share one case table.
template <class G>
std::shared_ptr<Common::Goal> Make(auto set) {
    auto goal = std::make_shared<G>();
    set(*goal);
    return goal;
}

// Each case fills both views from the same goal, then compares them with GoalSprite and with the
// literal texts. A goal without an amount reads "All" in both places, with no "x" in front.
TEST(GoalPictures, StartLineAndEndBadgeAgree) {
    Engine::WorldOptions options;
    options.storePath = ":memory:";
    Engine::World world(options);
    auto& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<Engine::RectTransform>();
    const struct {
        std::shared_ptr<Common::Goal> goal;
        const char* line;
        const char* badge;
        const char* name;
    } cases[] = {
        {Make<Common::CollectCandyGoal>(
             [](auto& g) { g.candyType = Common::CandyColor::Blue, g.amount = 12; }),
         "x12", "12", "Blue monsters"},
        {Make<Common::CollectElementGoal>(
             [](auto& g) { g.elementType = Common::ElementType::Syrup2, g.amount = 4; }),
         "x4", "4", "Double syrup"},
        {Make<Common::CollectSpecialBlockGoal>(
             [](auto& g) { g.specialBlockType = Common::SpecialBlockType::Marshmallow, g.amount = 9; }),
         "x9", "9", "Marshmallow"},
        {Make<Common::CollectCollectableGoal>(
             [](auto& g) { g.collectableType = Common::CollectableType::Watermelon, g.amount = 2; }),
         "x2", "2", "Watermelons"},
        {Make<Common::DestroyAllChocolateGoal>([](auto&) {}), "All", "All", "All chocolate"},
    };
    for (const auto& c : cases) {
        // All cases run through the same checks, so the goal's description is attached to a
        // failure to tell which one broke.
        SCOPED_TRACE(c.goal->ToString());
        auto* line = Popups::BuildGoalLine(world)->GetComponent<Popups::GoalLine>();
        auto& badge = Popups::BuildGoalBadge(world, canvas);
        line->Fill(*c.goal);
        badge.Fill(*c.goal);
        // Checked first because the two comparisons below would also hold if every sprite name
        // were empty.
        EXPECT_FALSE(Popups::GoalSprite(*c.goal).empty());
        EXPECT_EQ(line->image->sprite, Popups::GoalSprite(*c.goal));
        // The line was just matched to GoalSprite, so equality here ties all three together.
        EXPECT_EQ(badge.image->sprite, line->image->sprite);
        EXPECT_EQ(line->amountText->text, c.line);
        EXPECT_EQ(badge.amountText->text, c.badge);
        EXPECT_EQ(UI::GoalName(*c.goal), c.name);
    }
}

}  // namespace
