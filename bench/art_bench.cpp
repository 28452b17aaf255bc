// Start-up cost of the procedural assets: synthesizing every sound and drawing every
// picture at 128 pixels (the budget for all sounds is well under 300 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>

#include "art/Art.h"
#include "art/Sounds.h"

namespace {

void BM_SynthesizeAllSounds(benchmark::State& state) {
    for (auto _ : state) {
        Engine::AudioRegistry registry;
        Korvane::Art::RegisterSounds(registry);
        benchmark::DoNotOptimize(registry.all().size());
    }
}
BENCHMARK(BM_SynthesizeAllSounds)->Unit(benchmark::kMillisecond);

void BM_DrawAllArtAt128(benchmark::State& state) {
    Engine::ImageRegistry registry;
    Korvane::Art::RegisterArt(registry);
    for (auto _ : state) {
        for (const auto& [name, source] : registry.all()) {
            // 128 pixels on the longer side.
            const float a = source.aspect;
            const int w = a >= 1 ? 128 : std::max(1, int(std::lround(128 * a)));
            const int h = a >= 1 ? std::max(1, int(std::lround(128 / a))) : 128;
            benchmark::DoNotOptimize(source.draw(w, h).rgba.data());
        }
    }
    state.counters["pictures"] = double(registry.all().size());
}
BENCHMARK(BM_DrawAllArtAt128)->Unit(benchmark::kMillisecond);

// The title's background at 1080 x 1920, as the first frame waits for it: drawn in bands
// side by side, so the time is the wall clock's (`cpu_ms` adds up every band's thread).
void BM_TitleBackgroundAtScreenSize(benchmark::State& state) {
    Engine::ImageRegistry registry;
    Korvane::Art::RegisterArt(registry);
    const Engine::ImageSource* source = registry.Find("home_background");
    std::clock_t cpu = 0;
    for (auto _ : state) {
        const std::clock_t before = std::clock();
        benchmark::DoNotOptimize(source->draw(1080, 1920).rgba.data());
        cpu += std::clock() - before;
    }
    state.counters["cpu_ms"] = 1000.0 * double(cpu) / CLOCKS_PER_SEC / double(state.iterations());
}
BENCHMARK(BM_TitleBackgroundAtScreenSize)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
