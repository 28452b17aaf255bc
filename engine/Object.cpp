// Components, transforms and the object tree. Hooks and lifetimes are driven by the
// world (World.cpp); this file keeps the tree and the transform arithmetic.
#include "engine/Object.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/World.h"

namespace Engine {

namespace {

// Turns (x, y) about the origin: (1, 0) by 90 degrees gives about (0, 1). Zero degrees returns the
// input exactly, with no trigonometry or rounding.
Vec2 Rotate(float x, float y, float degrees) {
    if (degrees == 0) return {x, y};
    const float r = degrees * std::numbers::pi_v<float> / 180.f;
    const float c = std::cos(r), s = std::sin(r);
    return {x * c - y * s, x * s + y * c};
}

// A zero scale cannot be undone, so the answer is 0 rather than an infinity or NaN that would
// spread through every position below.
float SafeDivide(float a, float b) { return b == 0 ? 0 : a / b; }

}  // namespace

// --- Component -------------------------------------------------------------

Transform& Component::transform() const { return owner_->transform; }
World& Component::world() const { return owner_->world(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    owner_->world().NotifyEnabled(*this);
}

double Component::SecondsUntilDue() const { return std::numeric_limits<double>::infinity(); }

void Component::SetUpdateWanted(bool wanted) {
    if (updateWanted_ == wanted) return;
    updateWanted_ = wanted;
    // There is no owner until AttachComponent runs, so a call from a component's constructor just
    // keeps the flag.
    if (owner_) owner_->world().NotifyHooksChanged(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy(); }

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!owner_->activeInHierarchy()) {
        LogError("Routine not started: \"" + owner_->name + "\" is inactive");
        return {};
    }
    return owner_->world().scheduler().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
    if (handle.State()) owner_->world().scheduler().Stop(*handle.State());
    // The handle is emptied whether or not it referred to a routine, so stopping twice through it
    // is harmless.
    handle.Reset();
}

void Component::StopAllRoutines() { owner_->world().scheduler().StopRoutines(*this); }

void Component::Invoke(const std::string& name, float delay) {
    owner_->world().scheduler().Invoke(*this, name, delay);
}

void Component::CancelInvoke(const std::string& name) {
    owner_->world().scheduler().CancelInvoke(*this, name);
}

bool Component::IsInvoking(const std::string& name) const {
    return owner_->world().scheduler().IsInvoking(*this, name);
}

// --- Transform ---------------------------------------------------------------

Vec3 Transform::position() const {
    const GameObject* parent = owner_->parent();
    if (!parent) return localPosition;
    const Transform& pt = parent->transform;
    const Vec3 s = pt.lossyScale();
    // The local offset is scaled, then rotated, then moved to the parent's origin. With a parent
    // at (10, 0), scale 2 and rotation 90, a local (1, 0) becomes (2, 0), then (0, 2), and ends at
    // (10, 2).
    const Vec2 r = Rotate(localPosition.x * s.x, localPosition.y * s.y, pt.rotation());
    const Vec3 origin = pt.position();
    return {origin.x + r.x, origin.y + r.y, origin.z + localPosition.z * s.z};
}

void Transform::SetPosition(Vec3 world) { localPosition = LocalPositionFor(world); }

// Undoes position() step by step in reverse: subtract the origin, rotate back, divide by the
// scale. For the same parent, world (10, 2) gives (0, 2), then (2, 0), then local (1, 0). An axis
// the parent scales to zero gets local 0.
Vec3 Transform::LocalPositionFor(Vec3 world) const {
    const GameObject* parent = owner_->parent();
    if (!parent) return world;
    const Transform& pt = parent->transform;
    const Vec3 d = world - pt.position();
    const Vec3 s = pt.lossyScale();
    const Vec2 r = Rotate(d.x, d.y, -pt.rotation());
    return {SafeDivide(r.x, s.x), SafeDivide(r.y, s.y), SafeDivide(d.z, s.z)};
}

// Scales multiply axis by axis up to the root, without regard to any rotation between the levels.
Vec3 Transform::lossyScale() const {
    Vec3 s = localScale;
    for (const GameObject* p = owner_->parent(); p; p = p->parent()) {
        const Vec3& ps = p->transform.localScale;
        s = {s.x * ps.x, s.y * ps.y, s.z * ps.z};
    }
    return s;
}

float Transform::rotation() const {
    float r = localRotation;
    for (const GameObject* p = owner_->parent(); p; p = p->parent()) r += p->transform.localRotation;
    return r;
}

// --- GameObject --------------------------------------------------------------

GameObject::GameObject(World& world, std::string objectName) : name(std::move(objectName)), world_(&world) {
    transform.owner_ = this;
}

GameObject::~GameObject() {
    // Safety net: nothing scheduled may outlive its component.
    for (auto& c : components_)
        if (c->scheduled_ > 0) world_->scheduler().StopAll(*c);
}

void GameObject::RefreshActiveInHierarchy() {
    const bool active = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    if (active == activeInHierarchy_) return;  // then so is everything below
    activeInHierarchy_ = active;
    for (GameObject* child : children_) child->RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Under an inactive parent the object's effective state cannot change, so only its own flag is
    // stored and the world is not told. That flag takes effect when the parent becomes active.
    const bool parentActive = !parent_ || parent_->activeInHierarchy();
    activeSelf_ = active;
    RefreshActiveInHierarchy();
    if (parentActive) world_->NotifyActivation(*this, active);
}

void GameObject::SetAsLastSibling() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    // The relative order of the other siblings is kept. A root has no sibling list here, so the
    // call leaves it where it is.
    std::erase(siblings, this);
    siblings.push_back(this);
}

void GameObject::SetParent(GameObject* newParent, bool keepWorldPosition) {
    if (newParent == parent_) return;
    // IsDescendantOf counts the object itself, so parenting an object to itself is refused too. A
    // cycle would make every walk up the parents endless.
    if (newParent && newParent->IsDescendantOf(*this)) {
        LogError("Cannot parent \"" + name + "\" under its own descendant \"" + newParent->name + "\"");
        return;
    }
    // These are worked out through the parent chain, so they must be read before the links change.
    const Vec3 worldPosition = transform.position();
    const Vec3 worldScale = transform.lossyScale();
    const bool wasActive = activeInHierarchy();

    if (parent_)
        std::erase(parent_->children_, this);
    else
        world_->DetachRoot(*this);
    parent_ = newParent;
    if (parent_)
        parent_->children_.push_back(this);
    else
        world_->AttachRoot(*this);
    RefreshActiveInHierarchy();

    if (keepWorldPosition) {
        transform.SetPosition(worldPosition);
        // The local scale is whatever restores the old world scale: world scale 2 under a parent
        // of scale 4 gives 0.5. A new root divides by 1.
        const Vec3 ps = parent_ ? parent_->transform.lossyScale() : Vec3{1, 1, 1};
        transform.localScale = {SafeDivide(worldScale.x, ps.x), SafeDivide(worldScale.y, ps.y),
                                SafeDivide(worldScale.z, ps.z)};
    }
    world_->NotifyReparented(*this);
    const bool nowActive = activeInHierarchy();
    // The world hears of activation last, once links, flags and transform are settled, and only if
    // the effective state flipped. Moving between two active parents reports no activation.
    if (nowActive != wasActive) world_->NotifyActivation(*this, nowActive);
}

GameObject* GameObject::FindChild(const std::string& childName) const {
    for (auto* c : children_)
        if (c->name == childName) return c;
    return nullptr;
}

// A match higher on the same branch wins, and an earlier sibling's whole subtree is searched
// before the next sibling.
GameObject* GameObject::FindDescendant(const std::string& wanted) {
    if (name == wanted) return this;
    for (auto* c : children_)
        if (auto* found = c->FindDescendant(wanted)) return found;
    return nullptr;
}

bool GameObject::IsDescendantOf(const GameObject& ancestor) const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (o == &ancestor) return true;
    return false;
}

namespace {

int Depth(const GameObject* o) {
    int depth = 0;
    for (; o->parent(); o = o->parent()) ++depth;
    return depth;
}

}  // namespace

// Brings both objects to the same depth, climbs until they share a parent, then compares their
// places there. This finds the order without walking the whole tree.
bool GameObject::PrecedesInTree(const GameObject& other) const {
    const GameObject *a = this, *b = &other;
    const int depthA = Depth(a), depthB = Depth(b);
    // At most one of these loops runs: with depths 3 and 1, a climbs two levels and b stays.
    for (int d = depthA; d > depthB; --d) a = a->parent_;
    for (int d = depthB; d > depthA; --d) b = b->parent_;
    // Equal depths here mean both are the same object, which gives false: nothing precedes itself,
    // as a sort comparison requires.
    if (a == b) return depthA < depthB;  // an ancestor comes before what hangs below it
    // Two different roots also end the climb, as both parents are null.
    while (a->parent_ != b->parent_) {
        a = a->parent_;
        b = b->parent_;
    }
    // Roots stand in the order they became roots.
    if (!a->parent_) return a->rootSeq_ < b->rootSeq_;
    const auto& siblings = a->parent_->children_;
    return std::find(siblings.begin(), siblings.end(), a) < std::find(siblings.begin(), siblings.end(), b);
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    component->owner_ = this;
    Component& c = *component;
    // A remembered "none" for this component's type would otherwise hide it from GetComponent.
    ForgetLookups();
    components_.push_back(std::move(component));
    // The world is told last, when the component has its owner and can be found on the object. The
    // reference c is used because the pointer has been moved from.
    world_->NotifyAdded(c);
}

}  // namespace Engine
