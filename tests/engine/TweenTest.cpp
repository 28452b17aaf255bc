// Tweens and sequences: frames they land in, callbacks, cancellation, lost targets.
#include "EngineFixture.h"
#include "engine/TweenRunner.h"

using namespace Engine;
using EngineTest::EngineTestBase;

namespace {

// Steps a world by hand and checks on which frame tweens, sequences and a waiting routine act. A
// test starts an animation on piece or on a plain value, advances the world by seconds or frames,
// then looks at the transform and at what the callbacks recorded. Nothing moves between those
// calls, so expected values follow from frame counts at 1/60 s. Callbacks refer to local
// variables, so each animation is finished, cancelled or stopped before its test reads the final
// result.
class TweenTest : public EngineTestBase {
protected:
    // The base class is built first, so its world exists when this initializer runs.
    GameObject& piece = world.CreateObject("piece");
};

TEST_F(TweenTest, MoveLandsExactlyAndCompletesOnce) {
    int completed = 0;
    std::vector<float> steps;
    const TweenId id =
        TweenMove(piece, {3, 0, 0}, 0.15f).OnUpdate([&](float t) { steps.push_back(t); }).OnComplete([&] {
            ++completed;
        });
    EXPECT_TRUE(IsTweening(world, id));
    world.AdvanceFrames(8);
    EXPECT_EQ(completed, 0);
    // Eight of nine frames have passed, so x is 3 * 8 / 9, about 2.67.
    EXPECT_NEAR(piece.transform.localPosition.x, 3 * 8 / 9.f, 1e-4);
    world.AdvanceFrames(1);  // nine frames of 1/60 s make 0.15 s
    EXPECT_EQ(completed, 1);
    // Compared exactly: the last frame must set the target itself, not a sum of rounded steps. The
    // final progress below must likewise be exactly 1.
    EXPECT_EQ(piece.transform.localPosition, (Vec3{3, 0, 0}));
    EXPECT_EQ(steps.size(), 9u);
    EXPECT_EQ(steps.back(), 1.f);
    EXPECT_FALSE(IsTweening(world, id));
    world.AdvanceFrames(10);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, EasesShapeTheProgress) {
    struct Case {
        Ease ease;
        float atHalf;
    };
    // Halfway, Linear gives 10 * 0.5 = 5 and InQuad gives 10 * 0.5 * 0.5 = 2.5. Both must end on
    // exactly 10.
    for (const Case c : {Case{Ease::Linear, 5.f}, Case{Ease::InQuad, 2.5f}}) {
        // -1 lies outside 0 to 10, so a tween that never updates is noticed.
        float last = -1;
        TweenValue(world, 0, 10, 1.0f, [&](float v) { last = v; }).SetEase(c.ease);
        world.Advance(0.5f);
        EXPECT_NEAR(last, c.atHalf, 1e-3);
        world.Advance(0.5f);
        EXPECT_EQ(last, 10.f);
    }
}

TEST_F(TweenTest, CancelledTweenNeverCallsBack) {
    bool called = false;
    const TweenId id =
        TweenScale(piece, {2, 2, 1}, 0.5f).OnUpdate([&](float) { called = true; }).OnComplete([&] {
            called = true;
        });
    CancelTween(world, id);
    CancelTween(world, id);  // twice, and unknown ids, are ignored
    CancelTween(world, 123456);
    world.Advance(1);
    EXPECT_FALSE(called);
    // Cancelled before its first frame, the tween has not touched the scale.
    EXPECT_EQ(piece.transform.localScale, (Vec3{1, 1, 1}));
}

TEST_F(TweenTest, CancellingFromItsOwnCallbackStopsBeforeCompletion) {
    int updates = 0, completes = 0;
    // Declared before the tween because the callback captures it by reference. It holds the real
    // id by the time the first frame runs the callback.
    TweenId id = 0;
    id = TweenValue(world, 0, 1, 0.05f, [&](float) {
             ++updates;
             CancelTween(world, id);
         }).OnComplete([&] { ++completes; });
    world.Advance(1);
    // 0.05 s is three frames, so without the cancel there would be three updates and a completion.
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(completes, 0);
}

TEST_F(TweenTest, DestroyedTargetStopsSilently) {
    bool completed = false;
    TweenMove(piece, {1, 1, 0}, 0.5f).OnComplete([&] { completed = true; });
    auto& owner = world.CreateObject("owner");
    bool valueCalled = false;
    // A value tween has no object of its own; the link ties its life to owner, as the move is tied
    // to piece.
    TweenValue(world, 0, 1, 0.5f, [&](float) { valueCalled = true; }).SetLink(owner);
    world.Destroy(piece);
    world.Destroy(owner);
    world.Advance(1);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(valueCalled);
    // Stopped tweens must also leave the runner, not just stay quiet in it.
    EXPECT_EQ(world.tweens().LiveCount(), 0u);
}

TEST_F(TweenTest, DelayAndTimeScale) {
    TweenMove(piece, {2, 0, 0}, 0.5f).SetDelay(0.5f);
    piece.transform.localPosition = {1, 0, 0};  // start value taken when the tween begins
    world.Advance(0.5f);
    EXPECT_NEAR(piece.transform.localPosition.x, 1.f, 1e-4);
    // Time scale 0 freezes the tween just as its delay has run out.
    world.time().timeScale = 0;
    world.Advance(1);
    EXPECT_NEAR(piece.transform.localPosition.x, 1.f, 1e-4);
    world.time().timeScale = 1;
    world.Advance(0.25f);
    // Half of the 0.5 s has run, from 1 towards 2, which gives 1.5. A start value taken at
    // creation would give 1.
    EXPECT_NEAR(piece.transform.localPosition.x, 1.5f, 1e-4);
}

TEST_F(TweenTest, SequenceRunsItsStepsInOrderAndCarriesLeftoverTime) {
    std::vector<std::pair<std::string, long>> calls;
    auto frame = [&] { return world.time().frameCount; };
    Sequence(world)
        .Call([&] { calls.emplace_back("start", frame()); })
        .Wait(0.1f)
        .Move(piece, {1, 0, 0}, 0.2f)
        .Call([&] { calls.emplace_back("moved", frame()); })
        .Scale(piece, {0, 0, 0}, 0.1f, Ease::InQuad)
        .Call([&] { calls.emplace_back("end", frame()); })
        .Start();
    world.Advance(1);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], (std::pair<std::string, long>{"start", 1}));
    // The wait of 0.1 s and the move of 0.2 s are 6 + 12 = 18 frames; the scale adds 6 more to
    // reach 24. A step that began a frame late would shift these numbers.
    EXPECT_EQ(calls[1], (std::pair<std::string, long>{"moved", 18}));  // 0.3 s after frame 0
    EXPECT_EQ(calls[2], (std::pair<std::string, long>{"end", 24}));
    EXPECT_EQ(piece.transform.localPosition, (Vec3{1, 0, 0}));
    EXPECT_EQ(piece.transform.localScale, (Vec3{0, 0, 0}));
}

TEST_F(TweenTest, SequenceIsCancellableAndStopsWithItsObject) {
    bool called = false;
    const TweenId id = Sequence(world).Wait(0.2f).Call([&] { called = true; }).Start();
    world.Advance(0.1f);
    CancelTween(world, id);
    world.Advance(1);
    EXPECT_FALSE(called);

    // No cancel this time: destroying the object of the running step must end the whole sequence,
    // including the call after it.
    Sequence(world).Move(piece, {5, 0, 0}, 0.2f).Call([&] { called = true; }).Start();
    world.Advance(0.1f);
    world.Destroy(piece);
    world.Advance(1);
    EXPECT_FALSE(called);
}

TEST_F(TweenTest, RoutineWaitingATweensLengthSeesItFinished) {
    struct Mover : Component {
        bool finishedFirst = false;
        Routine Run() {
            bool done = false;
            // Capturing a local by reference works here because the coroutine keeps its locals
            // alive across co_await.
            TweenMove(gameObject(), {1, 0, 0}, 0.15f).OnComplete([&done] { done = true; });
            // Both lengths end on the same frame, so this passes only if tweens are stepped before
            // waiting routines resume.
            co_await WaitForSeconds(0.15f);
            finishedFirst = done;
        }
    };
    auto& m = piece.AddComponent<Mover>();
    m.StartRoutine(m.Run());
    world.Advance(0.5f);
    EXPECT_TRUE(m.finishedFirst);
}

}  // namespace
