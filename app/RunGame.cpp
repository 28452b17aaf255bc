// The one place a backend is chosen: a window unless --headless.
#include "app/RunGame.h"

#include <cstdlib>
#include <exception>
#include <memory>
#include <ostream>

#include "engine/Store.h"
#include "engine/World.h"
#include "engine/backends/sdl/SdlBackend.h"

namespace App {

namespace {

// Hook for the game: registers the scenes and loads the first one. Until they exist the
// window shows an empty scene.
void SetUpGame(Engine::World& /*world*/, const Options& /*options*/) {}

bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
        if (const char* value = std::getenv(name); value && *value) return true;
    return false;
}

}  // namespace

int RunGame(const Options& options, std::ostream& err) {
    Engine::WorldOptions worldOptions;
    worldOptions.assetsRoot = options.assetsRoot;
    worldOptions.storePath = options.storePath.value_or(Engine::KeyValueStore::DefaultPath());
    worldOptions.seed = options.seed.value_or(0);
    worldOptions.screenWidth = options.width;
    worldOptions.screenHeight = options.height;

    const bool screenshot = !options.screenshotPath.empty();
    // Without a display SDL would fall back to an invisible window that never closes.
    if (!options.headless && !screenshot && !options.frames && !HasDisplay()) {
        err << "monster-match: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset); "
               "--headless runs without one\n";
        return 1;
    }

    // Declared before the world so that it outlives it.
    std::unique_ptr<Engine::Backend> backend;
    if (!options.headless) {
        try {
            backend = std::make_unique<Engine::SdlBackend>(options.width, options.height);
        } catch (const std::exception& e) {
            err << "monster-match: cannot open a window: " << e.what() << " (--headless runs without one)\n";
            return 1;
        }
    }
    Engine::World world(worldOptions, backend.get());
    SetUpGame(world, options);

    world.Run(options.frames.value_or(screenshot ? 60 : -1));
    if (screenshot && !world.backend()->SaveScreenshot(world, options.screenshotPath)) {
        err << "monster-match: could not write the screenshot '" << options.screenshotPath << "'\n";
        return 1;
    }
    return 0;
}

}  // namespace App
