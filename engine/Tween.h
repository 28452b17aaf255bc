// Tweens: move or scale an object, or run a value, over game time.
// Cancelled tweens never call back; a finished one calls onComplete exactly once.
// A tween made during frame N first moves in frame N + 1 (before that frame's
// routines), so a 0.15 s tween at 60 fps lands in frame N + 9. Time scale 0 freezes
// tweens. Move and Scale capture their start value when they begin (after any delay).
// A sequence carries leftover frame time from one step into the next.
#pragma once
#include <memory>
#include <vector>

#include "engine/Callback.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace Engine {

enum class Ease { Linear, InQuad };

using TweenId = long;  // 0 is never a live tween
using TweenCallback = Callback<void()>;
using TweenUpdate = Callback<void(float)>;

class World;

// Built by the Tween* functions; the setters chain and return the same builder.
class TweenBuilder {
public:
    TweenBuilder(World& world, TweenId id) : world_(&world), id_(id) {}
    TweenBuilder& SetEase(Ease ease);
    TweenBuilder& SetDelay(float seconds);
    TweenBuilder& OnUpdate(TweenUpdate cb);  // value tweens: the value; others: eased 0..1
    TweenBuilder& OnComplete(TweenCallback cb);
    // Stops the tween silently once `object` is destroyed (value tweens whose callbacks
    // touch an object should link to it).
    TweenBuilder& SetLink(GameObject& object);
    TweenId id() const { return id_; }
    operator TweenId() const { return id_; }

private:
    World* world_;
    TweenId id_;
};

// Local position / local scale of `object`, run by the object's world. The tween stops
// by itself if the object is destroyed.
TweenBuilder TweenMove(GameObject& object, Vec3 to, float seconds);
TweenBuilder TweenScale(GameObject& object, Vec3 to, float seconds);
TweenBuilder TweenValue(World& world, float from, float to, float seconds, TweenUpdate onUpdate);
void CancelTween(World& world, TweenId id);  // no callbacks; unknown or finished ids are ignored
bool IsTweening(World& world, TweenId id);
void CancelTweens(GameObject& object);  // every tween moving, scaling or linked to it

// A sequence of steps run one after another; itself a tween (cancel by its id).
class Sequence {
public:
    explicit Sequence(World& world) : world_(&world) {}
    Sequence& Wait(float seconds);
    Sequence& Move(GameObject& object, Vec3 to, float seconds, Ease ease = Ease::Linear);
    Sequence& Scale(GameObject& object, Vec3 to, float seconds, Ease ease = Ease::Linear);
    Sequence& Call(TweenCallback cb);
    TweenId Start();  // hands the steps to the world

    struct Step {
        enum Kind { Wait, Move, Scale, Call } kind;
        Handle<GameObject> object;
        Vec3 to;
        float seconds = 0;
        Ease ease = Ease::Linear;
        TweenCallback call;
    };

private:
    World* world_;
    std::vector<Step> steps_;
};

}  // namespace Engine
