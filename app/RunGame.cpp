// The one place a backend is chosen: a window unless --headless.
#include "app/RunGame.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "app/BrowserLoop.h"
#include "art/Art.h"
#include "art/Sounds.h"
#include "engine/Analytics.h"
#include "engine/Heap.h"
#include "engine/Platform.h"
#include "engine/Purchasing.h"
#include "engine/Store.h"
#include "engine/Timeline.h"
#include "engine/World.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "game/records/FileUtils.h"
#include "game/records/PersistentKeys.h"
#include "game/scenes/GameSceneBuilder.h"
#include "game/scenes/HomeScene.h"
#include "game/scenes/HomeSceneBuilder.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/LevelSceneBuilder.h"
#include "game/services/DebugConsole.h"
#include "game/services/StoreGuard.h"
#include "game/systems/PuzzleMatchManager.h"

namespace App {

namespace {

bool CheckStore(const Engine::KeyValueStore& store, const char* what, std::ostream& err) {
    if (store.InUse()) {
        err << "monster-match: " << what << " '" << store.path()
            << "' is in use by another program; is the game already running?\n";
        return false;
    }
    if (store.Problem() != Engine::StoreProblem::None) {
        err << "monster-match: " << store.Fault() << "\n";
        return false;
    }
    return true;
}

}  // namespace

bool CheckNamedStore(const std::string& path, std::ostream& err) {
    if (path == ":memory:") return true;
    const Engine::KeyValueStore::Options named{Engine::KeyValueStore::kDefaultBusyTimeoutMs, false};
    return CheckStore(Engine::KeyValueStore(path, named), "the progress store", err) &&
           CheckStore(Engine::KeyValueStore(path + "-purchases", named), "the purchase ledger", err);
}

bool CheckStores(Engine::World& world, std::ostream& err) {
    if (!CheckStore(world.store(), "the progress store", err)) return false;
    auto* local = world.platform().localPurchases();
    return !local || CheckStore(local->Ledger(), "the purchase ledger", err);
}

namespace {

// Every level of the map reads cleanly; otherwise the first fault, with its file and
// member, before the manager seeds, gives or spends anything.
bool CheckLevelFiles(Engine::World& world, std::ostream& err) {
    const int last = Korvane::Game::Scenes::LastLevelNumber(world.resources());
    for (int n = 1; n <= last; ++n) {
        const std::string path = "Levels/" + std::to_string(n);
        if (!Korvane::Core::FileUtils::FileExists(world.resources(), path)) continue;
        const auto level =
            Korvane::Core::FileUtils::LoadJsonFile<Korvane::Game::Common::Level>(world.resources(), path);
        if (!level) {
            err << "monster-match: cannot start: " << level.ErrorText() << "\n";
            return false;
        }
    }
    return true;
}

}  // namespace

bool SetUpGame(Engine::World& world, const Options& options, std::ostream& err) {
    if (options.level &&
        (*options.level < 1 || !Korvane::Core::FileUtils::FileExists(
                                   world.resources(), "Levels/" + std::to_string(*options.level)))) {
        err << "monster-match: there is no level " << *options.level << " (no Levels/" << *options.level
            << ".json in '" << options.assetsRoot << "')\n";
        return false;
    }
    Korvane::Art::RegisterArt(world.images());
    if (!world.Presents())
        Korvane::Art::RegisterSilentSounds(world.audioClips());  // only their names are recorded
    else if (world.backend()->Headless())
        Korvane::Art::RegisterSounds(world.audioClips());
    else
        Korvane::Art::RegisterSoundsAsMade(world.audioClips());

    using Korvane::Game::Common::PuzzleMatchManager;
    if (!CheckLevelFiles(world, err)) return false;
    if (!PuzzleMatchManager::In(world)) Korvane::Game::Common::BuildGameManager(world);
    // Without its configuration the manager seeds nothing; the game does not start.
    if (const auto* manager = PuzzleMatchManager::In(world); manager && !manager->configurationLoaded) {
        err << "monster-match: cannot start: " << manager->configurationFault << "\n";
        return false;
    }

    // In build order: the title screen, the map, the game.
    Korvane::Game::Scenes::RegisterHomeScene(world);
    Korvane::Game::Scenes::RegisterLevelScene(world);
    Korvane::Game::Scenes::RegisterGameScene(world);
    if (options.level) {
        // --level: straight into the level, as if its start popup had been used. The
        // stored "CurrentLevel" that turns on the first-level tutorial stays the start
        // popup's to write.
        if (PuzzleMatchManager::In(world)) PuzzleMatchManager::In(world)->lastSelectedLevel = *options.level;
        world.LoadSceneNow(Korvane::Game::Scenes::GameSceneName.c_str());
    } else {
        world.LoadSceneNow(Korvane::Game::Scenes::HomeSceneName.c_str());
    }
    return true;
}

void OpenWindow(Engine::SdlBackend& window, Engine::World& world) {
    // Pictures of the scene as built start at once; those its first frame adds (a popup
    // opened at start) once that frame has run.
    Engine::TimelineMark("game set up; drawing its pictures ahead");
    window.DrawAhead(world);
    world.AdvanceFrames(1);
    window.DrawAhead(world);
    Engine::TimelineMark("first frame stepped; opening the window");
    window.Open();
    window.Render(world);  // that frame, from the pictures drawn meanwhile
}

namespace {

// Analytics live beside the progress they describe; a store kept in memory keeps them there too.
std::string DefaultAnalyticsFile(const std::string& storePath) {
    if (storePath == ":memory:") return {};
    return (std::filesystem::path(storePath).parent_path() / "analytics.jsonl").string();
}

bool HasDisplay() {
#if defined(__EMSCRIPTEN__)
    return true;  // the page's canvas
#endif
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
        if (const char* value = std::getenv(name); value && *value) return true;
    return false;
}

}  // namespace

Engine::WorldOptions GameWorldOptions(const Options& options) {
    Engine::WorldOptions worldOptions;
    worldOptions.assetsRoot = options.assetsRoot;
    worldOptions.storePath = options.storePath.value_or(Engine::KeyValueStore::DefaultPath());
    worldOptions.storeNamed = options.storePath.has_value();
    worldOptions.seed = options.seed.value_or(0);
    worldOptions.screenWidth = options.width;
    worldOptions.screenHeight = options.height;
    return worldOptions;
}

int RunGame(const Options& options, std::ostream& err) {
    Engine::Heap::SetUpForWindow();
    Engine::TimelineMark("game starting");
    Engine::WorldOptions worldOptions = GameWorldOptions(options);
    // In a page the canvas is the window: the first frame's pictures are drawn at its
    // size, not at a default it then replaces (each would be drawn twice).
    if (!options.headless && !options.sizeGiven)
        PageDrawingSize(worldOptions.screenWidth, worldOptions.screenHeight);

    const bool screenshot = !options.screenshotPath.empty();
    // Without a display SDL would fall back to an invisible window that never closes.
    if (!options.headless && !screenshot && !options.frames && !HasDisplay()) {
        err << "monster-match: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset); "
               "--headless runs without one\n";
        return 1;
    }

    if (!options.headless) Korvane::Art::PrepareSounds();  // made while the window opens
    // Declared before the world so that it outlives it. The window opens after the game
    // is set up and its first frame worked out, while that frame's pictures are drawn.
    std::unique_ptr<Engine::SdlBackend> window;
    if (!options.headless)
        window = std::make_unique<Engine::SdlBackend>(options.width, options.height, "Monster Match",
                                                      Engine::SdlBackend::OpenLater{});
    auto owned = std::make_unique<Engine::World>(worldOptions, window.get());
    Engine::World& world = *owned;
    // Playing on would keep progress the player then loses; the file stays untouched.
    if (!CheckStores(world, err)) return kStoreFailed;
    world.platform().analytics().SetFile(
        options.analyticsPath.value_or(DefaultAnalyticsFile(worldOptions.storePath)));
    if (!SetUpGame(world, options, err)) return 1;
    Korvane::Game::Services::GuardStore(world);
#if !defined(__EMSCRIPTEN__)  // the page has no developer console: nothing of Dear ImGui is downloaded
    if (options.console) {
        // Asked for by name: open on its log, bar shown; a swipe or ` puts it away.
        auto* console = AddDebugConsole(world);
        console->menuFlag = true;
        console->menu = Log::Menu::Console;
    }
#endif

    int frames = options.frames.value_or(screenshot ? 60 : -1);
    if (window) {
        try {
            OpenWindow(*window, world);
        } catch (const std::exception& e) {
            err << "monster-match: cannot open a window: " << e.what() << " (--headless runs without one)\n";
            return 1;
        }
        if (frames > 0) --frames;  // the first was stepped while the window opened
    }
#if defined(__EMSCRIPTEN__)
    if (window && frames < 0) {
        RunInBrowser(std::move(window), std::move(owned));
        return 0;
    }
#endif
    world.Run(frames);
    if (window && std::getenv("MM_FILL_LOG")) {  // for measuring overdraw from outside
        int draws = 0;
        long pixels = 0;
        window->LastFill(draws, pixels);
        const double screen = double(world.screenWidth()) * world.screenHeight();
        err << "last frame drawn: " << draws << " draws covering " << pixels / screen << " screens\n";
    }
    if (screenshot && !world.backend()->SaveScreenshot(world, options.screenshotPath)) {
        err << "monster-match: could not write the screenshot '" << options.screenshotPath << "'\n";
        return 1;
    }
    if (const std::string fault = Korvane::Game::Services::StoreFault(world); !fault.empty()) {
        err << "monster-match: your progress could not be saved, so the game stopped: " << fault << "\n";
        return kStoreFailed;
    }
    return 0;
}

}  // namespace App
