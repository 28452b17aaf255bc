// `monster-match sim` run as a designer would run it: the built program, a level
// file, swaps, and the JSON it prints.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "RunProgram.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using TestSupport::Outcome;

// Top row "R G R R": dragging the green onto the red at its left lines up three reds.
// The orange at the bottom stands on honey.
json Level() {
    auto candy = [](const char* type, const char* element = "None") {
        return json{{"$type", "Korvane.Game.Common.CandyTile"}, {"type", type}, {"elementType", element}};
    };
    return {{"id", 7},
            {"width", 4},
            {"height", 3},
            {"limitType", "Moves"},
            {"limit", 10},
            {"goals", json::array({{{"$type", "Korvane.Game.Common.ReachScoreGoal"}, {"score", 100}}})},
            {"availableColors", {"Blue", "Green", "Orange", "Purple", "Red", "Yellow"}},
            {"score1", 100},
            {"score2", 200},
            {"score3", 300},
            {"availableBoosters", {{"Lollipop", false}, {"Bomb", false}, {"Switch", false}, {"ColorBomb", false}}},
            {"tiles",
             {candy("RedCandy"), candy("GreenCandy"), candy("RedCandy"), candy("RedCandy"),
              candy("BlueCandy"), candy("OrangeCandy"), candy("YellowCandy"), candy("PurpleCandy"),
              candy("GreenCandy"), candy("BlueCandy"), candy("OrangeCandy", "Honey"), candy("YellowCandy")}}};
}

class SimCommand : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "mm-sim-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        levelFile_ = (dir_ / "level.json").string();
        std::ofstream(levelFile_) << Level().dump();
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    Outcome Run(std::vector<std::string> args) const {
        args.insert(args.begin(), {"sim"});
        return TestSupport::RunProgram(std::move(args), dir_);
    }

    fs::path dir_;
    std::string levelFile_;
};

TEST_F(SimCommand, ReplaysAValidAndARefusedSwap) {
    const Outcome run = Run({"--level-file", levelFile_, "--seed", "3", "--swap", "1,0:0,0", "--swap", "0,1:1,1"});
    ASSERT_EQ(run.status, 0) << run.err;
    const json doc = json::parse(run.out);

    EXPECT_EQ(doc["initial"]["tiles"], json({"R G R R", "B O Y P", "G B O Y"}));
    EXPECT_EQ(doc["initial"]["elements"], json({". . . .", ". . . .", ". . h ."}));
    ASSERT_EQ(doc["moves"].size(), 2u);

    const json& valid = doc["moves"][0];
    EXPECT_EQ(valid["swap"], json({{1, 0}, {0, 0}}));
    EXPECT_TRUE(valid["accepted"]);
    ASSERT_GE(valid["passes"].size(), 1u);
    const json& first = valid["passes"][0];
    EXPECT_TRUE(first["player"]);
    ASSERT_EQ(first["matches"].size(), 1u);
    EXPECT_EQ(first["matches"][0]["type"], "Horizontal");
    EXPECT_EQ(first["matches"][0]["cells"], json({{1, 0}, {2, 0}, {3, 0}}));
    EXPECT_TRUE(first["created"].is_null());
    EXPECT_GT(first["score"].get<int>(), 0);
    for (std::size_t i = 1; i < valid["passes"].size(); ++i) EXPECT_FALSE(valid["passes"][i]["player"]);
    EXPECT_EQ(valid["score"], valid["passes"].back()["score"]);
    EXPECT_EQ(valid["limit"], 9);
    EXPECT_EQ(valid["settled"]["tiles"].size(), 3u);
    EXPECT_EQ(valid["settled"]["tiles"][1], "B O Y P");  // untouched below the cleared row
    EXPECT_TRUE(valid["possibleSwaps"].is_number_unsigned());
    // Each possible swap as two neighbouring cells on the board.
    ASSERT_EQ(valid["possibleSwapCells"].size(), valid["possibleSwaps"].get<std::size_t>());
    for (const auto& pair : valid["possibleSwapCells"]) {
        ASSERT_EQ(pair.size(), 2u) << pair;
        const int dx = pair[0][0].get<int>() - pair[1][0].get<int>(), dy = pair[0][1].get<int>() - pair[1][1].get<int>();
        EXPECT_EQ(std::abs(dx) + std::abs(dy), 1) << pair;
        for (const auto& cell : pair)
            EXPECT_TRUE(cell[0] >= 0 && cell[0] < 4 && cell[1] >= 0 && cell[1] < 3) << pair;
    }
    EXPECT_GE(valid["state"]["collectedCandies"]["Red"].get<int>(), 3);
    for (const char* member : {"collectedElements", "collectedSpecialBlocks", "collectedCollectables"})
        EXPECT_TRUE(valid["state"][member].is_object()) << member;
    EXPECT_TRUE(valid["state"]["destroyedAllChocolates"].is_boolean());

    const json& refused = doc["moves"][1];
    EXPECT_FALSE(refused["accepted"]);
    EXPECT_TRUE(refused["passes"].empty());
    EXPECT_EQ(refused["limit"], 9);
    EXPECT_EQ(refused["score"], valid["score"]);
    EXPECT_EQ(refused["settled"], valid["settled"]);
}

TEST_F(SimCommand, TheEndObjectShowsWhereTheLevelStandsAndWhatIsOpen) {
    const Outcome playing = Run({"--level-file", levelFile_, "--seed", "3", "--swap", "1,0:0,0"});
    ASSERT_EQ(playing.status, 0) << playing.err;
    const json end = json::parse(playing.out)["end"];
    EXPECT_EQ(end["state"], "Playing");
    EXPECT_TRUE(end["stars"].is_null());
    EXPECT_EQ(end["popups"], json::array());

    struct Case {
        int goal, limit;
        const char* state;
        const char* popup;
    };
    // The three reds score 60: a goal of 50 is met with that move, one of 1000 is not.
    for (const Case& c : {Case{50, 10, "Won", "Popups/WinPopup"}, Case{1000, 1, "OutOfLimit", "Popups/NoMovesOrTimePopup"}}) {
        SCOPED_TRACE(c.state);
        json level = Level();
        level["goals"][0]["score"] = c.goal;
        level["limit"] = c.limit;
        level["score1"] = 10, level["score2"] = 60, level["score3"] = 1000;
        std::ofstream(levelFile_) << level.dump();
        const Outcome run = Run({"--level-file", levelFile_, "--seed", "3", "--swap", "1,0:0,0", "--swap", "0,1:1,1"});
        ASSERT_EQ(run.status, 0) << run.err;
        const json doc = json::parse(run.out);
        ASSERT_EQ(doc["moves"].size(), 2u);
        EXPECT_TRUE(doc["moves"][0]["accepted"]);
        EXPECT_FALSE(doc["moves"][1]["accepted"]);  // the level has ended
        const json& e = doc["end"];
        EXPECT_EQ(e["state"], c.state);
        EXPECT_EQ(e["popups"], json({c.popup}));
        EXPECT_EQ(e["score"], doc["moves"][0]["score"]);
        if (std::string(c.state) == "Won")
            EXPECT_EQ(e["stars"], 2);  // exactly score2
        else
            EXPECT_TRUE(e["stars"].is_null());
    }
}

TEST_F(SimCommand, SameSeedSameReplay) {
    const std::vector<std::string> args{"--level-file", levelFile_, "--seed", "5", "--swap", "1,0:0,0"};
    const Outcome a = Run(args), b = Run(args);
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(a.out, b.out);
}

struct BadCase {
    std::vector<std::string> args;
    const char* mentions;
};

TEST_F(SimCommand, BadInputStopsWithStatusTwo) {
    std::ofstream(dir_ / "broken.json") << R"({"width": 4, "height": )";
    const std::string broken = (dir_ / "broken.json").string();
    const std::vector<BadCase> cases = {
        {{"--level-file", levelFile_, "--swap", "4,0:3,0"}, "outside"},
        {{"--level-file", levelFile_, "--swap", "0,-1:0,0"}, "outside"},
        {{"--level-file", levelFile_, "--swap", "1,0-0,0"}, "X1,Y1:X2,Y2"},
        {{"--level-file", levelFile_}, "--swap"},
        {{"--level-file", broken, "--swap", "1,0:0,0"}, "broken.json"},
        {{"--level-file", (dir_ / "missing.json").string(), "--swap", "1,0:0,0"}, "missing.json"},
    };
    for (const auto& c : cases) {
        const Outcome run = Run(c.args);
        EXPECT_EQ(run.status, 2) << c.args.back();
        EXPECT_NE(run.err.find(c.mentions), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

}  // namespace
