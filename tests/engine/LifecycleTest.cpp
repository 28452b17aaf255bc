// Hook order, activation, deferred destroy and weak handles.
#include <algorithm>
#include <random>
#include <stdexcept>
#include <tuple>

#include "EngineFixture.h"

using namespace Engine;
using EngineTest::EngineTestBase;

namespace {

// Steps a World through frames and compares the exact order of component hook calls with an
// expected list. Probes send "id.Hook" strings through Record to the vector g_events points at,
// which belongs to the fixture of the running test, and tests clear it to drop the entries of
// their setup. Fixed cases cover activation, deferred destroy, builders and reparenting. Two
// seeded random tests instead keep a plain model beside the world and compare the two after every
// step or round.
std::vector<std::string>* g_events = nullptr;

void Record(const std::string& e) {
    if (g_events) g_events->push_back(e);
}

class Probe : public Component {
public:
    // Read when a hook fires, not when the probe is made, so entries logged before the id is set
    // carry the default "p".
    std::string id = "p";
    void Awake() override { Record(id + ".Awake"); }
    void OnEnable() override { Record(id + ".OnEnable"); }
    void Start() override { Record(id + ".Start"); }
    void Update() override {
        ++updates;
        Record(id + ".Update");
    }
    void LateUpdate() override { Record(id + ".LateUpdate"); }
    void OnDisable() override { Record(id + ".OnDisable"); }
    void OnDestroy() override { Record(id + ".OnDestroy"); }
    int updates = 0;
};

class LifecycleTest : public EngineTestBase {
protected:
    LifecycleTest() { g_events = &events; }
    // The body runs before events is destroyed, and the base class is torn down after that.
    // Clearing the pointer makes Record drop what probes still report then, instead of writing to
    // a dead vector.
    ~LifecycleTest() override { g_events = nullptr; }
    // On an active object outside a builder, AddComponent has already run Awake and OnEnable when
    // the id is assigned, so those two are logged as "p.Awake" and "p.OnEnable" whatever id is
    // passed. Tests with other ids clear events afterwards, or keep the object asleep until the id
    // is set.
    Probe& AddProbe(GameObject& o, const std::string& id) {
        auto& p = o.AddComponent<Probe>();
        p.id = id;
        return p;
    }
    std::vector<std::string> events;
    using V = std::vector<std::string>;
};

TEST_F(LifecycleTest, HooksRunInOrderAcrossFrames) {
    auto& o = world.CreateObject("o");
    auto& p = o.AddComponent<Probe>();  // outside a builder: Awake and OnEnable at once
    EXPECT_EQ(events, (V{"p.Awake", "p.OnEnable"}));
    // Start comes in the first of these frames, just before the first Update; the second frame
    // adds just Update and LateUpdate.
    world.AdvanceFrames(2);
    EXPECT_EQ(events, (V{"p.Awake", "p.OnEnable", "p.Start", "p.Update", "p.LateUpdate", "p.Update",
                         "p.LateUpdate"}));
    events.clear();
    o.SetActive(false);
    // A frame spent inactive adds no Update or LateUpdate, while the disable and enable hooks run
    // inside SetActive itself, without waiting for a frame.
    world.AdvanceFrames(1);
    o.SetActive(true);
    EXPECT_EQ(events, (V{"p.OnDisable", "p.OnEnable"}));  // Awake and Start only once
    events.clear();
    // Destroy marks the object and runs no hook yet; OnDisable and OnDestroy follow at the end of
    // the next frame.
    world.Destroy(o);
    EXPECT_TRUE(events.empty());
    world.AdvanceFrames(1);
    // Once destroyed it no longer updates, even in the frame that ends it.
    EXPECT_EQ(events, (V{"p.OnDisable", "p.OnDestroy"}));
    (void)p;
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivation) {
    auto& parent = world.CreateObject("parent");
    parent.SetActive(false);
    auto& child = world.CreateObject("child", &parent);
    // The child is active by itself but sits under an inactive parent, so even Awake is held back.
    // That is why the id is already "c" when Awake is logged.
    auto& p = AddProbe(child, "c");
    world.AdvanceFrames(2);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(child.activeInHierarchy());
    parent.SetActive(true);
    EXPECT_EQ(events, (V{"c.Awake", "c.OnEnable"}));
    // Frames spent asleep are not made up for: after two of them and one awake, the count is 1.
    world.AdvanceFrames(1);
    EXPECT_EQ(p.updates, 1);
}

TEST_F(LifecycleTest, DeactivatingParentDisablesTheActiveSubtreeOnly) {
    auto& root = world.CreateObject("root");
    auto& a = world.CreateObject("a", &root);
    auto& b = world.CreateObject("b", &root);
    AddProbe(root, "root");
    AddProbe(a, "a");
    AddProbe(b, "b");
    // Switched off by itself, so the later switches of root must not touch it in either direction.
    b.SetActive(false);
    events.clear();
    // Hooks go from the parent down, and b gets no second OnDisable because it was not active in
    // the hierarchy any more.
    root.SetActive(false);
    EXPECT_EQ(events, (V{"root.OnDisable", "a.OnDisable"}));
    events.clear();
    root.SetActive(true);
    EXPECT_EQ(events, (V{"root.OnEnable", "a.OnEnable"}));  // b stays inactive by itself
    EXPECT_FALSE(b.activeInHierarchy());
}

// activeInHierarchy is kept, not walked for: after any run of activations, moves under
// other parents (active or not), new children and destroys it still reads what the
// chain of activeSelf above the object says.
TEST_F(LifecycleTest, ActiveInHierarchyFollowsActivationsMovesAndDestroys) {
    std::vector<GameObject*> objects{&world.CreateObject("o0")};
    // The reference answer, worked out from activeSelf alone on each call, so it cannot share a
    // stale value with the one kept in the object.
    auto walked = [](const GameObject& o) {
        for (const GameObject* p = &o; p; p = p->parent())
            if (!p->activeSelf()) return false;
        return true;
    };
    // A fixed seed gives the same run of steps each time, so a step number in a failure message
    // can be reproduced.
    std::mt19937 rng(5);
    for (int step = 0; step < 400; ++step) {
        GameObject& o = *objects[rng() % objects.size()];
        GameObject& other = *objects[rng() % objects.size()];
        switch (rng() % 5) {
        case 0:
        case 1:
            o.SetActive(!o.activeSelf());
            break;
        case 2:
            // Moving an object below its own descendant would make a cycle, which SetParent
            // refuses with a logged error, so such draws are skipped. Otherwise about one move in
            // four makes the object a root.
            if (!other.IsDescendantOf(o)) o.SetParent(rng() % 4 ? &other : nullptr, false);
            break;
        case 3:
            // The new child takes its activeInHierarchy from a parent that may be inactive.
            // Growing the vector leaves o valid, as it refers to the object and not to the slot.
            objects.push_back(&world.CreateObject("o" + std::to_string(step), &o));
            break;
        case 4:
            if (objects.size() > 4) {
                world.Destroy(o);  // the whole subtree, gone at the end of the frame
                // Must come before the frame runs: destroyPending can still be read on the whole
                // subtree here, but the pointers dangle once the frame has ended.
                std::erase_if(objects, [](const GameObject* x) { return x->destroyPending(); });
                world.AdvanceFrames(1);
                // The destroyed subtree may have held everything, and the next step takes a
                // remainder by objects.size(), which must not be zero.
                if (objects.empty()) objects.push_back(&world.CreateObject("again"));
            }
            break;
        }
        for (const GameObject* x : objects)
            ASSERT_EQ(x->activeInHierarchy(), walked(*x)) << "step " << step << " " << x->name;
    }
}

TEST_F(LifecycleTest, DisabledComponentSkipsUpdatesButKeepsItsObject) {
    auto& o = world.CreateObject("o");
    auto& p = AddProbe(o, "p");
    world.AdvanceFrames(1);
    p.SetEnabled(false);
    world.AdvanceFrames(3);
    // One update from the frame before the switch and none from the three after it.
    EXPECT_EQ(p.updates, 1);
    p.SetEnabled(true);
    world.AdvanceFrames(1);
    EXPECT_EQ(p.updates, 2);
}

// Changes made by a hook while a pass runs take effect as if the pass had walked the
// list as it stood when it began: one switched off and on again still runs, one switched
// off does not, one switched on waits for the next pass (here the same frame's LateUpdate).
TEST_F(LifecycleTest, HookListChangesDuringAPassCountFromTheNextPass) {
    // Created before the probes, so its Update runs ahead of theirs and changes the list while the
    // rest of the pass is still to come.
    struct Director : Component {
        Probe *b = nullptr, *c = nullptr, *d = nullptr;
        bool act = false;
        void Update() override {
            if (!act) return;
            // Cleared at once so the changes happen in a single frame and the last check sees an
            // undisturbed one.
            act = false;
            b->SetEnabled(false);
            b->SetEnabled(true);
            c->SetEnabled(false);
            d->SetEnabled(true);
        }
    };
    auto& director = world.CreateObject("director").AddComponent<Director>();  // first in the lists
    AddProbe(world.CreateObject("a"), "a");
    director.b = &AddProbe(world.CreateObject("b"), "b");
    director.c = &AddProbe(world.CreateObject("c"), "c");
    director.d = &AddProbe(world.CreateObject("d"), "d");
    // Gets every Start out of the way, so the lists below hold none. It also means d has started
    // before it is switched off and can join LateUpdate as soon as it is back.
    world.AdvanceFrames(1);
    director.d->SetEnabled(false);
    director.act = true;
    events.clear();
    world.AdvanceFrames(1);
    // The first four entries come from inside the director's Update. Then a and b update, c is
    // gone from both passes, and d misses Update but is in time for LateUpdate.
    EXPECT_EQ(events, (V{"b.OnDisable", "b.OnEnable", "c.OnDisable", "d.OnEnable", "a.Update", "b.Update",
                         "a.LateUpdate", "b.LateUpdate", "d.LateUpdate"}));
    events.clear();
    world.AdvanceFrames(1);
    EXPECT_EQ(events,
              (V{"a.Update", "b.Update", "d.Update", "a.LateUpdate", "b.LateUpdate", "d.LateUpdate"}));
}

// Pieces come and go by the hundred: whatever is switched, moved, made or destroyed
// between frames, Update runs for exactly the components that may run, in root order
// (the order objects became roots), then the order objects and components were made.
TEST_F(LifecycleTest, UpdateOrderFollowsRootsThenCreationThroughChurn) {
    struct Entry {
        Probe* probe;
        int object, component;  // creation order
    };
    std::vector<GameObject*> roots;  // in the order they became roots
    std::vector<GameObject*> leaves;
    std::vector<Entry> entries;
    int objects = 0, components = 0;
    const auto addProbe = [&](GameObject& o) {
        // addLeaf raises objects first, so both probes of one leaf share its number and differ by
        // component. The third leaf, for example, has object 3 with components 2 and 3.
        entries.push_back({&AddProbe(o, std::to_string(components)), objects, components});
        ++components;
    };
    const auto addLeaf = [&](GameObject* root) {
        leaves.push_back(&world.CreateObject("leaf", root));
        ++objects;
        addProbe(*leaves.back());
        if (objects % 3 == 0) addProbe(*leaves.back());
    };
    for (int r = 0; r < 3; ++r) roots.push_back(&world.CreateObject("root"));
    for (int i = 0; i < 24; ++i) addLeaf(roots[std::size_t(i % 3)]);
    // A root's place is where it stands in `roots`.
    const auto rootPlace = [&](const GameObject* o) {
        while (o->parent()) o = o->parent();
        // Leaves that went back under a root may still stand in the vector. They are never the top
        // of a chain, so they shift the places but not the order of the real roots.
        return int(std::find(roots.begin(), roots.end(), o) - roots.begin());
    };
    std::mt19937 random(7);
    const auto pick = [&](std::size_t n) { return std::size_t(random() % n); };
    for (int round = 0; round < 300; ++round) {
        // Runs one to four changes before each frame, since op counts down from 0..3 to 0
        // inclusive.
        for (int op = int(pick(4)); op >= 0; --op) {
            GameObject* leaf = leaves[pick(leaves.size())];
            switch (pick(6)) {
            case 0:
                leaf->SetActive(!leaf->activeSelf());
                break;
            case 1: {
                Probe* p = entries[pick(entries.size())].probe;
                p->SetEnabled(!p->enabled());
                break;
            }
            case 2:
                // The first three entries stay the original roots, because leaves are appended
                // behind them and nothing else is erased. The move changes the leaf's place in the
                // order but not its creation number.
                leaf->SetParent(roots[pick(3)]);
                break;
            case 3:
                // A leaf that is already a root keeps its place, so the model must not move it to
                // the end.
                if (!leaf->parent()) break;
                leaf->SetParent(nullptr);  // a root of its own, after every other
                // Removes the entry left from an earlier time as a root. Otherwise std::find would
                // stop at that old place instead of the new one at the end.
                std::erase(roots, leaf);
                roots.push_back(leaf);
                break;
            case 4:
                addLeaf(roots[pick(3)]);
                break;
            case 5:
                // Keeps at least seven leaves, so the picks above never take a remainder by zero.
                if (leaves.size() < 8) break;
                world.Destroy(*leaf);
                std::erase(leaves, leaf);
                // The entries must go now, while the probes can still be asked for their object;
                // after the frame they are gone. Dropping them before the frame is right for the
                // model too, as a pending object gets no Update.
                std::erase_if(entries, [leaf](const Entry& e) { return &e.probe->gameObject() == leaf; });
                break;
            }
        }
        std::vector<const Entry*> expected;
        for (const Entry& e : entries)
            if (e.probe->enabled() && e.probe->gameObject().activeInHierarchy()) expected.push_back(&e);
        // Tuples compare from left to right: root place first, then object number, then component
        // number for two probes on one leaf.
        std::sort(expected.begin(), expected.end(), [&](const Entry* a, const Entry* b) {
            const auto key = [&](const Entry* e) {
                return std::tuple(rootPlace(&e->probe->gameObject()), e->object, e->component);
            };
            return key(a) < key(b);
        });
        V wanted;
        for (const Entry* e : expected) wanted.push_back(e->probe->id + ".Update");
        events.clear();
        world.AdvanceFrames(1);
        // The frame also logs Start, LateUpdate and the destroy hooks, which this test does not
        // compare.
        std::erase_if(events, [](const std::string& e) { return !e.ends_with(".Update"); });
        ASSERT_EQ(events, wanted) << "round " << round;
    }
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndHandlesReadEmpty) {
    auto& parent = world.CreateObject("parent");
    auto& child = world.CreateObject("child", &parent);
    auto& pp = AddProbe(parent, "parent");
    AddProbe(child, "child");
    Handle<GameObject> hp(&parent), hc(&child);
    Handle<Probe> hprobe(&pp);
    world.AdvanceFrames(1);

    // A component that destroys the parent in its Update: the object stays usable all frame.
    struct Killer : Component {
        // A handle instead of a pointer, so the tests of victim read empty once the object is
        // gone.
        Handle<GameObject> victim;
        bool sawAliveInLateUpdate = false;
        void Update() override {
            if (victim) gameObject().world().Destroy(*victim);
        }
        void LateUpdate() override {
            // Runs later in the same frame as the Destroy call, so reading the name shows that the
            // object is still whole.
            if (victim) sawAliveInLateUpdate = victim->name == "parent";
        }
    };
    auto& killerObject = world.CreateObject("killer");
    auto& killer = killerObject.AddComponent<Killer>();
    killer.victim = &parent;
    events.clear();
    world.AdvanceFrames(1);
    EXPECT_TRUE(killer.sawAliveInLateUpdate);
    // Destroying the parent also empties the handles to its child and to its component.
    EXPECT_FALSE(hp);
    EXPECT_FALSE(hc);
    EXPECT_FALSE(hprobe);
    EXPECT_EQ(world.Find("child"), nullptr);
    // They updated before the killer did; at the end of the frame, disable then destroy for both.
    EXPECT_EQ(events, (V{"parent.Update", "child.Update", "parent.OnDisable", "child.OnDisable",
                         "parent.OnDestroy", "child.OnDestroy"}));
}

TEST_F(LifecycleTest, PendingDestroyIsSkippedByLookupsAndUpdates) {
    auto& o = world.CreateObject("o");
    auto& p = AddProbe(o, "p");
    world.AdvanceFrames(1);
    // Destroys the component alone: lookups miss it at once, its hooks run at the end of the
    // frame, and the object lives on.
    world.Destroy(p);
    EXPECT_EQ(o.GetComponent<Probe>(), nullptr);
    world.Destroy(p);  // twice is harmless
    events.clear();
    world.AdvanceFrames(1);
    EXPECT_EQ(events, (V{"p.OnDisable", "p.OnDestroy"}));  // no Update once destroyed
    EXPECT_TRUE(o.Alive());
    EXPECT_TRUE(o.components().empty());
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsNextFrame) {
    struct Spawner : Component {
        Probe* spawned = nullptr;
        long spawnFrame = 0;
        void Update() override {
            if (spawned) return;
            ConstructionScope scope(gameObject().world());  // Awake after the id is set
            auto& o = gameObject().world().CreateObject("spawned");
            spawned = &o.AddComponent<Probe>();
            spawned->id = "s";
            spawnFrame = gameObject().world().time().frameCount;
        }
    };
    auto& spawner = world.CreateObject("spawner").AddComponent<Spawner>();
    // The scope closes when Update returns, so Awake and OnEnable run in this frame. Start, Update
    // and even LateUpdate wait for the next, although LateUpdate is still to come when the probe
    // is made.
    world.AdvanceFrames(1);
    ASSERT_NE(spawner.spawned, nullptr);
    EXPECT_EQ(events, (V{"s.Awake", "s.OnEnable"}));
    world.AdvanceFrames(1);
    EXPECT_EQ(events, (V{"s.Awake", "s.OnEnable", "s.Start", "s.Update", "s.LateUpdate"}));
}

TEST_F(LifecycleTest, StartWaitsWhileDeactivatedBeforeIt) {
    auto& o = world.CreateObject("pooled");
    auto& p = AddProbe(o, "p");
    o.SetActive(false);  // a pool hides it before its first frame
    // Start is put off, not lost: it runs in the first frame after the object is active again,
    // behind a second OnEnable.
    world.AdvanceFrames(3);
    EXPECT_FALSE(p.started_);
    o.SetActive(true);
    world.AdvanceFrames(1);
    EXPECT_EQ(events, (V{"p.Awake", "p.OnEnable", "p.OnDisable", "p.OnEnable", "p.Start", "p.Update",
                         "p.LateUpdate"}));
}

TEST_F(LifecycleTest, DerivedComponentKeepsTheHooksOfItsBase) {
    struct Derived : Probe {};  // overrides nothing itself
    auto& d = world.CreateObject("d").AddComponent<Derived>();
    world.AdvanceFrames(2);
    EXPECT_EQ(d.updates, 2);
}

TEST_F(LifecycleTest, BuilderFieldsAreSetBeforeAwake) {
    struct Configured : Component {
        int value = 0;
        // Starts at -1 to tell the failures apart: -1 means Awake never ran, 0 that it ran before
        // the builder set the value.
        int seenInAwake = -1;
        void Awake() override { seenInAwake = value; }
    };
    world.RegisterTemplate("Popups/Thing", [](World& w) {
        auto& o = w.CreateObject("Thing");
        o.AddComponent<Configured>().value = 42;
        return &o;
    });
    GameObject* thing = world.Instantiate("Popups/Thing");
    ASSERT_NE(thing, nullptr);
    EXPECT_EQ(thing->GetComponent<Configured>()->seenInAwake, 42);
    auto request = world.LoadTemplateAsync("Popups/Thing");
    world.AdvanceFrames(1);
    // The builder handed over by the request is called directly here, and it too must hold Awake
    // back until the field is set.
    EXPECT_EQ(request->builder(world)->GetComponent<Configured>()->seenInAwake, 42);
    EXPECT_EQ(world.Instantiate("Popups/Missing"), nullptr);
    EXPECT_TRUE(log.ErrorContains("Popups/Missing"));
}

TEST_F(LifecycleTest, InstantiatedUnderInactiveParentStaysAsleep) {
    world.RegisterTemplate("T", [this](World& w) {
        auto& o = w.CreateObject("T");
        AddProbe(o, "t");
        return &o;
    });
    auto& parent = world.CreateObject("parent");
    parent.SetActive(false);
    // The builder makes a root object, which would wake at once. Awake has to be held until the
    // new parent is in place, and that parent is inactive.
    world.Instantiate("T", &parent);
    EXPECT_TRUE(events.empty());
    parent.SetActive(true);
    EXPECT_EQ(events, (V{"t.Awake", "t.OnEnable"}));
}

TEST_F(LifecycleTest, ThrowingHookIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    world.CreateObject("bad").AddComponent<Thrower>();
    // Created after the throwing object, so it updates later in the pass and its count shows that
    // the pass went on.
    auto& p = AddProbe(world.CreateObject("good"), "g");
    world.AdvanceFrames(2);
    EXPECT_EQ(p.updates, 2);
    EXPECT_TRUE(log.ErrorContains("boom"));
}

TEST_F(LifecycleTest, ReparentingKeepsWorldPositionAndUpdatesActivation) {
    auto& a = world.CreateObject("a");
    a.transform.localPosition = {2, 3, 0};
    a.transform.localScale = {2, 2, 1};
    auto& b = world.CreateObject("b");
    b.transform.localPosition = {4, 7, 0};
    // The world position stays at (4, 7), so the local one becomes ((4 - 2) / 2, (7 - 3) / 2) =
    // (1, 2).
    b.SetParent(&a);
    EXPECT_EQ(b.transform.localPosition, (Vec3{1, 2, 0}));
    EXPECT_EQ(b.transform.position(), (Vec3{4, 7, 0}));
    auto& c = world.CreateObject("c", &a);
    c.transform.localPosition = {1, 0, 0};
    // The parent's scale applies before its position: 2 + 1 * 2 = 4 and 3 + 0 * 2 = 3.
    EXPECT_EQ(c.transform.position(), (Vec3{4, 3, 0}));

    auto& hidden = world.CreateObject("hidden");
    hidden.SetActive(false);
    auto& p = AddProbe(b, "b");
    events.clear();
    // The probe goes from an active chain to an inactive one, so the move itself disables it.
    b.SetParent(&hidden);
    EXPECT_EQ(events, (V{"b.OnDisable"}));
    b.SetParent(&hidden);  // no change, no hooks
    a.SetParent(&c);       // would make a cycle: refused
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_TRUE(log.ErrorContains("descendant"));
    (void)p;
}

TEST_F(LifecycleTest, FindSkipsInactiveAndPendingObjects) {
    auto& root = world.CreateObject("root");
    auto& button = world.CreateObject("Button", &root);
    button.tag = "UI";
    EXPECT_EQ(world.Find("Button"), &button);
    EXPECT_EQ(world.FindWithTag("UI"), &button);
    root.SetActive(false);
    EXPECT_EQ(world.Find("Button"), nullptr);
    root.SetActive(true);
    // No frame runs after this: the pending mark alone hides the child from Find.
    world.Destroy(root);
    EXPECT_EQ(world.Find("Button"), nullptr);
}

TEST_F(LifecycleTest, WorldDestructionDestroysEverything) {
    int destroyed = 0;
    struct Counter : Component {
        int* count = nullptr;
        void OnDestroy() override { ++*count; }
    };
    {
        // The inner block ends this world before the check. The counter is declared outside
        // because OnDestroy writes to it while the world is being torn down.
        World other(Options());
        other.CreateObject("a").AddComponent<Counter>().count = &destroyed;
        other.CreateObject("b", other.Find("a")).AddComponent<Counter>().count = &destroyed;
    }
    // Exactly two means one OnDestroy for the root and one for its child, with no second call
    // through the parent.
    EXPECT_EQ(destroyed, 2);
}

}  // namespace
