// The process-wide components (the manager, sound and music, adverts, the session, the
// console) keep the first of their kind: every scene builds its own copy so that the game
// can start anywhere, and a later copy removes its object at once. The kept one outlives
// scene loads when it sits on a root object.
#pragma once
#include "engine/Object.h"
#include "engine/World.h"

// True when `self` is now (or already was) `T::instance`; false when it was a copy and
// its object is on the way out.
template <class T>
bool KeepSingleInstance(T& self) {
    auto& object = self.gameObject();
    if (T::instance && T::instance != &self) {
        object.world().Destroy(object);
        return false;
    }
    T::instance = &self;
    if (!object.parent()) object.world().DontDestroyOnLoad(object);
    return true;
}
