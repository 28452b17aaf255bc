// Routines and delayed calls: the frames they resume in, nesting, stopping, failures.
#include <stdexcept>

#include "EngineFixture.h"
#include "engine/Scheduler.h"

using namespace Engine;
using EngineTest::EngineTestBase;

namespace {

// Records the frame of each step so tests can check when a routine resumed.
class Stepper : public Component {
public:
    // Name and frame number of each mark, in the order they happened. Names() reads the order,
    // FrameOf() and Count() the rest.
    std::vector<std::pair<std::string, long>> steps;
    long Frame() const { return gameObject().world().time().frameCount; }
    void Mark(const std::string& what) { steps.emplace_back(what, Frame()); }

    // The second wait counts from the frame that ended the first, not from the start: with frames
    // of 1/60 s, "half" comes 30 frames after "begin" and "one" 60 after that.
    Routine HalfThenOne() {
        Mark("begin");
        co_await WaitForSeconds(0.5f);
        Mark("half");
        co_await WaitForSeconds(1.0f);
        Mark("one");
    }
    // The name is taken by value because a coroutine keeps its own copy of its parameters; a
    // reference to the caller's temporary string would dangle after the first wait. Each mark
    // comes before its wait, so the loop needs one more frame after the last mark to finish.
    Routine Ticker(std::string name, int count) {
        for (int i = 0; i < count; ++i) {
            Mark(name);
            co_await NextFrame();
        }
    }
    Routine Child() {
        Mark("child begin");
        co_await WaitForSeconds(0.1f);
        Mark("child end");
    }
    // Awaiting another routine runs it to its end before the parent goes on, so the marks show how
    // the two are ordered.
    Routine Parent() {
        Mark("parent begin");
        co_await Child();
        Mark("parent after child");
        co_await Child();
        Mark("parent end");
    }
    Routine Instant() {
        Mark("instant");
        co_return;
    }
    // Awaits a routine that has no wait of its own, then waits one frame, so the two marks tell a
    // free nested call from one that costs a frame.
    Routine CallsInstant() {
        co_await Instant();
        Mark("after instant");
        co_await NextFrame();
        Mark("next");
    }
    // The throw comes after a wait, so it happens when the scheduler resumes the routine and not
    // inside StartRoutine.
    Routine Throws() {
        Mark("before");
        co_await NextFrame();
        throw std::runtime_error("routine failed");
    }
    Routine ParentOfThrower() {
        co_await Throws();
        Mark("never");
    }
    // Never ends by itself, so when its handle stops running, something else has stopped it.
    Routine Forever() {
        for (;;) {
            Mark("tick");
            co_await NextFrame();
        }
    }
    // The prefix keeps delayed calls apart from marks made by routines.
    void OnInvoke(const std::string& name) override { Mark("invoke " + name); }
};

class RoutineTest : public EngineTestBase {
protected:
    // Declared before the component because members are initialised in order and the next one is
    // added to this object.
    GameObject& object = world.CreateObject("stepper");
    Stepper& s = object.AddComponent<Stepper>();
    // Frame of the first mark with this name, or -1 if there is none; the tests use -1 for "has
    // not happened". Later marks of the same name are not seen here, so repeated ones need Count()
    // or Names().
    long FrameOf(const std::string& what) const {
        for (const auto& [w, f] : s.steps)
            if (w == what) return f;
        return -1;
    }
    long Count(const std::string& what) const {
        return std::count_if(s.steps.begin(), s.steps.end(),
                             [&](const auto& st) { return st.first == what; });
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& st : s.steps) out.push_back(st.first);
        return out;
    }
};

TEST_F(RoutineTest, WaitsResumeAtTheFrameTheirGameTimeIsReached) {
    world.AdvanceFrames(3);  // start at some frame other than 0
    const long start = world.time().frameCount;
    RoutineHandle h = s.StartRoutine(s.HalfThenOne());
    EXPECT_EQ(FrameOf("begin"), start);  // ran synchronously to its first wait
    EXPECT_TRUE(h.Running());
    // 29 frames of 1/60 s are about 0.483 s, just short of the half second.
    world.AdvanceFrames(29);
    EXPECT_EQ(FrameOf("half"), -1);
    world.AdvanceFrames(1);
    EXPECT_EQ(FrameOf("half"), start + 30);  // 30 frames of 1/60 s
    world.AdvanceFrames(60);
    EXPECT_EQ(FrameOf("one"), start + 90);
    EXPECT_FALSE(h.Running());
}

// Update runs in frame 2 and the time of that frame is not counted towards the wait: 0.5 s is 30
// frames, so 2 + 30 = 32, and one more second gives 32 + 60 = 92.
TEST_F(RoutineTest, WaitStartedInsideAFrameCountsFromTheNextFrame) {
    struct Starter : Component {
        Stepper* s = nullptr;
        void Update() override {
            if (gameObject().world().time().frameCount == 2) s->StartRoutine(s->HalfThenOne());
        }
    };
    world.CreateObject("starter").AddComponent<Starter>().s = &s;
    world.Advance(2.0f);
    EXPECT_EQ(FrameOf("begin"), 2);
    EXPECT_EQ(FrameOf("half"), 32);
    EXPECT_EQ(FrameOf("one"), 92);
}

TEST_F(RoutineTest, UnevenFramesResumeOnceTheSumReachesTheWait) {
    s.StartRoutine(s.HalfThenOne());
    for (float dt : {0.2f, 0.2f}) world.Step(dt);
    EXPECT_EQ(FrameOf("half"), -1);
    world.Step(0.1f);  // 0.5 reached exactly
    EXPECT_EQ(FrameOf("half"), 3);
    // The second wait began in frame 3, so this step brings it to 0.75 s and leaves it pending.
    world.Step(0.75f);
    world.Step(0.3f);  // 1.05 >= 1.0
    EXPECT_EQ(FrameOf("one"), 5);
}

TEST_F(RoutineTest, TimeScaleZeroFreezesWaitsButNotFrames) {
    s.StartRoutine(s.HalfThenOne());
    s.StartRoutine(s.Ticker("tick", 3));
    // Both routines have already run to their first wait, so only what follows is frozen.
    world.time().timeScale = 0;
    world.AdvanceFrames(100);
    EXPECT_EQ(FrameOf("half"), -1);
    EXPECT_EQ(Count("tick"), 3);  // NextFrame goes on
    // The frozen frames added nothing to the wait, so it still needs its whole 0.5 s: 15 frames of
    // 1/30 s, ending at frame 100 + 15.
    world.time().timeScale = 2;
    world.AdvanceFrames(15);  // 15 frames of 1/30 s of game time
    EXPECT_EQ(FrameOf("half"), 115);
}

// The first "a" and "b" are marked inside the StartRoutine calls, the other two pairs in the next
// two frames; the third frame only lets both loops end.
TEST_F(RoutineTest, TwoRoutinesInterleaveInStartOrder) {
    s.StartRoutine(s.Ticker("a", 3));
    s.StartRoutine(s.Ticker("b", 3));
    world.AdvanceFrames(3);
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "a", "b", "a", "b"}));
}

TEST_F(RoutineTest, NestedRoutineRunsInsideItsParent) {
    RoutineHandle h = s.StartRoutine(s.Parent());
    // No frame has run yet: the child is started at once by the await, and its own wait is what
    // suspends the whole nest.
    EXPECT_EQ(Names(), (std::vector<std::string>{"parent begin", "child begin"}));
    world.Advance(1.0f);
    EXPECT_EQ(Names(),
              (std::vector<std::string>{"parent begin", "child begin", "child end", "parent after child",
                                        "child begin", "child end", "parent end"}));
    // 0.1 s is 6 frames of 1/60 s. This is the first of the two "child end" marks.
    EXPECT_EQ(FrameOf("child end"), 6);
    EXPECT_FALSE(h.Running());
}

TEST_F(RoutineTest, ChildThatNeverWaitsCostsNoFrame) {
    s.StartRoutine(s.CallsInstant());
    // Still frame 0: parent and child both ran inside StartRoutine.
    EXPECT_EQ(FrameOf("after instant"), 0);
    world.AdvanceFrames(1);
    EXPECT_EQ(FrameOf("next"), 1);
}

TEST_F(RoutineTest, StoppingAParentStopsItsNestedChild) {
    RoutineHandle h = s.StartRoutine(s.Parent());
    // The child is the one waiting here, but the parent's handle is enough to stop both. The
    // second that follows is far longer than the child's 0.1 s, so a child left behind would show
    // up as "child end".
    s.StopRoutine(h);
    EXPECT_FALSE(h.Running());
    world.Advance(1.0f);
    EXPECT_EQ(Names(), (std::vector<std::string>{"parent begin", "child begin"}));
}

TEST_F(RoutineTest, EndOfFrameRunsAfterRenderBeforeDestroys) {
    std::vector<std::string> seen;
    struct Order : Component {
        std::vector<std::string>* log = nullptr;
        Routine AtEnd() {
            co_await EndOfFrame();
            log->push_back("end of frame");
            co_await EndOfFrame();
            log->push_back("end of next frame");
        }
        void Update() override { log->push_back("update"); }
        void LateUpdate() override { log->push_back("late"); }
        void OnDestroy() override { log->push_back("destroy"); }
    };
    auto& o = world.CreateObject("o").AddComponent<Order>();
    o.log = &seen;
    // Gets the component's first frame out of the way, so that the log cleared below holds only
    // what follows the Destroy call.
    world.AdvanceFrames(1);
    seen.clear();
    o.StartRoutine(o.AtEnd());
    world.Destroy(o.gameObject());
    world.AdvanceFrames(2);
    // No "update" or "late" after Destroy, yet the routine still gets its end of frame before the
    // object goes. The second wait never finishes, because the destroy comes first.
    EXPECT_EQ(seen, (std::vector<std::string>{"end of frame", "destroy"}));
}

TEST_F(RoutineTest, RoutinesStopWhenTheirObjectIsDestroyedOrDeactivated) {
    RoutineHandle forever = s.StartRoutine(s.Forever());
    world.AdvanceFrames(2);
    object.SetActive(false);
    EXPECT_FALSE(forever.Running());
    world.AdvanceFrames(2);
    // One mark from the start and one from each of the two frames; deactivation stopped the
    // routine before a fourth.
    EXPECT_EQ(Names().size(), 3u);
    object.SetActive(true);  // they do not come back
    world.AdvanceFrames(1);
    EXPECT_EQ(Names().size(), 3u);

    forever = s.StartRoutine(s.Forever());
    world.Destroy(object);
    world.AdvanceFrames(1);  // still runs in the frame of the Destroy call
    EXPECT_FALSE(forever.Running());
    EXPECT_EQ(world.scheduler().RunningRoutines(), 0u);
}

TEST_F(RoutineTest, DisablingTheComponentKeepsItsRoutines) {
    RoutineHandle forever = s.StartRoutine(s.Forever());
    s.SetEnabled(false);
    world.AdvanceFrames(2);
    EXPECT_TRUE(forever.Running());
    // The start and two frames, all marked although the component was disabled before the first of
    // them.
    EXPECT_EQ(Names().size(), 3u);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefused) {
    object.SetActive(false);
    // The refusal gives back a handle that is not running, and the body does not run even to its
    // first wait.
    RoutineHandle h = s.StartRoutine(s.Forever());
    EXPECT_FALSE(h.Running());
    EXPECT_TRUE(s.steps.empty());
    EXPECT_TRUE(log.ErrorContains("inactive"));
}

// The exception leaves the inner routine, passes through the parent's await and ends both, so
// "never" is not marked. The other routine, started afterwards, still gets all its marks.
TEST_F(RoutineTest, ExceptionEndsTheRoutineNestAndIsLogged) {
    RoutineHandle h = s.StartRoutine(s.ParentOfThrower());
    s.StartRoutine(s.Ticker("other", 3));
    world.AdvanceFrames(3);
    EXPECT_FALSE(h.Running());
    EXPECT_EQ(FrameOf("never"), -1);
    EXPECT_EQ(Count("other"), 3);
    EXPECT_TRUE(log.ErrorContains("routine failed"));
}

TEST_F(RoutineTest, RoutineMayStopItselfOrDestroyItsOwnObject) {
    struct SelfStopper : Component {
        // Filled only once StartRoutine returns, after Run has reached its first wait. Run may
        // therefore use it only after that wait.
        RoutineHandle self;
        int steps = 0;
        Routine Run() {
            ++steps;
            co_await NextFrame();
            ++steps;
            // Stopping does not cut the running step short: the code goes on to its next await and
            // is not resumed from there, so steps ends at 2.
            StopRoutine(self);
            gameObject().SetActive(false);  // stops it again, while it runs
            co_await NextFrame();
            ++steps;
        }
    };
    auto& c = world.CreateObject("self").AddComponent<SelfStopper>();
    c.self = c.StartRoutine(c.Run());
    world.AdvanceFrames(3);
    EXPECT_EQ(c.steps, 2);
    EXPECT_EQ(world.scheduler().RunningRoutines(), 0u);
}

TEST_F(RoutineTest, WaitUntilIsCheckedOnLaterFrames) {
    bool flag = false;
    struct Waiter : Component {
        bool* flag = nullptr;
        bool done = false;
        Routine Run() {
            // The condition reads through the pointer each time it is checked, so it sees a change
            // made by the test between frames. The pointer must be set before the routine starts.
            co_await WaitUntil{[this] { return *flag; }};
            done = true;
        }
    };
    auto& w = world.CreateObject("w").AddComponent<Waiter>();
    w.flag = &flag;
    w.StartRoutine(w.Run());
    world.AdvanceFrames(5);
    EXPECT_FALSE(w.done);
    flag = true;
    world.AdvanceFrames(1);
    EXPECT_TRUE(w.done);
}

TEST_F(RoutineTest, InvokeCallsByNameAfterItsDelay) {
    s.Invoke("Show", 0.5f);
    s.Invoke("Hide", 1.0f);
    EXPECT_TRUE(s.IsInvoking("Show"));
    s.CancelInvoke("Hide");
    EXPECT_FALSE(s.IsInvoking("Hide"));
    world.AdvanceFrames(29);
    EXPECT_TRUE(s.steps.empty());
    world.AdvanceFrames(1);
    EXPECT_EQ(FrameOf("invoke Show"), 30);
    // A call that has been made no longer counts as pending.
    EXPECT_FALSE(s.IsInvoking("Show"));
    // Goes well past the 1.0 s of the cancelled call, so it would be seen if it still came.
    world.Advance(2);
    EXPECT_EQ(FrameOf("invoke Hide"), -1);

    s.Invoke("Later", 0.1f);
    object.SetActive(false);  // deactivation cancels delayed calls too
    EXPECT_FALSE(s.IsInvoking("Later"));
}

}  // namespace
