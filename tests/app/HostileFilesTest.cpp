// Files anyone can put on disk, through every command that reads them: each is a
// fault that names the file and the member, `validate` goes on to the next file,
// `board` and `sim` stop with status 2, and nothing crashes, hangs or floods memory.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "RunMain.h"
#include "RunProgram.h"
#include "engine/Store.h"
#include "engine/TextFile.h"

namespace fs = std::filesystem;

namespace {

using TestSupport::Main;

// Used to build nesting far too deep to write out by hand; n = 0 gives an empty string.
std::string Repeat(const std::string& s, int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += s;
    return text;
}

// A valid 3 x 1 level, changed by its fields; `before` and `after` are extra members.
struct Level {
    // The fields are JSON text and not values, so a case can hold what no C++ number could, such
    // as 1e309. Designated initializers must follow this order of declaration. `before` has to end
    // with a comma and `after` has to begin with one, or the result is no longer valid JSON.
    std::string before, after, width = "3", height = "1", colours = R"(["Red", "Blue", "Green"])",
                               limit = "5";
    // The list of three tiles does not follow width and height, so a 500 x 500 case still writes
    // three tiles and its fault must come from the size itself.
    std::string Text() const {
        return "{" + before + R"("width": )" + width + R"(, "height": )" + height +
               R"(, "tiles": [{}, {}, {}], "availableColors": )" + colours + R"(, "limit": )" + limit +
               R"(, "availableBoosters": {"Lollipop": true, "Bomb": true, "Switch": true, "ColorBomb": true})" +
               after + "}";
    }
};

struct Hostile {
    const char* name;
    std::string text;
    // Dots lead into objects and brackets into lists, as in tiles[0].elementType.
    std::string member;   // the member path the fault names
    std::string message;  // part of the fault
};

// The framework finds this by argument type and prints the name; otherwise a failure would dump
// the whole struct, including texts of hundreds of thousands of brackets.
void PrintTo(const Hostile& h, std::ostream* os) { *os << h.name; }

class HostileLevel : public ::testing::TestWithParam<Hostile> {
protected:
    // The process id keeps test processes that run side by side out of each other's folder, which
    // TearDown deletes whole.
    fs::path dir = fs::temp_directory_path() / ("mm-hostile-" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_P(HostileLevel, IsAFaultNamingTheFileAndMemberInEveryCommand) {
    const auto& h = GetParam();
    const auto file = (dir / "level.json").string();
    // Binary mode writes the text byte for byte.
    std::ofstream(file, std::ios::binary) << h.text;
    const auto good = (dir / "good.json").string();
    std::ofstream(good) << Level{}.Text();

    // validate goes on past the hostile file to the next one.
    const auto validate = Main({"validate", file, good, (dir / "missing.json").string()});
    // One bad file is enough for status 1, although good.json between the other two is valid.
    EXPECT_EQ(validate.status, 1);
    std::istringstream lines(validate.out);
    std::string first, line;
    std::getline(lines, first);
    // rfind with position 0 matches only at the start, so the line must open with the file and
    // then the member.
    EXPECT_EQ(first.rfind(file + ": " + h.member + ": ", 0), 0u) << first;
    EXPECT_NE(first.find(h.message), std::string::npos) << first;
    // Starting from the first line means that output of a single line fails the check below, which
    // wants missing.json on the last line: proof that validate reached the end of its list.
    std::string last = first;
    while (std::getline(lines, line)) last = line;
    EXPECT_EQ(last.rfind((dir / "missing.json").string() + ": ", 0), 0u) << validate.out;

    const auto board = Main({"board", "--level-file", file});
    EXPECT_EQ(board.status, App::kUsageError) << board.err;
    EXPECT_NE(board.err.find(h.member + ": "), std::string::npos) << board.err;
    // The swap names two neighbouring cells that exist on a 3 x 1 board, so the error comes from
    // the file and not from the argument. The empty output shows that nothing was played first.
    const auto sim = Main({"sim", "--level-file", file, "--swap", "0,0:1,0"});
    EXPECT_EQ(sim.status, App::kUsageError) << sim.err;
    EXPECT_EQ(sim.out, "");
}

// The nesting paths name the first value at depth 65. For arrays, the root object is 1 and `notes`
// is 2, so 63 times [0] makes 65. For objects, the root is 1, `tiles` 2, tiles[1] 3 and `x` 4, so
// 61 times .y makes 65. Colours are counted by different names: Red, Blue, Red has three entries
// but only two colours. A 1 followed by 400 zeros is 1e400, past the largest double of about
// 1.8e308.
INSTANTIATE_TEST_SUITE_P(
    Table, HostileLevel,
    ::testing::Values(
        Hostile{"NumberPastADouble", Level{.limit = "1e309"}.Text(), "limit",
                "1e309 is out of the number range"},
        Hostile{"NegativeNumberInAnUnknownList", Level{.before = R"("notes": [1, -2e400], )"}.Text(),
                "notes[1]", "out of the number range"},
        Hostile{"FourHundredDigits", Level{.before = R"("score1": 1)" + std::string(400, '0') + ", "}.Text(),
                "score1", "out of the number range"},
        Hostile{"ArraysNestedDeep",
                Level{.before = R"("notes": )" + Repeat("[", 5000) + Repeat("]", 5000) + ", "}.Text(),
                "notes" + Repeat("[0]", 63), "more than 64 deep"},
        Hostile{"ObjectsNestedDeepInATile",
                R"({"tiles": [{}, {"x": )" + Repeat(R"({"y": )", 300000) + "1" + Repeat("}", 300000) + "}]}",
                "tiles[1].x" + Repeat(".y", 61), "more than 64 deep"},
        Hostile{"MemberGivenTwice", Level{.after = R"(, "limit": 3)"}.Text(), "limit", "more than once"},
        Hostile{
            "MemberGivenTwiceInATile",
            R"({"tiles": [{"elementType": "Ice", "$type": "Korvane.Game.Common.LevelTile", "elementType": "Honey"}]})",
            "tiles[0].elementType", "more than once"},
        Hostile{"OneColour", Level{.colours = R"(["Red"])"}.Text(), "availableColors", "at least 3"},
        Hostile{"TwoColoursNamedThrice", Level{.colours = R"(["Red", "Blue", "Red"])"}.Text(),
                "availableColors", "holds 2 different colours"},
        Hostile{"NoMoves", Level{.limit = "0"}.Text(), "limit", "at least 1 move"},
        Hostile{"NegativeSeconds", Level{.before = R"("limitType": "Time", )", .limit = "-4"}.Text(), "limit",
                "at least 1 second"},
        Hostile{"TooWide", Level{.width = "13"}.Text(), "width", "at most 12 columns"},
        Hostile{"TooTall", Level{.height = "15"}.Text(), "height", "at most 14 rows"},
        Hostile{"HugeBoard", Level{.width = "500", .height = "500"}.Text(), "width", "at most 12 columns"}),
    [](const auto& info) { return std::string(info.param.name); });

class HostileFiles : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("mm-hostile-files-" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
};

// Refused before a byte is read: nothing blocks on the FIFO, nothing reads /dev/zero.
TEST_F(HostileFiles, WhatIsNotAPlainFileOfSaneSizeIsRefusedUnread) {
    const auto folder = (dir / "Levels").string();
    fs::create_directories(folder);
    // Opening a FIFO for reading waits until something opens it for writing, and nothing here
    // does, so a reader that opened it in the ordinary way would hang the test.
    const auto fifo = (dir / "fifo.json").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto huge = (dir / "huge.json").string();
    std::ofstream(huge).close();
    // One byte past the limit, so the size check is tested right at its edge.
    fs::resize_file(huge, Engine::kMaxTextFileBytes + 1);  // sparse: costs no disk

    const std::pair<std::string, std::string> cases[] = {{folder, "is a folder"},
                                                         {fifo, "is not a regular file"},
                                                         {"/dev/zero", "is not a regular file"},
                                                         {huge, "files larger than 16 MB are refused"}};
    // The same refusal gives status 1 from validate, which reports on files, and the usage error
    // from board and sim, which cannot go on without their level.
    for (const auto& [file, message] : cases) {
        const auto validate = Main({"validate", file});
        EXPECT_EQ(validate.status, 1);
        EXPECT_EQ(validate.out.rfind(file + ": ", 0), 0u) << validate.out;
        EXPECT_NE(validate.out.find(message), std::string::npos) << validate.out;
        EXPECT_EQ(Main({"board", "--level-file", file}).status, App::kUsageError) << file;
        EXPECT_EQ(Main({"sim", "--level-file", file, "--swap", "0,0:1,0"}).status, App::kUsageError) << file;
    }
}

TEST_F(HostileFiles, FaultLinesEscapeWhatATerminalWouldObey) {
    // An escape sequence in a name the file gives, raw bytes that are not UTF-8, and a
    // file name with a control character in it.
    const auto named = (dir / "colour.json").string();
    std::ofstream(named) << R"({"availableColors": ["\u001b[2JRed", "Blue", "Grün"]})";
    const auto raw = (dir / "raw\x07.json").string();
    std::ofstream(raw, std::ios::binary) << "{\"id\": \"\xff\xfe\"}";

    const auto run = Main({"validate", named, raw});
    EXPECT_EQ(run.status, 1);
    // The unsigned type matters: where char is signed, the bytes of an accented letter would be
    // negative and fail the first check. 0xFF never occurs in valid UTF-8, so finding it would
    // mean a raw byte got through.
    for (const unsigned char c : run.out) {
        EXPECT_TRUE(c >= 0x20 || c == '\n') << "control byte " << int(c) << " in " << run.out;
        EXPECT_NE(c, 0xFF);
    }
    EXPECT_NE(run.out.find(R"(unknown CandyColor name "\x1B[2JRed")"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("raw\\x07.json: invalid JSON"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\\xFF"), std::string::npos) << run.out;
    // U+202E reverses the direction of the text after it, and C0 AF is an overlong form of the
    // slash. The first is escaped as a code point, the second byte by byte because it is not valid
    // UTF-8.
    EXPECT_EQ(Engine::Printable("Grün \u202Eevil\xC0\xAF"), "Grün \\u{202E}evil\\xC0\\xAF")
        << "accents stay, direction overrides and overlong forms do not";
}

// The game itself, as a player would start it on a hostile level: an error naming the
// file, never a crash.
TEST_F(HostileFiles, TheGameReportsAHostileLevelWithoutCrashing) {
    // The level is overwritten below, so the game gets its own copy of the assets and the source
    // tree stays as it is.
    fs::copy(std::string(MM_SOURCE_DIR) + "/assets", dir / "assets", fs::copy_options::recursive);
    std::ofstream(dir / "assets" / "Levels" / "1.json")
        << R"({"notes": )" + Repeat("[", 300000) + Repeat("]", 300000) + "}";
    // A separate process keeps a stack overflow in the game from taking the test down with it; it
    // would show as status -1.
    const auto run =
        TestSupport::RunProgram({"--headless", "--frames", "3", "--store", ":memory:", "--assets",
                                 (dir / "assets").string(), "--level", "1"},
                                dir);
    ASSERT_NE(run.status, -1) << "ended by a signal";
    EXPECT_EQ(run.status, 1) << "stopped at start";
    EXPECT_NE(run.err.find("1.json: notes[0]"), std::string::npos) << run.err;
}

// A configuration or a level of the map that cannot be read stops the game before its
// first frame, naming the file and the member, with nothing seeded, given or spent.
TEST_F(HostileFiles, ABrokenConfigurationOrLevelStopsTheGameBeforeAnythingIsGiven) {
    struct Case {
        const char* file;
        const char* from;
        const char* to;
        const char* said;
    };
    const Case cases[] = {
        {"game_configuration.json", R"("maxLives": 5)", R"("maxLives": "five")",
         "game_configuration.json: maxLives"},
        {"Levels/7.json", R"("limit": 26)", R"("limit": "many")", "7.json: limit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Each case starts from fresh assets. Otherwise the bad configuration of the first case
        // would still be there and could stop the game before it came to the level of the second.
        fs::remove_all(dir / "assets");
        fs::copy(std::string(MM_SOURCE_DIR) + "/assets", dir / "assets", fs::copy_options::recursive);
        const fs::path file = dir / "assets" / c.file;
        std::ifstream in(file);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        const auto at = text.find(c.from);
        // The replacement works on the exact text of the asset, so a changed value or spacing
        // there fails here, not as a game that starts normally.
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, std::string(c.from).size(), c.to);
        std::ofstream(file, std::ios::trunc) << text;
        // The store is a file and not :memory:, because the test opens it itself after the game
        // has ended. It is removed first so that entries from an earlier run are not counted.
        const std::string store = (dir / "store.sqlite").string();
        fs::remove(store);
        // No level is asked for on the command line, so the fault in level 7 has to be found at
        // start, without anyone choosing that level.
        const auto run = TestSupport::RunProgram(
            {"--headless", "--frames", "3", "--store", store, "--assets", (dir / "assets").string()}, dir);
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        EXPECT_TRUE(Engine::KeyValueStore(store).Entries().empty()) << "nothing seeded or given";
    }
}

}  // namespace
