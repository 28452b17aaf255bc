// Two worlds in one process: each runs its own tweens, routines, services and log,
// whichever was made last and whichever goes first.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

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
    log.Listen(*a.world);
    log.Listen(*b.world);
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

// Runs `act` once when it starts.
struct OnStart : Component {
    std::function<void()> act;
    void Start() override { act(); }
};

void StartIn(World& world, std::function<void()> act) {
    world.CreateObject("OnStart").AddComponent<OnStart>().act = std::move(act);
    world.AdvanceFrames(1);
}

// A line goes to the world it was logged in (the innermost, when one world's hook works
// in another) and to no other; a line of no world goes to the process's subscribers.
TEST(WorldLogs, ALineReachesOnlyWhereItWasLogged) {
    SetLogToStderr(false);
    World a(Options()), b(Options());
    std::string heard;  // who heard the last line: a, b, p (the process)
    a.SubscribeLog([&](LogLevel, const std::string&) { heard += 'a'; });
    b.SubscribeLog([&](LogLevel, const std::string&) { heard += 'b'; });
    const int process = SubscribeLog([&](LogLevel, const std::string&) { heard += 'p'; });
    struct Case {
        const char* where;
        std::function<void()> log;
        const char* heard;
    };
    const Case cases[] = {
        {"a hook of a", [&] { StartIn(a, [] { Log("line"); }); }, "a"},
        {"a hook of b", [&] { StartIn(b, [] { LogError("line"); }); }, "b"},
        {"a's template, outside a frame", [&] { a.Instantiate("Missing"); }, "a"},
        {"b's scene, outside a frame", [&] { b.LoadSceneNow("Missing"); }, "b"},
        {"b's template from a hook of a", [&] { StartIn(a, [&] { b.Instantiate("Missing"); }); }, "b"},
        {"a scope for b",
         [&] {
             const LogScope scope(b.logSubscribers());
             LogWarning("line");
         },
         "b"},
        {"no world", [] { Log("line"); }, "p"},
    };
    for (const auto& c : cases) {
        heard.clear();
        c.log();
        EXPECT_EQ(heard, c.heard) << c.where;
    }
    UnsubscribeLog(process);
    SetLogToStderr(true);
}

// The bot's case: worlds on threads of their own, logging at once.
TEST(WorldLogs, WorldsOnThreadsHearOnlyTheirOwnLines) {
    SetLogToStderr(false);
    std::atomic<int> strays{0};
    const int process = SubscribeLog([&](LogLevel, const std::string&) { ++strays; });
    int own[2] = {}, foreign[2] = {};
    auto play = [&](int id) {
        World world(Options());
        const std::string mine = "world " + std::to_string(id);
        world.SubscribeLog(
            [&, id](LogLevel, const std::string& line) { ++(line == mine ? own : foreign)[id]; });
        for (int frame = 0; frame < 200; ++frame) StartIn(world, [&] { Log(mine); });
    };
    std::thread first(play, 0), second(play, 1);
    first.join();
    second.join();
    UnsubscribeLog(process);
    SetLogToStderr(true);
    EXPECT_EQ(own[0], 200);
    EXPECT_EQ(own[1], 200);
    EXPECT_EQ(foreign[0] + foreign[1], 0);
    EXPECT_EQ(strays, 0);
}

INSTANTIATE_TEST_SUITE_P(EitherOrder, TwoWorlds, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "FirstGoesFirst" : "LastGoesFirst"; });

}  // namespace
