// Move budgets: the possible-move search the board runs after every fall, and one
// whole move on the first level from the press to a settled board, through the
// pointer queue and the game scene's input routing, frames and all.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "game/board/BoardBuilder.h"
#include "game/board/GameBoard.h"
#include "game/board/PieceTemplates.h"
#include "game/records/JsonMapping.h"

using namespace Korvane::Game::Common;

namespace {

// Seeds the world and every later reset alike, so each round starts from the same board and the
// fixed swap in the whole-move benchmark stays a valid one.
constexpr std::uint64_t kSeed = 1;
constexpr long kMaxFrames = 120 * 60;  // two minutes of game time

Level FirstLevel() {
    std::ifstream in(std::string(MM_SOURCE_DIR) + "/assets/Levels/1.json");
    std::ostringstream text;
    text << in.rdbuf();
    return std::move(*ReadLevel(text.str(), "Levels/1.json"));
}

// One world and one board serve all rounds of a benchmark. The level file is parsed and the pools
// are filled once, in the constructor, outside the measured loops.
struct MoveScene {
    std::unique_ptr<Engine::World> world;
    Engine::Camera* camera = nullptr;
    GameBoard* board = nullptr;
    Level level = FirstLevel();

    MoveScene() {
        Engine::SetLogToStderr(false);
        Engine::WorldOptions options;
        options.seed = kSeed;
        world = std::make_unique<Engine::World>(options);
        const auto bare = BuildBareBoard(*world);
        camera = bare.camera;
        board = bare.board;
        board->gameConfig.defaultZoomLevel = 1.1f;
        world->AdvanceFrames(1);
        board->InitializeObjectPools();
    }

    bool Reset() {
        // Reseed before the rebuild: earlier rounds have drawn from this generator, and going on
        // from there would deal another board.
        world->random().Seed(kSeed);
        board->levelOverride = level;
        return board->ResetLevelData();
    }

    // Tiles are stored row by row: on a board 9 wide, (4, 5) is index 4 + 5 * 9 = 49. An index
    // past the end throws, while an x beyond the width lands in a later row.
    Engine::Vec2 Screen(int x, int y) const {
        return camera->WorldToScreenPoint(
            board->TilePositions().at(static_cast<std::size_t>(x + y * board->width())));
    }
};

void BM_DetectPossibleSwaps(benchmark::State& state) {
    MoveScene scene;
    if (!scene.Reset()) {
        state.SkipWithError("level 1 does not build");
        return;
    }
    std::size_t swaps = 0;
    for (auto _ : state) {
        auto found = scene.board->DetectPossibleSwaps();
        swaps = found.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["swaps"] = static_cast<double>(swaps);
}
BENCHMARK(BM_DetectPossibleSwaps)->Unit(benchmark::kMicrosecond);

// With seed 1, dragging (4,5) onto (5,5) lines up three orange monsters.
void BM_WholeMove(benchmark::State& state) {
    MoveScene scene;
    long frames = 0;
    for (auto _ : state) {
        // Every round needs a fresh deal because the last move changed the board; the deal is kept
        // out of the time.
        state.PauseTiming();
        if (!scene.Reset()) {
            state.SkipWithError("level 1 does not build");
            return;
        }
        const int before = scene.board->CurrentLimit();
        state.ResumeTiming();

        auto& input = scene.world->input();
        input.QueuePress(scene.Screen(4, 5));
        input.QueueMove(scene.Screen(5, 5));
        input.QueueRelease(scene.Screen(5, 5));
        const long start = scene.world->time().frameCount;
        // The queue is tested as well as the board, which is still settled until a frame takes in
        // the press. Without that test the loop could end after zero frames.
        while ((input.HasQueued() || !scene.board->Settled()) &&
               scene.world->time().frameCount - start < kMaxFrames)
            scene.world->AdvanceFrames(1);
        frames = scene.world->time().frameCount - start;
        if (frames >= kMaxFrames) {
            state.SkipWithError("the board did not settle");
            return;
        }

        // An accepted swap costs exactly one from the limit, say 20 to 19. A refused one also ends
        // in a settled board, so without this check it would pass as a very fast move.
        if (scene.board->CurrentLimit() != before - 1) {
            state.SkipWithError("the swap was not accepted");
            return;
        }
    }
    state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_WholeMove)->Unit(benchmark::kMillisecond);

}  // namespace
