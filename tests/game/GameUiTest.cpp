// The in-level display as the game scene builds it, driven the way the board drives
// it: goal elements with their amounts and ticks, the score-goal items, the star bar,
// the avatar and the compliments.
#include "game/ui/GameUi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/Driver.h"
#include "engine/Audio.h"
#include "engine/World.h"
#include "game/board/GameBoard.h"
#include "game/records/Goal.h"
#include "game/scenes/GameScene.h"
#include "game/ui/ComplimentText.h"

namespace {

using namespace Korvane::Game;
using Goals = std::vector<std::shared_ptr<Common::Goal>>;

// The goal makers return the base pointer, so one braced list can mix kinds of goal, as the
// score-and-two case below does.
std::shared_ptr<Common::Goal> Score(int score) {
    auto goal = std::make_shared<Common::ReachScoreGoal>();
    goal->score = score;
    return goal;
}
std::shared_ptr<Common::Goal> Candies(Common::CandyColor color, int amount) {
    auto goal = std::make_shared<Common::CollectCandyGoal>();
    goal->candyType = color;
    goal->amount = amount;
    return goal;
}
std::shared_ptr<Common::Goal> Elements(Common::ElementType type, int amount) {
    auto goal = std::make_shared<Common::CollectElementGoal>();
    goal->elementType = type;
    goal->amount = amount;
    return goal;
}
std::shared_ptr<Common::Goal> Blocks(Common::SpecialBlockType type, int amount) {
    auto goal = std::make_shared<Common::CollectSpecialBlockGoal>();
    goal->specialBlockType = type;
    goal->amount = amount;
    return goal;
}

// Starts the whole game at a fixed seed and level, then hands goals, scores and a hand-filled
// GameState straight to the display it finds there. No move has to be played, so each test decides
// exactly what the display is told.
class GameUiTest : public ::testing::Test {
protected:
    // The fatal asserts here also keep the test body from running, so the tests use ui, its
    // progress bar and recorder without checking them for null.
    void SetUp() override {
        App::DriverOptions options;
        options.game.assetsRoot = MM_SOURCE_DIR "/assets";
        options.game.seed = 4;
        options.game.level = 2;
        driver_ = std::make_unique<App::Driver>(options);
        std::string error;
        ASSERT_TRUE(driver_->Start(error)) << error;
        ui = world().FindObjectOfType<UI::GameUi>();
        ASSERT_NE(ui, nullptr);
        ASSERT_NE(ui->progressBar, nullptr);
        recorder = dynamic_cast<Engine::RecordingAudioDevice*>(&world().audio());
        ASSERT_NE(recorder, nullptr);
        // Drops the sounds of the start-up, so Played counts only what the test itself sets off.
        recorder->ClearPlayed();
        state.Reset();
    }

    Engine::World& world() { return driver_->world(); }
    void Frame() { world().AdvanceFrames(1); }
    // Counts exact matches of the name since SetUp cleared the log. No test clears it again, so
    // the counts add up over a whole test.
    long Played(const std::string& sound) const {
        const auto played = recorder->played();
        return std::count(played.begin(), played.end(), sound);
    }
    // A null part counts as hidden. An expectation that something is not shown therefore also
    // holds when the part does not exist.
    static bool Shown(const Engine::Component* part) { return part && part->gameObject().activeSelf(); }

    std::unique_ptr<App::Driver> driver_;
    // Found in the driver's world and not owned here. A test that restarts the driver has to look
    // the display up again.
    UI::GameUi* ui = nullptr;
    Engine::RecordingAudioDevice* recorder = nullptr;
    Common::GameState state;
};

// The cases share one display and run in order, so each also checks that SetGoals clears what the
// case before it left. The last two depend on this: a list without a score goal, then one with it.
TEST_F(GameUiTest, ScoreGoalItemsAndScalingFollowTheGoalList) {
    struct Case {
        const char* name;
        Goals goals;
        std::size_t elements;
        // With item the score stands beside other goals, with only it stands alone. The score goal
        // is not counted in elements: a score and two others give 2.
        bool item, only;
        float scale;
        // Stays empty for the case without a score goal, where neither text is compared.
        const char* scoreText = "";
    };
    const std::vector<Case> cases = {
        {"score only", {Score(5000)}, 0, false, true, 1, "5000"},
        {"score and two",
         {Score(5000), Candies(Common::CandyColor::Blue, 20), Elements(Common::ElementType::Ice, 10)},
         2,
         true,
         false,
         1,
         "5000"},
        {"three without score",
         {Candies(Common::CandyColor::Blue, 20), Elements(Common::ElementType::Ice, 10),
          Blocks(Common::SpecialBlockType::Marshmallow, 5)},
         3,
         false,
         false,
         UI::GameUi::kManyGoalsScale},
        // After a level without a score goal, the next one's score goal shows again.
        {"score and one after", {Candies(Common::CandyColor::Red, 3), Score(700)}, 1, true, false, 1, "700"},
    };
    for (const auto& c : cases) {
        ui->SetGoals(c.goals, true);
        Frame();
        const auto elements = ui->GoalElements();
        ASSERT_EQ(elements.size(), c.elements) << c.name;
        EXPECT_EQ(ui->scoreGoalItem->activeSelf(), c.item) << c.name;
        EXPECT_EQ(ui->scoreGoalOnlyItem->activeSelf(), c.only) << c.name;
        if (c.only) {
            EXPECT_EQ(ui->scoreGoalOnlyItemText->text, c.scoreText) << c.name;
        }
        if (c.item) {
            EXPECT_EQ(ui->scoreGoalItemText->text, c.scoreText) << c.name;
        }
        // Three elements are shrunk to kManyGoalsScale, while one or two keep their full size. The
        // score-only case has no elements, so its scale is not looked at.
        for (auto* element : elements) EXPECT_FLOAT_EQ(element->transform().localScale.x, c.scale) << c.name;
    }
}

TEST_F(GameUiTest, ACollectGoalCountsDownThenTicksOnce) {
    ui->SetGoals({Candies(Common::CandyColor::Blue, 20)}, true);
    Frame();
    auto* element = ui->GoalElements().at(0);
    EXPECT_EQ(element->image->sprite, "candy_blue") << "the goal's picture, not its name";
    EXPECT_EQ(element->amountText->text, "20");
    EXPECT_FALSE(Shown(element->tickImage));
    EXPECT_FALSE(Shown(element->crossImage));

    // The state holds running totals and the element shows what is left: 20 - 7 = 13.
    for (int i = 0; i < 7; ++i) state.AddCandy(Common::CandyColor::Blue);
    ui->UpdateGoals(state);
    EXPECT_EQ(element->amountText->text, "13");
    // Goes past the goal on purpose, 7 + 15 = 22 of 20. The repeated updates and the 23rd candy
    // after it must not play the sound again.
    for (int i = 0; i < 15; ++i) state.AddCandy(Common::CandyColor::Blue);
    ui->UpdateGoals(state);
    ui->UpdateGoals(state);
    state.AddCandy(Common::CandyColor::Blue);
    ui->UpdateGoals(state);
    EXPECT_TRUE(element->isCompleted());
    EXPECT_TRUE(Shown(element->tickImage));
    EXPECT_FALSE(Shown(element->amountText));
    // The amount stops at the goal's 20, although 23 candies were collected.
    EXPECT_EQ(element->currentAmount, 20);
    EXPECT_EQ(Played("ReachedGoal"), 1);
}

// The goal's completed flag is set through UpdateGoals once the state reports all chocolate
// destroyed. The test keeps its own pointer to the goal it handed over, so it can watch the flag
// change.
TEST_F(GameUiTest, TheChocolateElementCompletesItsGoal) {
    auto goal = std::make_shared<Common::DestroyAllChocolateGoal>();
    ui->SetGoals({goal}, true);
    Frame();
    auto* element = ui->GoalElements().at(0);
    EXPECT_EQ(element->amountText->text, "All");
    EXPECT_EQ(element->image->sprite, "chocolate");
    ui->UpdateGoals(state);
    EXPECT_FALSE(goal->completed);

    state.destroyedAllChocolates = true;
    ui->UpdateGoals(state);
    ui->UpdateGoals(state);
    EXPECT_TRUE(goal->completed);
    EXPECT_TRUE(goal->IsComplete(state));
    EXPECT_TRUE(Shown(element->tickImage));
    EXPECT_EQ(Played("ReachedGoal"), 1);
}

TEST_F(GameUiTest, StarsLightInOrderAndTheBarMovesInWholePercents) {
    auto* bar = ui->progressBar;
    ui->InitializeProgressBar(1000, 2000, 3000);
    Frame();
    ui->SetProgressBar(2500);
    Frame();
    // 2500 of 3000 is 83.3 percent, cut to 83.
    EXPECT_FLOAT_EQ(bar->progressBarImage->fillAmount, 0.83f);
    EXPECT_TRUE(bar->star1Achieved);
    EXPECT_TRUE(bar->star2Achieved);
    EXPECT_FALSE(bar->star3Achieved);
    EXPECT_EQ(bar->star1Image->image->sprite, bar->star1Image->onSprite);
    EXPECT_EQ(bar->star3Image->image->sprite, bar->star3Image->offSprite);
    // One jump from 0 to 2500 passes two thresholds, and each star still gets its own sound and
    // its own Happy trigger.
    EXPECT_EQ(Played("StarProgressBar"), 2);
    ASSERT_NE(bar->avatarAnimator, nullptr);
    const auto triggers = bar->avatarAnimator->TriggerLog();
    EXPECT_EQ(std::count(triggers.begin(), triggers.end(), "Happy"), 2);

    // Markers stand where their scores are on the bar.
    auto at = [](UI::ProgressStar* star) {
        return star->gameObject().GetComponent<Engine::RectTransform>()->anchorMin.x;
    };
    EXPECT_FLOAT_EQ(at(bar->star1Image), 0.33f);
    // 2000 of 3000 is 66.7 percent and gives 0.66, so percents are cut off, not rounded.
    EXPECT_FLOAT_EQ(at(bar->star2Image), 0.66f);
    EXPECT_FLOAT_EQ(at(bar->star3Image), 1.0f);

    // The level set up again (a replay): the stars go out with the bar.
    ui->InitializeProgressBar(1000, 2000, 3000);
    EXPECT_FALSE(bar->star1Achieved);
    EXPECT_EQ(bar->star1Image->image->sprite, bar->star1Image->offSprite);
    EXPECT_FLOAT_EQ(bar->progressBarImage->fillAmount, 0);
}

// The third star's score is the full length of the bar. When it is 0 there is nothing to divide
// by, and any progress value is 0, even for a score of 5000. A star lights when the score equals
// its threshold, so a score of 0 lights all three.
TEST_F(GameUiTest, WithoutAThirdStarScoreTheBarStaysEmptyAndZeroThresholdsLightAtOnce) {
    auto* bar = ui->progressBar;
    ui->InitializeProgressBar(0, 0, 0);
    ui->SetProgressBar(0);
    EXPECT_EQ(bar->GetProgressValue(5000), 0);
    EXPECT_FLOAT_EQ(bar->progressBarImage->fillAmount, 0);
    EXPECT_TRUE(bar->star1Achieved && bar->star2Achieved && bar->star3Achieved);
}

TEST_F(GameUiTest, TheChosenAvatarIsTheOneShown) {
    EXPECT_TRUE(ui->progressBar->girlAvatar->activeSelf());
    EXPECT_FALSE(ui->progressBar->boyAvatar->activeSelf());
    // The choice is stored before the restart because the display picks its avatar while it is
    // being built.
    world().store().SetInt("avatar_selected", 1);
    std::string error;
    ASSERT_TRUE(driver_->Restart(error)) << error;
    // Searches again instead of using ui, which SetUp found before the restart.
    auto* bar = world().FindObjectOfType<UI::GameUi>()->progressBar;
    EXPECT_TRUE(bar->boyAvatar->activeSelf());
    EXPECT_FALSE(bar->girlAvatar->activeSelf());
    // The animator has to follow the choice, or the triggers for new stars would go to the hidden
    // avatar.
    EXPECT_EQ(bar->avatarAnimator, bar->boyAnimator);
}

TEST_F(GameUiTest, ComplimentsPopDuringPlayButNotAfterTheEnd) {
    auto* scene = world().FindObjectOfType<Scenes::GameScene>();
    ASSERT_NE(scene, nullptr);
    // Searches under the scene's canvas on each call, so the result reflects the moment it is
    // asked for.
    auto shownCompliments = [&] {
        std::vector<UI::ComplimentText*> shown;
        scene->canvas->gameObject().GetComponentsInChildren(shown);
        return shown;
    };
    scene->ShowComplimentText(Common::ComplimentType::Super);
    Frame();
    auto shown = shownCompliments();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->complimentImage->sprite, shown[0]->superSprite);
    EXPECT_EQ(Played("ComplimentText"), 1);
    world().Advance(2);
    EXPECT_TRUE(shownCompliments().empty()) << "it goes back to its pool";

    // After the end a compliment is dropped entirely: nothing appears, and the sound count stays
    // at the 1 from the first compliment.
    scene->EndGame();
    scene->ShowComplimentText(Common::ComplimentType::Yummy);
    Frame();
    EXPECT_TRUE(shownCompliments().empty());
    EXPECT_EQ(Played("ComplimentText"), 1);
}

}  // namespace
