// Every in-level popup drawn by the real renderer at phone sizes and in a landscape
// window: each fits on the screen with everything on it, and a screenshot of each is
// left in <build>/screenshots/popups/ to look at when MM_SCREENSHOTS is set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/WindowFixture.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "game/board/GameBoard.h"
#include "game/core/PopupNames.h"
#include "game/popups/AlertPopup.h"
#include "game/popups/LevelGoalsPopup.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/GameSceneBuilder.h"
#include "game/systems/PuzzleMatchManager.h"

namespace {

using namespace Korvane::Game;
namespace fs = std::filesystem;

// For each window size, loads one level on an SDL backend and walks it through the popups: the
// goals popup that comes with the level, then the entries of Cases(). A case opens its popup, the
// world is stepped until it has settled, and the topmost popup is checked against the screen. The
// scene is shared by the whole walk, so a case has to end with no popup open before the next
// begins.
struct Size {
    int w, h;
};

struct PopupCase {
    const char* name;
    std::function<void(Scenes::GameScene&)> open;
    float settle;  // seconds until it is fully shown (stars landed)
};

std::vector<PopupCase> Cases() {
    namespace Paths = Korvane::Core::PopupNames;
    return {
        {"settings", [](Scenes::GameScene& s) { s.OnPauseButtonPressed(); }, 0.6f},
        {"exit", [](Scenes::GameScene& s) { s.OpenPopup<Korvane::Core::Popup>(Paths::ExitGame); }, 0.6f},
        {"no_moves", [](Scenes::GameScene& s) { s.OpenNoMovesOrTimePopup(); }, 0.6f},
        {"win",
         [](Scenes::GameScene& s) {
             // Passes the gap between the present score and score2: from a score of 0 it is score2
             // itself.
             s.gameBoard->UpdateScore(s.level.score2 - s.gameBoard->GameState().score);
             s.OpenWinPopup();
         },
         2.2f},
        {"lose", [](Scenes::GameScene& s) { s.OpenLosePopup(); }, 0.6f},
        {"alert",
         [](Scenes::GameScene& s) {
             s.OpenPopup<Popups::AlertPopup>(Paths::Alert, [](Popups::AlertPopup* a) {
                 a->SetTitle("No lives left");
                 a->SetText("Wait for a life to come back, or refill in the shop.");
             });
         },
         0.6f},
        {"loading", [](Scenes::GameScene& s) { s.OpenPopup<Korvane::Core::Popup>(Paths::Loading); }, 0.6f},
        {"award", [](Scenes::GameScene& s) { s.OpenPopup(Paths::SpecialCandiesAward); }, 0.6f},
    };
}

bool Inside(const Engine::Rect& inner, const Engine::Rect& outer) {
    // An edge may hang over by 1.5: on a screen 540 wide, a right edge at 541.5 passes and one at
    // 542 does not.
    constexpr float slack = 1.5f;
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.x + inner.w <= outer.x + outer.w + slack && inner.y + inner.h <= outer.y + outer.h + slack;
}

// Every visible image and text of the popup lies on the screen.
void ExpectOnScreen(Engine::GameObject& popup, const Size& size, const std::string& what) {
    const Engine::Rect screen{0, 0, static_cast<float>(size.w), static_cast<float>(size.h)};
    std::vector<Engine::RectTransform*> rects;
    popup.GetComponentsInChildren(rects);
    for (auto* rect : rects) {
        auto& object = rect->gameObject();
        // A node with neither text nor image only groups others, so its own rectangle may be
        // larger than the screen.
        if (!object.GetComponent<Engine::Text>() && !object.GetComponent<Engine::Image>()) continue;
        if (object.name == "Spark" || object.name == "Rays") continue;  // effects may fly past the edge
        EXPECT_TRUE(Inside(rect->ScreenRect(), screen)) << what << ": " << object.name << " is cut off";
    }
}

class PopupScreenshots : public ::testing::TestWithParam<Size> {
protected:
    // Runs once for the suite, before a test builds its backend.
    static void SetUpTestSuite() { TestWindow::UseTestDrivers(); }
};

TEST_P(PopupScreenshots, EveryPopupFitsTheScreen) {
    const Size size = GetParam();
    std::unique_ptr<Engine::SdlBackend> backend;
    try {
        backend = std::make_unique<Engine::SdlBackend>(size.w, size.h, "popup screenshots");
    } catch (const std::exception& e) {
        GTEST_SKIP() << "no SDL renderer here: " << e.what();
    }
    auto world = TestWindow::GameWorld(*backend, size.w, size.h, 3);
    // Has to be set before the scene is loaded below.
    Common::PuzzleMatchManager::In(*world)->lastSelectedLevel = 6;  // three goals
    Scenes::RegisterGameScene(*world);
    world->LoadSceneNow(Scenes::GameSceneName.c_str());
    auto* scene = world->FindObjectOfType<Scenes::GameScene>();
    ASSERT_NE(scene, nullptr);

    const fs::path dir = TestWindow::ScreenshotDir("popups");
    const std::string suffix = "_" + std::to_string(size.w) + "x" + std::to_string(size.h);
    // Writing the pictures is slow at these sizes: only when asked (tools/screenshots.sh).
    const bool save = std::getenv("MM_SCREENSHOTS") != nullptr;
    auto shoot = [&](const std::string& name) {
        if (save) {
            EXPECT_TRUE(backend->SaveScreenshot(*world, (dir / (name + suffix + ".png")).string()));
        }
        // In a lambda this returns from the lambda only: the test fails, but the walk goes on. It
        // also keeps back() off an empty list.
        ASSERT_FALSE(scene->currentPopups.empty());
        ExpectOnScreen(*scene->currentPopups.back().Get(), size, name + suffix);
    };

    // Coarse frames: every animation still ends where it would, and drawing stays cheap.
    auto run = [&](float seconds) {
        for (float t = 0; t < seconds; t += 0.1f) world->Step(0.1f);
    };
    // The goals popup is up after 0.8 seconds without being asked for, and must have closed by
    // itself 2.5 seconds later, or the first case would open over it.
    run(0.8f);
    shoot("goals");
    run(2.5f);
    ASSERT_TRUE(scene->currentPopups.empty());
    for (const auto& c : Cases()) {
        SCOPED_TRACE(c.name);
        c.open(*scene);
        run(c.settle);
        shoot(c.name);
        while (!scene->currentPopups.empty()) scene->CloseCurrentPopup();
        // Lets the closing play out before the next case opens on the same scene.
        run(0.6f);
    }
    // The world was built on the backend, so it goes while the backend is still alive.
    world.reset();
}

INSTANTIATE_TEST_SUITE_P(Sizes, PopupScreenshots,
                         ::testing::Values(Size{540, 960}, Size{1080, 1920}, Size{720, 1280},
                                           Size{1280, 720}),
                         [](const auto& info) {
                             // Gives names such as 540x960; a test name may hold letters, digits
                             // and underscores only.
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

}  // namespace
