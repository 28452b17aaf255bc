// Scenes by name with survivors, templates by path, text resources, time.
#include <filesystem>
#include <fstream>

#include "EngineFixture.h"
#include "engine/Backend.h"
#include "engine/Resources.h"

using namespace Engine;
using EngineTest::EngineTestBase;

namespace {

class SceneTest : public EngineTestBase {
protected:
    // Registering builds nothing yet; a builder runs when its scene is loaded. Each makes one root
    // object, whose name tells the tests which scene is there.
    SceneTest() {
        world.RegisterScene("HomeScene", [](World& w) { w.CreateObject("HomeRoot"); });
        world.RegisterScene("GameScene", [](World& w) { w.CreateObject("GameRoot"); });
    }
};

TEST_F(SceneTest, LoadingReplacesEverythingButSurvivors) {
    world.LoadSceneNow("HomeScene");
    auto& manager = world.CreateObject("Manager");
    world.CreateObject("ManagerChild", &manager);
    // Only the parent is marked; the child survives because it belongs to it.
    world.DontDestroyOnLoad(manager);
    // A handle turns false once its object is gone, where a plain pointer would be left dangling.
    Handle<GameObject> home(world.Find("HomeRoot"));
    world.LoadSceneNow("GameScene");
    EXPECT_FALSE(home);
    EXPECT_NE(world.Find("GameRoot"), nullptr);
    EXPECT_NE(world.Find("ManagerChild"), nullptr);
    EXPECT_EQ(world.ActiveScene(), "GameScene");
    // The names come in the order they were registered.
    EXPECT_EQ(world.SceneNames(), (std::vector<std::string>{"HomeScene", "GameScene"}));
}

TEST_F(SceneTest, LoadSceneTakesEffectAtTheEndOfTheFrame) {
    world.LoadSceneNow("HomeScene");
    bool sawHomeAfterRequest = false;
    // Created after HomeScene was loaded, so it is replaced along with that scene. What it saw is
    // therefore written to a variable of the test, which outlives it.
    struct Loader : Component {
        bool* saw = nullptr;
        void Update() override {
            gameObject().world().LoadScene("GameScene");
            *saw = gameObject().world().Find("HomeRoot") != nullptr;
        }
    };
    world.CreateObject("Loader").AddComponent<Loader>().saw = &sawHomeAfterRequest;
    EXPECT_EQ(world.Find("GameRoot"), nullptr);
    world.AdvanceFrames(1);
    EXPECT_TRUE(sawHomeAfterRequest);  // the loader itself went with the old scene
    EXPECT_EQ(world.Find("HomeRoot"), nullptr);
    EXPECT_NE(world.Find("GameRoot"), nullptr);

    // An unknown name is logged and leaves the current scene active.
    world.LoadScene("NoSuchScene");
    world.LoadSceneNow("NoSuchScene");
    EXPECT_TRUE(log.ErrorContains("NoSuchScene"));
    EXPECT_EQ(world.ActiveScene(), "GameScene");
}

TEST_F(SceneTest, AsyncTemplateIsReadyOnALaterFrameOnly) {
    world.RegisterTemplate("Popups/WinPopup", [](World& w) { return &w.CreateObject("WinPopup"); });
    EXPECT_TRUE(world.HasTemplate("Popups/WinPopup"));

    struct Requester : Component {
        std::shared_ptr<TemplateRequest> request;
        // Starts as true so that the check below fails if Update never ran.
        bool doneInSameFrame = true;
        void Update() override {
            if (request) return;
            request = gameObject().world().LoadTemplateAsync("Popups/WinPopup");
            doneInSameFrame = request->isDone;
        }
        // Looks again later in the same frame and keeps an early true, so a request that completed
        // between Update and LateUpdate is caught too.
        void LateUpdate() override { doneInSameFrame = doneInSameFrame || request->isDone; }
    };
    auto& r = world.CreateObject("r").AddComponent<Requester>();
    world.AdvanceFrames(1);
    ASSERT_TRUE(r.request);
    EXPECT_FALSE(r.doneInSameFrame);
    // Checked once more after the frame has ended: the request is completed by the next frame, not
    // at the end of its own.
    EXPECT_FALSE(r.request->isDone);
    world.AdvanceFrames(1);
    EXPECT_TRUE(r.request->isDone);
    ASSERT_TRUE(r.request->builder);
    EXPECT_NE(world.Instantiate(r.request->path), nullptr);
    EXPECT_NE(r.request->builder(world), nullptr);  // builders may also be called directly

    // A missing template also ends as done, but with an empty builder, so callers have to test the
    // builder and not only isDone.
    auto missing = world.LoadTemplateAsync("Popups/Nope");
    world.AdvanceFrames(1);
    EXPECT_TRUE(missing->isDone);
    EXPECT_FALSE(missing->builder);
    EXPECT_TRUE(log.ErrorContains("Popups/Nope"));
}

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's folder.
        root = std::filesystem::temp_directory_path() / ("mm-resources-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "Levels");
        // The stream is a temporary, closed at the end of the statement, so the text is on disk
        // before a test reads it.
        std::ofstream(root / "Levels" / "7.json") << "{\"level\":7}";
        std::ofstream(root / "notes.txt") << "plain";
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    std::filesystem::path root;
    EngineTest::LogCatcher log;
};

TEST_F(ResourcesTest, TextByPathFromTheRoot) {
    Resources res(root.string());
    // A name without an extension stands for a .json file; "notes.txt" below has its own and is
    // used as it is.
    EXPECT_EQ(res.FileFor("Levels/7"), (root / "Levels" / "7.json").string());
    EXPECT_TRUE(res.Exists("Levels/7"));
    EXPECT_EQ(res.LoadText("Levels/7").value_or(""), "{\"level\":7}");
    EXPECT_EQ(res.LoadText("notes.txt").value_or(""), "plain");
    EXPECT_FALSE(res.Exists("Levels/8"));
    EXPECT_FALSE(res.LoadText("Levels/8").has_value());
}

TEST_F(ResourcesTest, PathsOutsideTheRootAreRefused) {
    // With the root one level down, "../Levels/7" leads to a file that does exist, so a refusal
    // comes from the path and not from a missing file.
    std::filesystem::create_directories(root / "inner");
    Resources res((root / "inner").string());
    // The last path starts inside the root and leaves it only when resolved: Levels and the first
    // ".." cancel out, and the second ".." climbs above the root. An empty path is refused as
    // well.
    for (const char* path : {"../Levels/7", "/etc/passwd", "", "Levels/../../Levels/7"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(res.Exists(path));
        EXPECT_FALSE(res.LoadText(path).has_value());
    }
}

TEST_F(SceneTest, TimeScalesDeltaAndAdvanceCountsGameTime) {
    // At 30 frames a second, one second of game time is 30 frames.
    world.time().targetFrameRate = 30;
    world.Advance(1.0f);
    EXPECT_EQ(world.time().frameCount, 30);
    EXPECT_NEAR(world.time().time, 1.0, 1e-4);
    world.time().timeScale = 0.5f;
    // Each frame now adds only 1/60 s of game time, so a second takes 60 frames and the count goes
    // from 30 to 90.
    world.Advance(1.0f);  // twice the frames at half speed
    EXPECT_EQ(world.time().frameCount, 90);
    EXPECT_NEAR(world.time().deltaTime, 1.0 / 60, 1e-6);
    EXPECT_NEAR(world.time().unscaledDeltaTime, 1.0 / 30, 1e-6);
    world.time().timeScale = 0;
    // With no game time passing, Advance would never reach its goal by it. Half a second of real
    // time is 15 frames, so the count reaches 105 while the time stays at 2.0.
    world.Advance(0.5f);  // frozen: real time instead
    EXPECT_EQ(world.time().frameCount, 105);
    EXPECT_NEAR(world.time().time, 2.0, 1e-4);
}

TEST_F(SceneTest, HeadlessRunUsesAVirtualClock) {
    int updates = 0;
    struct Counter : Component {
        int* n = nullptr;
        void Update() override {
            // Quits during the tenth update. The limit of 1000 given to Run is only an upper
            // bound, and the count staying at 10 shows that no further frame ran.
            if (++*n == 10) gameObject().world().Quit();
        }
    };
    world.CreateObject("c").AddComponent<Counter>().n = &updates;
    world.Run(1000);
    EXPECT_EQ(updates, 10);
    // Each frame adds 1/60 s however long the machine takes over it, so ten frames give about
    // 0.167 s.
    EXPECT_NEAR(world.time().time, 10.0 / 60, 1e-4);
    EXPECT_TRUE(world.backend()->Headless());
}

}  // namespace

namespace {

// Lives and the like hear of pause and quit without any per-frame hook of their own.
TEST_F(SceneTest, PauseAndQuitReachComponentsWithoutFrameHooks) {
    struct Listener : Component {
        int pauses = 0, resumes = 0, quits = 0;
        // The condition picks one of the two counters and the increment applies to that one.
        void OnApplicationPause(bool paused) override { ++(paused ? pauses : resumes); }
        void OnApplicationQuit() override { ++quits; }
    };
    auto& listener = world.CreateObject("l").AddComponent<Listener>();
    world.AdvanceFrames(1);
    world.SetApplicationPaused(true);
    world.SetApplicationPaused(false);
    world.Quit();
    world.Run(1);
    EXPECT_EQ(listener.pauses, 1);
    EXPECT_EQ(listener.resumes, 1);
    // Counted after both Quit and Run, so the hook is called once over the two and not once for
    // each.
    EXPECT_EQ(listener.quits, 1);
}

}  // namespace
