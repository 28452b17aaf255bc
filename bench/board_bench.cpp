// Board budgets: loading a level (reading the file and building a 9 x 9 board from
// filled pools, as a level start or restart does), filling the pools once per scene,
// and one full match-set computation (four detectors and their combination).
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "game/board/BoardBuilder.h"
#include "game/board/BoardDump.h"
#include "game/board/GameBoard.h"
#include "game/board/PieceTemplates.h"
#include "game/records/JsonMapping.h"

using namespace Korvane::Game::Common;

namespace {

std::string LevelText() {
    std::ifstream in(std::string(MM_SOURCE_DIR) + "/assets/Levels/1.json");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Scene {
    std::unique_ptr<Engine::World> world;
    GameBoard* board = nullptr;

    explicit Scene(bool fillPools = true, bool presentation = false) {
        Engine::SetLogToStderr(false);
        Engine::WorldOptions options;
        options.seed = 7;
        options.presentation = presentation;
        world = std::make_unique<Engine::World>(options);
        board = BuildBareBoard(*world).board;
        board->gameConfig.defaultZoomLevel = 1.1f;
        if (fillPools) board->InitializeObjectPools();
    }
};

void BM_LevelLoad(benchmark::State& state) {
    const std::string text = LevelText();
    Scene scene;
    for (auto _ : state) {
        auto level = ReadLevel(text, "Levels/1.json");
        if (!level) {
            state.SkipWithError("level 1 does not load");
            return;
        }
        scene.board->levelOverride = std::move(*level);
        benchmark::DoNotOptimize(scene.board->ResetLevelData());
    }
}
BENCHMARK(BM_LevelLoad)->Unit(benchmark::kMicrosecond);

// The two halves of a level load.
void BM_ReadLevelFile(benchmark::State& state) {
    const std::string text = LevelText();
    for (auto _ : state) benchmark::DoNotOptimize(ReadLevel(text, "Levels/1.json"));
}
BENCHMARK(BM_ReadLevelFile)->Unit(benchmark::kMicrosecond);

void BM_BuildBoard(benchmark::State& state) {
    Scene scene;
    auto level = ReadLevel(LevelText(), "Levels/1.json");
    scene.board->levelOverride = std::move(*level);
    for (auto _ : state) benchmark::DoNotOptimize(scene.board->ResetLevelData());
}
BENCHMARK(BM_BuildBoard)->Unit(benchmark::kMicrosecond);

void BM_FillPools(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<Scene>(false, state.range(0) != 0);
        state.ResumeTiming();
        scene->board->InitializeObjectPools();
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
}
// Headless, and with the effects a window shows (which a headless world leaves out).
BENCHMARK(BM_FillPools)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("presentation")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// A quiet board and a busy one: lines of three to five, an L, striped and wrapped
// pieces and blockers breaking lines.
const std::vector<std::string> kQuiet = {"R G B O P Y R G B", "G B O P Y R G B O", "B O P Y R G B O P",
                                         "O P Y R G B O P Y", "P Y R G B O P Y R", "Y R G B O P Y R G",
                                         "R G B O P Y R G B", "G B O P Y R G B O", "B O P Y R G B O P"};
const std::vector<std::string> kBusy = {"R R R R R G B O P", "G B O P Y R G B O",  "B Bh B Y R G B O P",
                                        "O P Y R G B O P Y", "P Y R G G G M Y R",  "Y R G B O P Y R G",
                                        "R G B O R P Y G B", "G B O P R Rw R B O", "B O P Y R G B O P"};

void BM_MatchSet(benchmark::State& state, const std::vector<std::string>& rows) {
    Scene scene;
    auto level = BoardGrammar::Parse(rows);
    scene.board->levelOverride = std::move(*level);
    if (!scene.board->ResetLevelData()) {
        state.SkipWithError("board does not build");
        return;
    }
    std::size_t matches = 0;
    for (auto _ : state) {
        auto set = scene.board->FindMatches();
        matches = set.size();
        benchmark::DoNotOptimize(set);
    }
    state.counters["matches"] = static_cast<double>(matches);
}
BENCHMARK_CAPTURE(BM_MatchSet, quiet9x9, kQuiet)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MatchSet, busy9x9, kBusy)->Unit(benchmark::kMicrosecond);

}  // namespace
