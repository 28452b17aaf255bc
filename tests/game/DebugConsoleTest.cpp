// The developer console on a headless world: log capture, the swipe that opens its bar,
// and the bar's buttons pressed through the immediate-mode layer.
#include "game/services/DebugConsole.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "../engine/EngineFixture.h"
#include "engine/ImmediateUi.h"
#include "engine/Store.h"
#include "engine/UI.h"

namespace {

// Logs its line when it wakes: a line of the world it is made in.
struct Speaker : Engine::Component {
    std::string line;
    bool error = false;
    void Start() override { error ? Engine::LogError(line) : Engine::Log(line); }
};

// The text is set after the component is added, which works because Start waits for the next
// frame. Without the frame at the end nothing would be logged.
void Say(Engine::World& world, std::string line, bool error = false) {
    auto& speaker = world.CreateObject("Speaker").AddComponent<Speaker>();
    speaker.line = std::move(line);
    speaker.error = error;
    world.AdvanceFrames(1);
}

class DebugConsoleTest : public EngineTest::EngineTestBase {
protected:
    void SetUp() override {
        // The order of registration matters: the Next button steps through the scenes in this
        // order. Each scene makes one root object named after it, so a test can tell that it was
        // loaded.
        for (const char* name : {"HomeScene", "LevelScene", "GameScene"})
            world.RegisterScene(name,
                                [name](Engine::World& w) { w.CreateObject(std::string(name) + "Root"); });
        world.LoadSceneNow("HomeScene");
        console = AddDebugConsole(world);
        world.AdvanceFrames(2);
    }
    // Screen y grows downwards, so a swipe up goes from a larger y to a smaller one. The midpoint
    // makes it a drag in steps, such as 950, 915, 880, and the second that follows lets the bar
    // finish sliding.
    void SwipeAtBottom(float fromY, float toY) {
        world.input().QueuePress({270, fromY});
        world.input().QueueMove({270, (fromY + toY) / 2});
        world.input().QueueMove({270, toY});
        world.input().QueueRelease({270, toY});
        world.Advance(1.0f);
    }
    // The press is queued and takes effect in the next frame. The label has to be the one shown at
    // that moment, since several buttons change theirs with the state.
    void Press(const std::string& label) {
        world.immediateUi().PressButton(label);
        world.AdvanceFrames(1);
    }
    bool Drawn(const std::string& label) const {
        // The cast is needed because this helper is const while the layer is reached through a
        // non-const world. The list is just read.
        const auto& drawn = const_cast<Engine::World&>(world).immediateUi().ButtonsDrawn();
        return std::find(drawn.begin(), drawn.end(), label) != drawn.end();
    }
    Log* console = nullptr;
};

TEST_F(DebugConsoleTest, CollectsEveryLogLineOfItsWorldNumberedUntilCleared) {
    Say(world, "first");
    Say(world, "second", true);
    // Another world's lines are not this console's, nor those of no world at all.
    Engine::World other(Options());
    Say(other, "elsewhere");
    Engine::Log("outside");
    // Ordinary lines and errors share one numbering, and an error gets no mark of its own in this
    // text.
    EXPECT_EQ(console->consoleUI, "(1) first\n\n(2) second\n\n");
    // Clearing also restarts the numbering, so the next line is (1) and not (3).
    console->Clear();
    Say(world, "third");
    EXPECT_EQ(console->consoleUI, "(1) third\n\n");
}

TEST_F(DebugConsoleTest, ClosedItDrawsNothingAndASwipeUpAtTheBottomOpensTheBar) {
    EXPECT_EQ(world.immediateUi().DrawData(), nullptr);
    // This swipe covers 200 units, far more than the 70 that open the bar below, so it is refused
    // for where it starts and not for its length.
    SwipeAtBottom(400, 200);  // too high on the screen: no slide
    EXPECT_FALSE(console->menuFlag);

    SwipeAtBottom(950, 880);
    EXPECT_TRUE(console->menuFlag);
    EXPECT_FLOAT_EQ(console->positionY, console->OpenY());
    EXPECT_NE(world.immediateUi().DrawData(), nullptr);
    // A plus marks a menu that is closed, and the time button carries the current speed.
    for (const char* label : {"+Console", "+Debug", "+Scene", "+Stats", "Restart", "Pause", "Next", "Time 1",
                              "Color", "PPrefs(-)"})
        EXPECT_TRUE(Drawn(label)) << label;

    SwipeAtBottom(880, 950);
    EXPECT_FALSE(console->menuFlag);
    // The bar gets two more frames after closing before the layer is expected to have nothing to
    // draw.
    world.AdvanceFrames(2);
    EXPECT_EQ(world.immediateUi().DrawData(), nullptr);
}

TEST_F(DebugConsoleTest, TheBarButtonsActOnTimeScenesAndTheStore) {
    world.immediateUi().QueueToggle();  // the desktop's backquote
    world.Advance(1.0f);
    ASSERT_TRUE(console->menuFlag);

    Press("Pause");
    EXPECT_EQ(world.time().timeScale, 0);
    world.AdvanceFrames(1);  // labels follow the state from the next frame
    EXPECT_TRUE(Drawn("Play"));
    // Presses still work with the time scale at 0; otherwise a paused game could not be resumed
    // from the bar.
    Press("Play");
    EXPECT_EQ(world.time().timeScale, 1);

    // The speed goes round 1, 0.2, 0.5 and back to 1. The label shows the speed in force, so each
    // press here names the result of the one before.
    Press("Time 1");
    EXPECT_FLOAT_EQ(world.time().timeScale, 0.2f);
    Press("Time 0.2");
    EXPECT_FLOAT_EQ(world.time().timeScale, 0.5f);
    Press("Time 0.5");
    EXPECT_FLOAT_EQ(world.time().timeScale, 1);

    Press("Next");
    // The scene change is checked one frame after the press has been handled, which gives the load
    // time to happen.
    world.AdvanceFrames(1);
    EXPECT_EQ(world.ActiveScene(), "LevelScene");
    // Two steps from LevelScene: first GameScene, then round to HomeScene.
    Press("Next");
    Press("Next");
    world.AdvanceFrames(1);
    EXPECT_EQ(world.ActiveScene(), "HomeScene");  // wraps after the last
    Press("Restart");
    world.AdvanceFrames(1);
    EXPECT_EQ(world.ActiveScene(), "HomeScene");
    EXPECT_NE(world.Find("HomeSceneRoot"), nullptr);
    EXPECT_EQ(Log::In(world), console);  // the console survived every load

    world.store().SetInt("num_coins", 900);
    Press("PPrefs(-)");
    // The key itself has to be gone; reading the number back would not tell a removed key from a
    // stored 0.
    EXPECT_FALSE(world.store().HasKey("num_coins"));

    Press("+Stats");
    EXPECT_EQ(console->menu, Log::Menu::Stats);
    world.AdvanceFrames(1);
    EXPECT_TRUE(Drawn("-Stats"));
    EXPECT_NE(console->StatsText().find("\nCPU Cores = "), std::string::npos);
    Press("Reset");
    // The reset and the next measurement fall in the same frame, so the count is 1 and not 0, and
    // with one sample the maximum equals the current rate.
    EXPECT_EQ(console->count, 1);  // reset, then this frame's figures
    EXPECT_EQ(console->maxFps, console->fps);
    Press("-Stats");
    EXPECT_EQ(console->menu, Log::Menu::None);
}

TEST_F(DebugConsoleTest, OnABusyObjectItMovesToAnObjectOfItsOwnAndASecondOneLeaves) {
    auto& busy = world.CreateObject("Busy");
    // The second component is what makes the object busy. The console may not stay beside it, but
    // the object itself must live on.
    busy.AddComponent<Engine::RectTransform>();
    busy.AddComponent<Log>();
    world.AdvanceFrames(1);
    EXPECT_EQ(busy.GetComponent<Log>(), nullptr);
    EXPECT_EQ(Log::In(world), console);  // the moved copy found one already and left
    int consoles = 0;
    // Adds 1 for each root object that holds a console. A total of 1 shows that the moved copy
    // left no second one behind.
    for (auto* root : world.RootObjects()) consoles += root->GetComponent<Log>() != nullptr;
    EXPECT_EQ(consoles, 1);
}

}  // namespace
