// `monster-match sim` run as a designer would run it: the built program, a level
// file, swaps, and the JSON it prints.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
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
    // Builds one tile object. The element defaults to "None", so the plain tiles below name just
    // their candy. Tiles are listed row by row from the top, so cell (x, y) sits at index y * 4 +
    // x: the honey tile is index 10, which is cell (2, 2).
    auto candy = [](const char* type, const char* element = "None") {
        return json{{"$type", "Korvane.Game.Common.CandyTile"}, {"type", type}, {"elementType", element}};
    };
    // nlohmann turns a brace list into an object when each element is a pair starting with a
    // string, and into an array otherwise. So the booster flags become an object and the colours
    // an array, while json::array around the goal states outright that it is a list of one. Tests
    // change single fields by key and inherit the rest, such as the goal of 100 and the limit of
    // 10.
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
            {"availableBoosters",
             {{"Lollipop", false}, {"Bomb", false}, {"Switch", false}, {"ColorBomb", false}}},
            {"tiles",
             {candy("RedCandy"), candy("GreenCandy"), candy("RedCandy"), candy("RedCandy"),
              candy("BlueCandy"), candy("OrangeCandy"), candy("YellowCandy"), candy("PurpleCandy"),
              candy("GreenCandy"), candy("BlueCandy"), candy("OrangeCandy", "Honey"), candy("YellowCandy")}}};
}

// Gives each test its own directory with a fresh copy of Level() in it. A test that needs another
// level writes over levelFile_ before it calls Run.
class SimCommand : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X's in place, so the template has to be a writable string;
        // afterwards tmpl holds the real path.
        std::string tmpl = (fs::temp_directory_path() / "mm-sim-XXXXXX").string();
        // When this fails, gtest skips the test body but still calls TearDown.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        levelFile_ = (dir_ / "level.json").string();
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a program run can read it.
        std::ofstream(levelFile_) << Level().dump();
    }
    void TearDown() override {
        // The overload with an error code reports file system failures instead of throwing, so a
        // directory that cannot be removed does not fail the test.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // The arguments are taken by value because "sim" is put in front of them; callers pass just
    // the options of the command.
    Outcome Run(std::vector<std::string> args) const {
        args.insert(args.begin(), {"sim"});
        return TestSupport::RunProgram(std::move(args), dir_);
    }

    fs::path dir_;
    std::string levelFile_;
};

// The first swap turns the top row into G R R R, a match at x = 1 to 3. The second would make row
// 1 read O B Y P, which matches nothing along the row, but its blue lands at (1,1) above the blue
// at (1,2). A blue refill at (1,0) would then complete a column, so the refusal depends on what
// fell in, and the fixed seed keeps that the same from run to run.
TEST_F(SimCommand, ReplaysAValidAndARefusedSwap) {
    const Outcome run =
        Run({"--level-file", levelFile_, "--seed", "3", "--swap", "1,0:0,0", "--swap", "0,1:1,1"});
    // json::parse throws on empty text, so the status is checked first and a failed run shows the
    // program's own message instead.
    ASSERT_EQ(run.status, 0) << run.err;
    const json doc = json::parse(run.out);

    EXPECT_EQ(doc["initial"]["tiles"], json({"R G R R", "B O Y P", "G B O Y"}));
    // The same grid as the tiles, with one mark per cell: "." where the element is "None" and "h"
    // for honey.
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
    // The match starts at x = 1, where the dragged red landed, and not at x = 0, where the green
    // went.
    EXPECT_EQ(first["matches"][0]["cells"], json({{1, 0}, {2, 0}, {3, 0}}));
    EXPECT_TRUE(first["created"].is_null());
    EXPECT_GT(first["score"].get<int>(), 0);
    // Later passes belong to the cascade. How many there are depends on the refill, so none at all
    // is accepted too.
    for (std::size_t i = 1; i < valid["passes"].size(); ++i) EXPECT_FALSE(valid["passes"][i]["player"]);
    // Pass scores are running totals, so the last pass already holds the score of the whole move.
    EXPECT_EQ(valid["score"], valid["passes"].back()["score"]);
    EXPECT_EQ(valid["limit"], 9);
    EXPECT_EQ(valid["settled"]["tiles"].size(), 3u);
    EXPECT_EQ(valid["settled"]["tiles"][1], "B O Y P");  // untouched below the cleared row
    // Being unsigned also rules out a negative or fractional count, which the size comparison
    // below relies on.
    EXPECT_TRUE(valid["possibleSwaps"].is_number_unsigned());
    // Each possible swap as two neighbouring cells on the board.
    ASSERT_EQ(valid["possibleSwapCells"].size(), valid["possibleSwaps"].get<std::size_t>());
    for (const auto& pair : valid["possibleSwapCells"]) {
        ASSERT_EQ(pair.size(), 2u) << pair;
        // The distances along x and y must add up to 1. (1,0) and (0,0) give 1 + 0 and pass; a
        // diagonal pair gives 2 and a cell paired with itself gives 0.
        const int dx = pair[0][0].get<int>() - pair[1][0].get<int>(),
                  dy = pair[0][1].get<int>() - pair[1][1].get<int>();
        EXPECT_EQ(std::abs(dx) + std::abs(dy), 1) << pair;
        for (const auto& cell : pair)
            EXPECT_TRUE(cell[0] >= 0 && cell[0] < 4 && cell[1] >= 0 && cell[1] < 3) << pair;
    }
    // The player's match takes three reds; a cascade may collect more, so this is a lower bound.
    EXPECT_GE(valid["state"]["collectedCandies"]["Red"].get<int>(), 3);
    // What these maps hold is left open; a reader of the JSON may count on them being there as
    // objects even when nothing was collected.
    for (const char* member : {"collectedElements", "collectedSpecialBlocks", "collectedCollectables"})
        EXPECT_TRUE(valid["state"][member].is_object()) << member;
    EXPECT_TRUE(valid["state"]["destroyedAllChocolates"].is_boolean());

    // A refused swap still gets its own entry, so entries line up with the swaps on the command
    // line. It costs nothing: the limit stays at 9, and score and board equal those the valid move
    // left.
    const json& refused = doc["moves"][1];
    EXPECT_FALSE(refused["accepted"]);
    EXPECT_TRUE(refused["passes"].empty());
    EXPECT_EQ(refused["limit"], 9);
    EXPECT_EQ(refused["score"], valid["score"]);
    EXPECT_EQ(refused["settled"], valid["settled"]);
}

TEST_F(SimCommand, TheEndObjectShowsWhereTheLevelStandsAndWhatIsOpen) {
    // With the goal of 100 from Level() and nine moves left, a move worth 60 leaves the level
    // open: no stars yet and no popup.
    const Outcome playing = Run({"--level-file", levelFile_, "--seed", "3", "--swap", "1,0:0,0"});
    ASSERT_EQ(playing.status, 0) << playing.err;
    // The parsed document is a temporary that ends with this statement, so "end" is copied out of
    // it and not held by reference.
    const json end = json::parse(playing.out)["end"];
    EXPECT_EQ(end["state"], "Playing");
    EXPECT_TRUE(end["stars"].is_null());
    EXPECT_EQ(end["popups"], json::array());

    struct Case {
        // The first case wins since 60 reaches 50 with moves to spare; the second runs out since
        // its one move brings 60 of the 1000 needed.
        int goal, limit;
        const char* state;
        const char* popup;
    };
    // The three reds score 60: a goal of 50 is met with that move, one of 1000 is not.
    for (const Case& c :
         {Case{50, 10, "Won", "Popups/WinPopup"}, Case{1000, 1, "OutOfLimit", "Popups/NoMovesOrTimePopup"}}) {
        SCOPED_TRACE(c.state);
        json level = Level();
        level["goals"][0]["score"] = c.goal;
        level["limit"] = c.limit;
        // Star thresholds around the score of 60: 10 is passed, 60 is met exactly and 1000 is
        // missed. That gives two stars and shows that reaching a threshold counts without
        // exceeding it.
        level["score1"] = 10, level["score2"] = 60, level["score3"] = 1000;
        // Opening the file for writing truncates it, so nothing of the previous case's level
        // remains.
        std::ofstream(levelFile_) << level.dump();
        const Outcome run =
            Run({"--level-file", levelFile_, "--seed", "3", "--swap", "1,0:0,0", "--swap", "0,1:1,1"});
        ASSERT_EQ(run.status, 0) << run.err;
        const json doc = json::parse(run.out);
        ASSERT_EQ(doc["moves"].size(), 2u);
        EXPECT_TRUE(doc["moves"][0]["accepted"]);
        EXPECT_FALSE(doc["moves"][1]["accepted"]);  // the level has ended
        const json& e = doc["end"];
        EXPECT_EQ(e["state"], c.state);
        EXPECT_EQ(e["popups"], json({c.popup}));
        // The refused second swap adds nothing, so the end score is that of the first move.
        EXPECT_EQ(e["score"], doc["moves"][0]["score"]);
        if (std::string(c.state) == "Won")
            EXPECT_EQ(e["stars"], 2);  // exactly score2
        else
            EXPECT_TRUE(e["stars"].is_null());
    }
}

// The move (1,1)-(1,2) lines up R R R in the bottom row; the rows above then fall into
// B B B and Y Y Y: 60 points at the first pass, 180 once the board is still.
json CascadeLevel(const char* limitType, int goal) {
    // Looked up with at(), so a letter missing from this table throws instead of writing a tile
    // without a type.
    const std::map<char, const char*> names = {{'G', "GreenCandy"},
                                               {'Y', "YellowCandy"},
                                               {'R', "RedCandy"},
                                               {'B', "BlueCandy"},
                                               {'O', "OrangeCandy"}};
    // After the swap the rows read GYYG, YBBO, RRRB. Clearing the reds drops columns 0 to 2 by
    // one, and the bottom row becomes Y B B B. Clearing the blues drops columns 1 to 3, and it
    // becomes Y Y Y O. Three matches of 60 make the 180.
    json tiles = json::array();
    for (const char* row : {"GYYG", "YRBO", "RBRB"})
        for (const char* c = row; *c; ++c)
            tiles.push_back({{"$type", "Korvane.Game.Common.CandyTile"}, {"type", names.at(*c)}});
    json level = Level();
    level["width"] = 4, level["height"] = 3, level["tiles"] = tiles;
    // One move or one second, depending on limitType, so the single swap of the test uses up the
    // level's allowance.
    level["limitType"] = limitType, level["limit"] = 1;
    // No green, red or blue falls in from above, so refills cannot add to the red or blue matches.
    // Yellow ones may still extend the cascade.
    level["availableColors"] = {"Orange", "Purple", "Yellow"};
    level["goals"][0]["score"] = goal;
    return level;
}

// The last move, or the last second, is judged on the board its cascade leaves at rest.
TEST_F(SimCommand, TheLastMoveIsJudgedWhenItsCascadeHasEnded) {
    struct Case {
        const char* limitType;
        int goal;
        const char* state;
        const char* popup;
    };
    // The goal of 150 lies between the 60 of the first pass and the 180 at rest. A verdict taken
    // after the first pass would be "OutOfLimit", so "Won" proves that the cascade was counted.
    // 5000 stays out of reach either way.
    for (const Case& c : {Case{"Moves", 150, "Won", "Popups/WinPopup"},
                          Case{"Moves", 5000, "OutOfLimit", "Popups/NoMovesOrTimePopup"},
                          Case{"Time", 150, "Won", "Popups/WinPopup"},
                          Case{"Time", 5000, "OutOfLimit", "Popups/NoMovesOrTimePopup"}}) {
        SCOPED_TRACE(std::string(c.limitType) + " " + std::to_string(c.goal));
        std::ofstream(levelFile_) << CascadeLevel(c.limitType, c.goal).dump();
        const Outcome run = Run({"--level-file", levelFile_, "--seed", "3", "--swap", "1,1:1,2"});
        ASSERT_EQ(run.status, 0) << run.err;
        const json doc = json::parse(run.out);
        ASSERT_EQ(doc["moves"].size(), 1u);
        EXPECT_TRUE(doc["moves"][0]["accepted"]);
        const json& e = doc["end"];
        EXPECT_EQ(e["state"], c.state);
        EXPECT_EQ(e["popups"], json({c.popup}));
        // A lower bound, since pieces that fall in may match and add to the 180.
        EXPECT_GE(e["score"].get<int>(), 180);
    }
}

TEST_F(SimCommand, BoostersGoThroughTheBarInCommandLineOrderAndReportWhatTheyDid) {
    json level = Level();
    level["goals"][0]["score"] = 100000;  // nothing here ends the level
    // Level() switches all four boosters off, so they are enabled here by key.
    for (const char* booster : {"Lollipop", "Bomb", "Switch", "ColorBomb"})
        level["availableBoosters"][booster] = true;
    std::ofstream(levelFile_) << level.dump();
    // Swaps and boosters are mixed on purpose, so that a run handling one kind of option before
    // the other would give a different order of moves.
    const Outcome run =
        Run({"--level-file", levelFile_, "--seed", "3", "--boosters", "3", "--swap", "1,0:0,0", "--booster",
             "Bomb@1,1", "--swap", "3,2:3,1", "--booster", "Switch@0,2:1,2"});
    ASSERT_EQ(run.status, 0) << run.err;
    const json doc = json::parse(run.out);
    ASSERT_EQ(doc["moves"].size(), 4u);
    const json& moves = doc["moves"];
    // The kinds in order of execution; grouping by option would read swap, swap, booster, booster.
    std::vector<std::string> kinds;
    for (const auto& move : moves) kinds.push_back(move["kind"]);
    EXPECT_EQ(kinds, (std::vector<std::string>{"swap", "booster", "swap", "booster"}));
    EXPECT_FALSE(moves[0].contains("combo"));  // three plain reds are no combo

    const json& bomb = moves[1];
    EXPECT_EQ(bomb["booster"], "Bomb");
    EXPECT_EQ(bomb["cell"], json({1, 1}));
    EXPECT_TRUE(bomb["accepted"]);
    // Three in stock from --boosters, less the one used here.
    EXPECT_EQ(bomb["stock"], 2);
    EXPECT_EQ(bomb["limit"], moves[0]["limit"]);  // a booster costs no move
    ASSERT_TRUE(bomb["effect"].is_object());
    EXPECT_EQ(bomb["effect"]["type"], "Bomb");
    // Centred on (1,1), the block covers x 0 to 2 and y 0 to 2, which the 4 x 3 board holds
    // completely.
    EXPECT_EQ(bomb["effect"]["cleared"].size(), 9u);  // the 3 x 3 block, all on the board
    EXPECT_EQ(bomb["effect"]["created"], json::array());
    EXPECT_GT(bomb["score"].get<int>(), moves[0]["score"].get<int>());

    const json& sw = moves[3];
    EXPECT_EQ(sw["booster"], "Switch");
    EXPECT_EQ(sw["swap"], json({{0, 2}, {1, 2}}));
    EXPECT_TRUE(sw["accepted"]);
    EXPECT_EQ(sw["stock"], 2);  // each booster has its own stock
    EXPECT_EQ(sw["effect"]["type"], "Switch");
    // The switch needs no match: the two bottom-left pieces traded places.
    const std::string before = moves[2]["settled"]["tiles"][2], after = sw["settled"]["tiles"][2];
    // A row is printed as letters with spaces between, so column x is character 2x: columns 0 and
    // 1 are characters 0 and 2. The trade can be read off just when no pass followed, because a
    // match would have moved other pieces into these cells.
    if (sw["passes"].empty()) {
        EXPECT_EQ(after.substr(0, 1), before.substr(2, 1));
        EXPECT_EQ(after.substr(2, 1), before.substr(0, 1));
    }
    // This level does not set awardSpecialCandies, and its goal is kept out of reach.
    EXPECT_TRUE(doc["end"]["award"].is_null());

    // Without stock the button opens the shop instead: nothing is used.
    const Outcome empty = Run({"--level-file", levelFile_, "--boosters", "0", "--booster", "Lollipop@0,0"});
    // A booster alone is enough input, without any --swap, and one that is refused for lack of
    // stock is still a successful run with status 0.
    ASSERT_EQ(empty.status, 0) << empty.err;
    const json refused = json::parse(empty.out)["moves"][0];
    EXPECT_FALSE(refused["accepted"]);
    EXPECT_EQ(refused["stock"], 0);
    EXPECT_TRUE(refused["effect"].is_null());
}

TEST_F(SimCommand, AComboAndTheAwardAreReported) {
    // Two horizontal striped candies in the top-left corner: swapped, they clear rows 0
    // and 1 and win with the first move, nine moves left for the award; against the
    // clock, the seconds the swap leaves on it.
    struct Case {
        const char* limitType;
        // Against moves the count is exact: ten less the one played is nine. Against the clock it
        // depends on how many of the ten seconds the swap uses up, so a range is allowed.
        int fewest, most;  // candies the award makes
    };
    for (const Case& c : {Case{"Moves", 9, 9}, Case{"Time", 7, 9}}) {
        SCOPED_TRACE(c.limitType);
        json level = Level();
        // The whole tile object is replaced, not just its type, because a striped candy also needs
        // a different "$type" from the plain one.
        level["tiles"][0] = {{"$type", "Korvane.Game.Common.SpecialCandyTile"},
                             {"type", "RedCandyHorizontalStriped"},
                             {"elementType", "None"}};
        level["tiles"][1] = {{"$type", "Korvane.Game.Common.SpecialCandyTile"},
                             {"type", "GreenCandyHorizontalStriped"},
                             {"elementType", "None"}};
        level["limitType"] = c.limitType;
        // The award has to be asked for by the level; the goal of 100 stays as it is, for the
        // combo to reach.
        level["awardSpecialCandies"] = true;
        level["awardedSpecialCandyType"] = "Wrapped";
        std::ofstream(levelFile_) << level.dump();
        const Outcome run = Run({"--level-file", levelFile_, "--seed", "3", "--swap", "1,0:0,0"});
        ASSERT_EQ(run.status, 0) << run.err;
        const json doc = json::parse(run.out);
        const json& move = doc["moves"][0];
        ASSERT_TRUE(move.contains("combo")) << move;
        EXPECT_EQ(move["combo"]["type"], "TwoStripedCandyCombo");
        std::vector<std::pair<int, int>> cleared;
        for (const auto& cell : move["combo"]["cleared"]) cleared.emplace_back(cell[0], cell[1]);
        // The order in which cells are reported is not part of the check. Pairs sort by x and then
        // y, which is the order rows01 is written in.
        std::sort(cleared.begin(), cleared.end());
        const std::vector<std::pair<int, int>> rows01 = {{0, 0}, {0, 1}, {1, 0}, {1, 1},
                                                         {2, 0}, {2, 1}, {3, 0}, {3, 1}};
        EXPECT_EQ(cleared, rows01);

        const json& end = doc["end"];
        EXPECT_EQ(end["state"], "Won");
        ASSERT_TRUE(end["award"].is_object()) << end;
        const json& award = end["award"];
        // With 9 and 9 the two bounds together demand exactly nine pieces.
        EXPECT_GE(award["created"].size(), std::size_t(c.fewest));
        EXPECT_LE(award["created"].size(), std::size_t(c.most));
        for (const auto& piece : award["created"]) {
            EXPECT_EQ(piece["kind"], "Wrapped");
            EXPECT_TRUE(piece["color"].is_string());
            EXPECT_EQ(piece["cell"].size(), 2u);
        }
        EXPECT_GE(award["exploded"].size(), 1u);
        // The award's explosions score too, and the end score has to include them.
        EXPECT_EQ(award["score"], end["score"]);
        EXPECT_EQ(move["limit"], 0);                          // the award spent the moves or seconds left
        EXPECT_EQ(end["popups"], json({"Popups/WinPopup"}));  // never "Out of time!"
    }
}

TEST_F(SimCommand, SameSeedSameReplay) {
    const std::vector<std::string> args{"--level-file", levelFile_, "--seed", "5", "--swap", "1,0:0,0"};
    // The printed text is compared, not the parsed JSON, so key order and formatting have to
    // repeat as well as the play.
    const Outcome a = Run(args), b = Run(args);
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(a.out, b.out);
}

// A command line that must be refused, and a fragment its error message has to contain so that the
// user can tell what was wrong.
struct BadCase {
    std::vector<std::string> args;
    const char* mentions;
};

TEST_F(SimCommand, BadInputStopsWithStatusTwo) {
    // The text stops in the middle of an object, so the file exists and opens but does not parse,
    // unlike the missing.json case.
    std::ofstream(dir_ / "broken.json") << R"({"width": 4, "height": )";
    const std::string broken = (dir_ / "broken.json").string();
    // On a 4 x 3 board x runs from 0 to 3, so 4 is the first column outside; -1 tests the other
    // side. The others cover a wrong separator, a run with nothing to play, an unknown booster, a
    // Switch given one cell instead of two, and level files that cannot be read.
    const std::vector<BadCase> cases = {
        {{"--level-file", levelFile_, "--swap", "4,0:3,0"}, "outside"},
        {{"--level-file", levelFile_, "--swap", "0,-1:0,0"}, "outside"},
        {{"--level-file", levelFile_, "--swap", "1,0-0,0"}, "X1,Y1:X2,Y2"},
        {{"--level-file", levelFile_}, "--swap"},
        {{"--level-file", levelFile_, "--booster", "Hammer@1,1"}, "Lollipop, Bomb, Switch, ColorBomb"},
        {{"--level-file", levelFile_, "--booster", "Switch@1,1"}, "Switch@X1,Y1:X2,Y2"},
        {{"--level-file", levelFile_, "--booster", "Bomb@4,0"}, "outside"},
        {{"--level-file", broken, "--swap", "1,0:0,0"}, "broken.json"},
        {{"--level-file", (dir_ / "missing.json").string(), "--swap", "1,0:0,0"}, "missing.json"},
    };
    for (const auto& c : cases) {
        const Outcome run = Run(c.args);
        EXPECT_EQ(run.status, 2) << c.args.back();
        EXPECT_NE(run.err.find(c.mentions), std::string::npos) << run.err;
        // Nothing may reach standard output on failure, so a reader of the JSON does not get half
        // a document.
        EXPECT_EQ(run.out, "");
    }
}

}  // namespace
