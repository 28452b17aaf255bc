// The engine's frame loop under a busy scene: many updating objects, routines waiting
// in game time and frame by frame, and tweens that restart as they finish.
#include <benchmark/benchmark.h>

#include "engine/Log.h"
#include "engine/Render.h"
#include "engine/Scheduler.h"
#include "engine/TweenRunner.h"
#include "engine/World.h"

namespace {

using namespace Engine;

class Spinner : public Component {
public:
    float angle = 0;
    void Update() override { angle += 90.f * gameObject().world().time().deltaTime; }
};

class Waiter : public Component {
public:
    long resumes = 0;
    Routine Loop(int variant) {
        for (;;) {
            if (variant % 2)
                co_await WaitForSeconds(0.1f + 0.01f * float(variant % 7));
            else
                co_await NextFrame();
            ++resumes;
        }
    }
};

void Bounce(GameObject& object, float seconds) {
    const float x = object.transform.localPosition.x > 0 ? -1.f : 1.f;
    TweenMove(object, {x, 0, 0}, seconds).SetEase(Ease::InQuad).OnComplete([&object, seconds] {
        Bounce(object, seconds);
    });
}

struct Scene {
    explicit Scene(int objects, int routines, int tweens) : world(Options()) {
        auto& root = world.CreateObject("Board");
        for (int i = 0; i < objects; ++i) {
            // Pieces hang under rows, as on a board, each with a sprite and an updater.
            GameObject* row = i % 10 == 0 ? &world.CreateObject("Row", &root) : rowObject;
            rowObject = row;
            auto& piece = world.CreateObject("Piece", row);
            piece.AddComponent<SpriteRenderer>().sprite = "piece";
            piece.AddComponent<Spinner>();
            pieces.push_back(&piece);
        }
        auto& runners = world.CreateObject("Routines");
        auto& waiter = runners.AddComponent<Waiter>();
        for (int i = 0; i < routines; ++i) waiter.StartRoutine(waiter.Loop(i));
        // Tweened objects of their own, so that each count can be measured alone.
        for (int i = 0; i < tweens; ++i)
            Bounce(world.CreateObject("Tweened", &root), 0.2f + 0.01f * float(i % 10));
        world.AdvanceFrames(2);  // past every Start
    }
    static WorldOptions Options() {
        WorldOptions o;
        o.seed = 1;
        return o;
    }
    World world;
    GameObject* rowObject = nullptr;
    std::vector<GameObject*> pieces;
};

void BM_FrameLoop(benchmark::State& state) {
    SetLogToStderr(false);
    Scene scene(int(state.range(0)), int(state.range(1)), int(state.range(2)));
    for (auto _ : state) scene.world.Step(1.0f / 60);
    state.counters["routines"] = double(scene.world.scheduler().RunningRoutines());
    state.counters["tweens"] = double(scene.world.tweens().LiveCount());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameLoop)
    ->Args({1000, 200, 200})
    ->Args({1000, 0, 0})
    ->Args({0, 200, 0})
    ->Args({0, 0, 200})
    ->Unit(benchmark::kMicrosecond);

// Pools hide and show pieces all the time: activation must stay cheap.
void BM_ToggleActive(benchmark::State& state) {
    SetLogToStderr(false);
    Scene scene(1000, 200, 0);
    std::size_t i = 0;
    for (auto _ : state) {
        GameObject& piece = *scene.pieces[i++ % scene.pieces.size()];
        piece.SetActive(false);
        piece.SetActive(true);
    }
}
BENCHMARK(BM_ToggleActive);

void BM_CreateAndDestroy(benchmark::State& state) {
    SetLogToStderr(false);
    Scene scene(1000, 0, 0);
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i) {
            auto& o = scene.world.CreateObject("Effect");
            o.AddComponent<Spinner>();
            scene.world.Destroy(o);
        }
        scene.world.Step(1.0f / 60);
    }
}
BENCHMARK(BM_CreateAndDestroy)->Unit(benchmark::kMicrosecond);

}  // namespace
