// libFuzzer target: any bytes through the level and configuration readers, and every
// level that reads cleanly built into a board and run for a few frames, as the game
// would. A crash, a sanitizer report, a leak or a hang here is a bug in the game.
//
//   cmake --preset fuzz && cmake --build --preset fuzz
//   build/fuzz/fuzz/level_fuzzer -dict=fuzz/levels.dict CORPUS_DIR assets/Levels
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "game/board/BoardBuilder.h"
#include "game/board/GameBoard.h"
#include "game/board/PieceTemplates.h"
#include "game/records/JsonMapping.h"

namespace {

using namespace Korvane::Game::Common;

// One headless world and board for the whole run: each input is a fresh level on it,
// as a restart in the game is.
struct Bench {
    Engine::World world;
    GameBoard* board = nullptr;

    Bench() : world(Options()) {
        board = BuildBareBoard(world).board;
        board->gameConfig.defaultZoomLevel = 1.25f;
        world.AdvanceFrames(1);
        board->InitializeObjectPools();
    }

    static Engine::WorldOptions Options() {
        Engine::WorldOptions options;
        options.assetsRoot = MM_SOURCE_DIR "/assets";
        options.seed = 1;
        return options;
    }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::SetLogToStderr(false);  // faults are expected; only crashes matter
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Bench bench;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)ReadGameConfiguration(text, "fuzz/game_configuration.json", FaultMode::AllFaults);
    (void)ReadLevel(text, "fuzz/level.json", FaultMode::AllFaults);
    auto level = ReadLevel(text, "fuzz/level.json", FaultMode::FirstFault);
    if (!level) return 0;
    bench.world.random().Seed(size + 1);
    bench.board->levelOverride = std::move(*level);
    if (bench.board->ResetLevelData()) bench.world.AdvanceFrames(3);
    return 0;
}
