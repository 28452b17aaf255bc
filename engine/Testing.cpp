/*
 * Plays pointer input into a World by queueing presses, moves and releases and then advancing
 * frames until the queue is empty, so those frames have run when a call returns. Objects are aimed
 * at by the centre of their RectTransform, or else by their position seen through the main camera.
 */
#include "engine/Testing.h"

#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/UI.h"
#include "engine/World.h"

namespace Engine {

bool ScreenPointOf(const GameObject& object, Vec2& out) {
    if (const auto* rect = object.GetComponent<RectTransform>()) {
        const Rect r = rect->ScreenRect();
        out = {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
        return true;
    }
    if (const Camera* camera = Camera::main(object.world())) {
        out = camera->WorldToScreenPoint(object.transform.position());
        return true;
    }
    return false;
}

void ClickAt(World& world, Vec2 screen) {
    world.input().QueuePress(screen);
    world.input().QueueRelease(screen);
    while (world.input().HasQueued()) world.AdvanceFrames(1);
}

bool ClickObject(World& world, const std::string& name) {
    GameObject* object = world.Find(name);
    Vec2 point;
    // The order matters: ScreenPointOf dereferences the object, so the null check must come first.
    if (!object || !object->activeInHierarchy() || !ScreenPointOf(*object, point)) {
        LogError("ClickObject: no active object \"" + name + "\" on screen");
        return false;
    }
    ClickAt(world, point);
    return true;
}

void Drag(World& world, Vec2 from, Vec2 to, int steps) {
    world.input().QueuePress(from);
    world.AdvanceFrames(1);
    // With 4 steps the moves land at 0.25, 0.5, 0.75 and exactly 1 of the way. Zero steps skip the
    // loop, and with it the division.
    for (int i = 1; i <= steps; ++i) {
        const float t = float(i) / float(steps);
        world.input().QueueMove(from + (to - from) * t);
        world.AdvanceFrames(1);
    }
    world.input().QueueRelease(to);
    while (world.input().HasQueued()) world.AdvanceFrames(1);
}

}  // namespace Engine
