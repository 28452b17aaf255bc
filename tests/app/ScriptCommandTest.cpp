// `monster-match script` run as a tester would run it: the built program, a folder of
// assets with a level whose first move is known, a script, and what it prints.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "RunProgram.h"
#include "app/Driver.h"
#include "engine/Store.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using TestSupport::Outcome;

// Top row "R G R R": dragging the green onto the red at its left lines up three reds.
json Level() {
    // Each tile names its type in full, since the level is read by the program from plain JSON and
    // not through any C++ type shared with it.
    auto candy = [](const char* type) {
        return json{{"$type", "Korvane.Game.Common.CandyTile"}, {"type", type}, {"elementType", "None"}};
    };
    // The tiles run row by row from the top, four to a row, and scripts name a cell as x,y: the
    // green is 1,0 and the red at its left 0,0. No three are in line at the start. One match of
    // three scores 60, far below the goal of 5000, so a test that wants a win has to lower the
    // goal.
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
            {"availableBoosters",
             {{"Lollipop", false}, {"Bomb", false}, {"Switch", false}, {"ColorBomb", false}}},
            {"tiles",
             {candy("RedCandy"), candy("GreenCandy"), candy("RedCandy"), candy("RedCandy"),
              candy("BlueCandy"), candy("OrangeCandy"), candy("YellowCandy"), candy("PurpleCandy"),
              candy("GreenCandy"), candy("BlueCandy"), candy("OrangeCandy"), candy("YellowCandy")}}};
}

// Gives each test a temporary folder with a copy of the real configuration and products and one
// level written from Level(). A test may overwrite that level before it calls Run, which starts
// the program and waits for its end. Nothing is shared between tests, so they can run in any
// order.
class ScriptCommand : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "mm-script-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in tmpl, so dir_ can be taken from it only
        // after the call. A failure here ends SetUp, and the test body is not run.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        fs::create_directories(dir_ / "assets" / "Levels");
        fs::copy_file(fs::path(MM_SOURCE_DIR) / "assets" / "game_configuration.json",
                      dir_ / "assets" / "game_configuration.json");
        // The unnamed stream is closed at the end of the statement, so the file is complete before
        // the program reads it.
        std::ofstream(dir_ / "assets" / "Levels" / "1.json") << Level().dump();
        fs::create_directories(dir_ / "assets" / "Store");
        fs::copy_file(fs::path(MM_SOURCE_DIR) / "assets" / "Store" / "products.json",
                      dir_ / "assets" / "Store" / "products.json");
    }
    void TearDown() override {
        // With an error code a failed removal does not throw, and a leftover folder does not fail
        // the test.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // The name is the same for every script, which is why the tests look for "play.txt:" and a
    // line number in the messages. A second call overwrites the first script; that works because
    // Run has waited for the earlier program to end.
    std::string Script(const std::string& text) const {
        const std::string path = (dir_ / "play.txt").string();
        std::ofstream(path) << text;
        return path;
    }

    Outcome Run(std::vector<std::string> args) const {
        // The arguments become: script, the test's own ones with the script's path first, then the
        // assets and the seed. The fixed seed makes the candies that fall in the same on each run,
        // so that scores and popups can be foretold.
        args.insert(args.begin(), {"script"});
        args.insert(args.end(), {"--assets", (dir_ / "assets").string(), "--seed", "3"});
        // The output files lie in the test's folder and are overwritten by each run; an earlier
        // Outcome keeps its text, as it holds strings.
        return TestSupport::RunProgram(std::move(args), dir_);
    }

    // Expects one JSON value on each line of standard output. json::parse throws on anything else,
    // so a stray message printed there fails the test. No output gives an empty list.
    static std::vector<json> Dumps(const std::string& out) {
        std::vector<json> dumps;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);) dumps.push_back(json::parse(line));
        return dumps;
    }

    fs::path dir_;
};

TEST_F(ScriptCommand, PlaysAMoveDumpsAndStopsAtAMissingName) {
    // A store file of its own, kept in the test's folder, so that the run starts with no saved
    // progress.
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
    // Status 1 means that a step failed while the script was running. A script that is refused
    // before it starts gives 2, as the next test shows.
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("play.txt:9:"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("NoSuchButton"), std::string::npos) << run.err;

    const auto dumps = Dumps(run.out);
    ASSERT_EQ(dumps.size(), 3u) << "the step after the fault does not run";
    const json& before = dumps[0];
    EXPECT_EQ(before["scene"], "GameScene");
    // The wait of 2.6 seconds has let the goals popup close; the swap needs the board free.
    EXPECT_EQ(before["popups"], json::array());
    EXPECT_EQ(before["store"]["num_lives"], 5);
    EXPECT_TRUE(before["store"]["num_coins"].is_number_integer());

    const json& after = dumps[1];
    // One of the ten moves is used. Texts are strings in the dump, also when they hold numbers,
    // hence the quotes here and the stoi below.
    EXPECT_EQ(after["texts"]["LimitText"], "9") << after.dump();
    EXPECT_GT(std::stoi(after["texts"]["ScoreText"].get<std::string>()), 0) << after.dump();
    // A fresh start on the same store: the level again from the top. Quitting in the
    // middle of a level cost its life, which now comes back on the countdown.
    EXPECT_EQ(dumps[2]["texts"]["LimitText"], "10");
    // Works on copies, so that the keys the quit is meant to change can be taken out and the rest
    // of the store compared as a whole. A key lost or altered by the restart then fails the test
    // without being named here.
    json kept = dumps[2]["store"];
    EXPECT_EQ(kept["num_lives"], 4);
    EXPECT_TRUE(kept.contains("next_life_time"));
    kept.erase("num_lives");
    kept.erase("next_life_time");
    // Only num_lives is taken out on this side: with all lives there, no countdown may be running,
    // and a next_life_time in this dump would make the comparison fail.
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

    // A script file that does not exist counts as a refused script too, and the message names it.
    const Outcome missing = Run({(dir_ / "nowhere.txt").string()});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("nowhere.txt"), std::string::npos) << missing.err;

    // The shape of this date is right but February has no 30th day, so it must be refused as a
    // date and not be carried over into March.
    const Outcome badNow = Run({Script("dump\n"), "--now", "2026-02-30 10:00:00"});
    EXPECT_EQ(badNow.status, 2);
    EXPECT_NE(badNow.err.find("--now"), std::string::npos) << badNow.err;
}

TEST_F(ScriptCommand, ASwapOffTheBoardIsAFault) {
    // The columns are 0 to 3, so 4,0 is the first cell past the right edge. The line is a
    // well-formed step and the board's size matters only once a level is up, so the fault has
    // status 1, not 2.
    const Outcome run = Run({Script("wait 1\nswap 3,0:4,0\n"), "--level", "1"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("play.txt:2:"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("outside"), std::string::npos) << run.err;
}

// A level played to a win from outside: the goals popup, the winning move, the win
// popup with its stars and records, the advert after it, and a replay.
TEST_F(ScriptCommand, PlaysALevelToAWinAndReplaysIt) {
    json level = Level();
    // One move is then enough to win, since 60 is past 50.
    level["goals"][0]["score"] = 50;  // the three reds score 60
    // The 60 points meet score2 exactly and stay below score3, so two stars are due: a threshold
    // counts as reached when it is equalled. Had 60 not been enough for score2, there would be one
    // star.
    level["score1"] = 10, level["score2"] = 60, level["score3"] = 1000;
    std::ofstream(dir_ / "assets" / "Levels" / "1.json") << level.dump();
    const std::string store = (dir_ / "store.sqlite").string();
    // Half a second in, the goals popup is still open for the first dump; 2.2 seconds more let it
    // go before the swap. The advert has to be closed before ReplayButton is tapped, and it needs
    // its 6 seconds before it can be.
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
    // A brace list in json(...) makes an array, so this asks for exactly one open popup, of this
    // name.
    EXPECT_EQ(dumps[0]["popups"], json({"Popups/LevelGoalsPopup"}));

    const json& won = dumps[1];
    EXPECT_EQ(won["popups"], json({"Popups/WinPopup"})) << won.dump();
    EXPECT_EQ(won["store"]["next_level"], 2);
    // The keys end in the level's number, here 1; next_level has moved on to 2.
    EXPECT_EQ(won["store"]["level_stars_1"], 2);
    EXPECT_EQ(won["store"]["level_score_1"], 60);
    EXPECT_EQ(won["store"]["num_lives"], 5);  // a win costs nothing

    const json& replay = dumps[2];
    // The replay starts as a first visit does, with the goals popup and all ten moves, and the
    // move made in the won game is not carried over.
    EXPECT_EQ(replay["popups"], json({"Popups/LevelGoalsPopup"})) << replay.dump();
    EXPECT_EQ(replay["texts"]["LimitText"], "10");
    EXPECT_EQ(replay["store"]["num_lives"], 5);
}

}  // namespace

namespace {

// The last move (or second) is judged on the board its cascade leaves: (1,1)-(1,2)
// lines up R R R at the bottom, then B B B and Y Y Y fall into lines, 180 in all.
TEST_F(ScriptCommand, ALastMoveWhoseCascadeMeetsTheGoalWins) {
    // One letter stands for one candy, so that a board can be written as rows that look as they do
    // on the screen.
    const std::map<char, const char*> names = {{'G', "GreenCandy"},
                                               {'Y', "YellowCandy"},
                                               {'R', "RedCandy"},
                                               {'B', "BlueCandy"},
                                               {'O', "OrangeCandy"}};
    for (const char* limitType : {"Moves", "Time"}) {
        // The three lines score 60 each. A goal of 150 lies above the 120 of the first two, so it
        // is met only if the last line of the cascade still counts. 5000 is the opposite case: the
        // same cascade ends without a win.
        for (const int goal : {150, 5000}) {
            SCOPED_TRACE(std::string(limitType) + " " + std::to_string(goal));
            json level = Level();
            json tiles = json::array();
            // After the swap the bottom row is R R R B. With the reds gone it becomes Y B B B, and
            // with the blues gone Y Y Y O.
            for (const char* row : {"GYYG", "YRBO", "RBRB"})
                for (const char* c = row; *c; ++c)
                    tiles.push_back({{"$type", "Korvane.Game.Common.CandyTile"}, {"type", names.at(*c)}});
            level["tiles"] = tiles;
            // Red, blue and green are missing from this list, though the tiles placed above use
            // them.
            level["availableColors"] = {"Orange", "Purple", "Yellow"};
            // The same limit of 1 means one move or one second, so both ways of running out are
            // tried on the same board.
            level["limitType"] = limitType, level["limit"] = 1;
            level["goals"][0]["score"] = goal;
            std::ofstream(dir_ / "assets" / "Levels" / "1.json") << level.dump();
            // The long wait covers the whole cascade and the popup that follows it; a dump taken
            // earlier could show the board still moving.
            const Outcome run = Run({Script("wait 2.5\nswap 1,1:1,2\nwait 12\ndump\n"), "--level", "1"});
            ASSERT_EQ(run.status, 0) << run.err;
            const auto dumps = Dumps(run.out);
            ASSERT_EQ(dumps.size(), 1u);
            const json& end = dumps[0];
            if (goal == 150) {
                // Only the first popup is compared, so another one above the win popup does no
                // harm. The loss below asks for exactly one.
                EXPECT_EQ(end["popups"][0], "Popups/WinPopup") << end.dump();
                EXPECT_EQ(end["store"]["next_level"], 2);
            } else {
                EXPECT_EQ(end["popups"], json({"Popups/NoMovesOrTimePopup"})) << end.dump();
            }
        }
    }
}

TEST_F(ScriptCommand, PushMessagesAreLoggedAndEventsReachTheDumpAndTheFile) {
    const std::string events = (dir_ / "events.jsonl").string();
    // No level is named: a push message does not need one.
    const Outcome run =
        Run({Script("push Lives are full | Come back and play\ndump\n"), "--analytics", events});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("Received a new message from : Monster Match"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("registration token"), std::string::npos) << "a debug line, off the terminal";
    // Parses the whole output at once, so the log line about the message must have gone to
    // standard error, and there must be exactly one dump.
    const json dump = json::parse(run.out);
    ASSERT_TRUE(dump["events"].is_array());
    EXPECT_TRUE(dump["events"].empty());  // nothing the player did yet

    // Without the bar the title and the body cannot be told apart, so the line is refused before
    // anything runs.
    const Outcome bad = Run({Script("push no bar here\n")});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("push needs TITLE | BODY"), std::string::npos);
}

}  // namespace

namespace {

// The first steps of every run from the title screen: today's bonus, then the map.
constexpr const char* kToTheMap = "wait 1\n"
                                  "tap CollectButton\n"
                                  "wait 1\n"
                                  "tap PlayButton\n"
                                  "wait 1.5\n";
// From the map into level 1, past its goals.
constexpr const char* kIntoLevelOne = "tap LevelButton1\n"
                                      "wait 0.6\n"
                                      "tap PlayButton\n"
                                      "wait 4\n";
// A fixed start for the program's clock, so that the day's bonus, spins and countdowns do not
// depend on when the tests run. The wheel test writes this same day into its store as 03/07/2026;
// the two have to be changed together.
constexpr const char* kNow = "2026-03-07 10:00:00";

// The instant "next_life_time" names, in seconds since 1970 UTC: bits 0 to 61 are
// 100-ns ticks since year 1 of the instant in UTC, bit 63 marks a local time.
double DueTime(const json& dump) {
    // With bit 63 set the signed value is negative, which is all the check below has to look at.
    // That check is an EXPECT because an ASSERT cannot be used in a function that returns a value.
    const auto value = std::stoll(dump["store"]["next_life_time"].get<std::string>());
    EXPECT_LT(value, 0) << "the local-time mark";
    // Keeps bits 0 to 61 and drops the two marks above them.
    const long long ticks = value & ((1LL << 62) - 1);
    // There are ten million ticks in a second, and 62135596800 seconds from the start of year 1 to
    // 1970: 621355968000000000 ticks give 0.
    return static_cast<double>(ticks) / 1e7 - 62135596800.0;
}

// Lives across a lost level, a restart, time in the background and a clock set back.
TEST_F(ScriptCommand, LivesComeBackOnTheClockAcrossRestartsAndTheBackground) {
    json level = Level();
    level["limit"] = 1;  // the one move does not reach the score
    std::ofstream(dir_ / "assets" / "Levels" / "1.json") << level.dump();
    const std::string store = (dir_ / "store.sqlite").string();
    // The seven dumps are, in order: the lost level, the map, the title after a restart, the
    // return after half an hour away, the restart after quitting in mid-level, the restart with
    // the clock set back, and the return after another half hour. The checks below go by these
    // positions, so a dump added in between shifts the ones after it.
    const Outcome run = Run({Script(std::string(kToTheMap) + kIntoLevelOne +
                                    "swap 1,0:0,0\n"
                                    "wait 4\n"
                                    "tap ExitButton       # no extra moves: the level is lost\n"
                                    "wait 1\n"
                                    "dump\n"
                                    "tap CloseButton      # back to the map\n"
                                    "wait 1.5\n"
                                    "dump\n"
                                    "restart\n"
                                    "wait 1\n"
                                    "dump\n"
                                    "background 1800\n"
                                    "wait 0.1\n"
                                    "dump\n"
                                    // Quitting in the middle of a level costs its life; then
                                    // the clock goes back two hours.
                                    "tap PlayButton\n"
                                    "wait 1.5\n" +
                                    kIntoLevelOne +
                                    "restart\n"
                                    "wait 0.1\n"
                                    "dump\n"
                                    "clock -7200\n"
                                    "restart\n"
                                    "wait 0.1\n"
                                    "dump\n"
                                    "background 1800\n"
                                    "wait 0.1\n"
                                    "dump\n"),
                             "--store", store, "--now", kNow});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto dumps = Dumps(run.out);
    ASSERT_EQ(dumps.size(), 7u);
    // The program's own parser turns the local time into an instant, so the comparisons hold in
    // any time zone.
    const auto start = App::ParseLocalDateTime(kNow);
    ASSERT_TRUE(start);

    const json& lost = dumps[0];
    EXPECT_EQ(lost["popups"], json({"Popups/LosePopup"})) << lost.dump();
    EXPECT_EQ(lost["store"]["num_lives"], 4);
    const double due = DueTime(lost);
    // A life takes 1800 seconds. The waits before the exit add up to 12.1 seconds, so the due time
    // is expected some 1812 after the start; the 30 seconds leave room for the steps themselves.
    EXPECT_GT(due, *start + 1800);
    EXPECT_LT(due, *start + 1800 + 30) << "one period from the loss";

    const json& map = dumps[1];
    EXPECT_EQ(map["scene"], "LevelScene");
    EXPECT_EQ(map["texts"]["NumLives"], "4");
    // About 2.5 seconds of the 30 minutes have gone, so the minutes read 29. The seconds are left
    // out, as they hang on the exact frame.
    EXPECT_EQ(map["texts"]["TimeToNextLife"].get<std::string>().substr(0, 3), "29:") << map["texts"].dump();

    const json& restarted = dumps[2];
    EXPECT_EQ(restarted["scene"], "HomeScene");
    EXPECT_EQ(restarted["store"]["num_lives"], 4) << "leaving from the map costs nothing";
    EXPECT_NEAR(DueTime(restarted), due, 2) << "the countdown went on where it was";
    EXPECT_EQ(restarted["texts"]["NumLives"], "4");

    const json& away = dumps[3];
    // The 1800 seconds away and the few seconds already counted down go past the due time, so the
    // life is there on return, and five is the full number.
    EXPECT_EQ(away["store"]["num_lives"], 5);
    EXPECT_EQ(away["texts"]["TimeToNextLife"], "Full");

    const json& quit = dumps[4];
    EXPECT_EQ(quit["store"]["num_lives"], 4);
    // A new countdown that began with this second loss, not the one that started at due.
    const double quitDue = DueTime(quit);

    // Set back two hours the due time lies two and a half hours ahead: it counts as
    // one period, no more.
    const json& setBack = dumps[5];
    EXPECT_EQ(setBack["store"]["num_lives"], 4);
    EXPECT_EQ(setBack["texts"]["TimeToNextLife"], "30:00");
    // The stored time itself is moved: the clock now shows 7200 less, and one period from there is
    // 7200 before the earlier due time. Without this the life would be two and a half hours away.
    EXPECT_NEAR(DueTime(setBack), quitDue - 7200, 2);
    const json& later = dumps[6];
    // Half an hour is enough again, which shows that the shortened countdown is the one in force.
    EXPECT_EQ(later["store"]["num_lives"], 5);
    EXPECT_EQ(later["texts"]["NumLives"], "5");
}

// The coin shop from the map: a pack bought through the store's sheet, one cancelled
// and one declined. Only the approved one credits.
TEST_F(ScriptCommand, TheCoinShopSellsAPackAndACancelOrADeclineGivesNothing) {
    // Each purchase ends in an alert that OkButton closes, so that the next pack can be pressed.
    // The buttons count from 1, one pack for each outcome.
    const Outcome run = Run({Script(std::string(kToTheMap) + "tap BuyCoinsButton\n"
                                                             "wait 0.6\n"
                                                             "dump\n"
                                                             "tap PurchaseButton1\n"
                                                             "wait 0.5\n"
                                                             "tap BuyProductButton\n"
                                                             "wait 1.5\n"
                                                             "dump\n"
                                                             "tap OkButton\n"
                                                             "wait 0.6\n"
                                                             "tap PurchaseButton2\n"
                                                             "wait 0.5\n"
                                                             "tap CancelPurchaseButton\n"
                                                             "wait 1\n"
                                                             "dump\n"
                                                             "tap OkButton\n"
                                                             "wait 0.6\n"
                                                             "tap PurchaseButton3\n"
                                                             "wait 0.5\n"
                                                             "tap DeclinePaymentButton\n"
                                                             "wait 1\n"
                                                             "dump\n"),
                             "--now", kNow});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto dumps = Dumps(run.out);
    ASSERT_EQ(dumps.size(), 4u);
    // The size of the pack is read from the configuration the program was given, so a change to
    // the shop's packs does not break the test. PurchaseButton1 belongs to entry 0.
    const json config = json::parse(std::ifstream(dir_ / "assets" / "game_configuration.json"));
    const int pack = config["iapItems"][0]["numCoins"];
    // Taken after the day's bonus and before any purchase, so the bonus need not be known here.
    const int coins = dumps[0]["store"]["num_coins"];
    EXPECT_EQ(dumps[0]["popups"], json({"Popups/BuyCoinsPopup"}));

    const json& bought = dumps[1];
    EXPECT_EQ(bought["store"]["num_coins"], coins + pack);
    // The list runs from the bottom up: the shop stays open under the alert.
    EXPECT_EQ(bought["popups"], json({"Popups/BuyCoinsPopup", "Popups/AlertPopup"}));
    EXPECT_EQ(bought["texts"]["BodyText"], "You purchased " + std::to_string(pack) + " coins!");
    EXPECT_EQ(bought["texts"]["NumCoins"], bought["texts"]["Balance/NumCoins"]) << "the map's bar follows";

    struct Refusal {
        std::size_t dump;
        const char* reason;
    };
    for (const Refusal& r : {Refusal{2, "User cancelled."}, Refusal{3, "Payment was declined."}}) {
        const json& d = dumps[r.dump];
        // The first pack is still counted, so the sum must stand where the approved purchase left
        // it.
        EXPECT_EQ(d["store"]["num_coins"], coins + pack) << r.reason;
        const std::string body = d["texts"]["BodyText"];
        EXPECT_NE(body.find("There was an error when purchasing"), std::string::npos) << body;
        EXPECT_NE(body.find(r.reason), std::string::npos) << body;
    }
    // The key has to be spelled just as the program stores it, capital O included.
    EXPECT_EQ(dumps[3]["store"]["Buy COins"], 3) << "every press counts, bought or not";
}

// With too few coins the paid spin leads to the coin shop, and closing the shop brings
// the wheel back: first empty-handed, then with a pack bought, which pays for the spin.
TEST_F(ScriptCommand, APaidSpinShortOfCoinsGoesToTheShopAndBackToTheWheel) {
    const std::string store = (dir_ / "store.sqlite").string();
    {
        // The block ends the store's life, and with it the hold on the file, before the program
        // opens the same one.
        Engine::KeyValueStore kv(store);  // today's bonus and free and advert spins are used up
        // The same day as kNow. With the bonus taken there is no CollectButton, which is why the
        // script below goes straight to PlayButton.
        kv.SetString("date_last_played", "03/07/2026 00:00:00");
        kv.SetInt("daily_bonus_day", 0);
        kv.SetString("date_last_spin", "03/07/2026 00:00:00");
        kv.SetInt("isRewardAdsEnabled", 0);
        kv.SetInt("num_spins", 1);
        // One coin short of the 500 that the spin costs.
        kv.SetInt("num_coins", 499);
    }
    // The first tap on SpinButton opens the shop instead of turning the wheel. The same is done
    // twice, once leaving without a pack and once with one, and only the third press spins.
    const Outcome run = Run({Script("wait 1\n"
                                    "tap PlayButton\n"
                                    "wait 1.5\n"
                                    "tap SpinWheelButton\n"
                                    "wait 0.6\n"
                                    "tap SpinButton\n"
                                    "wait 1\n"
                                    "dump\n"
                                    "tap CloseButton      # the shop, empty-handed\n"
                                    "wait 1\n"
                                    "dump\n"
                                    "tap SpinButton\n"
                                    "wait 1\n"
                                    "tap PurchaseButton1\n"
                                    "wait 0.5\n"
                                    "tap BuyProductButton\n"
                                    "wait 1.5\n"
                                    "tap OkButton\n"
                                    "wait 0.6\n"
                                    "tap CloseButton\n"
                                    "wait 1\n"
                                    "dump\n"
                                    "tap SpinButton\n"
                                    "wait 0.3\n"
                                    "dump\n"
                                    "wait 5\n"
                                    "dump\n"),
                             "--store", store, "--now", kNow});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto dumps = Dumps(run.out);
    ASSERT_EQ(dumps.size(), 5u);
    const json config = json::parse(std::ifstream(dir_ / "assets" / "game_configuration.json"));
    const int pack = config["iapItems"][0]["numCoins"];

    EXPECT_EQ(dumps[0]["popups"], json({"Popups/BuyCoinsPopup"}));
    // The first dump is taken in the shop and the second back at the wheel: neither the way there
    // nor the way back may cost coins or a spin.
    for (const auto& d : {dumps[0], dumps[1]}) {  // nothing charged, nothing drawn
        EXPECT_EQ(d["store"]["num_coins"], 499);
        EXPECT_EQ(d["store"]["num_spins"], 1);
    }
    for (const auto& d : {dumps[1], dumps[2]}) {
        EXPECT_EQ(d["popups"], json({"Popups/SpinWheelPopup"}));
        EXPECT_EQ(d["texts"]["CostText"], "500");  // still the paid spin
    }
    // The pack is credited but the spin is not yet paid: coming back from the shop must not start
    // the wheel by itself.
    EXPECT_EQ(dumps[2]["store"]["num_coins"], 499 + pack);
    // Taken 0.3 seconds after the press, while the wheel still turns, so the price is seen on its
    // own, before a prize could change the sum.
    EXPECT_EQ(dumps[3]["store"]["num_coins"], 499 + pack - 500);
    EXPECT_EQ(dumps[3]["store"]["num_spins"], 2);
    EXPECT_EQ(dumps[4]["popups"], json({"Popups/SpinWheelPrizePopup"}));
}

// Each action a player takes raises its counter and sends its event once.
TEST_F(ScriptCommand, EveryAnalyticsEventCarriesItsCounter) {
    // One expected event without its time; value is the counter's number at that moment, so a
    // second press is listed with 2.
    struct Event {
        const char* event;
        const char* parameter;
        int value;
    };
    // Events are compared as a full list in order, while counters are only looked up, so a counter
    // not listed is not checked.
    struct Case {
        const char* name;
        std::string steps;  // after the day's bonus, on the title screen
        std::vector<Event> events;
        std::vector<std::pair<const char*, int>> counters;
    };
    // Shorter than kToTheMap because the loop below has collected the bonus already.
    const std::string toMap = "tap PlayButton\nwait 1.5\n";
    // One spin to its end, with the prize put away by the tap on Button. The advert case needs it
    // first, so that the wheel then offers RewardAdsButton.
    const std::string spinOnce =
        "tap SpinWheelButton\nwait 0.6\ntap SpinButton\nwait 5\ntap Button\nwait 1\n";
    // Two points are easy to miss. A press while the wheel turns counts as another Use_Spin, and
    // an advert spin sends Use_Spin without a press on SpinButton. An advert watched for 5.5
    // seconds sends Reward_Ads; one closed after 2 sends nothing.
    const std::vector<Case> cases = {
        {"settings twice",
         "tap SettingsButton\nwait 0.6\ntap CloseButton\nwait 0.6\ntap SettingsButton\nwait 0.2\n",
         {{"Setting_Button", "How_Many_Time_Setting_Button", 1},
          {"Setting_Button", "How_Many_Time_Setting_Button", 2}},
         {{"Setting Button", 2}}},
        {"a level's start popup",
         toMap + "tap LevelButton1\nwait 0.6\n",
         {{"Level_Start", "Number_OF_CURRENT_LEVEL", 1}},
         {}},
        {"a coin pack pressed and cancelled",
         toMap + "tap BuyCoinsButton\nwait 0.6\ntap PurchaseButton2\nwait 0.5\ntap "
                 "CancelPurchaseButton\nwait 0.5\n",
         {{"Buy_Coins", "How_Many_Time_Buy_Coins", 1}},
         {{"Buy COins", 1}}},
        {"the spin button pressed again while the wheel turns",
         toMap + "tap SpinWheelButton\nwait 0.6\ntap SpinButton\nwait 0.6\ntap SpinButton\nwait 0.2\n",
         {{"Enter_In_Spin", "How_Many_Time_Enter_In_Spin", 1},
          {"Use_Spin", "How_Many_Time_Use_Spin", 1},
          {"Use_Spin", "How_Many_Time_Use_Spin", 2}},
         {{"Enter on Spin", 1}, {"Use Spin", 2}}},
        {"the wheel's advert spin",
         toMap + spinOnce +
             "tap SpinWheelButton\nwait 1\ntap RewardAdsButton\nwait 5.5\n"
             "tap CloseAdButton\nwait 0.2\n",
         {{"Enter_In_Spin", "How_Many_Time_Enter_In_Spin", 1},
          {"Use_Spin", "How_Many_Time_Use_Spin", 1},
          {"Enter_In_Spin", "How_Many_Time_Enter_In_Spin", 2},
          {"Ads_On_Spin", "How_Many_Time_Ads_On_Spin", 1},
          {"Reward_Ads", "How_Many_Time_Reward_Ads", 1},
          {"Use_Spin", "How_Many_Time_Use_Spin", 2}},
         {{"Ads on Spin", 1}, {"Reward Ads", 1}, {"Use Spin", 2}}},
        {"the map's coin advert watched",
         toMap + "wait 1\ntap CoinsRewardedAdButton\nwait 5.5\ntap CloseAdButton\nwait 0.2\n",
         {{"Reward_Ads", "How_Many_Time_Reward_Ads", 1}},
         {{"Reward Ads", 1}}},
        {"the map's coin advert closed early",
         toMap + "wait 1\ntap CoinsRewardedAdButton\nwait 2\ntap CloseAdButton\nwait 0.2\n",
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts the program afresh with no store named, so the counters begin at zero.
        const Outcome run =
            Run({Script("wait 1\ntap CollectButton\nwait 1\n" + c.steps + "dump\n"), "--now", kNow});
        ASSERT_EQ(run.status, 0) << run.err;
        const json dump = json::parse(run.out);
        // The tap on CollectButton sends this event before the case's own steps, so each list
        // begins with it.
        json expected =
            json::array({{{"event", "Daily_Bonus"}, {"parameter", "Daily_Bonus_Info"}, {"value", 1}}});
        for (const Event& e : c.events)
            expected.push_back({{"event", e.event}, {"parameter", e.parameter}, {"value", e.value}});
        json sent = json::array();
        // A copy, since the time is erased after its type has been checked: its value differs with
        // the moment, and the rest can then be compared exactly.
        for (json e : dump["events"]) {
            EXPECT_TRUE(e["time"].is_string() || e["time"].is_number()) << e.dump();
            e.erase("time");
            sent.push_back(e);
        }
        // Compares the whole arrays, so an event sent twice, out of order or not expected at all
        // fails the case.
        EXPECT_EQ(sent, expected);
        EXPECT_EQ(dump["store"]["DailyBonus"], 1);
        for (const auto& [key, value] : c.counters) EXPECT_EQ(dump["store"][key], value) << key;
    }
}

}  // namespace

namespace {

// Quitting costs a life only while the level is still being played: not on the win
// popup, and not a second one on the lose popup.
TEST_F(ScriptCommand, QuittingCostsALifeOnlyWhileTheLevelIsUndecided) {
    // Each case plays a level into one state and then quits by restarting. limit and goal decide
    // which state a single swap of 60 points leads to.
    struct Case {
        const char* name;
        int limit, goal;
        std::string steps;
        int livesAfterQuit;
    };
    // With a goal of 50 the swap wins; with 5000 and a limit of 1 it uses the last move and does
    // not reach the goal. In the last case the life is already gone before the restart, so a
    // second charge would leave 3, not 4.
    const Case cases[] = {
        {"in play", 10, 5000, "", 4},
        {"out of moves, offered more", 1, 5000, "swap 1,0:0,0\nwait 4\n", 4},
        {"won", 10, 50, "swap 1,0:0,0\nwait 4\n", 5},
        {"lost", 1, 5000, "swap 1,0:0,0\nwait 4\ntap ExitButton\nwait 1\n", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json level = Level();
        level["limit"] = c.limit;
        level["goals"][0]["score"] = c.goal;
        std::ofstream(dir_ / "assets" / "Levels" / "1.json") << level.dump();
        // The first dump is there for the failure message, which shows the popups open at the
        // quit. The lives are read from the second, after the restart. No store file is named, yet
        // the loss must still show after the restart.
        const Outcome run = Run({Script("wait 2.7\n" + c.steps + "dump\nrestart\ndump\n"), "--level", "1"});
        ASSERT_EQ(run.status, 0) << run.err;
        const auto dumps = Dumps(run.out);
        ASSERT_EQ(dumps.size(), 2u);
        EXPECT_EQ(dumps[1]["store"]["num_lives"], c.livesAfterQuit) << dumps[0]["popups"].dump();
    }
}

}  // namespace
