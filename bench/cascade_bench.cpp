// A whole cascade in the headless engine: from an exchanged pair (the state a valid
// swap leaves when its tween ends) through every resolution pass, fall and refill to
// a still board, frames and waits included. Reported as settled moves per second.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "game/board/BoardBuilder.h"
#include "game/board/BoardDump.h"
#include "game/board/GameBoard.h"
#include "game/board/PieceTemplates.h"

using namespace Korvane::Game::Common;

namespace {

constexpr std::uint64_t kSeed = 11;
constexpr long kMaxFrames = 120 * 60;

// A 9 x 9 board of random pieces in the first `colours` colours: fewer colours, longer cascades.
Level NineByNine(int colours) {
    const std::vector<std::string> rows(9, "? ? ? ? ? ? ? ? ?");
    auto level = BoardGrammar::Parse(rows);
    if (!level) return {};
    level->availableColors.resize(static_cast<std::size_t>(colours));
    return std::move(*level);
}

struct CascadeScene {
    std::unique_ptr<Engine::World> world;
    GameBoard* board = nullptr;
    Level level;
    long passes = 0;

    explicit CascadeScene(int colours) : level(NineByNine(colours)) {
        Engine::SetLogToStderr(false);
        Engine::WorldOptions options;
        options.seed = kSeed;
        world = std::make_unique<Engine::World>(options);
        board = BuildBareBoard(*world).board;
        board->gameConfig.defaultZoomLevel = 1.1f;
        board->gameConfig.defaultTileScore = 60;
        board->onResolutionPass.AddListener([this](const PassReport&) { ++passes; });
        world->AdvanceFrames(1);
        board->InitializeObjectPools();
    }

    // A fresh board with the pair of its first possible move exchanged, as the swap
    // input leaves it. False when the board has no move.
    // The random source is seeded once, so the boards differ from move to move but
    // every run replays the same sequence.
    bool PrepareMove() {
        board->levelOverride = level;
        if (!board->ResetLevelData()) return false;
        const auto swaps = board->DetectPossibleSwaps();
        if (swaps.empty()) return false;
        const Tile* moved = swaps.front().tileA;
        const Tile* other = swaps.front().tileB;
        board->ExchangePieces(moved->x, moved->y, other->x, other->y);
        return true;
    }
};

void BM_CascadeToStillBoard(benchmark::State& state) {
    CascadeScene scene(static_cast<int>(state.range(0)));
    long frames = 0, moves = 0;
    scene.passes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!scene.PrepareMove()) {
            state.SkipWithError("the board has no possible move");
            return;
        }
        state.ResumeTiming();

        if (!scene.board->HandleMatches(true)) {
            state.SkipWithError("the exchanged pair made no match");
            return;
        }
        const long start = scene.world->time().frameCount;
        while (!scene.board->Settled() && scene.world->time().frameCount - start < kMaxFrames)
            scene.world->AdvanceFrames(1);
        if (scene.world->time().frameCount - start >= kMaxFrames) {
            state.SkipWithError("the board did not settle");
            return;
        }
        frames += scene.world->time().frameCount - start;
        ++moves;
    }
    state.SetItemsProcessed(moves);  // items per second: settled moves per second
    if (moves > 0) {
        state.counters["frames/move"] = static_cast<double>(frames) / static_cast<double>(moves);
        state.counters["passes/move"] = static_cast<double>(scene.passes) / static_cast<double>(moves);
    }
}
BENCHMARK(BM_CascadeToStillBoard)->Arg(6)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace
