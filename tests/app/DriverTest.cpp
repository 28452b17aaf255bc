// The driver in process: taps find the topmost button of a name, popups first, and
// press it through the engine's click path; a restart keeps a memory store.
#include "app/Driver.h"

#include <gtest/gtest.h>

#include "engine/UI.h"
#include "engine/WallClock.h"
#include "game/core/BaseScene.h"
#include "game/core/Popup.h"

namespace {

// Drives the whole game in process on level 2 with a fixed seed, and checks which button a tap
// reaches, what a restart keeps and how the wall clock moves. Each test builds its own driver from
// these options and calls Start before it touches the world. Calls that can fail fill one shared
// error string, which the assertions print. Time passes only when a test asks for it, so a popup
// needs a Wait after it opens or closes before its effect is checked.
App::DriverOptions Options() {
    App::DriverOptions options;
    options.game.assetsRoot = MM_SOURCE_DIR "/assets";
    options.game.seed = 5;
    options.game.level = 2;
    return options;
}

// A full-screen button under `parent` that counts its clicks.
Engine::GameObject& Button(Engine::World& world, const std::string& name, Engine::GameObject* parent,
                           int& clicks) {
    auto& object = world.CreateObject(name, parent);
    // Full screen, so the scene's button and the popup's cover the same area and position cannot
    // decide between them.
    object.AddComponent<Engine::RectTransform>().SetFullScreen();
    object.AddComponent<Engine::Image>();
    // The listener holds a reference to the caller's counter, so that int must still be alive
    // whenever a click can land.
    object.AddComponent<Engine::ClickReceiver>().onClick.AddListener([&clicks] { ++clicks; });
    return object;
}

TEST(Driver, TapPressesTheTopmostPopupsButtonFirst) {
    App::Driver driver(Options());
    std::string error;
    ASSERT_TRUE(driver.Start(error)) << error;
    auto& world = driver.world();
    auto* scene = driver.Scene();
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->canvas, nullptr);
    ASSERT_TRUE(driver.Wait(3, error)) << error;  // past the level's goals popup
    // Later checks compare the whole list of popups, so it has to start empty.
    ASSERT_TRUE(driver.PopupPaths().empty());

    int sceneClicks = 0, popupClicks = 0;
    // Both buttons get the same name, so only the popup-first order can tell them apart.
    Button(world, "OkButton", &scene->canvas->gameObject(), sceneClicks);
    constexpr Korvane::Core::PopupName kTestPopup{"Popups/TestPopup"};
    // The template must be registered under the popup's name before OpenPopup asks for it.
    world.RegisterTemplate(kTestPopup.c_str(), [&popupClicks](Engine::World& w) {
        auto& root = w.CreateObject("TestPopup");
        root.AddComponent<Engine::RectTransform>().SetFullScreen();
        root.AddComponent<Korvane::Core::Popup>();
        Button(w, "OkButton", &root, popupClicks);
        return &root;
    });
    scene->OpenPopup<Korvane::Core::Popup>(kTestPopup);
    ASSERT_TRUE(driver.Wait(0.5, error)) << error;
    EXPECT_EQ(driver.PopupPaths(), std::vector<std::string>{"Popups/TestPopup"});

    ASSERT_TRUE(driver.Tap("OkButton", error)) << error;
    EXPECT_EQ(popupClicks, 1);
    EXPECT_EQ(sceneClicks, 0);

    scene->CloseCurrentPopup();
    ASSERT_TRUE(driver.Wait(1, error)) << error;
    EXPECT_TRUE(driver.PopupPaths().empty());
    ASSERT_TRUE(driver.Tap("OkButton", error)) << error;
    // With the popup gone the same tap falls through to the scene's button, taking its count from
    // 0 to 1.
    EXPECT_EQ(sceneClicks, 1);

    // Hidden or missing objects are not tappable.
    world.Find("OkButton")->SetActive(false);
    EXPECT_FALSE(driver.Tap("OkButton", error));
    EXPECT_NE(error.find("OkButton"), std::string::npos);
}

TEST(Driver, TextsAndStoreSurviveWhatTheyShould) {
    App::Driver driver(Options());
    std::string error;
    ASSERT_TRUE(driver.Start(error)) << error;
    driver.world().store().SetString("date_last_played", "03/07/2024 00:00:00");
    // Zero coins is a stored value, not a missing one: seeding that tested the amount instead of
    // the key's presence would overwrite it.
    driver.world().store().SetInt("num_coins", 0);
    ASSERT_TRUE(driver.Restart(error)) << error;

    const auto dump = driver.Dump();
    EXPECT_EQ(dump["scene"], "GameScene");
    EXPECT_EQ(dump["store"]["date_last_played"], "03/07/2024 00:00:00")
        << "a memory store outlives a restart";
    EXPECT_EQ(dump["store"]["num_coins"], 0) << "and the seeding keeps what is there";
    EXPECT_EQ(dump["texts"]["LimitTitle"], "Moves");
}

}  // namespace

namespace {

class PauseCounter : public Engine::Component {
public:
    // The conditional picks one of the two fields itself, so the increment lands on that field.
    void OnApplicationPause(bool paused) override { (paused ? pauses : resumes)++; }
    int pauses = 0, resumes = 0;
};

TEST(Driver, TheWallClockStartsAtNowAndMovesWithWaitsJumpsAndTheBackground) {
    App::DriverOptions options = Options();
    options.clockStart = App::ParseLocalDateTime("2026-03-07 14:05:00");
    ASSERT_TRUE(options.clockStart);
    App::Driver driver(options);
    std::string error;
    ASSERT_TRUE(driver.Start(error)) << error;
    // Asks the driver for its world on every call, so it can still be used after Restart.
    auto local = [&] { return Engine::WallClock::FormatLocal(driver.world().clock().Local()); };
    EXPECT_EQ(local(), "2026-03-07 14:05:00");

    ASSERT_TRUE(driver.Wait(10, error)) << error;
    EXPECT_EQ(local(), "2026-03-07 14:05:10");

    auto& counter = driver.world().CreateObject("Counter").AddComponent<PauseCounter>();
    driver.world().AdvanceFrames(1);  // it starts
    const double gameTime = driver.world().time().time;
    driver.Clock(-3600);
    // Back one hour from 14:05:10. Only the first 16 characters, down to the minute, are compared,
    // because the extra frame also moved the clock a little.
    EXPECT_EQ(local().substr(0, 16), "2026-03-07 13:05");
    driver.Background(86400);
    EXPECT_EQ(local().substr(0, 16), "2026-03-08 13:05");
    EXPECT_EQ(counter.pauses, 1);
    EXPECT_EQ(counter.resumes, 1);
    // Compared exactly: neither the jump nor the day in the background may add even one frame of
    // game time.
    EXPECT_EQ(driver.world().time().time, gameTime) << "the clock moves, game time does not";

    ASSERT_TRUE(driver.Restart(error)) << error;
    EXPECT_EQ(local().substr(0, 16), "2026-03-08 13:05") << "the device clock goes on across a restart";
}

}  // namespace
