// Two worlds in one process: each runs its own tweens, routines and services, whichever
// was made last and whichever goes first.
#include <gtest/gtest.h>

#include <memory>

#include "EngineFixture.h"
#include "engine/Routine.h"
#include "engine/Tween.h"

namespace {

using namespace Engine;

struct Service {
    int id = 0;
};

// Counts its routine's wakes; a tween moves its object.
struct Mover : Component {
    int wakes = 0;
    void Start() override { StartRoutine(Wake()); }
    Routine Wake() {
        for (;;) {
            co_await WaitForSeconds(0.5f);
            ++wakes;
        }
    }
};

WorldOptions Options() {
    WorldOptions o;
    o.seed = 7;
    return o;
}

struct Side {
    std::unique_ptr<World> world;
    Service service;
    Mover* mover = nullptr;
    GameObject* moved = nullptr;

    explicit Side(int id) : world(std::make_unique<World>(Options())) {
        service.id = id;
        world->SetService(&service);
        moved = &world->CreateObject("Moved");
        mover = &moved->AddComponent<Mover>();
    }
    float X() const { return moved->transform.localPosition.x; }
};

class TwoWorlds : public ::testing::TestWithParam<bool> {
protected:
    EngineTest::LogCatcher log;
};

TEST_P(TwoWorlds, RunApartAndOutliveEachOther) {
    const bool firstGoesFirst = GetParam();
    Side a(1), b(2);
    TweenMove(*a.moved, {1, 0, 0}, 0.25f);
    // Made after b, which an older engine took for the world running everything.
    TweenMove(*b.moved, {2, 0, 0}, 0.25f);
    int values = 0;
    TweenValue(*a.world, 0, 1, 0.1f, [&values](float) { ++values; });

    a.world->Advance(1.1f);
    EXPECT_FLOAT_EQ(a.X(), 1);
    EXPECT_EQ(a.mover->wakes, 2);
    EXPECT_GT(values, 0);
    EXPECT_FLOAT_EQ(b.X(), 0);  // b's tween and routine wait for b's frames
    EXPECT_EQ(b.mover->wakes, 0);

    b.world->Advance(0.6f);
    EXPECT_FLOAT_EQ(b.X(), 2);
    EXPECT_EQ(b.mover->wakes, 1);
    EXPECT_EQ(a.mover->wakes, 2);

    EXPECT_EQ(a.world->Service<Service>()->id, 1);
    EXPECT_EQ(b.world->Service<Service>()->id, 2);
    EXPECT_EQ(a.world->Service<Mover>(), nullptr);

    Side& gone = firstGoesFirst ? a : b;
    Side& stays = firstGoesFirst ? b : a;
    const float from = stays.X();
    const int wakes = stays.mover->wakes;
    gone.world.reset();
    // The one left goes on: old and new tweens and routines run in it.
    TweenMove(*stays.moved, {from + 3, 0, 0}, 0.25f);
    stays.world->Advance(0.6f);
    EXPECT_FLOAT_EQ(stays.X(), from + 3);
    EXPECT_EQ(stays.mover->wakes, wakes + 1);
    EXPECT_TRUE(log.errors.empty());
}

INSTANTIATE_TEST_SUITE_P(EitherOrder, TwoWorlds, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "FirstGoesFirst" : "LastGoesFirst"; });

}  // namespace
