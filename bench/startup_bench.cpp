// Start-up to the first frame on screen, as the window starts the game: the title screen
// set up and its first frame stepped, its pictures drawn on workers while the window
// opens (SDL's offscreen driver unless SDL_VIDEODRIVER names another, 1080 x 1920), and
// that frame presented; `next_frame_ms` is when the frame after it has been presented.
// The sounds are made once per process, as in the game, and nothing waits for them.
// Each round opens a new window; the first round also pays for loading the GL driver.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "WindowGame.h"
#include "app/CommandLine.h"
#include "app/RunGame.h"
#include "art/Sounds.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/backends/sdl/SdlBackend.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from) {
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

void StartUpToFirstFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Engine::SetLogToStderr(false);
    App::Options options = WindowGameOptions();
    double next = 0, worst = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        Korvane::Art::PrepareSounds();
        Engine::SdlBackend window(options.width, options.height, "benchmark",
                                  Engine::SdlBackend::OpenLater{});
        const Engine::WorldOptions worldOptions = App::GameWorldOptions(options);
        {
            Engine::World world(worldOptions, &window);
            std::ostringstream err;
            if (!App::SetUpGame(world, options, err)) {
                state.SkipWithError(err.str().c_str());
                return;
            }
            try {
                App::OpenWindow(window, world);
            } catch (const std::exception& e) {
                state.SkipWithError(e.what());
                return;
            }
            const double ms =
                std::chrono::duration<double, std::milli>(window.FirstFrameShown() - start).count();
            worst = std::max(worst, ms);
            state.SetIterationTime(ms / 1000);  // closing the world and the window is not counted
            world.Step(1.f / 60);
            next += Ms(start);
        }
    }
    state.counters["next_frame_ms"] = next / double(state.iterations());
    state.counters["worst_ms"] = worst;
}
BENCHMARK(StartUpToFirstFrame)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
