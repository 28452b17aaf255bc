// Raycasting the UI and turning press/release pairs into clicks.
#include "engine/PointerEvents.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "engine/UI.h"
#include "engine/World.h"

namespace Engine {

namespace {

constexpr float kDragThresholdPixels = 10;

// One object under the pointer with its sort key: the canvas's sorting order, the canvas's place
// in the tree, then the object's place within that canvas.
struct Candidate {
    int canvasOrder;
    int canvasIndex;
    int index;
    GameObject* object;
};

// A disabled receiver does not settle the matter: the object still counts if it has an enabled
// Image with raycastTarget on.
bool IsRaycastTarget(const GameObject& object) {
    if (!object.GetComponent<RectTransform>()) return false;
    if (const auto* r = object.GetComponent<ClickReceiver>(); r && r->enabled()) return true;
    const auto* image = object.GetComponent<Image>();
    return image && image->enabled() && image->raycastTarget;
}

// Checks the object and all its ancestors. One enabled group with blocksRaycasts off is enough to
// let the pointer through, and a group further down cannot turn it back on.
bool BlocksRaycasts(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (const auto* g = o->GetComponent<CanvasGroup>(); g && g->enabled() && !g->blocksRaycasts)
            return false;
    return true;
}

bool GroupsInteractable(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (const auto* g = o->GetComponent<CanvasGroup>(); g && g->enabled() && !g->interactable)
            return false;
    return true;
}

bool InScrollView(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (o->GetComponent<ScrollView>()) return true;
    return false;
}

// Walks one canvas's tree in drawing order.
void Collect(GameObject& object, Vec2 screen, int canvasOrder, int canvasIndex, int& index,
             std::vector<Candidate>& out) {
    if (!object.activeSelf() || object.destroyPending()) return;
    // Counted before the children, so a child outranks its parent and a later sibling outranks an
    // earlier one with its whole subtree. A root 1, panel 2, button 3 inside it and sibling 4
    // resolve to the sibling where they overlap. Objects that are no targets are counted too; only
    // the order matters.
    ++index;
    if (IsRaycastTarget(object) && object.GetComponent<RectTransform>()->ScreenRect().Contains(screen) &&
        BlocksRaycasts(object))
        out.push_back({canvasOrder, canvasIndex, index, &object});
    for (GameObject* child : object.children()) Collect(*child, screen, canvasOrder, canvasIndex, index, out);
}

// Starts at the parent, so an object's own canvas does not count.
bool HasCanvasAbove(const GameObject& object) {
    for (const GameObject* o = object.parent(); o; o = o->parent())
        if (o->GetComponent<Canvas>()) return true;
    return false;
}

}  // namespace

UiHit RaycastUi(World& world, Vec2 screen) {
    // The outermost canvases (an object's first canvas only), in the order a walk of
    // the tree meets them.
    std::vector<Canvas*> canvases;
    // A nested canvas is left out because Collect reaches its objects from the outer canvas, under
    // the outer sorting order. Listing it as well would enter them twice.
    for (Canvas* c : world.ActiveCanvases())
        if (c->gameObject().GetComponent<Canvas>() == c && !HasCanvasAbove(c->gameObject()))
            canvases.push_back(c);
    std::sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->gameObject().PrecedesInTree(b->gameObject());
    });
    std::vector<Candidate> hits;
    for (int i = 0; i < int(canvases.size()); ++i) {
        int index = 0;
        Collect(canvases[std::size_t(i)]->gameObject(), screen, canvases[std::size_t(i)]->sortingOrder, i,
                index, hits);
    }
    if (hits.empty()) return {};
    // No two candidates share both canvasIndex and index, so the maximum is unique. sortingOrder
    // comes first: a canvas with order 5 beats one with order 0 wherever they stand in the tree.
    const auto top = std::max_element(hits.begin(), hits.end(), [](const Candidate& a, const Candidate& b) {
        return std::tie(a.canvasOrder, a.canvasIndex, a.index) <
               std::tie(b.canvasOrder, b.canvasIndex, b.index);
    });
    UiHit hit;
    hit.target = top->object;
    // The receiver may be an ancestor of the target, so a press on an image inside a button
    // reaches the button.
    for (GameObject* o = top->object; o; o = o->parent())
        if (auto* r = o->GetComponent<ClickReceiver>(); r && r->enabled()) {
            hit.receiver = r;
            break;
        }
    // Groups are checked from the receiver upwards, not from the target. A receiver that is not
    // interactable is still reported, so callers must test both fields.
    hit.interactable =
        hit.receiver && hit.receiver->interactable && GroupsInteractable(hit.receiver->gameObject());
    return hit;
}

bool IsPointerOverUi(World& world) {
    return RaycastUi(world, world.input().PointerPosition()).target != nullptr;
}

// The press is handled before the release, so a tap that goes down and up within one frame still
// clicks.
void PointerEvents::Dispatch(World& world) {
    const Input& input = world.input();
    if (input.GetPointerDown()) {
        // Forgets an earlier press even if this one lands on nothing, so that a later release
        // cannot complete it.
        pressed_.Reset();
        pressPosition_ = input.PointerPosition();
        const UiHit hit = RaycastUi(world, pressPosition_);
        if (hit.receiver && hit.interactable) {
            pressed_ = hit.receiver;
            hit.receiver->onPointerDown.Invoke();
        }
    }
    if (!input.GetPointerUp()) return;
    // Kept as a handle, not a pointer, because the onPointerUp listeners run before the click is
    // decided and may destroy the receiver. That event fires wherever the release happens, also
    // for a drag.
    const Handle<ClickReceiver> held = pressed_;
    pressed_.Reset();
    if (!held) return;
    held->onPointerUp.Invoke();
    ClickReceiver* pressed = held.Get();
    // An object marked for destruction can still be reachable through the handle, so the mark is
    // tested as well as null.
    if (!pressed || pressed->destroyPending_) return;
    const Vec2 at = input.PointerPosition();
    const float moved = std::hypot(at.x - pressPosition_.x, at.y - pressPosition_.y);
    // The comparison is strict: a move of 6 across and 8 down is exactly 10 pixels and still
    // clicks. Outside a scroll view the distance does not matter.
    if (InScrollView(pressed->gameObject()) && moved > kDragThresholdPixels) return;  // a drag, not a click
    // Cast again after the onPointerUp listeners, so a receiver they covered or disabled gets no
    // click.
    const UiHit hit = RaycastUi(world, at);
    if (hit.receiver == pressed && hit.interactable) pressed->onClick.Invoke();
}

}  // namespace Engine
