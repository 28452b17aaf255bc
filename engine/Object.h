// Scene objects and components: the tree everything in a scene hangs on.
//
// Hooks run in this order for a component: Awake (once, when its object is first
// active), OnEnable (every activation), Start (once, before its first Update, in the
// next frame's Start pass), Update / FixedUpdate / LateUpdate (every frame while
// active and enabled), OnDisable (every deactivation), OnDestroy (once, if it woke).
// Inside a template or scene builder (World::Instantiate, LoadScene, ConstructionScope)
// Awake and OnEnable wait until the builder returns, so they see the builder's fields.
// Destroy is deferred to the end of the frame; Handle<T> reads empty once the object
// is really gone. Deactivating an object stops the routines and delayed calls of
// every component below it; disabling one component does not.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Math.h"
#include "engine/Routine.h"

namespace Engine {

class GameObject;
class World;

// Shared by an object and every handle to it; cleared when the object is destroyed.
struct LifeToken {
    bool alive = true;
};

// A weak reference: reads as empty once its object has been destroyed.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object);  // defined below, needs Object
    T* Get() const { return token_ && token_->alive ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& o) const { return Get() == o.Get(); }
    bool operator==(const T* o) const { return Get() == o; }
    void Reset() {
        ptr_ = nullptr;
        token_.reset();
    }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<const LifeToken> token_;
};

// Base of GameObject and Component: a life token for handles.
class Object {
public:
    Object() : life_(std::make_shared<LifeToken>()) {}
    virtual ~Object() { life_->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    std::shared_ptr<const LifeToken> Life() const { return life_; }
    bool Alive() const { return life_->alive; }

protected:
    void Kill() { life_->alive = false; }

private:
    std::shared_ptr<LifeToken> life_;
};

template <class T>
Handle<T>::Handle(T* object) : ptr_(object) {
    if (object) token_ = static_cast<const Object*>(object)->Life();
}

class Component : public Object {
public:
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    World& world() const;  // its object's
    class Transform& transform() const;
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Routines owned by this component; stopped when it is destroyed or its object
    // deactivated or destroyed. Refused (logged, not run) while the object is inactive.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    // Delayed calls by name (stopped like routines). Delay in seconds of game time.
    void Invoke(const std::string& name, float delay);
    void CancelInvoke(const std::string& name);
    bool IsInvoking(const std::string& name) const;
    // Override to handle Invoke names.
    virtual void OnInvoke(const std::string& /*name*/) {}

    // Hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    // Game seconds until this component's Update must run on time: a headless world
    // jumps over frames in which nothing is due, running every per-frame hook once per
    // jump with the jump's duration. Override when Update acts once a time it counts
    // is reached. Infinity (the default): nothing due; 0: every frame.
    virtual double SecondsUntilDue() const;

    // Per-frame hooks a component type overrides; the world skips the others.
    enum Hook : unsigned { kStart = 1, kUpdate = 2, kFixedUpdate = 4, kLateUpdate = 8 };
    template <class T>
    static constexpr unsigned HooksOf() {
        using Plain = void (Component::*)();
        return (std::is_same_v<decltype(&T::Start), Plain> ? 0u : kStart) |
               (std::is_same_v<decltype(&T::Update), Plain> ? 0u : kUpdate) |
               (std::is_same_v<decltype(&T::FixedUpdate), Plain> ? 0u : kFixedUpdate) |
               (std::is_same_v<decltype(&T::LateUpdate), Plain> ? 0u : kLateUpdate);
    }
    unsigned hooks() const { return hooks_; }

protected:
    // A component whose Update has nothing to do for now can leave the world's Update
    // list, and join it again when it has (the animator at rest does).
    void SetUpdateWanted(bool wanted);

public:
    // Engine bookkeeping.
    bool awoken_ = false;
    bool started_ = false;
    bool destroyPending_ = false;

private:
    friend class GameObject;
    friend class World;
    friend class Scheduler;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool enableDelivered_ = false;  // OnEnable ran without a matching OnDisable
    bool destroyDelivered_ = false;
    int scheduled_ = 0;  // live routines and delayed calls
    unsigned hooks_ = ~0u;
    unsigned listed_ = 0;  // per-frame hook lists of the world it is in
    unsigned placed_ = 0;  // hook lists that hold it (it may have left since)
    bool updateWanted_ = true;
    std::uint64_t order_ = 0;  // place in the hook lists: root, then object creation (kept as it moves)
    std::uint32_t seq_ = 0;    // creation order among components
};

// Rotation is about the z axis only, in degrees: a 2D game.
class Transform {
public:
    Vec3 localPosition{};
    Vec3 localScale{1, 1, 1};
    float localRotation = 0;

    Vec3 position() const;  // world position
    void SetPosition(Vec3 world);
    // The local position that puts this object at a world position (tweens move local positions).
    Vec3 LocalPositionFor(Vec3 world) const;
    Vec3 lossyScale() const;
    float rotation() const;  // world rotation in degrees
    GameObject& gameObject() const { return *owner_; }

private:
    friend class GameObject;
    GameObject* owner_ = nullptr;
};

class GameObject : public Object {
public:
    ~GameObject() override;

    std::string name;
    std::string tag;
    Transform transform;

    World& world() const { return *world_; }

    bool activeSelf() const { return activeSelf_; }
    // Kept up to date as objects are activated and moved: hot paths ask it all the time.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Runs OnEnable/OnDisable (and Awake on first activation) for the whole subtree.
    void SetActive(bool active);

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    // keepWorldPosition: the object stays where it is on screen.
    void SetParent(GameObject* parent, bool keepWorldPosition = true);
    // Moves the object to the end of its parent's children: drawn last, on top.
    void SetAsLastSibling();
    GameObject* FindChild(const std::string& childName) const;  // direct children
    GameObject* FindDescendant(const std::string& name);        // depth first, includes self
    bool IsDescendantOf(const GameObject& ancestor) const;      // includes self
    // Met before `other` by a depth-first walk of the tree (roots in the world's order).
    bool PrecedesInTree(const GameObject& other) const;

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        c->hooks_ = Component::HooksOf<T>();
        AttachComponent(std::move(c));
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        // Answers are remembered per type until a component comes or goes (or is on its
        // way out), so hot paths pay a dynamic_cast once per object and type (while no
        // more than kLookups types are asked for in turn).
        const void* key = TypeKey<T>();
        for (const Lookup& e : lookup_)
            if (e.key == key) {
                if (!e.component || !e.component->destroyPending_) return static_cast<T*>(e.found);
                break;
            }
        for (auto& c : components_)
            if (!c->destroyPending_)
                if (auto* t = dynamic_cast<T*>(c.get())) {
                    Remember(key, t, c.get());
                    return t;
                }
        Remember(key, nullptr, nullptr);
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto* child : children_)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) {
        if (!includeInactive && !activeInHierarchy()) return;
        if (GetComponent<T>())  // remembered: an object without one costs no casts
            for (auto& c : components_)
                if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_) out.push_back(t);
        for (auto* child : children_) child->GetComponentsInChildren(out, includeInactive);
    }
    // The same components handed to `fn` in turn, with no list made; `fn` must leave the tree be.
    template <class T, class Fn>
    void ForEachComponentInChildren(Fn&& fn, bool includeInactive = false) {
        if (!includeInactive && !activeInHierarchy()) return;
        if (GetComponent<T>())
            for (auto& c : components_)
                if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_) fn(*t);
        for (auto* child : children_) child->ForEachComponentInChildren<T>(fn, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    bool destroyPending() const { return destroyPending_; }
    bool surviveSceneLoad() const { return surviveSceneLoad_; }

private:
    friend class World;
    explicit GameObject(World& world, std::string name);
    void AttachComponent(std::unique_ptr<Component> component);

    struct Lookup {
        const void* key = nullptr;
        void* found = nullptr;           // the T* GetComponent<T> answered, or null
        Component* component = nullptr;  // the same object as a component
    };
    // Kept in the object, not on the heap: looking up allocates nothing. The oldest answer gives way.
    static constexpr std::size_t kLookups = 6;
    template <class T>
    static const void* TypeKey() {
        static const char key = 0;
        return &key;
    }
    void Remember(const void* key, void* found, Component* component) const {
        for (Lookup& e : lookup_)
            if (e.key == key) {
                e = {key, found, component};
                return;
            }
        lookup_[nextLookup_] = {key, found, component};
        nextLookup_ = std::uint8_t((nextLookup_ + 1) % kLookups);
    }
    void ForgetLookups() {
        lookup_.fill({});
        nextLookup_ = 0;
    }
    // Brings activeInHierarchy in line after this object's activeSelf or parent changed.
    void RefreshActiveInHierarchy();

    World* world_;
    mutable std::array<Lookup, kLookups> lookup_{};
    mutable std::uint8_t nextLookup_ = 0;
    std::uint32_t seq_ = 0;      // creation order
    std::uint32_t rootSeq_ = 0;  // when it last became a root object
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;  // activeSelf_ here and on every object above
    bool destroyPending_ = false;
    bool surviveSceneLoad_ = false;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace Engine
