// Pools keep their inactive instances on a stack under the pool's own object, so a
// reset can find every instance that is still out by walking the pool's children.
#include "game/core/ObjectPool.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Tween.h"

namespace Korvane::Core {

void ObjectPool::Initialize() {
    for (int i = 0; i < initialSize; ++i) {
        Engine::GameObject* obj = CreateInstance();
        if (!obj) return;
        obj->SetActive(false);
        Store(obj, false);
    }
}

Engine::GameObject* ObjectPool::CreateInstance() {
    if (!templateBuilder) {
        Engine::LogError("ObjectPool \"" + gameObject().name + "\" has no template");
        return nullptr;
    }
    Engine::GameObject* obj = templateBuilder(gameObject().world());
    if (!obj) return nullptr;
    obj->AddComponent<PooledObject>().pool = this;
    obj->SetParent(&gameObject(), true);
    ++made;
    return obj;
}

void ObjectPool::Reserve(int count) {
    instances.reserve(std::size_t(std::max(count, 0)));
    while (made < count) {
        Engine::GameObject* obj = CreateInstance();
        if (!obj) return;
        obj->SetActive(false);
        Store(obj, true);  // under those ready: the order they are taken in stays
    }
}

Engine::GameObject* ObjectPool::GetObject() {
    Engine::GameObject* obj = nullptr;
    if (!instances.empty()) {
        obj = instances.back();
        instances.pop_back();
        if (auto* pooled = obj->GetComponent<PooledObject>()) pooled->ready = false;
    } else {
        obj = CreateInstance();
    }
    if (obj) obj->SetActive(true);
    return obj;
}

void ObjectPool::ReturnObject(Engine::GameObject* obj) {
    if (!obj) return;
    // A tween still running on a returned object would move it, or call back into the
    // board, after the pool has handed it out again.
    Engine::CancelTweens(*obj);
    obj->SetActive(false);
    Store(obj, false);
}

void ObjectPool::Store(Engine::GameObject* obj, bool underneath) {
    auto* pooled = obj->GetComponent<PooledObject>();
    if (pooled && pooled->pool == this) {
        if (pooled->ready) return;
        pooled->ready = true;
    } else if (std::find(instances.begin(), instances.end(), obj) != instances.end()) {
        return;  // not one of ours, yet already here
    }
    if (underneath)
        instances.insert(instances.begin(), obj);
    else
        instances.push_back(obj);
}

void ObjectPool::Reset() {
    std::vector<Engine::GameObject*> out;
    for (auto* child : gameObject().children())
        if (child->activeSelf()) out.push_back(child);
    for (auto* obj : out) ReturnObject(obj);
}

void AutoKillPooled::OnEnable() { accTime = 0; }

void AutoKillPooled::Start() { pooledObject = gameObject().GetComponent<PooledObject>(); }

void AutoKillPooled::Update() {
    accTime += gameObject().world().time().deltaTime;
    if (accTime < time) return;
    if (!pooledObject) pooledObject = gameObject().GetComponent<PooledObject>();
    if (pooledObject && pooledObject->pool)
        pooledObject->pool->ReturnObject(&gameObject());
    else
        gameObject().SetActive(false);  // not pooled: at least stop showing
}

void ReturnToPool(Engine::GameObject* obj) {
    if (!obj) return;
    if (auto* pooled = obj->GetComponent<PooledObject>(); pooled && pooled->pool)
        pooled->pool->ReturnObject(obj);
    else
        obj->SetActive(false);
}

}  // namespace Korvane::Core
