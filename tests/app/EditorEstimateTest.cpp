// The editor's estimate is the bot's: the same seed and plays give the same figures as
// `bot` run by hand, for both policies, and the stars proposed follow from them.
#include "app/editor/EditorEstimate.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/RunProgram.h"
#include "engine/TextFile.h"

using namespace App::Editor;

// Runs the editor's estimate on a level's text and holds it against the bot program run with the
// same settings. The order is Start, Wait, then TakeResult, which gives either the figures or an
// error and hands a result over once. The bot's JSON report is read back into the same
// PolicyEstimate type, so the two can be compared field by field.
TEST(EditorEstimate, FiguresAreTheBotsForTheSameSeedAndPlays) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto scratch =
        std::filesystem::temp_directory_path() / ("mm-estimate-" + std::to_string(::getpid()));
    std::filesystem::create_directories(scratch);
    const std::string levelFile = MM_SOURCE_DIR "/assets/Levels/2.json";
    const auto level = Engine::ReadTextFile(levelFile).text;
    ASSERT_TRUE(level);

    EstimateRunner runner(MM_SOURCE_DIR "/assets");
    runner.Start(*level, 6, 5, 1);  // one job: threads do not yet replay a seed exactly
    runner.Wait();
    std::string error;
    const auto estimate = runner.TakeResult(error);
    ASSERT_TRUE(estimate) << error;
    ASSERT_EQ(estimate->policies.size(), 2u);

    for (const auto& ours : estimate->policies) {
        // These arguments repeat what Start was given, 6 plays, seed 5 and one job; only the
        // policy changes from round to round.
        const auto bot = TestSupport::RunProgram({"bot", "--level-file", levelFile, "--plays", "6", "--seed",
                                                  "5", "--policy", ours.policy, "--jobs", "1", "--json"},
                                                 scratch);
        ASSERT_EQ(bot.status, 0) << bot.err;
        PolicyEstimate theirs;
        ASSERT_TRUE(ReadBotReport(bot.out, theirs, error)) << error;
        EXPECT_EQ(ours.plays, 6);
        EXPECT_EQ(ours.wins, theirs.wins) << ours.policy;
        // Equality without a tolerance: the same plays must give the very same figures.
        EXPECT_EQ(ours.meanStars, theirs.meanStars) << ours.policy;
        EXPECT_EQ(ours.scoreOnWins, theirs.scoreOnWins) << ours.policy;
        EXPECT_EQ(ours.movesLeftOnWins, theirs.movesLeftOnWins) << ours.policy;
        EXPECT_EQ(ours.goalsUnmet, theirs.goalsUnmet) << ours.policy;
    }
    EXPECT_EQ(estimate->policies[0].policy, "greedy");
    const auto& greedy = estimate->policies[0];
    // Stars are proposed from the three winning scores, so there is nothing to check unless all
    // three are there.
    if (greedy.scoreOnWins.size() == 3) {
        ASSERT_TRUE(estimate->proposedStars);
        EXPECT_EQ(*estimate->proposedStars,
                  ProposeStars(greedy.scoreOnWins[0], greedy.scoreOnWins[1], greedy.scoreOnWins[2]));
    }
    std::filesystem::remove_all(scratch);
}

TEST(EditorEstimate, ALevelTheGameRefusesFailsWithItsFault) {
    EstimateRunner runner(MM_SOURCE_DIR "/assets");
    // Valid JSON but no level. Start returns nothing to check, so the refusal shows up in
    // TakeResult.
    runner.Start("{}", 2, 1, 1);
    runner.Wait();
    std::string error;
    EXPECT_FALSE(runner.TakeResult(error));
    EXPECT_NE(error.find("the edited level"), std::string::npos) << error;
}

// Progress moves play by play, and a stopped estimate leaves no figures behind; the
// next one runs whole.
TEST(EditorEstimate, ProgressMovesWithPlaysAndAStopDropsTheFigures) {
    const auto level = Engine::ReadTextFile(MM_SOURCE_DIR "/assets/Levels/2.json").text;
    ASSERT_TRUE(level);
    EstimateRunner runner(MM_SOURCE_DIR "/assets");
    runner.Start(*level, 40, 1, 2);
    runner.Stop();
    // Checked with no Wait between, so Stop itself must leave the runner idle and ready for
    // another Start.
    EXPECT_FALSE(runner.Running());
    runner.Start(*level, 3, 1, 2);
    runner.Wait();
    EXPECT_FLOAT_EQ(runner.Progress(), 1.0f);
    std::string error;
    const auto estimate = runner.TakeResult(error);
    ASSERT_TRUE(estimate) << error;
    // 3 and not 40 or a mixture: nothing of the stopped run is carried over.
    EXPECT_EQ(estimate->policies.at(0).plays, 3);
    EXPECT_EQ(estimate->policies.at(1).plays, 3);
    // The result was already taken above, so a second call finds none.
    EXPECT_FALSE(runner.TakeResult(error));
}
