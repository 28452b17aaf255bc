// Camera and point queries, animators, particles, audio players, random and log.
#include <future>

#include "EngineFixture.h"
#include "engine/Camera.h"
#include "engine/Render.h"
#include "engine/backends/headless/HeadlessBackend.h"

using namespace Engine;
using EngineTest::EngineTestBase;

namespace {

// Checks what a player sees and hears, without a window or a sound device: camera mapping and
// point queries, animator states, particle motion, audio playback and clip making, plus the random
// source and the log. The fixtures build one camera, animator or audio source in the inherited
// world, and the tests then advance game time by frames and read the state back. Expected values
// are worked out from the frame length of 1/60 s, the clip rate or the screen size. Sounds are
// read from the recording device of the headless backend.
class CameraTest : public EngineTestBase {
protected:
    CameraTest() {
        auto& o = world.CreateObject("Main Camera");
        o.tag = "MainCamera";
        o.transform.localPosition = {2, 1, -10};
        camera = &o.AddComponent<Camera>();
        camera->orthographicSize = 4;  // 960 px tall screen: 120 px per unit
    }
    Camera* camera;
};

TEST_F(CameraTest, ScreenAndWorldPointsRoundTrip) {
    EXPECT_EQ(Camera::main(world), camera);
    EXPECT_FLOAT_EQ(camera->PixelsPerUnit(), 120);
    // The middle of a 540 by 960 screen, which must give the camera's own position.
    const Vec3 centre = camera->ScreenToWorldPoint({270, 480});
    EXPECT_FLOAT_EQ(centre.x, 2);
    EXPECT_FLOAT_EQ(centre.y, 1);
    const Vec3 topLeft = camera->ScreenToWorldPoint({0, 0});  // screen y down, world y up
    // Half the width is 270 px or 2.25 units, so the left edge is at -0.25; half the height is 480
    // px or 4 units, so the top is at 5.
    EXPECT_FLOAT_EQ(topLeft.x, 2 - 270 / 120.f);
    EXPECT_FLOAT_EQ(topLeft.y, 1 + 4);
    // One unit right of the camera gives 270 + 120 = 390. One unit below it gives 480 + 120 = 600,
    // as screen y grows downwards.
    const Vec2 back = camera->WorldToScreenPoint({3, 0, 0});
    EXPECT_FLOAT_EQ(back.x, 390);
    EXPECT_FLOAT_EQ(back.y, 600);
}

TEST_F(CameraTest, OverlapPointFindsTheTopCollider) {
    auto make = [&](const std::string& name, Vec3 at, int order) -> GameObject& {
        auto& o = world.CreateObject(name);
        o.transform.localPosition = at;
        o.AddComponent<BoxCollider2D>();
        o.AddComponent<SpriteRenderer>().sortingOrder = order;
        return o;
    };
    auto& a = make("a", {0, 0, 0}, 0);
    auto& b = make("b", {0.4f, 0, 0}, 2);
    make("c", {5, 5, 0}, 0).transform.localScale = {2, 2, 1};
    // The point lies in both a and b, and the higher sortingOrder wins.
    EXPECT_EQ(&OverlapPoint(world, {0.2f, 0})->gameObject(), &b);
    // This point is 0.3 from the centre of a but 0.7 from that of b, so b's higher order does not
    // count here.
    EXPECT_EQ(&OverlapPoint(world, {-0.3f, 0})->gameObject(), &a);
    EXPECT_EQ(OverlapPoint(world, {5.9f, 5.9f})->gameObject().name, "c");  // scaled with its object
    EXPECT_EQ(OverlapPoint(world, {3, 3}), nullptr);
    b.SetActive(false);
    // An inactive object drops out of the query and uncovers the one behind it.
    EXPECT_EQ(&OverlapPoint(world, {0.2f, 0})->gameObject(), &a);
}

class AnimatorTest : public EngineTestBase {
protected:
    AnimatorTest() {
        auto& o = world.CreateObject("piece");
        animator = &o.AddComponent<Animator>();
        // No length and no next state, so Idle stays until a trigger or a Play call moves it on.
        animator->AddState({"Idle", 0, "", [this](GameObject&, float) { applied.push_back("Idle"); }});
        // The pose gets the time in the state in seconds, not a fraction: at the end t is 0.1 and
        // the scale 0.9. After that the animator goes to Idle by itself.
        animator->AddState({"Pressed", 0.1f, "Idle", [this](GameObject& g, float t) {
                                g.transform.localScale = {1 - t, 1 - t, 1};
                                applied.push_back("Pressed");
                            }});
        animator->AddTransition("Pressed", "Pressed");
        animator->Play("Idle");
        // Drops the poses applied during setup.
        applied.clear();
    }
    Animator* animator;
    std::vector<std::string> applied;
};

TEST_F(AnimatorTest, TriggerIsConsumedOnUpdateAndTimedStateMovesOn) {
    animator->SetTrigger("Pressed");
    EXPECT_TRUE(animator->IsInState("Idle"));  // only on the animator's update
    // This frame takes the trigger and enters the state; the time in it is counted from the next
    // frame on.
    world.AdvanceFrames(1);
    EXPECT_TRUE(animator->IsInState("Pressed"));
    // Five frames make about 0.083 s, still short of the state's 0.1 s.
    world.AdvanceFrames(5);
    EXPECT_TRUE(animator->IsInState("Pressed"));
    world.AdvanceFrames(1);  // 6 frames of 1/60 s: 0.1 s
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_NEAR(animator->gameObject().transform.localScale.x, 0.9f, 1e-4);  // final pose applied
    // Nothing answers to this name, so the state stays as it is, but the trigger log records it
    // all the same.
    animator->SetTrigger("NoSuchTrigger");
    world.AdvanceFrames(2);
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_EQ(animator->TriggerLog(), (std::vector<std::string>{"Pressed", "NoSuchTrigger"}));
}

TEST_F(AnimatorTest, TriggerLogKeepsTheLatestOldestFirst) {
    const char* names[] = {"Pressed", "Nope", "Other"};
    std::vector<std::string> expected;
    // Six more than the log can hold, so the first six must have been pushed out. The three names
    // in turn make a wrong starting point show up as a shifted list.
    for (std::size_t i = 0; i < Animator::kTriggerLogSize + 6; ++i) {
        animator->SetTrigger(names[i % 3]);
        if (i >= 6) expected.push_back(names[i % 3]);
    }
    EXPECT_EQ(animator->TriggerLog(), expected);
}

TEST_F(AnimatorTest, ReactivationResetsToDefaultButKeepsPendingTriggers) {
    animator->Play("Pressed");
    animator->gameObject().SetActive(false);
    // Set while the object is inactive, so it survives the reactivation and fires on the next
    // update, unlike a trigger set before the object was switched off.
    animator->SetTrigger("Pressed");
    animator->gameObject().SetActive(true);
    EXPECT_TRUE(animator->IsInState("Idle"));
    world.AdvanceFrames(1);
    EXPECT_TRUE(animator->IsInState("Pressed"));
}

TEST_F(AnimatorTest, TriggerPendingWhenDeactivatedDoesNotPlayAfterReactivation) {
    // A pooled piece set to a trigger and given back in the same frame comes out at rest.
    animator->SetTrigger("Pressed");
    // Deactivation discards the trigger that was still waiting, so the next update finds nothing
    // to play.
    animator->gameObject().SetActive(false);
    animator->gameObject().SetActive(true);
    world.AdvanceFrames(1);
    EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST_F(EngineTestBase, ParticlesBurstAndDieInGameTime) {
    auto& o = world.CreateObject("fx");
    o.transform.localPosition = {1, 2, 0};
    auto& ps = o.AddComponent<ParticleSystem>();
    ps.burstCount = 12;
    ps.lifetime = 0.5f;
    // The shared source has moved on by one draw before the burst. The replay below makes the same
    // draw, so the next values agree only if the particles took none.
    world.random().Range(0, 1 << 30);
    ps.Play();
    ASSERT_EQ(ps.particles().size(), 12u);
    EXPECT_EQ(ps.particles()[0].position, (Vec3{1, 2, 0}));
    world.time().timeScale = 0;
    // A whole second is twice the lifetime, yet nothing ages while the time scale is 0.
    world.Advance(1);
    EXPECT_TRUE(ps.isPlaying());
    world.time().timeScale = 1;
    world.Advance(0.25f);
    EXPECT_NE(ps.particles()[0].position, (Vec3{1, 2, 0}));
    // At 0.25 s of a 0.5 s life the size is halfway between its start and its end.
    EXPECT_NEAR(ps.particles()[0].size, (ps.sizeStart + ps.sizeEnd) / 2, 1e-3);
    // Brings the age to 0.55 s, past the lifetime.
    world.Advance(0.3f);
    EXPECT_FALSE(ps.isPlaying());
    // Effects never draw from the shared source, so a seeded game deals the same pieces.
    World replay(Options());
    replay.random().Range(0, 1 << 30);
    EXPECT_EQ(replay.random().Range(0, 1 << 30), world.random().Range(0, 1 << 30));
}

// Frame by frame, gravity first adds to a particle's speed and the speed then moves it;
// a headless jump over the same frames, and particles looked at only at the end, land
// where those steps would.
TEST(Particles, JumpsAndFramesLandWhereStepByStepMotionWould) {
    // Runs the same scene in a world of its own, with or without time jumps. Both use the same
    // seed, so the bursts are alike and one can be compared with the other.
    struct Run {
        explicit Run(bool jumps)
            : world([&] {
                  WorldOptions o;
                  o.seed = 7;
                  o.timeJumps = jumps;
                  return o;
              }()) {
            auto& o = world.CreateObject("fx");
            o.transform.localPosition = {1, 2, 0};
            system = &o.AddComponent<ParticleSystem>();
            system->burstCount = 5;
            system->lifetime = 2;
            system->gravity = -6;
            system->Play();
            // A copy taken before any time passes; it serves below as the starting point for both
            // runs.
            start = system->particles();
            o.transform.localPosition = {9, 9, 0};  // a burst stays where it started
            system->Play();                         // a second burst, later in the list
            world.Advance(0.5f);
        }
        World world;
        ParticleSystem* system;
        std::vector<ParticleSystem::Particle> start;
    };
    Run frames(false), jumps(true);
    const auto& a = frames.system->particles();
    const auto& b = jumps.system->particles();
    ASSERT_EQ(a.size(), 10u);
    ASSERT_EQ(b.size(), 10u);
    const int n = frames.world.time().frameCount;
    ASSERT_EQ(n, 30);
    ASSERT_EQ(jumps.world.time().frameCount, n);
    const float h = 1.0f / 60, t = n * h, g = -6;
    for (std::size_t i = 0; i < 5; ++i) {
        const auto& p0 = frames.start[i];
        // After k frames the speed has gained g * h * k, and adding up those moves gives g * h * h
        // * n * (n + 1) / 2. With 30 frames that is -6 * 465 / 3600 = -0.775, where the smooth g *
        // t * t / 2 would give -0.75, far outside the tolerance.
        const Vec3 expected{p0.position.x + p0.velocity.x * t,
                            p0.position.y + p0.velocity.y * t + g * h * h * n * (n + 1) / 2, 0};
        for (const auto* p : {&a[i], &b[i]}) {
            EXPECT_NEAR(p->position.x, expected.x, 1e-4) << i;
            EXPECT_NEAR(p->position.y, expected.y, 1e-4) << i;
            EXPECT_NEAR(p->velocity.y, p0.velocity.y + g * t, 1e-4) << i;
            EXPECT_NEAR(p->age, t, 1e-5) << i;
            EXPECT_NEAR(p->rotation, p0.spin * t, 1e-3) << i;
        }
        // The second burst draws on from where the first stopped: other directions.
        EXPECT_NE(a[i + 5].velocity.x, a[i].velocity.x);
        // Gravity acts on y alone, so along x a particle moves velocity * t from its emitter, at 1
        // for the first burst and 9 for the second. What remains between the two is the difference
        // of their speeds times t.
        EXPECT_NEAR(a[i + 5].position.x - 9,
                    a[i].position.x - 1 + (a[i + 5].velocity.x - a[i].velocity.x) * t, 1e-4);
    }
}

class AudioTest : public EngineTestBase {
protected:
    AudioTest() {
        // 50 samples at a rate of 100 per second.
        AudioClip clip{"match", 100, std::vector<std::int16_t>(50)};  // half a second
        world.audioClips().Register(clip);
        source = &world.CreateObject("player").AddComponent<AudioSource>();
        source->clip = "match";
    }
    // The cast is not checked at run time: it relies on the fixture's world running on a
    // HeadlessBackend.
    RecordingAudioDevice& recorder() { return static_cast<HeadlessBackend*>(world.backend())->recorder(); }
    AudioSource* source;
};

TEST_F(AudioTest, NonLoopingPlayEndsAfterItsLengthOfGameTime) {
    EXPECT_FLOAT_EQ(source->ClipLength(), 0.5f);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(recorder().played(), (std::vector<std::string>{"match"}));
    // 29 frames are about 0.483 s, just short of the clip's 0.5 s; the thirtieth reaches it.
    world.AdvanceFrames(29);
    EXPECT_TRUE(source->isPlaying());
    world.AdvanceFrames(1);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, LoopPlaysUntilStoppedOrDisabled) {
    source->loop = true;
    source->Play();
    // Six times the clip's length, so without the loop it would have ended long ago.
    world.Advance(3);
    EXPECT_TRUE(source->isPlaying());
    source->gameObject().SetActive(false);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, UnknownClipLogsAndPlaysNothing) {
    // An empty name is tried as well; like the unknown one, it must leave the player silent.
    for (const char* name : {"nope", ""}) {
        source->clip = name;
        source->Play();
        EXPECT_FALSE(source->isPlaying());
    }
    EXPECT_TRUE(recorder().played().empty());
    EXPECT_TRUE(log.ErrorContains("nope"));
}

// A clip still being made: nothing waits for it, a player asked to play it starts on the
// first update after it is made, and stopping it before then keeps it silent.
TEST_F(AudioTest, ClipStillBeingMadeStartsOnceMade) {
    // The promise lets the test decide when the clip is ready, with no thread and no timing
    // involved.
    std::promise<std::shared_ptr<const AudioClip>> making;
    world.audioClips().RegisterLater("music", making.get_future().share());
    EXPECT_TRUE(world.audioClips().Making("music"));
    source->clip = "music";
    source->loop = true;
    source->Play();
    // The player stays waiting over several frames: it neither blocks the frame nor gives up the
    // request.
    world.AdvanceFrames(3);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(recorder().played().empty());

    making.set_value(
        std::make_shared<const AudioClip>(AudioClip{"music", 100, std::vector<std::int16_t>(400)}));
    // The registry sees the finished clip at once, but the player starts on its next update and so
    // needs the frame below.
    EXPECT_FALSE(world.audioClips().Making("music"));
    world.AdvanceFrames(1);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(recorder().played(), (std::vector<std::string>{"music"}));

    // Stopped while waiting: it never starts.
    std::promise<std::shared_ptr<const AudioClip>> later;
    world.audioClips().RegisterLater("sting", later.get_future().share());
    auto& other = world.CreateObject("other").AddComponent<AudioSource>();
    other.clip = "sting";
    other.Play();
    // Cancels the waiting request, so the clip becoming ready later starts nothing.
    other.Stop();
    later.set_value(
        std::make_shared<const AudioClip>(AudioClip{"sting", 100, std::vector<std::int16_t>(50)}));
    world.AdvanceFrames(2);
    EXPECT_FALSE(other.isPlaying());
    // The music from the first half is still the one sound recorded.
    EXPECT_EQ(recorder().played().size(), 1u);
}

// Without workers clips are left to this thread: none is made before it is needed, a
// frame makes one, or a part of a long one (those a player waits for first), and Find
// makes one at once.
TEST_F(AudioTest, ClipsLeftToThisThreadAreMadeAFrameAtATimeOrWhenAsked) {
    std::vector<std::string> made;
    const auto later = [&made](const char* name) {
        // A deferred task runs in the thread that first waits for its result, so made shows when
        // and in what order the registry asked for each clip.
        return std::async(std::launch::deferred,
                          [&made, name] {
                              made.push_back(name);
                              return std::make_shared<const AudioClip>(
                                  AudioClip{name, 100, std::vector<std::int16_t>(400)});
                          })
            .share();
    };
    int parts = 0;
    world.audioClips().RegisterLater("a", later("a"));
    // The last argument makes one part per call and returns true when the parts are done, here on
    // the third call. One call a frame spreads the clip over three frames.
    world.audioClips().RegisterLater("music", later("music"), [&parts] { return ++parts == 3; });
    world.audioClips().RegisterLater("b", later("b"));
    source->clip = "music";
    source->loop = true;
    source->Play();
    EXPECT_TRUE(world.audioClips().Making("music"));
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(made.empty());

    for (int frame = 1; frame <= 3; ++frame) {
        // Checked before the frame runs. The clip itself is not made until the third frame, and
        // "a" does not go first although it was registered earlier, because a player waits for
        // "music".
        EXPECT_TRUE(made.empty()) << frame;
        ASSERT_TRUE(world.RunFrame());
        EXPECT_EQ(parts, frame);
    }
    EXPECT_EQ(made, (std::vector<std::string>{"music"}));
    world.AdvanceFrames(1);
    EXPECT_TRUE(source->isPlaying());

    // Find passes over "a", which is still unmade, and makes the clip it was asked for.
    ASSERT_NE(world.audioClips().Find("b"), nullptr);
    EXPECT_EQ(made.back(), "b");
    EXPECT_TRUE(world.audioClips().MakeOne());
    // Nothing is left to make, so the call reports false.
    EXPECT_FALSE(world.audioClips().MakeOne());
    // "a" comes last, so the AdvanceFrames call above did not make it; the first MakeOne did.
    EXPECT_EQ(made, (std::vector<std::string>{"music", "b", "a"}));
}

// Find waits for a clip being made; a shared clip is one object in every registry; a
// clip registered again under its name keeps the address its players hold.
TEST_F(AudioTest, RegistryWaitsSharesAndRefillsInPlace) {
    auto made =
        std::async(std::launch::async, [] {
            return std::make_shared<const AudioClip>(AudioClip{"late", 100, std::vector<std::int16_t>(30)});
        }).share();
    world.audioClips().RegisterLater("late", made);
    // The task may still be running in its thread. Find waits for it instead of returning null.
    const AudioClip* late = world.audioClips().Find("late");
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->frames(), 30u);
    AudioRegistry other;
    // The other registry shares ownership of the clip, so both give out the same address.
    other.Register(made.get());
    EXPECT_EQ(other.Find("late"), late);

    const AudioClip* match = world.audioClips().Find("match");
    world.audioClips().Register(AudioClip{"match", 100, std::vector<std::int16_t>(200)});
    EXPECT_EQ(world.audioClips().Find("match"), match);
    // Read through the pointer fetched before the clip was registered again: 200 samples at 100
    // per second are now 2 s.
    EXPECT_FLOAT_EQ(match->length(), 2.f);
    // "match" and "late": the second registration replaced the content and added no entry.
    EXPECT_EQ(world.audioClips().all().size(), 2u);
}

TEST(RandomTest, RangeExcludesTheUpperEndAndRepeatsForASeed) {
    Random a(42), b(42);
    std::vector<int> seen(5);
    for (int i = 0; i < 2000; ++i) {
        const int v = a.Range(0, 5);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 5);
        ++seen[std::size_t(v)];
        // Both sources draw in step, so this compares the whole sequence and not just its first
        // value.
        ASSERT_EQ(v, b.Range(0, 5));
    }
    // An even spread gives 2000 / 5 = 400 for each value; 300 leaves room for chance.
    for (int count : seen) EXPECT_GT(count, 300);
    EXPECT_EQ(a.Range(3, 3), 3);  // empty ranges give their lower end
    EXPECT_EQ(a.Range(3, 1), 3);
    for (int i = 0; i < 1000; ++i) {
        const float f = a.Value();
        ASSERT_GE(f, 0.f);
        ASSERT_LT(f, 1.f);
    }
    // By now a has drawn a thousand values more than b, so equal results below show that seeding
    // resets the state completely.
    a.Seed(9);
    b.Seed(9);
    EXPECT_EQ(a.Range(0, 1000000), b.Range(0, 1000000));
}

TEST(LogTest, SubscribersHearEveryLineInOrderUntilTheyLeave) {
    // A setting shared by the whole process, so it is switched back on at the end of the test.
    SetLogToStderr(false);
    std::vector<std::string> first, second;
    const int a = SubscribeLog([&](LogLevel level, const std::string& line) {
        first.push_back((level == LogLevel::Error ? "E:" : level == LogLevel::Warning ? "W:" : "I:") + line);
    });
    const int b = SubscribeLog([&](LogLevel, const std::string& line) { second.push_back(line); });
    Log("one");
    LogWarning("two");
    // Leaves between two lines: b must miss "three" while a still hears it.
    UnsubscribeLog(b);
    LogError("three");
    // The callbacks hold references to local vectors, so both subscriptions have to end before the
    // test returns.
    UnsubscribeLog(a);
    Log("four");
    SetLogToStderr(true);
    EXPECT_EQ(first, (std::vector<std::string>{"I:one", "W:two", "E:three"}));
    EXPECT_EQ(second, (std::vector<std::string>{"one", "two"}));
}

}  // namespace
