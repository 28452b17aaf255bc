// `monster-match bot` run as a designer would: the built program on small levels
// whose outcome is known, and the report it prints.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "PngImage.h"
#include "RunProgram.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using TestSupport::Outcome;

json Candy(const char* type) {
    return {{"$type", "Korvane.Game.Common.CandyTile"}, {"type", type}, {"elementType", "None"}};
}

// 4 x 3, one move left. Dragging the green at (1,0) onto the red at its left lines up
// three reds; dragging the yellow at (1,2) onto the blue at its left lines up three
// blues. Only the red line meets the goal.
json Level(json goal) {
    return {{"id", 7},
            {"width", 4},
            {"height", 3},
            {"limitType", "Moves"},
            {"limit", 1},
            {"goals", json::array({std::move(goal)})},
            {"availableColors", {"Blue", "Green", "Orange", "Purple", "Red", "Yellow"}},
            {"score1", 1},
            {"score2", 2},
            {"score3", 3},
            {"availableBoosters",
             {{"Lollipop", false}, {"Bomb", false}, {"Switch", false}, {"ColorBomb", false}}},
            {"tiles",
             {Candy("RedCandy"), Candy("GreenCandy"), Candy("RedCandy"), Candy("RedCandy"),
              Candy("BlueCandy"), Candy("OrangeCandy"), Candy("YellowCandy"), Candy("PurpleCandy"),
              Candy("BlueCandy"), Candy("YellowCandy"), Candy("BlueCandy"), Candy("BlueCandy")}}};
}

class BotCommand : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "mm-bot-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    std::string Write(const std::string& name, const std::string& text) const {
        const std::string path = (dir_ / name).string();
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path) << text;
        return path;
    }

    Outcome Run(std::vector<std::string> args, const std::string& assets = MM_SOURCE_DIR "/assets") const {
        args.insert(args.begin(), {"bot", "--assets", assets});
        return TestSupport::RunProgram(std::move(args), dir_);
    }

    // The report without the wall time, which is the one figure allowed to vary.
    json Report(std::vector<std::string> args, const std::string& assets = MM_SOURCE_DIR "/assets") const {
        const Outcome run = Run(std::move(args), assets);
        EXPECT_EQ(run.status, 0) << run.err;
        json doc = json::parse(run.out, nullptr, false);
        EXPECT_TRUE(doc.is_object()) << run.out;
        if (doc.is_object()) doc.erase("wallSeconds");
        return doc;
    }

    fs::path dir_;
};

TEST_F(BotCommand, ALevelWonByAnyFirstMoveIsAlwaysWonWithThreeStars) {
    const auto file =
        Write("any.json", Level({{"$type", "Korvane.Game.Common.ReachScoreGoal"}, {"score", 1}}).dump());
    for (const char* policy : {"random", "greedy"}) {
        SCOPED_TRACE(policy);
        const json doc =
            Report({"--level-file", file, "--plays", "3", "--seed", "4", "--policy", policy, "--json"});
        EXPECT_EQ(doc["policy"], policy);
        EXPECT_EQ(doc["plays"], 3);
        EXPECT_EQ(doc["winRate"], 1.0);
        EXPECT_EQ(doc["stars"], json::array({0, 0, 0, 3}));
        EXPECT_EQ(doc["movesLeftOnWins"]["p50"], 0);
        EXPECT_EQ(doc["goalsUnmet"], json::array());
    }
}

// A goal the board marks met as it happens (all chocolate gone) is read from the
// attempt, not from the level as loaded, so a won play names no unmet goal.
TEST_F(BotCommand, AWonPlayLeavesNoGoalUnmet) {
    json level = Level({{"$type", "Korvane.Game.Common.DestroyAllChocolateGoal"}, {"completed", false}});
    level["tiles"][7] = {
        {"$type", "Korvane.Game.Common.SpecialBlockTile"}, {"type", "Chocolate"}, {"elementType", "None"}};
    const json doc = Report({"--level-file", Write("chocolate.json", level.dump()), "--plays", "2", "--seed",
                             "4", "--policy", "greedy", "--json"});
    EXPECT_EQ(doc["winRate"], 1.0);
    EXPECT_EQ(doc["goalsUnmet"], json::array());
}

// Greedy sees the goal colour; random takes the blue line about half the time, and
// then the goal is left unmet and named.
TEST_F(BotCommand, GreedyTakesTheGoalColourLineAndRandomReplaysTheSameWithAnyJobs) {
    const auto file =
        Write("red.json",
              Level({{"$type", "Korvane.Game.Common.CollectCandyGoal"}, {"candyType", "Red"}, {"amount", 3}})
                  .dump());
    const json greedy =
        Report({"--level-file", file, "--plays", "4", "--seed", "1", "--policy", "greedy", "--json"});
    EXPECT_EQ(greedy["winRate"], 1.0);

    const std::vector<std::string> args = {"--level-file", file,       "--plays", "6",     "--seed",
                                           "11",           "--policy", "random",  "--json"};
    auto with = [&](const char* jobs) {
        auto a = args;
        a.insert(a.end(), {"--jobs", jobs});
        return Report(a);
    };
    const json once = with("1");
    EXPECT_LT(once["winRate"].get<double>(), 1.0);
    ASSERT_FALSE(once["goalsUnmet"].empty());
    EXPECT_EQ(once["goalsUnmet"][0]["unmetIn"].get<int>() + once["wins"].get<int>(), 6);
    EXPECT_EQ(with("1"), once);
    EXPECT_EQ(with("3"), once);
}

// A thread plays on in the world of its last play, the level put back: each play
// scores as it does alone in a world of its own, and eight threads report what one does.
// Level 21 places colour bombs: their swaps open a play, and a striped piece their
// cascade makes takes its direction from the last plain swap, which a fresh attempt
// has not made.
TEST_F(BotCommand, PlaysInAReusedWorldScoreAsInFreshOnesOnAnyNumberOfThreads) {
    constexpr int kPlays = 8;
    struct Case {
        const char* level;
        int seed;
        bool wonAndLost;  // wins and losses both: the win count has something to tell apart
    };
    for (const Case c : {Case{"5", 7, true}, Case{"21", 1, false}}) {
        SCOPED_TRACE(std::string("level ") + c.level);
        const std::vector<std::string> args = {
            "--level", c.level, "--plays", std::to_string(kPlays), "--seed", std::to_string(c.seed),
            "--json"};
        auto with = [&](const char* jobs) {
            auto a = args;
            a.insert(a.end(), {"--jobs", jobs});
            return Report(a);
        };
        const json once = with("1");
        EXPECT_EQ(with("8"), once);

        // Alone, each play is the first of its world.
        int wins = 0;
        json stars = json::array({0, 0, 0, 0});
        std::vector<int> scores;
        std::map<std::string, int> unmet;
        for (int i = 0; i < kPlays; ++i) {
            const json alone =
                Report({"--level", c.level, "--plays", "1", "--seed", std::to_string(c.seed + i), "--json"});
            wins += alone["wins"].get<int>();
            for (int s = 0; s < 4; ++s) stars[s] = stars[s].get<int>() + alone["stars"][s].get<int>();
            scores.push_back(alone["score"]["p50"].get<int>());
            for (const auto& goal : alone["goalsUnmet"]) unmet[goal["goal"]] += goal["unmetIn"].get<int>();
        }
        EXPECT_EQ(once["wins"], wins);
        EXPECT_EQ(once["stars"], stars);
        std::sort(scores.begin(), scores.end());
        EXPECT_EQ(once["score"]["p10"], scores[0]);  // nearest rank of 8: the 1st, 4th and 8th
        EXPECT_EQ(once["score"]["p50"], scores[3]);
        EXPECT_EQ(once["score"]["p90"], scores[7]);
        for (const auto& goal : once["goalsUnmet"]) EXPECT_EQ(goal["unmetIn"], unmet[goal["goal"]]) << goal;
        if (c.wonAndLost) {
            EXPECT_GT(wins, 0);
            EXPECT_LT(wins, kPlays);
        }
    }
}

// Nothing on the board can meet the goal: every play is lost, whatever the policy.
TEST_F(BotCommand, ALevelNoPlayCanWinIsNeverWonAndItsGoalIsNamed) {
    const auto file = Write(
        "never.json",
        Level({{"$type", "Korvane.Game.Common.CollectElementGoal"}, {"elementType", "Honey"}, {"amount", 1}})
            .dump());
    for (const char* policy : {"random", "greedy"}) {
        SCOPED_TRACE(policy);
        const json doc = Report({"--level-file", file, "--plays", "3", "--policy", policy, "--json"});
        EXPECT_EQ(doc["wins"], 0);
        EXPECT_EQ(doc["winRate"], 0.0);
        EXPECT_EQ(doc["stars"], json::array({0, 0, 0, 0}));
        EXPECT_EQ(doc["meanStars"], 0.0);
        EXPECT_TRUE(doc["movesLeftOnWins"].is_null());
        EXPECT_EQ(doc["goalsUnmet"], json::parse(R"([{"goal": "Collect 1 Honey", "unmetIn": 3}])"));
        EXPECT_EQ(doc["stuck"], 0);
    }
    const Outcome text = Run({"--level-file", file, "--plays", "2"});
    EXPECT_NE(text.out.find("win rate: 0/2 (0.0%)\n"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("  Collect 1 Honey: 2\n"), std::string::npos) << text.out;
}

// The scores come from the configuration given, not the game's own.
TEST_F(BotCommand, AConfigurationFileSetsTheScores) {
    const auto level =
        Write("any.json", Level({{"$type", "Korvane.Game.Common.ReachScoreGoal"}, {"score", 1}}).dump());
    std::ifstream in(MM_SOURCE_DIR "/assets/game_configuration.json");
    json config = json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
    config["scoreOverrides"] = json::array();
    config["defaultTileScore"] = 1000;
    const auto file = Write("config.json", config.dump());
    const json own = Report({"--level-file", level, "--plays", "1", "--json"});
    const json given = Report({"--level-file", level, "--plays", "1", "--json", "--config", file});
    EXPECT_LT(own["score"]["p50"].get<int>(), 1000);
    EXPECT_GE(given["score"]["p50"].get<int>(), 3000);

    const auto broken = Write("broken-config.json", "{\"maxLives\": \"five\"}");
    const Outcome run = Run({"--level-file", level, "--plays", "1", "--config", broken});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(broken), std::string::npos) << run.err;
}

// A game of two levels, one always won and one never: the table and the curve say so.
TEST_F(BotCommand, AllLevelsTabulatesAndPlotsEveryShippedLevelForEveryPolicy) {
    const std::string assets = (dir_ / "assets").string();
    for (const char* file : {"game_configuration.json", "Store/products.json"}) {
        std::ifstream in(std::string(MM_SOURCE_DIR "/assets/") + file);
        Write(std::string("assets/") + file, std::string(std::istreambuf_iterator<char>(in), {}));
    }
    Write("assets/Levels/1.json",
          Level({{"$type", "Korvane.Game.Common.ReachScoreGoal"}, {"score", 1}}).dump());
    Write(
        "assets/Levels/2.json",
        Level({{"$type", "Korvane.Game.Common.CollectElementGoal"}, {"elementType", "Honey"}, {"amount", 1}})
            .dump());
    const std::string plot = (dir_ / "curve.png").string();
    const json doc = Report({"--all-levels", "--plays", "2", "--json", "--plot", plot}, assets);
    ASSERT_EQ(doc["levels"].size(), 2u) << doc.dump(2);
    EXPECT_EQ(doc["policies"], json::array({"greedy", "random"}));
    for (const char* policy : {"greedy", "random"}) {
        SCOPED_TRACE(policy);
        EXPECT_EQ(doc["levels"][0][policy]["winRate"], 1.0);
        EXPECT_EQ(doc["levels"][0][policy]["meanStars"], 3.0);
        EXPECT_EQ(doc["levels"][1][policy]["winRate"], 0.0);
    }
    EXPECT_EQ(doc["levels"][1]["limit"], "1 moves");
    EXPECT_EQ(doc["levels"][1]["goals"], json::array({"Collect 1 Honey"}));
    const TestPng::Png png(plot);
    ASSERT_TRUE(png.ok());
    EXPECT_EQ(png.width(), 1600);
    EXPECT_EQ(png.height(), 1000);

    const Outcome table = Run({"--all-levels", "--plays", "1", "--policy", "greedy"}, assets);
    EXPECT_EQ(table.status, 0) << table.err;
    EXPECT_NE(table.out.find("greedy win"), std::string::npos) << table.out;
    EXPECT_EQ(table.out.find("random win"), std::string::npos) << table.out;
    EXPECT_NE(table.out.find("\n2     1 moves          0.0%   0.00  Collect 1 Honey\n"), std::string::npos)
        << table.out;
    EXPECT_TRUE(table.err.empty()) << table.err;  // no bar and no game chatter off a terminal

    EXPECT_EQ(Run({"--plot", plot, "--level", "1"}).status, 2);          // a plot needs the table
    EXPECT_EQ(Run({"--all-levels", "--level", "1"}, assets).status, 2);  // every level or one
}

// 5 x 3, one move, all chocolate to go. Dragging the green at (2,0) onto the red at its
// left lines up reds beside the chocolate at (4,1); the blue line in the bottom row
// does not reach it. A play that wins marks the goal complete: the next play must not
// start with it marked, so a run of plays adds up to the same plays run one by one.
TEST_F(BotCommand, EachPlayStartsFromTheLevelFileAsWritten) {
    json level = Level({{"$type", "Korvane.Game.Common.DestroyAllChocolateGoal"}, {"completed", false}});
    level["width"] = 5;
    level["tiles"] = {
        Candy("OrangeCandy"), Candy("RedCandy"),
        Candy("GreenCandy"),  Candy("RedCandy"),
        Candy("RedCandy"),    Candy("PurpleCandy"),
        Candy("OrangeCandy"), Candy("YellowCandy"),
        Candy("PurpleCandy"), {{"$type", "Korvane.Game.Common.SpecialBlockTile"}, {"type", "Chocolate"}},
        Candy("BlueCandy"),   Candy("YellowCandy"),
        Candy("BlueCandy"),   Candy("BlueCandy"),
        Candy("GreenCandy")};
    const auto file = Write("chocolate.json", level.dump());
    std::vector<std::string> args = {"--level-file", file, "--policy", "random", "--jobs", "1", "--json"};
    auto run = [&](int seed, int plays) {
        auto a = args;
        a.insert(a.end(), {"--seed", std::to_string(seed), "--plays", std::to_string(plays)});
        return Report(a);
    };
    std::string oneByOne;
    int wins = 0;
    for (int i = 0; i < 8; ++i) {
        const json one = run(3 + i, 1);
        wins += one["wins"].get<int>();
        oneByOne += one["wins"] == 1 ? 'W' : 'L';
    }
    ASSERT_NE(oneByOne.find("WL"), std::string::npos) << oneByOne << ": no won play before a lost one";
    EXPECT_EQ(run(3, 8)["wins"], wins) << oneByOne;
}

TEST_F(BotCommand, ABadLevelFileStopsWithItsNameAndStatus2) {
    const auto file = Write("broken.json", "{\"width\": ");
    const Outcome run = Run({"--level-file", file, "--plays", "2"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(file), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty());
    EXPECT_EQ(Run({"--plays", "2"}).status, 2);  // neither --level nor --level-file
}

}  // namespace
