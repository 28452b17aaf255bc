// Object pools: every piece, layer, background cell and effect is taken from a pool
// and given back, never created or destroyed during play.
#pragma once
#include <vector>

#include "engine/Object.h"
#include "engine/World.h"

namespace Korvane::Core {

class ObjectPool;

// Marks a pooled instance with the pool that made it.
class PooledObject : public Engine::Component {
public:
    ObjectPool* pool = nullptr;
    bool ready = false;  // among the pool's instances: a second return does not store it twice
};

// One pool per pooled kind; sits on its own object, and its instances live under it.
class ObjectPool : public Engine::Component {
public:
    Engine::TemplateBuilder templateBuilder;  // what the pool instantiates
    int initialSize = 0;
    std::vector<Engine::GameObject*> instances;  // inactive, ready; last in, first out
    int made = 0;                                // instances this pool has made

    void Initialize();
    Engine::GameObject* CreateInstance();
    // Makes instances until the pool has made at least `count` (level load: play then takes, never makes).
    void Reserve(int count);
    Engine::GameObject* GetObject();
    void ReturnObject(Engine::GameObject* obj);
    void Reset();

private:
    // Adds an inactive instance to those ready, once, on top or underneath.
    void Store(Engine::GameObject* obj, bool underneath);
};

// On effect templates: gives the object back to its pool after `time` seconds out.
class AutoKillPooled : public Engine::Component {
public:
    float time = 2.0f;
    PooledObject* pooledObject = nullptr;
    float accTime = 0;

    void OnEnable() override;
    void Start() override;
    void Update() override;
    // Headless jumps stop at the frame the effect goes back.
    double SecondsUntilDue() const override { return double(time) - double(accTime); }
};

// Returns an object to the pool that made it (through its PooledObject).
void ReturnToPool(Engine::GameObject* obj);

}  // namespace Korvane::Core
