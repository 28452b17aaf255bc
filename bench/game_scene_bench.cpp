// One frame of the game scene during play, as the game builds it: logic (every hook,
// tween, routine, particle and animator of a frame) and drawing measured apart. The
// board is level 1 with room for endless moves; each time it comes to rest the next
// move the board knows of is dragged in through the pointer queue, so nearly every
// frame measured belongs to a swap, a resolution pass, a fall or the wait between
// cascade passes.
//
//   GameSceneFrameLogic     headless: the frame without drawing
//   GameSceneFrameDrawn     an SDL window drawn offscreen: the whole frame, with the
//                           logic and the drawing (the backend's Render) as counters
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include "art/Art.h"
#include "art/Sounds.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/Store.h"
#include "engine/World.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "game/board/GameBoard.h"
#include "game/records/FileUtils.h"
#include "game/records/Goal.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/GameSceneBuilder.h"
#include "game/systems/PuzzleMatchManager.h"

namespace {

using namespace Korvane::Game;
using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.0f / 60;

// Forwards to a real backend and times its drawing.
class TimedBackend : public Engine::Backend {
public:
    explicit TimedBackend(Engine::Backend& inner) : inner_(inner) {}
    bool PollEvents(Engine::World& world) override { return inner_.PollEvents(world); }
    void Render(Engine::World& world) override {
        const auto start = Clock::now();
        inner_.Render(world);
        renderSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    bool SaveScreenshot(Engine::World& world, const std::string& path) override {
        return inner_.SaveScreenshot(world, path);
    }
    Engine::AudioDevice& Audio() override { return inner_.Audio(); }
    double Now() override { return inner_.Now(); }
    void WaitUntil(double now) override { inner_.WaitUntil(now); }
    bool Headless() const override { return inner_.Headless(); }

    double renderSeconds = 0;

private:
    Engine::Backend& inner_;
};

struct PlayedScene {
    std::unique_ptr<Engine::World> world;
    Common::GameBoard* board = nullptr;
    long moves = 0;

    explicit PlayedScene(Engine::Backend* backend) {
        Engine::SetLogToStderr(false);
        Engine::WorldOptions options;
        options.assetsRoot = MM_SOURCE_DIR "/assets";
        options.seed = 21;
        world = std::make_unique<Engine::World>(options, backend);
        Korvane::Art::RegisterArt(world->images());
        Korvane::Art::RegisterSounds(world->audioClips());
        world->store().SetInt("sound_enabled", 1);
        Common::BuildGameManager(*world);
        Common::PuzzleMatchManager::In(*world)->lastSelectedLevel = 1;
        Scenes::RegisterGameScene(*world);
        world->LoadSceneNow(Scenes::GameSceneName.c_str());
        board = world->FindObjectOfType<Common::GameBoard>();
        auto level = Korvane::Core::FileUtils::LoadJsonFile<Common::Level>(world->resources(), "Levels/1");
        if (!level || !board) throw std::runtime_error("no level 1");
        level->limit = 1000000;
        auto goal = std::make_shared<Common::ReachScoreGoal>();
        goal->score = 1 << 30;
        level->goals = {goal};
        board->levelOverride = std::move(*level);
        world->Advance(1.0f);
    }

    // The next move, once the board is still.
    void MoveIfSettled() {
        if (!board->Settled() || board->PossibleSwaps().empty()) return;
        const auto swap =
            board->PossibleSwaps()[static_cast<std::size_t>(moves) % board->PossibleSwaps().size()];
        const auto* camera = Engine::Camera::main(*world);
        auto cell = [&](const Common::Tile* t) {
            return camera->WorldToScreenPoint(
                board->TilePositions().at(static_cast<std::size_t>(t->x + t->y * board->width())));
        };
        auto& input = world->input();
        input.QueuePress(cell(swap.tileA));
        input.QueueMove(cell(swap.tileB));
        input.QueueRelease(cell(swap.tileB));
        ++moves;
    }
};

void GameSceneFrameLogic(benchmark::State& state) {
    PlayedScene scene(nullptr);
    double worst = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scene.MoveIfSettled();
        state.ResumeTiming();
        const auto start = Clock::now();
        scene.world->Step(kFrame);
        worst = std::max(worst, std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.counters["worst_us"] = worst * 1e6;
    state.counters["moves"] = static_cast<double>(scene.moves);
}
BENCHMARK(GameSceneFrameLogic)->Iterations(3000)->Unit(benchmark::kMicrosecond);

void GameSceneFrameDrawn(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::unique_ptr<Engine::SdlBackend> sdl;
    try {
        sdl = std::make_unique<Engine::SdlBackend>(540, 960, "benchmark");
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    TimedBackend timed(*sdl);
    double logic = 0, draw = 0, worstLogic = 0, worstDraw = 0;
    {
        PlayedScene scene(&timed);
        for (auto _ : state) {
            scene.MoveIfSettled();
            timed.renderSeconds = 0;
            const auto start = Clock::now();
            scene.world->Step(kFrame);
            const double frame = std::chrono::duration<double>(Clock::now() - start).count();
            state.SetIterationTime(frame);
            draw += timed.renderSeconds;
            logic += frame - timed.renderSeconds;
            worstDraw = std::max(worstDraw, timed.renderSeconds);
            worstLogic = std::max(worstLogic, frame - timed.renderSeconds);
        }
        state.counters["moves"] = static_cast<double>(scene.moves);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["logic_us"] = n > 0 ? logic / n * 1e6 : 0;
    state.counters["draw_us"] = n > 0 ? draw / n * 1e6 : 0;
    // The slowest frames: pictures drawn for the first time at a new size, bursts of effects.
    state.counters["worst_logic_us"] = worstLogic * 1e6;
    state.counters["worst_draw_us"] = worstDraw * 1e6;
}
BENCHMARK(GameSceneFrameDrawn)->Iterations(1500)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
