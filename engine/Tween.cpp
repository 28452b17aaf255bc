// The tween functions game code calls; they talk to the runner of the world named or
// of the object's world.
#include "engine/Tween.h"

#include "engine/TweenRunner.h"
#include "engine/World.h"

namespace Engine {

namespace {

// New() has already put the tween in the runner's list, live; filling it in afterwards works
// because Advance skips tweens made in the current frame. No start value is stored here:
// AdvanceTween reads it from the object once the delay is over.
TweenBuilder ObjectTween(GameObject& object, TweenData::Kind kind, Vec3 to, float seconds) {
    World& world = object.world();
    TweenData& data = world.tweens().New();
    data.kind = kind;
    data.target = &object;
    data.to = to;
    data.duration = seconds;
    return TweenBuilder(world, data.id);
}

}  // namespace

// Like the other setters, looks the tween up by id on each call instead of keeping a pointer: a
// finished tween's TweenData is reused under a new id, so a builder kept too long changes nothing.
TweenBuilder& TweenBuilder::SetEase(Ease ease) {
    if (TweenData* t = world_->tweens().Find(id_)) t->ease = ease;
    return *this;
}

TweenBuilder& TweenBuilder::SetDelay(float seconds) {
    if (TweenData* t = world_->tweens().Find(id_)) t->delay = seconds;
    return *this;
}

TweenBuilder& TweenBuilder::OnUpdate(TweenUpdate cb) {
    if (TweenData* t = world_->tweens().Find(id_)) t->onUpdate = std::move(cb);
    return *this;
}

TweenBuilder& TweenBuilder::OnComplete(TweenCallback cb) {
    if (TweenData* t = world_->tweens().Find(id_)) t->onComplete = std::move(cb);
    return *this;
}

TweenBuilder& TweenBuilder::SetLink(GameObject& object) {
    if (TweenData* t = world_->tweens().Find(id_)) {
        t->link = &object;
        // Tells a tween that was never linked from one whose linked object has since gone; an
        // empty handle alone could mean either.
        t->linked = true;
    }
    return *this;
}

TweenBuilder TweenMove(GameObject& object, Vec3 to, float seconds) {
    return ObjectTween(object, TweenData::Kind::Move, to, seconds);
}

TweenBuilder TweenScale(GameObject& object, Vec3 to, float seconds) {
    return ObjectTween(object, TweenData::Kind::Scale, to, seconds);
}

TweenBuilder TweenValue(World& world, float from, float to, float seconds, TweenUpdate onUpdate) {
    TweenData& data = world.tweens().New();
    data.kind = TweenData::Kind::Value;
    data.fromValue = from;
    data.toValue = to;
    data.duration = seconds;
    // Kept apart from the onUpdate slot, so chaining OnUpdate adds a second callback, run after
    // this one, instead of replacing it.
    data.apply = std::move(onUpdate);
    return TweenBuilder(world, data.id);
}

void CancelTween(World& world, TweenId id) { world.tweens().Cancel(id); }

bool IsTweening(World& world, TweenId id) { return world.tweens().Find(id) != nullptr; }

void CancelTweens(GameObject& object) { object.world().tweens().CancelAll(object); }

Sequence& Sequence::Wait(float seconds) {
    steps_.push_back({Step::Wait, {}, {}, seconds});
    return *this;
}

Sequence& Sequence::Move(GameObject& object, Vec3 to, float seconds, Ease ease) {
    steps_.push_back({Step::Move, &object, to, seconds, ease});
    return *this;
}

Sequence& Sequence::Scale(GameObject& object, Vec3 to, float seconds, Ease ease) {
    steps_.push_back({Step::Scale, &object, to, seconds, ease});
    return *this;
}

Sequence& Sequence::Call(TweenCallback cb) {
    steps_.push_back({Step::Call, {}, {}, 0, Ease::Linear, std::move(cb)});
    return *this;
}

TweenId Sequence::Start() {
    TweenData& data = world_->tweens().New();
    data.kind = TweenData::Kind::Sequence;
    data.steps = std::move(steps_);
    // A moved-from vector has unspecified contents; clearing it lets this Sequence collect new
    // steps.
    steps_.clear();
    return data.id;
}

}  // namespace Engine
