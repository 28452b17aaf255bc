// The world: object ownership, hook delivery, the frame loop, scenes and templates.
//
// Objects are owned here. Destroyed objects leave the tree at once but their memory
// is freed only when no hook or routine can still be running on them (end of the
// frame, or right away outside a frame), so a Destroy or a scene load from inside a
// hook never pulls the floor out from under the caller.
#include "engine/World.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <limits>
#include <optional>
#include <unordered_map>

#include "engine/Audio.h"
#include "engine/Backend.h"
#include "engine/Due.h"
#include "engine/Heap.h"
#include "engine/Images.h"
#include "engine/ImmediateUi.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/PointerEvents.h"
#include "engine/Purchasing.h"
#include "engine/Resources.h"
#include "engine/Scheduler.h"
#include "engine/Store.h"
#include "engine/TweenRunner.h"
#include "engine/backends/headless/HeadlessBackend.h"

namespace Engine {

namespace {

constexpr int kMaxFixedStepsPerFrame = 5;
// A scene's first pictures are drawn and the one before it gone by then (1 s at start-up).
constexpr double kSceneSettleSeconds = 1.5;

template <class F>
void Guarded(Component& c, const char* hook, F&& call) {
    const LogScope scope(c.world().logSubscribers());
    try {
        call();
    } catch (const std::exception& e) {
        LogError(std::string(hook) + " of \"" + c.gameObject().name + "\" threw: " + e.what());
    } catch (...) {
        LogError(std::string(hook) + " of \"" + c.gameObject().name + "\" threw");
    }
}

std::uint64_t ClockSeed() {
    return std::uint64_t(std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

}  // namespace

struct World::Impl {
    std::vector<GameObject*> roots;
    std::unordered_map<const GameObject*, std::unique_ptr<GameObject>> owned;
    // Gone from the tree, freed when nothing can be running on them.
    std::vector<std::unique_ptr<GameObject>> deadObjects;
    std::vector<std::unique_ptr<Component>> deadComponents;

    std::vector<Handle<GameObject>> destroyQueue;
    std::vector<Handle<Component>> componentDestroyQueue;

    int constructionDepth = 0;
    std::vector<Handle<Component>> deferredHooks;

    std::map<std::string, SceneBuilder> scenes;
    std::vector<std::string> sceneOrder;
    std::map<std::string, TemplateBuilder> templates;
    struct Request {
        std::shared_ptr<TemplateRequest> request;
        long frame;
    };
    std::vector<Request> requests;
    std::optional<std::string> pendingScene;

    PointerEvents pointer;
    double fixedAccumulator = 0;
    // When Run last stepped (the backend's clock), so that a Run of one frame at a time
    // (a script in a window) keeps game time with the clock; unset before the first.
    std::optional<double> lastRunStep;
    bool quitTold = false;  // OnApplicationQuit has run
    bool inStep = false;
    int busy = 0;  // inside a destroy or a scene load
    World* previous = nullptr;
    std::vector<Handle<Component>> unstarted;  // in the order they were added
    std::vector<Handle<Component>> starting;   // the Start pass's list, its room kept
    int hookCounts[4] = {};                    // live components overriding each per-frame hook

    // Components whose per-frame hook runs: enabled, on an active object, not on their
    // way out (and, for Update, wanting it), in root order, then creation order, so that
    // a frame costs what is active, not what exists. Pieces and effects come and go by
    // the hundred a move, so changes are not sorted in one by one: a component that
    // leaves only clears its bit in `listed_`, one that joins waits in `joining`, and
    // Merge brings `members` in line before a pass (or a look at the due times). A pass
    // walks `members` itself, which nothing changes while it runs: one that joined
    // meanwhile waits for the next pass, one that left is skipped by its bit, as when
    // the pass walked a copy of the list taken at its start.
    struct HookList {
        std::vector<Component*> members;  // sorted; may hold some that have left
        std::vector<Component*> joining;  // joined since the last merge, in no order
        bool unsorted = false;            // an object moved to another root
        bool left = false;                // some in `members` have left
    };
    HookList lists[3];  // Update, FixedUpdate, LateUpdate
    // Scratch kept between calls so that walking a subtree allocates nothing.
    std::vector<GameObject*> activationStack;  // children still to notify, each call's slice on top
    std::vector<GameObject*> walkStack;
    std::vector<Canvas*> canvases;  // see ActiveCanvases
    std::uint32_t nextSeq = 1;
    // Counts what changes the scene outside routines and tweens (starts, activations,
    // destroys, scene loads), for the quiet check of headless jumps.
    unsigned long activity = 0;
    unsigned long activitySeen = 0;
    // Handing the heap back (World::GiveBackHeap): scenes loaded so far, the one the heap
    // was last handed back for, when that scene will have settled in, whether it rested.
    unsigned long scenesLoaded = 0;
    unsigned long heapScene = ~0ul;
    double heapGiveBackAt = 0;
    bool heapRested = false;
};

namespace {

int HookIndex(unsigned hook) {
    return hook == Component::kStart         ? 0
           : hook == Component::kUpdate      ? 1
           : hook == Component::kFixedUpdate ? 2
                                             : 3;
}

}  // namespace

void World::CountHooks(const Component& c, int delta) {
    for (unsigned hook :
         {Component::kStart, Component::kUpdate, Component::kFixedUpdate, Component::kLateUpdate})
        if (c.hooks_ & hook) impl_->hookCounts[HookIndex(hook)] += delta;
}

namespace {

constexpr unsigned kListedHooks[3] = {Component::kUpdate, Component::kFixedUpdate, Component::kLateUpdate};

}  // namespace

bool World::ListedBefore(const Component* a, const Component* b) {
    return a->order_ != b->order_ ? a->order_ < b->order_ : a->seq_ < b->seq_;
}

std::uint64_t World::OrderOf(const Component& c) {
    const GameObject* root = &c.gameObject();
    while (root->parent()) root = root->parent();
    return std::uint64_t(root->rootSeq_) << 32 | c.gameObject().seq_;
}

void World::ChangeHookLists(Component& c, unsigned wanted) {
    for (int i = 0; i < 3; ++i) {
        const unsigned bit = kListedHooks[i];
        const bool want = wanted & bit;
        if (want == bool(c.listed_ & bit)) continue;
        auto& list = impl_->lists[i];
        if (want) {
            c.listed_ |= bit;
            if (c.placed_ & bit) continue;  // left since the last merge, still in place
            c.placed_ |= bit;
            list.joining.push_back(&c);
        } else {
            c.listed_ &= ~bit;
            list.left = true;
        }
    }
}

// Drops those that have left and sorts in those that joined. Outside passes only.
void World::MergeHookList(int index) {
    const auto& list = impl_->lists[index];
    if (list.left || !list.joining.empty() || list.unsorted) MergeHookListNow(index);
}

void World::MergeHookListNow(int index) {
    auto& list = impl_->lists[index];
    const unsigned bit = kListedHooks[index];
    const auto gone = [bit](Component* c) {
        if (c->listed_ & bit) return false;
        c->placed_ &= ~bit;
        return true;
    };
    if (list.left) {
        std::erase_if(list.members, gone);
        list.left = false;
    }
    if (!list.joining.empty()) {
        std::erase_if(list.joining, gone);
        if (list.unsorted) {
            list.members.insert(list.members.end(), list.joining.begin(), list.joining.end());
        } else {
            // Merged from the back, in place: the room is reserved at level load.
            std::sort(list.joining.begin(), list.joining.end(), ListedBefore);
            std::size_t from = list.members.size(), joined = list.joining.size(), to = from + joined;
            list.members.resize(to);
            while (joined > 0)
                list.members[--to] =
                    from > 0 && ListedBefore(list.joining[joined - 1], list.members[from - 1])
                        ? list.members[--from]
                        : list.joining[--joined];
        }
        list.joining.clear();
    }
    if (list.unsorted) {
        // Places are unique (creation order breaks ties), so any sort gives the one order.
        std::sort(list.members.begin(), list.members.end(), ListedBefore);
        list.unsorted = false;
    }
}

void World::Unlist(Component& c) {
    c.enableDelivered_ = false;
    SyncHookLists(c);
}

void World::NotifyHooksChanged(Component& component) { SyncHookLists(component); }

void World::NotifyCanvas(Canvas& canvas, bool active) {
    auto& list = impl_->canvases;
    const auto it = std::find(list.begin(), list.end(), &canvas);
    if (active && it == list.end()) list.push_back(&canvas);
    if (!active && it != list.end()) list.erase(it);
}

const std::vector<Canvas*>& World::ActiveCanvases() const { return impl_->canvases; }

// An object moved under another root: its components move in the lists too.
void World::NotifyReparented(GameObject& object) {
    bool moved = false;
    auto& stack = impl_->walkStack;  // no hook runs in this walk
    stack.assign(1, &object);
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        for (auto& c : o->components_) {
            c->order_ = OrderOf(*c);
            moved = moved || c->placed_;
        }
        for (GameObject* child : o->children_) stack.push_back(child);
    }
    if (moved)
        for (auto& list : impl_->lists) list.unsorted = true;
}

World::World(WorldOptions options, Backend* backend)
    : impl_(std::make_unique<Impl>()), backend_(backend), random_(options.seed ? options.seed : ClockSeed()),
      immediateUi_(std::make_unique<ImmediateUi>()),
      store_(std::make_unique<KeyValueStore>(
          options.storePath,
          KeyValueStore::Options{KeyValueStore::kDefaultBusyTimeoutMs, !options.storeNamed})),
      resources_(std::make_unique<Resources>(options.assetsRoot)), images_(std::make_unique<ImageRegistry>()),
      audioClips_(std::make_unique<AudioRegistry>()), scheduler_(std::make_unique<Scheduler>(*this)),
      tweens_(std::make_unique<TweenRunner>(*this)), screenWidth_(options.screenWidth),
      screenHeight_(options.screenHeight) {
    platform_ = std::make_unique<Platform>(*this, clock_, options.storePath, options.storeNamed);
    if (!backend_) {
        ownedBackend_ = std::make_unique<HeadlessBackend>();
        backend_ = ownedBackend_.get();
    }
    clock_ = WallClock(backend_->Headless(), options.clockStart);
    timeJumps_ = options.timeJumps;
    presents_ = !backend_->Headless() || options.presentation;
}

World::~World() {
    const LogScope scope(log_);
    // An OnDestroy of the last objects may even make new objects: sweep a few times.
    for (int sweep = 0; sweep < 8 && !impl_->roots.empty(); ++sweep)
        for (GameObject* root : std::vector<GameObject*>(impl_->roots)) DestroyNow(*root);
    tweens_->Clear();
    scheduler_->Clear();  // routine frames may still point at the dead objects: end them first
    impl_->deadObjects.clear();
    impl_->deadComponents.clear();
    impl_->owned.clear();
    platform_->SetPurchaseService(nullptr);  // its ledger goes before the rest of the world
}

void World::PutService(const void* key, void* service) {
    std::erase_if(services_, [key](const auto& entry) { return entry.first == key; });
    if (service) services_.emplace_back(key, service);
}

bool World::InStep() const { return impl_->inStep; }
AudioDevice& World::audio() { return backend_->Audio(); }

// --- objects ---------------------------------------------------------------------

GameObject& World::CreateObject(const std::string& name, GameObject* parent) {
    auto object = std::unique_ptr<GameObject>(new GameObject(*this, name));
    GameObject& ref = *object;
    ref.seq_ = impl_->nextSeq++;
    impl_->owned.emplace(&ref, std::move(object));
    if (parent) {
        ref.parent_ = parent;
        ref.activeInHierarchy_ = parent->activeInHierarchy_;
        parent->children_.push_back(&ref);
    } else {
        AttachRoot(ref);
    }
    return ref;
}

void World::AttachRoot(GameObject& object) {
    object.rootSeq_ = impl_->nextSeq++;
    impl_->roots.push_back(&object);
}
void World::DetachRoot(GameObject& object) { std::erase(impl_->roots, &object); }

void World::Destroy(GameObject& object) {
    if (object.destroyPending_) return;
    // Pending objects stay usable but no longer update, and GetComponent skips them.
    std::function<void(GameObject&)> mark = [&](GameObject& o) {
        o.destroyPending_ = true;
        for (auto& c : o.components_) c->destroyPending_ = true;
        for (GameObject* child : o.children_) mark(*child);
    };
    mark(object);
    impl_->destroyQueue.emplace_back(&object);
}

void World::Destroy(Component& component) {
    if (component.destroyPending_) return;
    component.destroyPending_ = true;
    impl_->componentDestroyQueue.emplace_back(&component);
}

void World::DontDestroyOnLoad(GameObject& object) {
    GameObject* root = &object;
    while (root->parent_) root = root->parent_;
    if (root != &object) {
        const LogScope scope(log_);
        LogWarning("DontDestroyOnLoad on \"" + object.name + "\" keeps its root \"" + root->name + "\"");
    }
    root->surviveSceneLoad_ = true;
}

namespace {

GameObject* FindIn(GameObject& object, const std::string& value, bool byTag) {
    if (!object.activeSelf() || object.destroyPending()) return nullptr;
    if ((byTag ? object.tag : object.name) == value) return &object;
    for (GameObject* child : object.children())
        if (auto* found = FindIn(*child, value, byTag)) return found;
    return nullptr;
}

}  // namespace

GameObject* World::Find(const std::string& name) const {
    for (GameObject* root : impl_->roots)
        if (auto* found = FindIn(*root, name, false)) return found;
    return nullptr;
}

GameObject* World::FindWithTag(const std::string& tag) const {
    for (GameObject* root : impl_->roots)
        if (auto* found = FindIn(*root, tag, true)) return found;
    return nullptr;
}

std::vector<GameObject*> World::RootObjects() const { return impl_->roots; }

namespace {

void VisitActive(GameObject& object, const std::function<void(GameObject&)>& fn) {
    if (!object.activeSelf()) return;
    fn(object);
    for (GameObject* child : object.children()) VisitActive(*child, fn);
}

}  // namespace

void World::ForEachActive(const std::function<void(GameObject&)>& fn) const {
    for (GameObject* root : impl_->roots) VisitActive(*root, fn);
}

// --- hooks -------------------------------------------------------------------------

void World::ReserveHookLists(std::size_t count) {
    for (auto& list : impl_->lists) {
        list.members.reserve(count);
        list.joining.reserve(count);
    }
    impl_->unstarted.reserve(count);
    impl_->starting.reserve(count);
}

// Brings one component's hooks in line with its state. Idempotent, so any change of
// activation, enabling or construction can simply call it again.
void World::Refresh(Component& c) {
    if (!c.Alive()) return;
    GameObject& object = *c.owner_;
    const bool active = object.activeInHierarchy();
    if (active && !c.awoken_) {
        c.awoken_ = true;
        Guarded(c, "Awake", [&] { c.Awake(); });
    }
    const bool wantEnabled = active && c.enabled_ && c.Alive();
    if (wantEnabled && !c.enableDelivered_) {
        c.enableDelivered_ = true;
        if (!c.started_) impl_->unstarted.emplace_back(&c);  // Start in the next Start pass
        Guarded(c, "OnEnable", [&] { c.OnEnable(); });
    } else if (!wantEnabled && c.enableDelivered_) {
        c.enableDelivered_ = false;
        SyncHookLists(c);
        Guarded(c, "OnDisable", [&] { c.OnDisable(); });
    }
    SyncHookLists(c);
    if (!object.activeInHierarchy()) scheduler_->StopAll(c);
}

void World::NotifyAdded(Component& component) {
    ++impl_->activity;
    component.seq_ = impl_->nextSeq++;
    component.order_ = OrderOf(component);
    CountHooks(component, +1);
    if (impl_->constructionDepth > 0)
        impl_->deferredHooks.emplace_back(&component);
    else if (component.owner_->activeInHierarchy())
        Refresh(component);
}

void World::NotifyEnabled(Component& component) {
    ++impl_->activity;
    if (impl_->constructionDepth > 0)
        impl_->deferredHooks.emplace_back(&component);
    else
        Refresh(component);
}

void World::NotifyActivation(GameObject& object, bool active) {
    ++impl_->activity;
    // Children that are inactive themselves do not change; hooks may reshape the tree.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (impl_->constructionDepth > 0)
            impl_->deferredHooks.emplace_back(&c);
        else
            Refresh(c);
    }
    // The children as they were: a hook may reshape the tree. Nested calls stack theirs on top.
    auto& pending = impl_->activationStack;
    const std::size_t base = pending.size();
    pending.insert(pending.end(), object.children_.begin(), object.children_.end());
    const std::size_t end = pending.size();
    for (std::size_t i = base; i < end; ++i) {
        GameObject* child = pending[i];
        if (child->Alive() && child->parent_ == &object && child->activeSelf_)
            NotifyActivation(*child, active);
    }
    pending.resize(base);
}

void World::BeginConstruction() { ++impl_->constructionDepth; }

void World::EndConstruction() {
    if (--impl_->constructionDepth > 0) return;
    // Hooks run here may construct more; those join the end of the list.
    for (std::size_t i = 0; i < impl_->deferredHooks.size(); ++i)
        if (Component* c = impl_->deferredHooks[i].Get()) Refresh(*c);
    impl_->deferredHooks.clear();
}

// --- destruction ---------------------------------------------------------------------

namespace {

void CollectSubtree(GameObject& object, std::vector<GameObject*>& out) {
    out.push_back(&object);
    for (GameObject* child : object.children()) CollectSubtree(*child, out);
}

}  // namespace

void World::DestroyNow(GameObject& object) {
    if (!object.Alive()) return;
    ++impl_->busy;
    std::vector<GameObject*> subtree;
    CollectSubtree(object, subtree);
    for (GameObject* o : subtree) {
        o->destroyPending_ = true;
        for (auto& c : o->components_) c->destroyPending_ = true;
    }
    // OnDisable for the whole subtree, then OnDestroy, as when a scene goes. A hook may
    // destroy part of the subtree itself: those are skipped here.
    for (GameObject* o : subtree)
        for (std::size_t i = 0; o->Alive() && i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.enableDelivered_) {
                Unlist(c);
                Guarded(c, "OnDisable", [&] { c.OnDisable(); });
            }
        }
    for (GameObject* o : subtree)
        for (std::size_t i = 0; o->Alive() && i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.awoken_ && !c.destroyDelivered_) {
                c.destroyDelivered_ = true;
                Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
            }
        }
    for (GameObject* o : subtree) {
        for (auto& c : o->components_) {
            scheduler_->StopAll(*c);
            if (c->Alive()) CountHooks(*c, -1);
            c->Kill();
            Unlist(*c);
        }
        o->Kill();
    }
    if (object.parent_)
        std::erase(object.parent_->children_, &object);
    else
        DetachRoot(object);
    object.parent_ = nullptr;
    object.RefreshActiveInHierarchy();
    for (GameObject* o : subtree) {
        auto it = impl_->owned.find(o);
        if (it == impl_->owned.end()) continue;
        impl_->deadObjects.push_back(std::move(it->second));
        impl_->owned.erase(it);
    }
    --impl_->busy;
}

void World::DestroyNow(Component& component) {
    if (!component.Alive()) return;
    ++impl_->busy;
    component.destroyPending_ = true;
    if (component.enableDelivered_) {
        Unlist(component);
        Guarded(component, "OnDisable", [&] { component.OnDisable(); });
    }
    if (component.awoken_ && !component.destroyDelivered_) {
        component.destroyDelivered_ = true;
        Guarded(component, "OnDestroy", [&] { component.OnDestroy(); });
    }
    scheduler_->StopAll(component);
    CountHooks(component, -1);
    component.Kill();
    Unlist(component);
    auto& list = component.owner_->components_;
    const auto it =
        std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &component; });
    if (it != list.end()) {
        impl_->deadComponents.push_back(std::move(*it));
        list.erase(it);
        component.owner_->ForgetLookups();
    }
    --impl_->busy;
}

void World::ProcessDestroys() {
    if (!impl_->componentDestroyQueue.empty() || !impl_->destroyQueue.empty()) ++impl_->activity;
    // OnDestroy may destroy more: keep going until the queues are empty.
    while (!impl_->componentDestroyQueue.empty() || !impl_->destroyQueue.empty()) {
        auto components = std::move(impl_->componentDestroyQueue);
        impl_->componentDestroyQueue.clear();
        for (auto& h : components)
            if (Component* c = h.Get()) DestroyNow(*c);
        auto objects = std::move(impl_->destroyQueue);
        impl_->destroyQueue.clear();
        for (auto& h : objects)
            if (GameObject* o = h.Get()) DestroyNow(*o);
    }
}

void World::FreeDead() {
    if (impl_->inStep || impl_->busy > 0 || scheduler_->Executing()) return;
    // Destructors of components are user code too; they may let go of more.
    while (!impl_->deadObjects.empty() || !impl_->deadComponents.empty()) {
        // The lists may still hold the dead: they have left them but not been dropped.
        for (int list = 0; list < 3; ++list) MergeHookList(list);
        auto objects = std::move(impl_->deadObjects);
        impl_->deadObjects.clear();
        auto components = std::move(impl_->deadComponents);
        impl_->deadComponents.clear();
    }
}

// --- scenes and templates ---------------------------------------------------------------

void World::RegisterScene(const std::string& name, SceneBuilder builder) {
    if (!impl_->scenes.count(name)) impl_->sceneOrder.push_back(name);
    impl_->scenes[name] = std::move(builder);
}

bool World::HasScene(const std::string& name) const { return impl_->scenes.count(name) > 0; }
std::vector<std::string> World::SceneNames() const { return impl_->sceneOrder; }

void World::LoadScene(const std::string& name) {
    const LogScope scope(log_);
    if (!HasScene(name)) {
        LogError("Unknown scene \"" + name + "\"");
        return;
    }
    impl_->pendingScene = name;
}

void World::LoadSceneNow(const std::string& name) {
    const LogScope scope(log_);
    const auto it = impl_->scenes.find(name);
    if (it == impl_->scenes.end()) {
        LogError("Unknown scene \"" + name + "\"");
        return;
    }
    if (impl_->pendingScene == name) impl_->pendingScene.reset();
    ++impl_->activity;
    ++impl_->busy;
    for (GameObject* root : std::vector<GameObject*>(impl_->roots))
        if (!root->surviveSceneLoad_ && root->Alive()) DestroyNow(*root);
    activeScene_ = name;
    ++impl_->scenesLoaded;
    const SceneBuilder builder = it->second;  // the builder may register scenes
    {
        ConstructionScope scope(*this);
        try {
            builder(*this);
        } catch (const std::exception& e) {
            LogError("Building scene \"" + name + "\" failed: " + e.what());
        }
    }
    --impl_->busy;
    FreeDead();
}

void World::RegisterTemplate(const std::string& path, TemplateBuilder builder) {
    // However the builder is called (Instantiate, or a loaded request's builder), the
    // hooks of what it makes run once it has returned.
    impl_->templates[path] = [builder = std::move(builder)](World& world) {
        const LogScope log(world.log_);
        ConstructionScope scope(world);
        return builder(world);
    };
}

bool World::HasTemplate(const std::string& path) const { return impl_->templates.count(path) > 0; }

GameObject* World::Instantiate(const std::string& path, GameObject* parent) {
    const LogScope log(log_);
    const auto it = impl_->templates.find(path);
    if (it == impl_->templates.end()) {
        LogError("Unknown template \"" + path + "\"");
        return nullptr;
    }
    const TemplateBuilder builder = it->second;
    ConstructionScope scope(*this);
    GameObject* object = nullptr;
    try {
        object = builder(*this);
    } catch (const std::exception& e) {
        LogError("Building template \"" + path + "\" failed: " + e.what());
        return nullptr;
    }
    if (object && parent) object->SetParent(parent, false);
    return object;
}

std::shared_ptr<TemplateRequest> World::LoadTemplateAsync(const std::string& path) {
    const LogScope scope(log_);
    auto request = std::make_shared<TemplateRequest>();
    request->path = path;
    const auto it = impl_->templates.find(path);
    if (it != impl_->templates.end())
        request->builder = it->second;
    else
        LogError("Unknown template \"" + path + "\"");
    impl_->requests.push_back({request, time_.frameCount});
    return request;
}

// --- the frame loop ----------------------------------------------------------------------

namespace {

// Components of active objects overriding `hook`, depth first, in order.
void CollectActive(GameObject& object, unsigned hook, std::vector<Component*>& out) {
    if (!object.activeSelf() || object.destroyPending()) return;
    for (auto& c : object.components())
        // ~0u: every component, also those without per-frame hooks (pause and quit reach them all).
        if ((hook == ~0u || (c->hooks() & hook)) && c->enabled() && !c->destroyPending_)
            out.push_back(c.get());
    for (GameObject* child : object.children()) CollectActive(*child, hook, out);
}

bool StillRunnable(const Component& c) {
    return c.Alive() && !c.destroyPending_ && c.enabled() && c.awoken_ && c.gameObject().activeInHierarchy();
}

}  // namespace

template <class Hook>
void World::RunPass(Hook hook, unsigned bit, const char* name) {
    const int index = bit == Component::kUpdate ? 0 : bit == Component::kFixedUpdate ? 1 : 2;
    MergeHookList(index);
    // Hooks that change the list leave `members` as it is until the next merge, and
    // nothing is freed inside a frame, so its pointers stay valid for the pass.
    for (Component* c : impl_->lists[index].members)
        if ((c->listed_ & bit) && StillRunnable(*c) && c->started_) Guarded(*c, name, [&] { (c->*hook)(); });
}

// Start runs for components enabled before this frame, in the order they were enabled.
// One deactivated before its Start joins the list again when it is next enabled;
// components enabled by a Start wait for the next frame.
void World::RunStarts() {
    if (!impl_->unstarted.empty()) ++impl_->activity;
    // The two lists trade places, so that both keep their room from frame to frame.
    auto pending = std::move(impl_->starting);
    pending.clear();
    pending.swap(impl_->unstarted);
    for (auto& handle : pending) {
        Component* c = handle.Get();
        if (!c || c->started_ || !StillRunnable(*c)) continue;
        c->started_ = true;
        if (c->hooks_ & Component::kStart) Guarded(*c, "Start", [&] { c->Start(); });
    }
    pending.clear();
    impl_->starting = std::move(pending);
}

void World::Step(float dt) { Frame(dt, 1); }

// One frame, or `frames` frames run as one (a headless jump: nothing is due before its end).
void World::Frame(float dt, int frames) {
    const LogScope scope(log_);
    impl_->inStep = true;
    time_.unscaledDeltaTime = dt;
    time_.deltaTime = dt * time_.timeScale;
    time_.unscaledTime += dt;
    time_.time += time_.deltaTime;
    time_.frameCount += frames;
    clock_.Advance(dt);
    platform_->Update(dt);

    input_.BeginFrame(dt);
    auto& requests = impl_->requests;
    for (auto& r : requests)
        if (r.frame < time_.frameCount) r.request->isDone = true;
    std::erase_if(requests, [](const Impl::Request& r) { return r.request->isDone; });

    RunStarts();
    impl_->pointer.Dispatch(*this);

    impl_->fixedAccumulator += time_.deltaTime;
    // A jump happens only while nothing has a fixed step: keep the phase frames would.
    if (frames > 1 && time_.fixedDeltaTime > 0)
        impl_->fixedAccumulator = std::fmod(impl_->fixedAccumulator, double(time_.fixedDeltaTime));
    for (int i = 0; i < kMaxFixedStepsPerFrame && impl_->fixedAccumulator >= time_.fixedDeltaTime &&
                    time_.fixedDeltaTime > 0;
         ++i) {
        impl_->fixedAccumulator -= time_.fixedDeltaTime;
        RunPass(&Component::FixedUpdate, Component::kFixedUpdate, "FixedUpdate");
    }
    if (impl_->fixedAccumulator > time_.fixedDeltaTime)
        impl_->fixedAccumulator = 0;  // too slow: drop, don't spiral

    RunPass(&Component::Update, Component::kUpdate, "Update");
    tweens_->Advance(time_.deltaTime);
    scheduler_->RunFrame(time_.deltaTime);
    RunPass(&Component::LateUpdate, Component::kLateUpdate, "LateUpdate");
    immediateUi_->EndFrame();
    backend_->Render(*this);
    scheduler_->RunEndOfFrame();
    ProcessDestroys();
    if (impl_->pendingScene) {
        const std::string scene = *impl_->pendingScene;
        impl_->pendingScene.reset();
        LoadSceneNow(scene);
        ProcessDestroys();
    }
    impl_->inStep = false;
    FreeDead();
}

float World::FrameSeconds() const {
    return time_.targetFrameRate > 0 ? 1.0f / float(time_.targetFrameRate) : 1.0f / 60.0f;
}

void World::Advance(float seconds) {
    // Counted in game time, or real time while the game is frozen.
    double passed = 0;
    while (passed + 1e-4 < seconds) passed += AdvanceToNext(float(seconds - passed));
}

float World::AdvanceToNext(float maxSeconds) {
    const float frame = FrameSeconds();
    // Game time a frame adds to the count (real time while the game is frozen); the
    // frames this step may cover are those the frame-by-frame loop would still run.
    const double perFrame = time_.timeScale > 0 ? double(frame) * time_.timeScale : double(frame);
    int cap = FramesToReach(0, double(maxSeconds) - 1e-4, perFrame, 1 << 20);
    // The last frame is always a frame of its own, so that deltaTime after an Advance
    // reads as it would frame by frame.
    if (cap > 1) --cap;
    cap = std::min(cap, std::max(1, int(std::floor(time_.maximumDeltaTime / frame + 1e-3))));
    const int frames = cap > 1 ? FramesUntilDue(cap) : 1;
    Frame(frame * float(frames), frames);
    return time_.timeScale > 0 ? time_.deltaTime : time_.unscaledDeltaTime;
}

int World::FramesUntilDue(int cap, bool anyBackend) {
    // Anything that happened in the last step gets one plain frame after it, so that an
    // Update polling what changed sees it when it would frame by frame.
    const unsigned long activity = impl_->activity + scheduler_->Activity() + tweens_->Activity();
    const bool quiet = activity == impl_->activitySeen;
    impl_->activitySeen = activity;
    if (!quiet || (!anyBackend && (!timeJumps_ || !backend_->Headless()))) return 1;
    if (input_.HasQueued() || input_.GetPointer() || input_.GetPointerDown() || input_.GetPointerUp())
        return 1;
    if (!impl_->unstarted.empty() || !impl_->requests.empty() || impl_->pendingScene) return 1;
    for (int list = 0; list < 3; ++list) MergeHookList(list);
    if (!impl_->lists[1].members.empty() || time_.timeScale <= 0 || platform_->HasPendingPush()) return 1;
    const double dt = double(FrameSeconds()) * time_.timeScale;
    int frames = scheduler_->FramesUntilDue(dt, cap);
    if (frames > 1) frames = tweens_->FramesUntilDue(dt, frames);
    for (int list : {0, 2})
        for (const Component* c : impl_->lists[list].members) {
            if (frames == 1) return 1;
            const double due = c->SecondsUntilDue();
            if (due < std::numeric_limits<double>::infinity()) frames = FramesToReach(0, due, dt, frames);
        }
    if (frames > 1) {
        const double due = platform_->SecondsUntilAdvertDue();  // real time
        if (due < std::numeric_limits<double>::infinity())
            frames = FramesToReach(0, due, FrameSeconds(), frames);
    }
    return frames;
}

void World::AdvanceFrames(int frames) {
    for (int i = 0; i < frames; ++i) Step(FrameSeconds());
}

// Starting and changing scenes frees megabytes the C library would keep for reuse
// (pictures drawn on workers, the scene before): they go back to the system once the
// scene has settled in, and again when it first comes to rest.
void World::GiveBackHeap(double now, bool still) {
    Impl& i = *impl_;
    if (i.scenesLoaded != i.heapScene) {
        i.heapScene = i.scenesLoaded;
        i.heapGiveBackAt = now + kSceneSettleSeconds;
        i.heapRested = false;
    }
    if ((i.heapGiveBackAt > 0 && now >= i.heapGiveBackAt) || (still && !i.heapRested)) {
        Heap::GiveBack();
        i.heapGiveBackAt = 0;
        i.heapRested = i.heapRested || still;
    }
}

bool World::RunFrame() {
    const LogScope scope(log_);  // the backend's events are this world's too
    const double last = impl_->lastRunStep.value_or(backend_->Now() - FrameSeconds());
    if (quitRequested_ || !backend_->PollEvents(*this)) {
        if (!quitRequested_ && closeGuard_ && !closeGuard_()) return true;  // the close was turned down
        quitRequested_ = true;
        TellQuit();
        return false;
    }
    const double now = backend_->Now();
    // A long stall (debugger, window drag, a hidden tab) must not turn into one huge step.
    Step(float(std::clamp(now - last, 0.0, 0.1)));
    impl_->lastRunStep = now;
    // Sounds no worker makes: one a frame once it is on screen, not all before the first.
    audioClips_->MakeOne();
    GiveBackHeap(now, backend_->Still());
    return true;
}

void World::Run(int maxFrames) {
    // Each frame's deadline follows the one before, so the time a frame takes to draw
    // comes out of its wait instead of adding to it; a frame more than one late starts
    // the count again from now rather than rushing to catch up.
    double deadline = backend_->Now();
    for (int frame = 0; maxFrames < 0 || frame < maxFrames; ++frame) {
        if (!RunFrame()) return;
        const double now = impl_->lastRunStep.value_or(backend_->Now());
        if (backend_->Still()) {
            // Nothing on screen changed: sleep on the events until something is due
            // (a routine's wait, a tween's end, a timer), a tenth of a second at most.
            const int idle = FramesUntilDue(kMaxIdleFrames, /*anyBackend=*/true);
            backend_->WaitForEvents(now + FrameSeconds() * idle);
            deadline = backend_->Now();
            continue;
        }
        deadline += FrameSeconds();
        const double drawn = backend_->Now();
        if (drawn > deadline + FrameSeconds()) deadline = drawn;
        if (drawn < deadline) backend_->WaitUntil(deadline);
    }
    if (quitRequested_) TellQuit();
}

void World::TellQuit() {
    if (std::exchange(impl_->quitTold, true)) return;
    ForEachComponent([](Component& c) { c.OnApplicationQuit(); }, "OnApplicationQuit");
}

void World::SetApplicationPaused(bool paused) {
    ForEachComponent([paused](Component& c) { c.OnApplicationPause(paused); }, "OnApplicationPause");
}

void World::ForEachComponent(const std::function<void(Component&)>& fn, const char* name) {
    std::vector<Component*> list;
    for (GameObject* root : impl_->roots) CollectActive(*root, ~0u, list);
    for (Component* c : list)
        if (StillRunnable(*c)) Guarded(*c, name, [&] { fn(*c); });
}

}  // namespace Engine
