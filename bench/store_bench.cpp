// The cost of the progress store: a durable write (committed to the file before it
// returns) and a read, on a real file in the temporary folder and in memory.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/Store.h"

namespace {

std::string TempStoreFile() {
    std::string dir = (std::filesystem::temp_directory_path() / "mm-store-bench-XXXXXX").string();
    if (!mkdtemp(dir.data())) return ":memory:";
    return dir + "/store.sqlite";
}

void BM_StoreSetInt(benchmark::State& state) {
    const bool onDisk = state.range(0) != 0;
    const std::string path = onDisk ? TempStoreFile() : ":memory:";
    {
        Engine::KeyValueStore store(path);
        int i = 0;
        for (auto _ : state) {
            store.SetInt("level_stars_" + std::to_string(i % 64), i);
            ++i;
        }
    }
    if (onDisk) std::filesystem::remove_all(std::filesystem::path(path).parent_path());
    state.SetLabel(onDisk ? "file" : "memory");
}
BENCHMARK(BM_StoreSetInt)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_StoreGetInt(benchmark::State& state) {
    Engine::KeyValueStore store(":memory:");
    for (int i = 0; i < 64; ++i) store.SetInt("level_stars_" + std::to_string(i), i);
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("level_stars_" + std::to_string(i++ % 64)));
}
BENCHMARK(BM_StoreGetInt)->Unit(benchmark::kMicrosecond);

}  // namespace
