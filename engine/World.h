// The world: every object of the running scene and the survivors, the frame loop,
// scenes by name, templates by path, and the services the game reaches through it
// (time, input, random, store, resources, pictures, sounds, tweens).
//
// Frame order in Step(): input (one queued pointer event), templates requested in an
// earlier frame become ready, Start for new components, UI pointer events (clicks),
// fixed steps, Update (animators and particles are components and update here),
// tweens, routines and delayed calls, LateUpdate, Render, end-of-frame routines,
// deferred destroys, then a requested scene load. Tweens advance before routines so
// that a routine waiting as long as a tween sees the tween finished.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/WallClock.h"

namespace Engine {

// Services named here only by declaration: code that uses one includes its header, so
// a change to one rebuilds its users, not every user of the world.
class AudioDevice;    // engine/Audio.h
class AudioRegistry;  // engine/Audio.h
class Backend;        // engine/Backend.h
class Canvas;         // UI roots
class ImageRegistry;  // engine/Images.h
class ImmediateUi;    // engine/ImmediateUi.h
class KeyValueStore;  // engine/Store.h
class Platform;       // the SDK stand-ins (engine/Platform.h)
class Resources;      // engine/Resources.h
class Scheduler;      // routines and delayed calls
class TweenRunner;    // live tweens

using SceneBuilder = std::function<void(World&)>;
using TemplateBuilder = std::function<GameObject*(World&)>;

// A template loaded by path, ready on a later frame.
struct TemplateRequest {
    std::string path;
    bool isDone = false;
    TemplateBuilder builder;  // empty when the path is unknown
};

struct WorldOptions {
    std::string assetsRoot = "assets";
    std::string storePath = ":memory:";
    // The store was named by the player: a file there that is not a database is refused,
    // never moved aside as the game's own damaged store would be.
    bool storeNamed = false;
    std::uint64_t seed = 0;  // 0: seeded from the clock
    int screenWidth = 540, screenHeight = 960;
    // Local wall clock at start, in UTC seconds; unset: the real time. Headless worlds
    // run it virtually from there, advancing it with each frame's real duration.
    std::optional<double> clockStart;
    // Headless only: when no input waits, game time jumps straight to the frame in
    // which anything is next due (see AdvanceToNext); what the game sees is the same.
    bool timeJumps = true;
    // Headless only: play the presentation no rule reads (the board's effects, the sound
    // players) as a window does, for tests that look at it. Off, a headless world skips
    // it; the rules, the sounds recorded and every event stay the same.
    bool presentation = false;
};

class World {
public:
    explicit World(WorldOptions options = {}, Backend* backend = nullptr);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The game's services (its manager, sound, session...), one of each type, found
    // through the world that owns them. The engine knows nothing of them: it only keeps
    // who serves. Null when none does.
    template <class T>
    T* Service() const {
        for (const auto& [key, service] : services_)
            if (key == ServiceKey<T>()) return static_cast<T*>(service);
        return nullptr;
    }
    template <class T>
    void SetService(T* service) {
        PutService(ServiceKey<T>(), service);
    }

    // Objects.
    GameObject& CreateObject(const std::string& name, GameObject* parent = nullptr);
    // Deferred to the end of the frame (children too). Safe to call twice.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    void DontDestroyOnLoad(GameObject& object);       // must be a root object
    GameObject* Find(const std::string& name) const;  // active objects, depth first
    GameObject* FindWithTag(const std::string& tag) const;
    std::vector<GameObject*> RootObjects() const;
    template <class T>
    T* FindObjectOfType() const {
        for (auto* root : RootObjects())
            if (auto* t = root->GetComponentInChildren<T>()) return t;
        return nullptr;
    }

    // Scenes. LoadScene takes effect at the end of the current frame.
    void RegisterScene(const std::string& name, SceneBuilder builder);
    void LoadScene(const std::string& name);
    void LoadSceneNow(const std::string& name);  // for tests and start-up
    const std::string& ActiveScene() const { return activeScene_; }
    bool HasScene(const std::string& name) const;
    std::vector<std::string> SceneNames() const;  // in build order (registration order)

    // Templates by resource path.
    void RegisterTemplate(const std::string& path, TemplateBuilder builder);
    bool HasTemplate(const std::string& path) const;
    GameObject* Instantiate(const std::string& path, GameObject* parent = nullptr);  // null + log if unknown
    std::shared_ptr<TemplateRequest> LoadTemplateAsync(const std::string& path);

    // The frame loop. Step advances one frame of dt real seconds.
    void Step(float dt);
    // Runs frames of 1/targetFrameRate until `seconds` of game time have passed
    // (or as many frames as that many real seconds at time scale 0). Headless, frames in
    // which nothing is due are jumped over (AdvanceToNext); the frame count, the time
    // and everything routines, tweens and delayed calls do come out as frame by frame.
    void Advance(float seconds);
    void AdvanceFrames(int frames);  // always frame by frame
    // One step of at most `maxSeconds` of game time (at least one frame): a frame, or,
    // in a headless world with time jumps on and no input waiting, a jump over the
    // frames before the next one in which anything is due (a routine's wait, a tween's
    // end, a delayed call, an animation or particle end, a component's
    // SecondsUntilDue). A jump lasts at most time().maximumDeltaTime, and is followed by
    // a single frame whenever anything happened in it, so that code polling in Update
    // reacts in the same frame as it would frame by frame. Returns the game time passed.
    float AdvanceToNext(float maxSeconds);
    // Steps (jumping when it may) until done() holds after a step or `maxSeconds` of game
    // time have passed; returns done().
    template <class Done>
    bool AdvanceUntil(Done&& done, float maxSeconds) {
        double passed = 0;
        while (!done()) {
            if (passed + 1e-4 >= maxSeconds) return false;
            passed += AdvanceToNext(float(maxSeconds - passed));
        }
        return true;
    }
    void SetTimeJumps(bool on) { timeJumps_ = on; }
    bool TimeJumps() const { return timeJumps_; }
    // Whether what is only seen or heard is played: always in a window; headless, when
    // asked for (WorldOptions::presentation).
    bool Presents() const { return presents_; }
    // Runs until the backend reports a closed window or Quit() is called; paces frames.
    void Run(int maxFrames = -1);
    // One frame of Run without its wait: false once the game is to quit (OnApplicationQuit
    // told). For a loop someone else paces, as the browser's frames do.
    bool RunFrame();
    void Quit() { quitRequested_ = true; }
    // Asked when the player closes the window; false keeps the world running (a tool
    // with unsaved work asks first and calls Quit itself). Quit() is never asked.
    void SetCloseGuard(std::function<bool()> guard) { closeGuard_ = std::move(guard); }
    void SetApplicationPaused(bool paused);  // tells OnApplicationPause

    // Services.
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Input& input() { return input_; }
    Random& random() { return random_; }
    WallClock& clock() { return clock_; }
    // This world's own log listeners: they hear the lines logged while it runs its frame,
    // a hook of one of its objects or a scene or template it builds, and inside a
    // LogScope on logSubscribers() (engine/Log.h). Listeners must outlive the world or
    // unsubscribe first.
    int SubscribeLog(LogListener listener) { return log_.Subscribe(std::move(listener)); }
    void UnsubscribeLog(int id) { log_.Unsubscribe(id); }
    const LogSubscribers& logSubscribers() const { return log_; }

    // The platform's SDK stand-ins (engine/Platform.h).
    Platform& platform() { return *platform_; }
    ImmediateUi& immediateUi() { return *immediateUi_; }
    const WallClock& clock() const { return clock_; }
    KeyValueStore& store() { return *store_; }
    Resources& resources() { return *resources_; }
    ImageRegistry& images() { return *images_; }
    AudioRegistry& audioClips() { return *audioClips_; }
    AudioDevice& audio();
    Backend* backend() const { return backend_; }
    Scheduler& scheduler() { return *scheduler_; }
    TweenRunner& tweens() { return *tweens_; }
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    void SetScreenSize(int w, int h) {
        screenWidth_ = w;
        screenHeight_ = h;
    }

    // Camera::main's memo of its last full search, good until a camera is enabled or
    // disabled (which bumps `generation`).
    struct MainCameraMemo {
        unsigned generation = 1;
        unsigned searched = 0;  // the generation the memo was made in; 0: none
        bool none = false;      // the search found no camera
        Handle<Component> camera;
    };
    MainCameraMemo& mainCameraMemo() { return mainCameraMemo_; }

    // Engine internals used by GameObject and the backends.
    void ForEachActive(const std::function<void(GameObject&)>& fn) const;  // depth first, in order
    // Room in the per-frame hook lists for `count` components each, made now (level load), not in play.
    void ReserveHookLists(std::size_t count);
    void NotifyActivation(GameObject& object, bool active);
    void NotifyEnabled(Component& component);
    void NotifyAdded(Component& component);
    void NotifyHooksChanged(Component& component);  // its Update is wanted or not
    void NotifyReparented(GameObject& object);
    // Enabled canvases on active objects, in no set order: where the UI raycast starts
    // instead of walking the whole tree for them.
    void NotifyCanvas(Canvas& canvas, bool active);
    const std::vector<Canvas*>& ActiveCanvases() const;
    // While one is open, Awake and OnEnable of new components wait until the last closes.
    void BeginConstruction();
    void EndConstruction();
    bool InStep() const;

private:
    friend class GameObject;
    void AttachRoot(GameObject& object);
    void DetachRoot(GameObject& object);
    void Refresh(Component& component);
    void DestroyNow(GameObject& object);
    void DestroyNow(Component& component);
    void ProcessDestroys();
    void FreeDead();
    void RunStarts();
    void TellQuit();
    template <class Hook>
    void RunPass(Hook hook, unsigned bit, const char* name);
    void CountHooks(const Component& component, int delta);
    // Brings the component's membership of the per-frame lists in line with its state.
    // Most calls change nothing: that is seen here, inline.
    void SyncHookLists(Component& c) {
        const bool runs = c.enableDelivered_ && c.Alive();
        unsigned wanted =
            runs ? c.hooks_ & (Component::kUpdate | Component::kFixedUpdate | Component::kLateUpdate) : 0;
        if (!c.updateWanted_) wanted &= ~unsigned(Component::kUpdate);
        if (wanted != c.listed_) ChangeHookLists(c, wanted);
    }
    void ChangeHookLists(Component& component, unsigned wanted);
    void MergeHookList(int index);
    void MergeHookListNow(int index);
    static bool ListedBefore(const Component* a, const Component* b);
    static std::uint64_t OrderOf(const Component& component);
    void Unlist(Component& component);
    void ForEachComponent(const std::function<void(Component&)>& fn, const char* name);
    float FrameSeconds() const;
    void Frame(float dt, int frames);
    // Frames (1..cap) before anything is due; headless worlds with time jumps only, unless anyBackend.
    int FramesUntilDue(int cap, bool anyBackend = false);
    static constexpr int kMaxIdleFrames = 6;  // a still window looks at the world this often
    void GiveBackHeap(double now, bool still);

    // One address per type: a constant, not state.
    template <class T>
    static const void* ServiceKey() {
        static constexpr char key = 0;
        return &key;
    }
    void PutService(const void* key, void* service);

    struct Impl;  // see World.cpp
    std::unique_ptr<Impl> impl_;
    Backend* backend_;
    std::unique_ptr<Backend> ownedBackend_;  // headless when none given
    Time time_;
    Input input_;
    Random random_;
    WallClock clock_;
    std::unique_ptr<Platform> platform_;
    std::unique_ptr<ImmediateUi> immediateUi_;
    std::unique_ptr<KeyValueStore> store_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<ImageRegistry> images_;
    std::unique_ptr<AudioRegistry> audioClips_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<TweenRunner> tweens_;
    std::vector<std::pair<const void*, void*>> services_;
    MainCameraMemo mainCameraMemo_;
    LogSubscribers log_;
    std::string activeScene_;
    int screenWidth_, screenHeight_;
    bool quitRequested_ = false;
    std::function<bool()> closeGuard_;
    bool timeJumps_ = true;
    bool presents_ = true;
};

// Builds several objects whose hooks should see the finished tree (pools, builders).
class ConstructionScope {
public:
    explicit ConstructionScope(World& world) : world_(world) { world_.BeginConstruction(); }
    ~ConstructionScope() { world_.EndConstruction(); }
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;

private:
    World& world_;
};

}  // namespace Engine
