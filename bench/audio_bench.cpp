// The last stage of the mix on the audio thread: the bus gain and the limiter over one
// second of stereo at 44.1 kHz, in the device's 1024-frame buffers, fed the music loop
// (quiet, passed through) and the music with a pile-up of voices over it (loud, turned
// down). `core_percent` is the share of one core it takes while the music plays.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "art/Sounds.h"
#include "engine/Audio.h"
#include "engine/AudioLimiter.h"

namespace {

constexpr int kRate = 44100, kChannels = 2, kBuffer = 1024;

// One second of the music loop in stereo as SDL_mixer hands it over: voices mix at half
// level (scaled by `gain` here), the bus makes that up.
std::vector<float> MusicSecond(float gain) {
    Engine::AudioRegistry registry;
    Korvane::Art::RegisterSounds(registry);
    std::vector<float> out(std::size_t(kRate) * kChannels, 0.f);
    if (const Engine::AudioClip* clip = registry.Find(Korvane::Art::kMusicLoop);
        clip && !clip->samples.empty()) {
        const int in = clip->channels == 2 ? 2 : 1;
        const std::size_t frames = clip->samples.size() / std::size_t(in);
        for (std::size_t f = 0; f < std::size_t(kRate); ++f)
            for (int c = 0; c < kChannels; ++c)
                out[f * kChannels + std::size_t(c)] =
                    gain * clip->Sample((f % frames) * std::size_t(in) + std::size_t(std::min(c, in - 1)));
    }
    return out;
}

void BM_AudioBusSecond(benchmark::State& state) {
    const std::vector<float> second = MusicSecond(state.range(0) == 0 ? 0.5f : 2.f);
    std::vector<float> buffer(kBuffer * kChannels);
    Engine::AudioLimiter limiter(kRate, kChannels);
    for (auto _ : state) {
        for (std::size_t at = 0; at < second.size(); at += buffer.size()) {
            const std::size_t n = std::min(buffer.size(), second.size() - at);
            std::copy_n(second.begin() + std::ptrdiff_t(at), n, buffer.begin());
            for (std::size_t i = 0; i < n; ++i) buffer[i] *= 2.f;  // the bus makes up the voices' headroom
            limiter.Process(buffer.data(), n / kChannels);
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    // Seconds of work per second of sound, as a percentage.
    state.counters["core_percent"] = benchmark::Counter(
        double(state.iterations()) / 100, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AudioBusSecond)->Arg(0)->Arg(1)->ArgName("loud")->Unit(benchmark::kMicrosecond);

}  // namespace
