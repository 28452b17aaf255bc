// UI pointer events: which click receiver the pointer is over, and clicks.
// Backend-neutral so that headless runs click buttons exactly as a player would.
#pragma once
#include "engine/Math.h"
#include "engine/Object.h"

namespace Engine {

class ClickReceiver;
class World;

struct UiHit {
    GameObject* target = nullptr;       // topmost raycast target under the point
    ClickReceiver* receiver = nullptr;  // nearest enabled receiver at or above it
    bool interactable = false;          // receiver and every CanvasGroup above allow it
};

// Raycast targets are active UI objects with a RectTransform and either a ClickReceiver
// or an Image with raycastTarget. The topmost is the one drawn last: later canvas
// (sortingOrder, then hierarchy order), then later in hierarchy order. CanvasGroups
// with blocksRaycasts off let the pointer through.
UiHit RaycastUi(World& world, Vec2 screen);

// Whether the pointer is over a UI raycast target, so world input (the board) can
// leave a press to the button it landed on.
bool IsPointerOverUi(World& world);

// A click is a press and a release over the same interactable receiver. Inside a
// scroll view, a press that moved further than a drag threshold is a drag, not a click.
class PointerEvents {
public:
    void Dispatch(World& world);  // once a frame, after the input of the frame is applied

private:
    Handle<ClickReceiver> pressed_;
    Vec2 pressPosition_{};
};

}  // namespace Engine
