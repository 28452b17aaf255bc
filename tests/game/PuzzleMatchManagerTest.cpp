// The application manager's start-up: one instance across scenes, the keys seeded on
// the first start, and the screen-size lookup of the canvas set-up.
#include "game/systems/PuzzleMatchManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Log.h"
#include "engine/Store.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "game/records/PersistentKeys.h"
#include "game/services/ScreenSetup.h"
#include "game/systems/CoinsSystem.h"
#include "game/systems/LivesSystem.h"

using namespace Korvane::Game::Common;
namespace fs = std::filesystem;

namespace {

// Starts PuzzleMatchManager in real Engine worlds and checks what it leaves in the store, in its
// own fields and on a canvas. Each test gets its own temporary assets directory; a configuration
// built by ConfigJson has to be written there before the manager is created, because start-up
// reads it. The manager arrives either through a scene holding a Loader or by a direct
// BuildGameManager call, and is then looked up with PuzzleMatchManager::In. The fixture owns both
// the directory and the world, and making a new world destroys the one before it.
std::string ConfigJson(const std::string& resolutionOverrides) {
    std::string daily, wheel;
    // The comma goes in front of each entry except the one at index 0, so the joined text has no
    // trailing comma, which JSON would reject.
    for (int i = 0; i < 7; ++i) daily += std::string(i ? "," : "") + R"({"type":"Coins1","amount":10})";
    for (int i = 0; i < 8; ++i) wheel += std::string(i ? "," : "") + R"({"type":"Lives","amount":1})";
    const std::string boosters = R"({"Lollipop":1,"Bomb":1,"Switch":1,"ColorBomb":1})";
    // The overrides text is pasted between the square brackets as it is: an empty string gives an
    // empty array, and a caller passing several objects has to put the commas between them itself.
    return R"({"maxLives":5,"timeToNextLife":600,"initialCoins":250,"defaultTileScore":10,)"
           R"("defaultZoomLevel":1.0,"defaultCanvasScalingMatch":0.25,"resolutionOverrides":[)" +
           resolutionOverrides + R"(],"ingameBoosterAmount":)" + boosters + R"(,"ingameBoosterCost":)" +
           boosters + R"(,"dailyBonus":[)" + daily + R"(],"spinWheelItems":[)" + wheel + "]}";
}

// Gives each test a directory and at most one live world. A world exists only after MakeWorld, so
// a test can write its configuration, or leave it out, first.
class ManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test name is what keeps the directories of one run apart, since the random seed is
        // the same for all tests of an iteration.
        assets_ = fs::temp_directory_path() /
                  ("mm-manager-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(assets_);
    }
    void TearDown() override {
        // The world goes before the directory that it was given as its assets root.
        world_.reset();
        fs::remove_all(assets_);
    }
    void WriteConfig(const std::string& overrides = "") {
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete when the next world looks for it. Opening it also truncates a file
        // left by an earlier call in the same test.
        std::ofstream(assets_ / "game_configuration.json") << ConfigJson(overrides);
    }
    // Returns a reference into world_, so a reference kept from an earlier call dangles after the
    // next one. The defaults describe a portrait screen.
    Engine::World& MakeWorld(int screenW = 1080, int screenH = 1920) {
        Engine::WorldOptions options;
        options.assetsRoot = assets_.string();
        options.seed = 7;
        options.screenWidth = screenW;
        options.screenHeight = screenH;
        // Without this reset the new world would be built while the old one was still alive,
        // because make_unique runs before the assignment frees the old object.
        world_.reset();
        world_ = std::make_unique<Engine::World>(options);
        return *world_;
    }
    // A scene whose only object carries a Loader.
    static void AddLoaderScene(Engine::World& world, const std::string& name) {
        // The lambda is only stored here; the object and its Loader come into being when the scene
        // is loaded.
        world.RegisterScene(name, [](Engine::World& w) { w.CreateObject("Loader").AddComponent<Loader>(); });
    }
    static int ManagerCount(Engine::World& world) {
        int count = 0;
        for (auto* root : world.RootObjects()) {
            // Declared inside the loop so that each root starts from an empty list and no manager
            // is counted twice.
            std::vector<PuzzleMatchManager*> found;
            root->GetComponentsInChildren(found, true);
            for (auto* m : found)
                if (!m->gameObject().destroyPending()) ++count;
        }
        return count;
    }

    fs::path assets_;
    std::unique_ptr<Engine::World> world_;
};

// The expected numbers come from ConfigJson: 5 lives from maxLives and 250 coins from
// initialCoins, with both sound switches on.
TEST_F(ManagerTest, FirstStartSeedsTheFourKeysOnly) {
    WriteConfig();
    auto& world = MakeWorld();
    AddLoaderScene(world, "HomeScene");
    world.LoadSceneNow("HomeScene");

    auto* manager = PuzzleMatchManager::In(world);
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->configurationLoaded);
    EXPECT_NE(manager->livesSystem, nullptr);
    EXPECT_NE(manager->coinsSystem, nullptr);
    auto& store = world.store();
    EXPECT_EQ(store.GetInt(std::string(PersistentKeys::NumLives)), 5);
    EXPECT_EQ(store.GetInt(std::string(PersistentKeys::NumCoins)), 250);
    EXPECT_EQ(store.GetInt(std::string(PersistentKeys::SoundEnabled)), 1);
    EXPECT_EQ(store.GetInt(std::string(PersistentKeys::MusicEnabled)), 1);
    int present = 0;
    // The four reads above gave non-zero values, so those keys are present; a total of 4 over the
    // fixed keys then shows that start-up wrote no other one.
    for (auto key : PersistentKeys::FixedKeys) present += store.HasKey(std::string(key)) ? 1 : 0;
    EXPECT_EQ(present, 4);
    EXPECT_EQ(manager->lastSelectedLevel, 0);
    EXPECT_FALSE(manager->unlockedNextLevel);
}

// The store is filled before the manager is built, as it would be on a later start. Zero is the
// telling value: seeding that tested for a non-zero number instead of a present key would turn 0
// coins back into 250.
TEST_F(ManagerTest, ExistingValuesEvenZeroAreKept) {
    WriteConfig();
    auto& world = MakeWorld();
    world.store().SetInt(std::string(PersistentKeys::NumCoins), 0);
    world.store().SetInt(std::string(PersistentKeys::SoundEnabled), 0);
    world.store().SetInt(std::string(PersistentKeys::NumLives), 2);
    BuildGameManager(world);
    // The fallback of -1 tells a stored zero from a key that is missing.
    EXPECT_EQ(world.store().GetInt(std::string(PersistentKeys::NumCoins), -1), 0);
    EXPECT_EQ(world.store().GetInt(std::string(PersistentKeys::SoundEnabled), -1), 0);
    EXPECT_EQ(world.store().GetInt(std::string(PersistentKeys::NumLives)), 2);
    EXPECT_EQ(world.store().GetInt(std::string(PersistentKeys::MusicEnabled)), 1);
}

// Both scenes carry a Loader, so the second load would produce another manager if the Loader did
// not respect the one already registered. The same pointer and the same field value together show
// that the object itself was carried over.
TEST_F(ManagerTest, OneManagerSurvivesSceneChangesWithItsFields) {
    WriteConfig();
    auto& world = MakeWorld();
    AddLoaderScene(world, "LevelScene");
    AddLoaderScene(world, "GameScene");
    world.LoadSceneNow("LevelScene");
    auto* manager = PuzzleMatchManager::In(world);
    ASSERT_NE(manager, nullptr);
    // A marker value: a freshly started manager has 0 here, so 7 can only come from this instance.
    manager->lastSelectedLevel = 7;

    world.LoadSceneNow("GameScene");
    world.AdvanceFrames(2);
    EXPECT_EQ(PuzzleMatchManager::In(world), manager);
    EXPECT_EQ(manager->lastSelectedLevel, 7);
    EXPECT_EQ(ManagerCount(world), 1);

    // A second manager object removes itself; the registered one stays.
    BuildGameManager(world);
    // The surplus object is given a frame to go before the managers are counted.
    world.AdvanceFrames(1);
    EXPECT_EQ(PuzzleMatchManager::In(world), manager);
    EXPECT_EQ(ManagerCount(world), 1);
}

// Once a template is registered under GameManagerTemplatePath, the Loader has to go through it.
// The counter proves that the template ran, and ran once, while the manager it returns must still
// register itself.
TEST_F(ManagerTest, LoaderUsesTheRegisteredTemplate) {
    WriteConfig();
    auto& world = MakeWorld();
    int built = 0;
    world.RegisterTemplate(GameManagerTemplatePath, [&built](Engine::World& w) {
        ++built;
        return BuildGameManager(w);
    });
    AddLoaderScene(world, "HomeScene");
    world.LoadSceneNow("HomeScene");
    EXPECT_EQ(built, 1);
    ASSERT_NE(PuzzleMatchManager::In(world), nullptr);
}

TEST_F(ManagerTest, MissingConfigurationStopsStartUpWithAnError) {
    auto& world = MakeWorld();  // no game_configuration.json
    std::vector<std::string> errors;
    // Standard error is silenced while an expected error is logged. The switch is not tied to this
    // world, so it is turned back on below.
    Engine::SetLogToStderr(false);
    const int sub = world.SubscribeLog([&](Engine::LogLevel level, const std::string& line) {
        if (level == Engine::LogLevel::Error) errors.push_back(line);
    });
    BuildGameManager(world);
    // The listener writes to a local vector, while the world lives on until TearDown. Leaving it
    // subscribed would let a later log line reach a destroyed vector.
    world.UnsubscribeLog(sub);
    Engine::SetLogToStderr(true);

    // The manager still registers itself without a configuration, so code that finds one has to
    // look at configurationLoaded before relying on the settings.
    ASSERT_NE(PuzzleMatchManager::In(world), nullptr);
    EXPECT_FALSE(PuzzleMatchManager::In(world)->configurationLoaded);
    EXPECT_FALSE(world.store().HasKey(std::string(PersistentKeys::NumLives)));
    // The sound switch needs no number from the configuration, yet it stays unseeded too: start-up
    // stops before any seeding, so a later start with the file in place still counts as the first.
    EXPECT_FALSE(world.store().HasKey(std::string(PersistentKeys::SoundEnabled)));
    bool namesFile = false;
    for (const auto& e : errors) namesFile = namesFile || e.find("game_configuration") != std::string::npos;
    EXPECT_TRUE(namesFile);
}

// Entries a and c share one size, so 1080x1920 must give 0.75 from a and not 1.0 from c. Entry b
// is the same size turned round, which shows that width and height are not interchangeable.
// 1080x2340 equals no entry and falls back to the defaults, 0.25 and 1.0.
TEST_F(ManagerTest, CanvasScalingFollowsTheFirstExactScreenMatch) {
    const std::string overrides =
        R"({"name":"a","width":1080,"height":1920,"zoomLevel":1.1,"canvasScalingMatch":0.75},)"
        R"({"name":"b","width":1920,"height":1080,"zoomLevel":0.9,"canvasScalingMatch":0.1},)"
        R"({"name":"c","width":1080,"height":1920,"zoomLevel":2.0,"canvasScalingMatch":1.0})";
    const struct {
        int w, h;
        float match, zoom;
    } cases[] = {{1080, 1920, 0.75f, 1.1f}, {1920, 1080, 0.1f, 0.9f}, {1080, 2340, 0.25f, 1.0f}};
    for (const auto& c : cases) {
        WriteConfig(overrides);
        // The screen size is fixed when a world is made, so each case needs a new one.
        auto& world = MakeWorld(c.w, c.h);
        BuildGameManager(world);
        auto& canvas = world.CreateObject("Canvas");
        // The canvas is assembled while inactive, so the adjusting component acts after the
        // scaling below has been set. The start value 0.5 equals none of the expected results, so
        // a canvas left untouched fails.
        canvas.SetActive(false);
        auto& scaler = canvas.AddComponent<Engine::Canvas>();
        scaler.matchWidthOrHeight = 0.5f;
        canvas.AddComponent<AdjustCanvasToResolution>();
        canvas.SetActive(true);
        EXPECT_FLOAT_EQ(scaler.matchWidthOrHeight, c.match) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(PuzzleMatchManager::In(world)->gameConfig.GetZoomLevel(c.w, c.h), c.zoom)
            << c.w << "x" << c.h;
    }
}

// With no manager in the world there is no configuration to look in, so the component must leave
// 0.4 alone instead of failing.
TEST_F(ManagerTest, CanvasKeepsItsScalingWithoutAManager) {
    auto& world = MakeWorld();
    Engine::SetLogToStderr(false);
    auto& canvas = world.CreateObject("Canvas");
    canvas.SetActive(false);
    auto& scaler = canvas.AddComponent<Engine::Canvas>();
    scaler.matchWidthOrHeight = 0.4f;
    canvas.AddComponent<AdjustCanvasToResolution>();
    canvas.SetActive(true);
    Engine::SetLogToStderr(true);
    EXPECT_FLOAT_EQ(scaler.matchWidthOrHeight, 0.4f);
}

TEST_F(ManagerTest, SetFpsSetsTheTargetFrameRateOnStart) {
    auto& world = MakeWorld();
    // The rate is assigned after AddComponent has returned, so 30 takes effect only because the
    // component reads its field later, during the first frame.
    world.CreateObject("Fps").AddComponent<SetFps>().fps = 30;
    world.AdvanceFrames(1);
    EXPECT_EQ(world.time().targetFrameRate, 30);
}

}  // namespace
