// `monster-match script` run as a tester would run it: the built program, a folder of
// assets with a level whose first move is known, a script, and what it prints.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "RunProgram.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using TestSupport::Outcome;

// Top row "R G R R": dragging the green onto the red at its left lines up three reds.
json Level() {
    auto candy = [](const char* type) {
        return json{{"$type", "Korvane.Game.Common.CandyTile"}, {"type", type}, {"elementType", "None"}};
    };
    return {{"id", 1},
            {"width", 4},
            {"height", 3},
            {"limitType", "Moves"},
            {"limit", 10},
            {"goals", json::array({{{"$type", "Korvane.Game.Common.ReachScoreGoal"}, {"score", 5000}}})},
            {"availableColors", {"Blue", "Green", "Orange", "Purple", "Red", "Yellow"}},
            {"score1", 1000},
            {"score2", 2000},
            {"score3", 5000},
            {"availableBoosters", {{"Lollipop", false}, {"Bomb", false}, {"Switch", false}, {"ColorBomb", false}}},
            {"tiles",
             {candy("RedCandy"), candy("GreenCandy"), candy("RedCandy"), candy("RedCandy"), candy("BlueCandy"),
              candy("OrangeCandy"), candy("YellowCandy"), candy("PurpleCandy"), candy("GreenCandy"),
              candy("BlueCandy"), candy("OrangeCandy"), candy("YellowCandy")}}};
}

class ScriptCommand : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "mm-script-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        fs::create_directories(dir_ / "assets" / "Levels");
        fs::copy_file(fs::path(MM_SOURCE_DIR) / "assets" / "game_configuration.json",
                      dir_ / "assets" / "game_configuration.json");
        std::ofstream(dir_ / "assets" / "Levels" / "1.json") << Level().dump();
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    std::string Script(const std::string& text) const {
        const std::string path = (dir_ / "play.txt").string();
        std::ofstream(path) << text;
        return path;
    }

    Outcome Run(std::vector<std::string> args) const {
        args.insert(args.begin(), {"script"});
        args.insert(args.end(), {"--assets", (dir_ / "assets").string(), "--seed", "3"});
        return TestSupport::RunProgram(std::move(args), dir_);
    }

    static std::vector<json> Dumps(const std::string& out) {
        std::vector<json> dumps;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);) dumps.push_back(json::parse(line));
        return dumps;
    }

    fs::path dir_;
};

TEST_F(ScriptCommand, PlaysAMoveDumpsAndStopsAtAMissingName) {
    const std::string store = (dir_ / "store.sqlite").string();
    const Outcome run = Run({Script("# the level's intro, then one match of three reds\n"
                                    "wait 2.6\n"
                                    "dump\n"
                                    "swap 1,0:0,0   # green onto the red\n"
                                    "wait 3\n"
                                    "dump\n"
                                    "restart\n"
                                    "dump\n"
                                    "tap NoSuchButton\n"
                                    "dump\n"),
                             "--store", store, "--level", "1"});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("play.txt:9:"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("NoSuchButton"), std::string::npos) << run.err;

    const auto dumps = Dumps(run.out);
    ASSERT_EQ(dumps.size(), 3u) << "the step after the fault does not run";
    const json& before = dumps[0];
    EXPECT_EQ(before["scene"], "GameScene");
    EXPECT_EQ(before["popups"], json::array());
    EXPECT_EQ(before["store"]["num_lives"], 5);
    EXPECT_TRUE(before["store"]["num_coins"].is_number_integer());

    const json& after = dumps[1];
    EXPECT_EQ(after["texts"]["LimitText"], "9") << after.dump();
    EXPECT_GT(std::stoi(after["texts"]["ScoreText"].get<std::string>()), 0) << after.dump();
    // A fresh start on the same store: the level again from the top. Quitting in the
    // middle of a level cost its life, which now comes back on the countdown.
    EXPECT_EQ(dumps[2]["texts"]["LimitText"], "10");
    json kept = dumps[2]["store"];
    EXPECT_EQ(kept["num_lives"], 4);
    EXPECT_TRUE(kept.contains("next_life_time"));
    kept.erase("num_lives");
    kept.erase("next_life_time");
    json was = after["store"];
    was.erase("num_lives");
    EXPECT_EQ(kept, was);
}

TEST_F(ScriptCommand, BadStepsRunNothingAndGiveStatusTwo) {
    const Outcome run = Run({Script("dump\nswap 1,0-0,0\nwait soon\nfly away\ndump\n")});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "") << "nothing runs when a line is not a step";
    for (const char* where : {"play.txt:2:", "play.txt:3:", "play.txt:4:"})
        EXPECT_NE(run.err.find(where), std::string::npos) << run.err;

    const Outcome missing = Run({(dir_ / "nowhere.txt").string()});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("nowhere.txt"), std::string::npos) << missing.err;

    const Outcome badNow = Run({Script("dump\n"), "--now", "2026-02-30 10:00:00"});
    EXPECT_EQ(badNow.status, 2);
    EXPECT_NE(badNow.err.find("--now"), std::string::npos) << badNow.err;
}

TEST_F(ScriptCommand, ASwapOffTheBoardIsAFault) {
    const Outcome run = Run({Script("wait 1\nswap 3,0:4,0\n"), "--level", "1"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("play.txt:2:"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("outside"), std::string::npos) << run.err;
}

// A level played to a win from outside: the goals popup, the winning move, the win
// popup with its stars and records, the advert after it, and a replay.
TEST_F(ScriptCommand, PlaysALevelToAWinAndReplaysIt) {
    json level = Level();
    level["goals"][0]["score"] = 50;  // the three reds score 60
    level["score1"] = 10, level["score2"] = 60, level["score3"] = 1000;
    std::ofstream(dir_ / "assets" / "Levels" / "1.json") << level.dump();
    const std::string store = (dir_ / "store.sqlite").string();
    const Outcome run = Run({Script("wait 0.5\n"
                                    "dump\n"
                                    "wait 2.2\n"
                                    "swap 1,0:0,0\n"
                                    "wait 4\n"
                                    "dump\n"
                                    "# the advert that follows a win, closed once it lets itself be\n"
                                    "wait 6\n"
                                    "tap CloseAdButton\n"
                                    "wait 0.5\n"
                                    "tap ReplayButton\n"
                                    "wait 0.5\n"
                                    "dump\n"),
                             "--store", store, "--level", "1"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto dumps = Dumps(run.out);
    ASSERT_EQ(dumps.size(), 3u);
    EXPECT_EQ(dumps[0]["popups"], json({"Popups/LevelGoalsPopup"}));

    const json& won = dumps[1];
    EXPECT_EQ(won["popups"], json({"Popups/WinPopup"})) << won.dump();
    EXPECT_EQ(won["store"]["next_level"], 2);
    EXPECT_EQ(won["store"]["level_stars_1"], 2);
    EXPECT_EQ(won["store"]["level_score_1"], 60);
    EXPECT_EQ(won["store"]["num_lives"], 5);  // a win costs nothing

    const json& replay = dumps[2];
    EXPECT_EQ(replay["popups"], json({"Popups/LevelGoalsPopup"})) << replay.dump();
    EXPECT_EQ(replay["texts"]["LimitText"], "10");
    EXPECT_EQ(replay["store"]["num_lives"], 5);
}

}  // namespace

namespace {

TEST_F(ScriptCommand, PushMessagesAreLoggedAndEventsReachTheDumpAndTheFile) {
    const std::string events = (dir_ / "events.jsonl").string();
    const Outcome run = Run({Script("push Lives are full | Come back and play\ndump\n"), "--analytics", events});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("Received a new message from : Monster Match"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Received Registery Token: \n"), std::string::npos);  // never the token itself
    const json dump = json::parse(run.out);
    ASSERT_TRUE(dump["events"].is_array());
    EXPECT_TRUE(dump["events"].empty());  // nothing the player did yet

    const Outcome bad = Run({Script("push no bar here\n")});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("push needs TITLE | BODY"), std::string::npos);
}

}  // namespace
