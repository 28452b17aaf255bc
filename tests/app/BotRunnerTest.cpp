// The bot's runner: a hook after every play, and a stop flag that ends the run early.
#include "app/BotRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Log.h"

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

// An endless run never wins: every play makes its whole limit of moves, the shipped
// level's own goals still standing, and a locked board would be counted.
TEST(BotRunner, EndlessPlaysRunToTheirLimit) {
    App::BotRun run;
    run.game.assetsRoot = MM_SOURCE_DIR "/assets";
    run.target.number = 2;  // won well within 60 moves when its goals are all there is
    run.plays = 2;
    run.jobs = 1;
    run.limit = 60;
    run.endless = true;
    std::string error;
    const auto plays = App::RunBotPlays(run, error);
    ASSERT_TRUE(plays) << error;
    const App::BotSummary summary(*plays);
    EXPECT_EQ(summary.wins, 0);
    EXPECT_EQ(summary.moves, 120);
    EXPECT_EQ(summary.locked + summary.stuck, 0);
    EXPECT_EQ(summary.Json()["moves"], 120);
}

// The lines of the plays' worlds go to the log hook, from every play thread, and not to
// the process's subscribers, which hear only what is logged where no world runs.
TEST(BotRunner, ThePlaysWorldsTellTheLogHook) {
    App::BotRun run;
    run.game.assetsRoot = MM_SOURCE_DIR "/assets";
    run.target.number = 1;
    run.plays = 2;
    run.jobs = 2;
    std::mutex mutex;
    std::vector<std::string> heard, process;
    App::BotRunHooks hooks;
    hooks.log = [&](Engine::LogLevel, const std::string& line) {
        const std::lock_guard lock(mutex);
        heard.push_back(line);
    };
    Engine::SetLogToStderr(false);
    const int id = Engine::SubscribeLog([&](Engine::LogLevel, const std::string& line) {
        const std::lock_guard lock(mutex);
        process.push_back(line);
    });
    std::string error;
    const auto plays = App::RunBotPlays(run, error, hooks);
    Engine::UnsubscribeLog(id);
    Engine::SetLogToStderr(true);
    ASSERT_TRUE(plays) << error;
    EXPECT_NE(std::find(heard.begin(), heard.end(), "social: initialised"), heard.end());
    EXPECT_TRUE(process.empty()) << process.front();
}
