// The bot's runner: a hook after every play, and a stop flag that ends the run early.
#include "app/BotRunner.h"

#include <gtest/gtest.h>

TEST(BotRunner, CountsEveryPlayAndStopsWhenAsked) {
    App::BotRun run;
    run.game.assetsRoot = MM_SOURCE_DIR "/assets";
    run.target.number = 1;
    run.plays = 4;
    run.jobs = 2;
    std::atomic<bool> stop{false};
    std::vector<int> seen;
    App::BotRunHooks hooks{[&](int done) { seen.push_back(done); }, &stop};
    std::string error;
    const auto plays = App::RunBotPlays(run, error, hooks);
    ASSERT_TRUE(plays) << error;
    EXPECT_EQ(plays->size(), 4u);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4}));

    run.plays = 50;
    hooks.onPlay = [&](int done) {
        if (done == 2) stop = true;
    };
    EXPECT_FALSE(App::RunBotPlays(run, error, hooks));
    EXPECT_EQ(error, "stopped");
}
