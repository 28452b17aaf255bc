// The level designers' commands end to end: validate reports every fault with its file
// and member and sets the status; board prints the built board in the grammar and
// reproduces it from a seed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "RunMain.h"
#include "RunProgram.h"

namespace fs = std::filesystem;

namespace {

using TestSupport::Main;

// Gives a test a scratch directory named after the process id, so that test processes running side
// by side do not share files. It is deleted after the test, which lets two tests both write a
// "bad.json".
class LevelTools : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("mm-level-tools-" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
    // The stream is a temporary, destroyed at the end of its statement, so the file is flushed and
    // closed before the path is returned and a command reads it. Tests also use the returned path
    // as the expected start of a message.
    std::string Write(const std::string& name, const std::string& text) {
        const auto path = dir / name;
        std::ofstream(path) << text;
        return path.string();
    }
};

// A bare JSON member without braces or commas around it: whoever splices it in supplies the comma
// before it and whatever closes the object.
const std::string kBoosters =
    R"("availableBoosters": {"Lollipop": true, "Bomb": true, "Switch": true, "ColorBomb": true})";
const std::string kLevel1 = std::string(MM_SOURCE_DIR) + "/assets/Levels/1.json";
const std::string kConfig = std::string(MM_SOURCE_DIR) + "/assets/game_configuration.json";

TEST_F(LevelTools, ValidateIsQuietAndSucceedsOnTheShippedFiles) {
    const auto run = Main({"validate", kLevel1, kConfig});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.out, "");
}

TEST_F(LevelTools, ValidatePrintsOneLinePerFaultWithFileAndMember) {
    const auto good = Write(
        "good.json",
        R"({"width": 2, "height": 1, "tiles": [{}, {}], "limit": 5, "availableColors": ["Red", "Blue", "Green"], )" +
            kBoosters + "}");
    // "Blu" is the one fault in this file. The good file is named before it in the run below and
    // must add no line of its own.
    const auto bad = Write(
        "bad.json", R"({"width": 2, "height": 1, "limit": 5, "availableColors": ["Red", "Blue", "Green"],
        "tiles": [{"$type": "Korvane.Game.Common.CandyTile", "type": "Blu"}, {}], )" +
                        kBoosters + "}");
    const auto run = Main({"validate", good, bad, (dir / "missing.json").string()});
    EXPECT_EQ(run.status, 1);
    std::istringstream lines(run.out);
    std::vector<std::string> faults;
    for (std::string line; std::getline(lines, line);) faults.push_back(line);
    // Asserted rather than expected, because the next two checks index the vector.
    ASSERT_EQ(faults.size(), 2u) << run.out;
    // rfind with position 0 can match at the very start and nowhere else, so this is a "starts
    // with" test. The wording after the member's name is left free.
    EXPECT_EQ(faults[0].rfind(bad + ": tiles[0].type: ", 0), 0u) << faults[0];
    EXPECT_EQ(faults[1].rfind((dir / "missing.json").string() + ": ", 0), 0u) << faults[1];

    // The statuses are kept apart: 0 for no faults, 1 for faults found, 2 for a command that
    // cannot run as given.
    EXPECT_EQ(Main({"validate", good}).status, 0);
    EXPECT_EQ(Main({"validate"}).status, 2);  // no file named
}

// A layout whose refill can stop is a warning on stderr: the file still validates.
TEST_F(LevelTools, ValidateWarnsAboutLayoutsThatCanStopTheRefill) {
    const std::string crate = R"({"$type": "Korvane.Game.Common.SpecialBlockTile", "type": "Unbreakable"})";
    const std::string chocolate = R"({"$type": "Korvane.Game.Common.SpecialBlockTile", "type": "Chocolate"})";
    // Nine tiles in rows of three: index 1 is the crate at (1, 0), index 2 the chocolate at (2, 0)
    // and index 6 the chocolate at (0, 2). The last one is in the bottom row with nothing below it
    // to refill, so two warnings are expected and not three.
    const auto risky = Write("risky.json", R"({"width": 3, "height": 3, "limit": 5,
        "availableColors": ["Red", "Blue", "Green"], "tiles": [{}, )" +
                                               crate + R"(, )" + chocolate + R"(,
        {}, {}, {}, )" + chocolate + R"(, {}, {}], )" +
                                               kBoosters + "}");
    const auto run = Main({"validate", risky});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              risky + ": warning: the steel crate at (1, 0) stops the refill of the 2 cells below it\n" +
                  risky +
                  ": warning: the chocolate at (2, 0) stops the refill of the 2 cells below it until it is "
                  "broken\n");
    EXPECT_EQ(Main({"validate", kLevel1}).err, "");
}

TEST_F(LevelTools, BoardPrintsTheBuiltBoardInTheGrammar) {
    // All six cells are spelled out, so the output can be compared exactly without a seed. The
    // list runs row by row: the hole is (2, 0), the null is (1, 1) and the watermelon is (2, 1).
    const auto level =
        Write("level.json",
              R"({"width": 3, "height": 2, "limit": 5, "availableColors": ["Red", "Blue", "Green"], )" +
                  kBoosters + R"(, "tiles": [
        {"$type": "Korvane.Game.Common.CandyTile", "type": "RedCandy", "elementType": "Honey"},
        {"$type": "Korvane.Game.Common.SpecialCandyTile", "type": "BlueCandyVerticalStriped"},
        {"$type": "Korvane.Game.Common.HoleTile", "elementType": "Ice"},
        {"$type": "Korvane.Game.Common.SpecialBlockTile", "type": "Chocolate"},
        null,
        {"$type": "Korvane.Game.Common.CollectableTile", "type": "Watermelon", "elementType": "Syrup2"}]})");
    const auto run = Main({"board", "--level-file", level, "--config", kConfig});
    EXPECT_EQ(run.status, 0) << run.err;
    // The tiles come first, then a blank line, then the layers. Columns are padded to their widest
    // entry: "Bv" makes the second column two wide, so the "." under it is followed by two spaces.
    // A hole still shows its ice in the layer block.
    EXPECT_EQ(run.out, "R Bv x\nC .  wm\n\nh . i\n. . S\n");
}

TEST_F(LevelTools, BoardIsReproducedFromASeed) {
    const auto first = Main({"board", "--level-file", kLevel1, "--seed", "11"});
    // The seed stands before the command here and after it above; both orders must be accepted and
    // give the same board.
    const auto second = Main({"--seed", "11", "board", "--level-file", kLevel1});
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out, second.out);
    // Nine rows of nine, a blank line, nine rows of layers.
    std::istringstream lines(first.out);
    std::vector<std::string> rows;
    for (std::string line; std::getline(lines, line);) rows.push_back(line);
    ASSERT_EQ(rows.size(), 19u);
    EXPECT_EQ(rows[9], "");
}

TEST_F(LevelTools, BoardRefusesABrokenLevel) {
    // Two by two needs four tiles and the list has one. Where validate reports a fault with status
    // 1, board gives up with 2 and prints no partial board.
    const auto level = Write(
        "broken.json",
        R"({"width": 2, "height": 2, "tiles": [{}], "limit": 5, "availableColors": ["Red", "Blue", "Green"], )" +
            kBoosters + "}");
    const auto run = Main({"board", "--level-file", level});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(level + ": tiles"), std::string::npos) << run.err;
    EXPECT_EQ(Main({"board", "--level-file", (dir / "none.json").string()}).status, 2);
}

TEST_F(LevelTools, TheBuiltProgramSetsTheStatus) {
    // Text that is not JSON at all counts as a fault in the file, so the status is 1 and not 2.
    // This goes through RunProgram, where the tests above call Main.
    const auto bad = Write("bad.json", "{ not json");
    EXPECT_EQ(TestSupport::RunProgram({"validate", bad}, dir).status, 1);
}

}  // namespace

namespace {

// The content the game ships, as CI proves it: every level file and the configuration
// read cleanly, and the greedy bot wins every level at least once.
std::vector<std::string> ShippedLevelFiles() {
    // Counts up from 1 and stops at the first number without a file: with 1, 2 and 4 on disk it
    // returns two paths. The test below relies on this to notice a gap.
    std::vector<std::string> files;
    for (int n = 1; fs::exists(fs::path(MM_SOURCE_DIR) / "assets/Levels" / (std::to_string(n) + ".json"));
         ++n)
        files.push_back((fs::path(MM_SOURCE_DIR) / "assets/Levels" / (std::to_string(n) + ".json")).string());
    return files;
}

TEST(ShippedContent, LevelsAreNumberedWithoutGapsAndEveryFileValidates) {
    const auto files = ShippedLevelFiles();
    EXPECT_GE(files.size(), 30u);
    // Counts the .json files whatever their names, so with 1, 2 and 4 on disk this gives 3 against
    // the 2 reached by counting, and the comparison fails.
    int onDisk = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(MM_SOURCE_DIR) / "assets/Levels"))
        onDisk += entry.path().extension() == ".json";
    EXPECT_EQ(onDisk, int(files.size())) << "a level file past a gap in the numbers is never reached";

    std::vector<std::string> args{"validate", kConfig};
    args.insert(args.end(), files.begin(), files.end());
    const auto run = Main(args);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.out, "");
}

// Every shipped level is won at least once by the greedy bot, through the game's own
// input. Optimised builds play each a few dozen times; sanitizer and debug builds are
// many times slower, so there every level is only played through twice to the end.
#if defined(__SANITIZE_ADDRESS__) || !defined(NDEBUG)
constexpr bool kSlowBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
// The __has_feature calls sit in a nested #if because a preprocessor without that feature cannot
// parse them, even after a defined() test on the same line.
constexpr bool kSlowBuild = true;
#else
constexpr bool kSlowBuild = false;
#endif
#else
constexpr bool kSlowBuild = false;
#endif

TEST_F(LevelTools, EveryShippedLevelIsWonByTheGreedyBot) {
    // Two plays are too few to demand a win, so slow builds check just that no play gets stuck.
    const int plays = kSlowBuild ? 2 : 24;
    const auto run = TestSupport::RunProgram({"bot", "--all-levels", "--policy", "greedy", "--plays",
                                              std::to_string(plays), "--seed", "1", "--jobs", "4", "--json"},
                                             dir);
    ASSERT_EQ(run.status, 0) << run.err;
    // The last argument turns exceptions off: output that is not JSON becomes a discarded value,
    // which fails the is_object check below and gets printed instead of throwing.
    const auto doc = nlohmann::json::parse(run.out, nullptr, false);
    ASSERT_TRUE(doc.is_object()) << run.out;
    // Compared with the files on disk, so a level the bot left out is noticed even though the loop
    // below would never visit it.
    EXPECT_EQ(doc["levels"].size(), ShippedLevelFiles().size());
    for (const auto& level : doc["levels"]) {
        SCOPED_TRACE("level " + level["level"].dump());
        EXPECT_EQ(level["greedy"]["stuck"], 0);
        if (!kSlowBuild) {
            EXPECT_GT(level["greedy"]["wins"].get<int>(), 0) << level["greedy"].dump();
        }
    }
}

}  // namespace
