// A screen left alone comes to rest: decoration eases into its rest pose after a time
// without input and input brings it back; a window whose picture is still sleeps until
// the next thing is due (a delayed call, a tween's end, a component's own tick) and
// wakes for it on time, keeping game time with the clock; a busy one keeps its frame rate.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "EngineFixture.h"
#include "engine/Ambient.h"
#include "engine/Tween.h"
#include "engine/backends/headless/HeadlessBackend.h"

namespace {

using Engine::Ambient::kRestSeconds;
using Engine::Ambient::kSettleSeconds;
using Engine::Ambient::kWakeSeconds;

// Sways its object by `amount`; counts the frames it was asked to move.
class Sway : public Engine::AmbientMotion {
public:
    float phase = 0;
    int calls = 0;
    std::vector<float> amounts;

protected:
    void Animate(float dt, float amount) override {
        ++calls;
        phase += dt * 5;
        amounts.push_back(amount);
        gameObject().transform.localPosition.x = amount * std::sin(phase);
    }
};

class Rest : public EngineTest::EngineTestBase {
protected:
    void Frames(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += 1.f / 60) world.Step(1.f / 60);
    }
    void Tap() {
        world.input().QueuePress({10, 10});
        world.input().QueueRelease({10, 10});
        world.Step(1.f / 60);
        world.Step(1.f / 60);
    }
};

TEST_F(Rest, DecorationSettlesGentlyAfterTheRestTimeAndInputWakesIt) {
    auto& sway = world.CreateObject("Sway").AddComponent<Sway>();
    Frames(float(kRestSeconds) - 0.5f);
    EXPECT_FALSE(sway.resting());
    EXPECT_EQ(sway.amount(), 1.f) << "full motion while the player may be there";

    // Eases down: never up, each frame a small step, and reaches the rest pose.
    sway.amounts.clear();
    Frames(0.5f + kSettleSeconds + 0.1f);
    ASSERT_TRUE(sway.resting());
    ASSERT_GT(sway.amounts.size(), 60u);
    for (std::size_t i = 1; i < sway.amounts.size(); ++i) {
        EXPECT_LE(sway.amounts[i], sway.amounts[i - 1]);
        EXPECT_LT(sway.amounts[i - 1] - sway.amounts[i], 0.03f) << "no jump at frame " << i;
    }
    EXPECT_EQ(sway.amounts.back(), 0.f);
    EXPECT_EQ(sway.gameObject().transform.localPosition.x, 0.f) << "the rest pose";

    const int calls = sway.calls;
    Frames(30);
    EXPECT_EQ(sway.calls, calls) << "nothing moves at rest";

    // A key, or the mouse passing over the window, counts as much as a tap.
    world.input().NoteActivity();
    world.Step(1.f / 60);
    EXPECT_FALSE(sway.resting());
    EXPECT_GT(sway.amount(), 0.f);
    EXPECT_LT(sway.amount(), 0.05f) << "it starts again softly";
    Frames(kWakeSeconds);
    EXPECT_EQ(sway.amount(), 1.f);

    // Each input starts the rest time again; a held finger is input the whole time.
    Frames(float(kRestSeconds) - 1);
    Tap();
    Frames(float(kRestSeconds) - 1);
    EXPECT_EQ(sway.amount(), 1.f);
    world.input().QueuePress({10, 10});
    Frames(float(kRestSeconds) + kSettleSeconds + 1);
    EXPECT_EQ(sway.amount(), 1.f) << "a finger held on the screen";
}

// A window that says its picture is still, on a virtual clock: it records how long the
// loop sleeps each time.
class StillWindow : public Engine::HeadlessBackend {
public:
    bool Headless() const override { return false; }
    bool Still() const override { return true; }
    void WaitForEvents(double until) override {
        sleeps.push_back(until - Now());
        WaitUntil(until);
    }
    std::vector<double> sleeps;
};

// Counts its delayed calls and when they came.
class Alarm : public Engine::Component {
public:
    std::vector<double> rang;
    void OnInvoke(const std::string&) override { rang.push_back(gameObject().world().time().time); }
};

// Ticks once a second of game time from its Update, like a countdown.
class Ticker : public Engine::Component {
public:
    float acc = 0;
    int ticks = 0;
    void Update() override {
        acc += gameObject().world().time().deltaTime;
        if (acc >= 1) {
            acc = 0;
            ++ticks;
        }
    }
    double SecondsUntilDue() const override { return std::max(0.0, 1.0 - double(acc)); }
};

TEST(RestLoop, AStillWindowSleepsUntilWhatIsDueAndWakesForIt) {
    EngineTest::LogCatcher log;
    StillWindow window;
    Engine::World world({}, &window);
    auto& object = world.CreateObject("Alarm");
    auto& alarm = object.AddComponent<Alarm>();
    world.Run(3);  // started, settled
    window.sleeps.clear();

    alarm.Invoke("Ring", 0.55f);
    const double from = world.time().time;
    bool moved = false;
    Engine::TweenMove(world.CreateObject("Mover"), {1, 0, 0}, 0.3f).OnComplete([&] { moved = true; });
    int frames = 0;
    for (; frames < 60 && alarm.rang.empty(); ++frames) world.Run(1);
    ASSERT_EQ(alarm.rang.size(), 1u);
    EXPECT_NEAR(alarm.rang[0] - from, 0.55, 1.0 / 60 + 1e-3) << "the delayed call on time";
    EXPECT_TRUE(moved);
    double slept = 0;
    for (double s : window.sleeps) {
        EXPECT_LE(s, 0.1 + 1e-6) << "a tenth of a second at most";
        slept += s;
    }
    EXPECT_GT(slept, 0.4) << "the loop slept between what was due";
    EXPECT_LT(frames, 15) << "in long sleeps, not frame by frame (33 frames)";

    // A tick a component counts itself wakes the loop too, once a second.
    auto& ticker = object.AddComponent<Ticker>();
    world.Run(2);
    window.sleeps.clear();
    const double start = world.time().time, clock = window.Now();
    const int before = ticker.ticks;
    while (world.time().time - start < 10 - 1e-3) world.Run(1);  // one frame at a time, as a script does
    EXPECT_EQ(ticker.ticks - before, 10);
    EXPECT_NEAR(world.time().time - start, window.Now() - clock, 0.11) << "game time kept with the clock";
    EXPECT_LT(window.sleeps.size(), 200u) << "in long sleeps, not frame by frame (600 frames)";
}

// A window that is always busy drawing, on a virtual clock: each picture takes `draw`
// seconds, every wait oversleeps a little as a real one does, and the loop's frame
// starts are recorded.
class BusyWindow : public Engine::HeadlessBackend {
public:
    void WaitUntil(double now) override { HeadlessBackend::WaitUntil(now + oversleep); }
    bool Headless() const override { return false; }
    bool PollEvents(Engine::World& world) override {
        starts.push_back(Now());
        return HeadlessBackend::PollEvents(world);
    }
    void Render(Engine::World& world) override {
        HeadlessBackend::Render(world);
        HeadlessBackend::WaitUntil(Now() + (draws.empty() ? draw : draws.front()));
        if (!draws.empty()) draws.erase(draws.begin());
    }
    double draw = 0.007, oversleep = 0.0004;
    std::vector<double> draws;  // one-off drawing times first, then `draw`
    std::vector<double> starts;
};

TEST(RestLoop, BusyFramesKeepTheFrameRateAndALateOneDoesNotRush) {
    EngineTest::LogCatcher log;
    BusyWindow window;
    Engine::World world({}, &window);
    world.CreateObject("Mover").AddComponent<Ticker>();
    world.Run(601);
    const double frame = 1.0 / 60;
    ASSERT_EQ(window.starts.size(), 601u);
    EXPECT_NEAR(window.starts.back() - window.starts.front(), 10.0, window.oversleep + 1e-6)
        << "600 frames in 10 s, drawing time and all";
    for (std::size_t i = 1; i < window.starts.size(); ++i)
        ASSERT_NEAR(window.starts[i] - window.starts[i - 1], frame, window.oversleep + 1e-9) << "frame " << i;

    // One picture that takes three frames: the loop goes on from there at the same rate,
    // without a burst of short frames to make up for it.
    window.starts.clear();
    window.draws = {0.05};
    world.Run(10);
    ASSERT_EQ(window.starts.size(), 10u);
    EXPECT_NEAR(window.starts[1] - window.starts[0], 0.05, window.oversleep + 1e-9);
    for (std::size_t i = 2; i < window.starts.size(); ++i)
        EXPECT_GT(window.starts[i] - window.starts[i - 1], frame - 1e-9) << "frame " << i;
    EXPECT_NEAR(window.starts.back() - window.starts[1], 8 * frame, window.oversleep + 1e-6);
}

}  // namespace
