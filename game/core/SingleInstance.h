// The world's own components (the manager, sound and music, adverts, the session, the
// console) keep the first of their kind in each world: every scene builds its own copy so
// that the game can start anywhere, and a later copy removes its object at once. The kept
// one outlives scene loads when it sits on a root object, and is the world's service of
// its type until it goes.
#pragma once
#include "engine/Object.h"
#include "engine/World.h"

// True when `self` is now (or already was) its world's T; false when it was a copy and its
// object is on the way out.
template <class T>
bool KeepSingleInstance(T& self) {
    auto& object = self.gameObject();
    auto& world = object.world();
    if (T* kept = world.template Service<T>(); kept && kept != &self) {
        world.Destroy(object);
        return false;
    }
    world.SetService(&self);
    if (!object.parent()) world.DontDestroyOnLoad(object);
    return true;
}

// In OnDestroy: the world has no T any more when `self` was it.
template <class T>
void ReleaseSingleInstance(T& self) {
    auto& world = self.gameObject().world();
    if (world.template Service<T>() == &self) world.template SetService<T>(nullptr);
}

// The world's T, or null: `self` is the kept one.
template <class T>
bool IsSingleInstance(const T& self) {
    return self.gameObject().world().template Service<T>() == &self;
}
