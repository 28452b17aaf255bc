// Start-up cost of the procedural assets: synthesizing every sound and drawing every
// picture at 128 pixels (the budget for all sounds is well under 300 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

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

}  // namespace
