// The files the game ships, read the way the game reads them, and what a failed
// read leaves in the log.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "game/records/FileUtils.h"
#include "game/records/JsonMapping.h"

using namespace Korvane::Game::Common;
using Korvane::Core::FileUtils;

namespace {

// MM_SOURCE_DIR must expand to a string literal, as it is joined to "/assets" at compile time.
// Names looked up through kAssets are relative to that folder and leave out ".json".
const Engine::Resources kAssets(MM_SOURCE_DIR "/assets");

// Collects error lines while alive.
class ErrorLog {
public:
    // The subscribed lambda holds this, so an ErrorLog must stay where it was built until its
    // destructor unsubscribes it.
    ErrorLog() {
        id_ = Engine::SubscribeLog([this](Engine::LogLevel level, const std::string& line) {
            if (level == Engine::LogLevel::Error) lines.push_back(line);
        });
        Engine::SetLogToStderr(false);
    }
    ~ErrorLog() {
        Engine::UnsubscribeLog(id_);
        Engine::SetLogToStderr(true);
    }
    std::vector<std::string> lines;

private:
    int id_ = 0;
};

}  // namespace

TEST(ShippedFiles, FirstLevelLoadsAsTheTutorialBoard) {
    // Must stand before the load, since it collects only lines written while it is subscribed.
    ErrorLog log;
    const auto level = FileUtils::LoadJsonFile<Level>(kAssets, "Levels/1");
    ASSERT_TRUE(level.ok()) << level.ErrorText();
    EXPECT_EQ(level->id, 1);
    EXPECT_EQ(level->tiles.size(), static_cast<std::size_t>(level->width * level->height));
    EXPECT_TRUE(CheckLevel(*level, "Levels/1").empty());
    // The last tutorial lesson needs a colour bomb on the board.
    int bombs = 0;
    // A null entry or a tile of another class casts to null and is skipped; a match on the type
    // adds 1.
    for (const auto& tile : level->tiles)
        if (auto* special = dynamic_cast<const SpecialCandyTile*>(tile.get()))
            bombs += special->type == SpecialCandyType::ColorBomb;
    EXPECT_EQ(bombs, 1);
    EXPECT_TRUE(log.lines.empty());
}

// Sizes 4, 7 and 8 are what the configuration checks demand anyway. iapItems and scoreOverrides
// may be empty there, so this test alone requires them to be filled.
TEST(ShippedFiles, ConfigurationLoadsWithEveryTable) {
    const auto config = FileUtils::LoadJsonFile<GameConfiguration>(kAssets, "game_configuration");
    ASSERT_TRUE(config.ok()) << config.ErrorText();
    EXPECT_GT(config->maxLives, 0);
    EXPECT_EQ(config->ingameBoosterCost.size(), 4u);
    EXPECT_EQ(config->dailyBonus.size(), 7u);
    EXPECT_EQ(config->spinWheelItems.size(), 8u);
    EXPECT_FALSE(config->iapItems.empty());
    EXPECT_FALSE(config->scoreOverrides.empty());
}

// Walks the folder, so a new level file is covered without a change here. ADD_FAILURE does not
// stop the test, so one run lists the faults of all files. ValidateFile takes a path with its
// extension, unlike LoadJsonFile.
TEST(ShippedFiles, EveryLevelFileIsValid) {
    for (const auto& entry : std::filesystem::directory_iterator(MM_SOURCE_DIR "/assets/Levels")) {
        const auto faults = FileUtils::ValidateFile(entry.path().string());
        for (const auto& fault : faults) ADD_FAILURE() << fault.ToString();
    }
    EXPECT_TRUE(FileUtils::ValidateFile(MM_SOURCE_DIR "/assets/game_configuration.json").empty());
}

// Names match as text: 01 is not read as the number 1.
TEST(FileLoading, LevelsAreFoundByNumber) {
    EXPECT_TRUE(FileUtils::FileExists(kAssets, "Levels/1"));
    EXPECT_FALSE(FileUtils::FileExists(kAssets, "Levels/01"));
    EXPECT_FALSE(FileUtils::FileExists(kAssets, "Levels/99999"));
}

TEST(FileLoading, AFailedLoadIsLoggedWithFileAndMember) {
    ErrorLog log;
    const auto missing = FileUtils::LoadJsonFile<Level>(kAssets, "Levels/99999");
    EXPECT_FALSE(missing.ok());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("Levels/99999"), std::string::npos) << log.lines[0];

    const auto dir = std::filesystem::temp_directory_path() / "mm-file-loading";
    std::filesystem::create_directories(dir / "Levels");
    // The unnamed stream closes at the end of this statement, so the file is complete before it is
    // loaded.
    std::ofstream(dir / "Levels" / "5.json")
        << R"({"width": 2, "height": 1, "tiles": [{}, {"elementType": "ice"}]})";
    const auto broken = FileUtils::LoadJsonFile<Level>(Engine::Resources(dir.string()), "Levels/5");
    EXPECT_FALSE(broken.value.has_value());
    // One more line for this load, although the file has four faults.
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_NE(log.lines[1].find("5.json: tiles[1].elementType: unknown ElementType name \"ice\""),
              std::string::npos)
        << log.lines[1];

    // Validation reports every fault of the same file.
    // The name, the missing limit, the missing colours, the missing boosters.
    EXPECT_EQ(FileUtils::ValidateFile((dir / "Levels" / "5.json").string()).size(), 4u);
    // A file that does not exist gives one fault, not an empty list that would pass for valid.
    EXPECT_EQ(FileUtils::ValidateFile((dir / "nothing.json").string()).size(), 1u);
    std::filesystem::remove_all(dir);
}
