// The live tweens of a world, advanced once a frame with game time. A tween created
// in a frame first moves in the next one, like a routine's wait.
#pragma once
#include <memory>
#include <vector>

#include "engine/Tween.h"

namespace Engine {

struct TweenData {
    enum class Kind { Move, Scale, Value, Sequence };
    TweenId id = 0;
    Kind kind = Kind::Value;
    Handle<GameObject> target;  // Move and Scale
    Handle<GameObject> link;    // any kind: stops silently when this object goes
    bool linked = false;
    Vec3 from{}, to{};
    float fromValue = 0, toValue = 0;
    float duration = 0, delay = 0, elapsed = 0;
    Ease ease = Ease::Linear;
    bool started = false;
    bool live = true;
    long createdFrame = 0;
    TweenUpdate apply;  // the value callback of TweenValue
    TweenUpdate onUpdate;
    TweenCallback onComplete;
    // Sequences
    std::vector<Sequence::Step> steps;
    std::size_t stepIndex = 0;
    float stepElapsed = 0;
    bool stepStarted = false;
    Vec3 stepFrom{};
};

class TweenRunner {
public:
    explicit TweenRunner(World& world) : world_(world) {}

    // A new tween, as default-made, with its id, for the caller to fill in place.
    TweenData& New();
    TweenData* Find(TweenId id);  // live tweens only
    void Cancel(TweenId id);
    void CancelAll(const GameObject& object);  // tweens moving or linked to it
    void Advance(float deltaTime);
    std::size_t LiveCount() const;
    // Frames of game time dt until a tween ends or a sequence reaches its next step (1..cap).
    int FramesUntilDue(double dt, int cap) const;
    // Grows whenever a tween completes, a sequence calls, or a tween stops with its object.
    unsigned long Activity() const { return activity_; }
    void Clear();
    // Room for `count` tweens at once, made now (at level load) rather than in play.
    void Reserve(std::size_t count);

private:
    void AdvanceTween(TweenData& t, float dt);
    void AdvanceSequence(TweenData& t, float dt);
    void Complete(TweenData& t);
    void Kill(TweenData& t) { t.live = false; }
    void Recycle();

    World& world_;
    std::vector<std::unique_ptr<TweenData>> tweens_;  // ascending ids; stable addresses
    std::vector<std::unique_ptr<TweenData>> spare_;   // finished ones, reused by Add
    TweenId nextId_ = 1;
    int advancing_ = 0;
    unsigned long activity_ = 0;
};

float Evaluate(Ease ease, float t);

}  // namespace Engine
