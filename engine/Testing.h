// Helpers for tests and headless drivers: click and drag as a player would, through
// the input queue, and advance the frames that takes.
#pragma once
#include <string>

#include "engine/Math.h"
#include "engine/Object.h"

namespace Engine {

class World;

// Where an object is on screen: the centre of its RectTransform's ScreenRect, or its
// position through the main camera. False when it has neither.
bool ScreenPointOf(const GameObject& object, Vec2& out);

// Presses and releases at a screen point: two frames (press, release).
void ClickAt(World& world, Vec2 screen);

// Clicks the centre of the active object called `name` (UI or world object). Goes
// through the same hit test as a finger: whatever is on top receives it. Returns false,
// with a logged error, when no such active object exists.
bool ClickObject(World& world, const std::string& name);

// Press at `from`, move to `to` over `steps` frames, release there.
void Drag(World& world, Vec2 from, Vec2 to, int steps = 4);

}  // namespace Engine
