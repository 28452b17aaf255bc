// The game's own heap at rest, three seconds into a screen as the window shows it (SDL's
// offscreen driver, 1080 x 1920, the software renderer, so that the pictures' textures
// are in this heap and no GL driver's are): `heap_mb` is what the program holds beyond
// what it held before the window and the world were made, the libraries' start-up (SDL,
// fonts, SQLite) included; `sounds_mb` the clips, made once per process and left out of
// the first figure. A change that grows either shows here; the resident size, which
// adds the libraries' code and the GL driver, is measured from outside with
// tools/measure-memory.sh. Screens: 0 a first start (the daily bonus over the title),
// 1 the level map, 2 level 2 in play.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "WindowGame.h"
#include "app/CommandLine.h"
#include "app/RunGame.h"
#include "art/Sounds.h"
#include "engine/Audio.h"
#include "engine/Heap.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "game/scenes/LevelScene.h"

namespace {

constexpr double kMb = 1024.0 * 1024.0;

double SoundsMb() {
    Engine::AudioRegistry registry;
    Korvane::Art::RegisterSounds(registry);
    double bytes = 0;
    for (const auto& [name, clip] : registry.all())
        bytes += double(clip->samples.size() * sizeof(clip->samples[0]));
    return bytes / kMb;
}

void HeapAtRest(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    Engine::SetLogToStderr(false);
    Engine::Heap::SetUpForWindow();
    App::Options options = WindowGameOptions();
    if (state.range(0) == 2) options.level = 2;
    const double sounds = SoundsMb();  // made before the count starts, and waited for
    double heap = 0;
    for (auto _ : state) {
        Engine::Heap::GiveBack();
        const std::size_t before = Engine::Heap::InUse();
        Engine::SdlBackend window(options.width, options.height, "benchmark",
                                  Engine::SdlBackend::OpenLater{});
        const Engine::WorldOptions worldOptions = App::GameWorldOptions(options);
        Engine::World world(worldOptions, &window);
        std::ostringstream err;
        if (!App::SetUpGame(world, options, err)) {
            state.SkipWithError(err.str().c_str());
            return;
        }
        if (state.range(0) == 1) world.LoadSceneNow(Korvane::Game::Scenes::LevelSceneName.c_str());
        try {
            App::OpenWindow(window, world);
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
        for (int frame = 0; frame < 3 * 60; ++frame) world.Step(1.f / 60);
        heap = double(Engine::Heap::InUse() - before) / kMb;
    }
    state.counters["heap_mb"] = heap;
    state.counters["sounds_mb"] = sounds;
}
BENCHMARK(HeapAtRest)->DenseRange(0, 2)->ArgName("screen")->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
