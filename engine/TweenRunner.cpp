// Advancing tweens and sequences. Callbacks may start or cancel tweens (themselves
// included): new tweens join the end of the list and wait for the next frame, and a
// cancelled tween is never called again.
#include "engine/TweenRunner.h"

#include <algorithm>
#include <exception>

#include "engine/Due.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace Engine {

namespace {

// Seconds of slack when comparing summed frame times, so that rounding in, say, nine steps of 1/60
// s does not push the end of a 0.15 s tween into a tenth frame.
constexpr float kTimeEpsilon = 1e-4f;

// Keeps a throwing callback from breaking off the loop over the other tweens. False means it
// threw; callers other than Complete then kill the tween.
template <class F>
bool Call(F&& f) {
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        LogError(std::string("Tween callback threw: ") + e.what());
    } catch (...) {
        LogError("Tween callback threw");
    }
    return false;
}

// Destroy() counts: a tween does not move or call back for an object on its way out.
bool Gone(const Handle<GameObject>& object) { return !object || object->destroyPending(); }

}  // namespace

float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.f, 1.f);
    return ease == Ease::InQuad ? t * t : t;
}

TweenData& TweenRunner::New() {
    // Spares were reset when they were recycled.
    if (spare_.empty()) {
        tweens_.push_back(std::make_unique<TweenData>());
    } else {
        tweens_.push_back(std::move(spare_.back()));
        spare_.pop_back();
    }
    TweenData& tween = *tweens_.back();
    // Rising ids appended at the end keep the list sorted, which the binary search in Find relies
    // on.
    tween.id = nextId_++;
    tween.createdFrame = world_.time().frameCount;
    return tween;
}

void TweenRunner::Reserve(std::size_t count) {
    tweens_.reserve(count);
    spare_.reserve(count);
    // Counts tweens in use as well as spares, so a second call with the same count allocates
    // nothing more.
    for (std::size_t have = tweens_.size() + spare_.size(); have < count; ++have)
        spare_.push_back(std::make_unique<TweenData>());
}

TweenData* TweenRunner::Find(TweenId id) {
    const auto it = std::lower_bound(tweens_.begin(), tweens_.end(), id,
                                     [](const auto& t, TweenId wanted) { return t->id < wanted; });
    // A tween killed during Advance stays in the list until Recycle, so a matching id is not
    // enough.
    if (it == tweens_.end() || (*it)->id != id || !(*it)->live) return nullptr;
    return it->get();
}

void TweenRunner::Cancel(TweenId id) {
    // Only marks the tween. Its callbacks and steps stay in memory until Recycle, so a callback
    // may cancel the very tween that is running it.
    if (TweenData* t = Find(id)) Kill(*t);
}

void TweenRunner::CancelAll(const GameObject& object) {
    for (auto& t : tweens_)
        if (t->live && (t->target.Get() == &object || (t->linked && t->link.Get() == &object))) Kill(*t);
}

// The smallest answer so far is handed on as the next cap. Whatever the next Advance will settle,
// such as a vanished object, a Call step or a sequence with no steps left, gives 1 at once.
// Updates along the way do not count, only ends.
int TweenRunner::FramesUntilDue(double dt, int cap) const {
    int frames = cap;
    for (const auto& p : tweens_) {
        const TweenData& t = *p;
        if (!t.live) continue;
        if (t.linked && Gone(t.link)) return 1;
        if (t.kind == TweenData::Kind::Sequence) {
            if (t.stepIndex >= t.steps.size()) return 1;
            const Sequence::Step& step = t.steps[t.stepIndex];
            if (step.kind == Sequence::Step::Call) return 1;
            if (step.kind != Sequence::Step::Wait && Gone(step.object)) return 1;
            frames = FramesToReach(double(t.stepElapsed), double(step.seconds) - kTimeEpsilon, dt, frames);
        } else {
            const bool movesObject = t.kind == TweenData::Kind::Move || t.kind == TweenData::Kind::Scale;
            if (movesObject && Gone(t.target)) return 1;
            // elapsed includes the delay, so a delay of 0.5 and a duration of 1 end at 1.5, less
            // the same slack AdvanceTween allows.
            frames = FramesToReach(double(t.elapsed), double(t.delay) + double(t.duration) - kTimeEpsilon, dt,
                                   frames);
        }
        if (frames == 1) return 1;
    }
    return frames;
}

std::size_t TweenRunner::LiveCount() const {
    return std::size_t(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return t->live; }));
}

void TweenRunner::Clear() {
    for (auto& t : tweens_) Kill(*t);
    // Called from a callback, this must leave the list alone: Advance is still indexing it and
    // recycles when its loop ends.
    if (advancing_ == 0) Recycle();
}

// Dead tweens go to the spares, their callbacks and handles dropped, in a stable order.
void TweenRunner::Recycle() {
    // Compacts in place: live tweens slide down over the gaps in their old order, so ids stay
    // ascending.
    std::size_t kept = 0;
    for (auto& t : tweens_) {
        if (t->live) {
            tweens_[kept++] = std::move(t);
        } else {
            *t = TweenData{};
            spare_.push_back(std::move(t));
        }
    }
    tweens_.resize(kept);
}

void TweenRunner::Advance(float deltaTime) {
    if (deltaTime <= 0) return;  // time scale 0 freezes tweens
    const long frame = world_.time().frameCount;
    ++advancing_;
    // The count is taken once, so tweens added by callbacks are not visited. Indexing survives the
    // list growing, and `t` stays valid because each tween has its own allocation.
    for (std::size_t i = 0, n = tweens_.size(); i < n; ++i) {
        TweenData& t = *tweens_[i];
        if (!t.live || t.createdFrame >= frame) continue;
        if (t.linked && Gone(t.link)) {
            Kill(t);
            continue;
        }
        if (t.kind == TweenData::Kind::Sequence)
            AdvanceSequence(t, deltaTime);
        else
            AdvanceTween(t, deltaTime);
    }
    --advancing_;
    Recycle();
}

void TweenRunner::AdvanceTween(TweenData& t, float dt) {
    t.elapsed += dt;
    if (t.elapsed + kTimeEpsilon < t.delay) return;
    const bool movesObject = t.kind == TweenData::Kind::Move || t.kind == TweenData::Kind::Scale;
    GameObject* object = Gone(t.target) ? nullptr : t.target.Get();
    if (movesObject && !object) {
        Kill(t);  // its object is gone: stop without a word
        return;
    }
    if (!t.started) {
        t.started = true;
        if (t.kind == TweenData::Kind::Move) t.from = object->transform.localPosition;
        if (t.kind == TweenData::Kind::Scale) t.from = object->transform.localScale;
    }
    // The part of the frame beyond the delay already counts as running time. It can be a hair
    // below 0 because of the slack above; Evaluate clamps that.
    const float run = t.elapsed - t.delay;
    const bool done = run >= t.duration - kTimeEpsilon;
    const float eased = done ? 1.f : Evaluate(t.ease, t.duration > 0 ? run / t.duration : 1.f);

    float reported = eased;
    switch (t.kind) {
    case TweenData::Kind::Move:
        object->transform.localPosition = Vec3::Lerp(t.from, t.to, eased);
        break;
    case TweenData::Kind::Scale:
        object->transform.localScale = Vec3::Lerp(t.from, t.to, eased);
        break;
    case TweenData::Kind::Value:
        // From 10 to 20 with InQuad, halfway through: eased is 0.25, so 12.5 is reported.
        reported = t.fromValue + (t.toValue - t.fromValue) * eased;
        if (t.apply && !Call([&] { t.apply(reported); })) Kill(t);
        break;
    case TweenData::Kind::Sequence:
        break;
    }
    // `live` is tested again after each callback, since it may have cancelled the tween or thrown;
    // in both cases onComplete is not called.
    if (t.live && t.onUpdate && !Call([&] { t.onUpdate(reported); })) Kill(t);
    if (t.live && done) Complete(t);
}

// Spends dt across as many steps as it covers. With Wait 0.1 then a linear Move of 0.2 and dt
// 0.15, the wait takes 0.1 and the move gets 0.05, a quarter of its way.
void TweenRunner::AdvanceSequence(TweenData& t, float dt) {
    float budget = dt;
    while (t.live && t.stepIndex < t.steps.size()) {
        Sequence::Step& step = t.steps[t.stepIndex];
        if (step.kind == Sequence::Step::Call) {
            ++t.stepIndex;
            ++activity_;
            // The call may cancel the sequence: that only marks it, the steps stay.
            if (step.call && !Call(step.call)) Kill(t);
            continue;
        }
        GameObject* object = nullptr;
        if (step.kind != Sequence::Step::Wait) {
            object = Gone(step.object) ? nullptr : step.object.Get();
            if (!object) {
                Kill(t);
                return;
            }
            if (!t.stepStarted) {
                t.stepStarted = true;
                // Read when the step begins, so it includes what earlier steps did to the object.
                t.stepFrom = step.kind == Sequence::Step::Move ? object->transform.localPosition
                                                               : object->transform.localScale;
            }
        }
        const float needed = step.seconds - t.stepElapsed;
        const bool done = budget >= needed - kTimeEpsilon;
        t.stepElapsed = done ? step.seconds : t.stepElapsed + budget;
        if (object) {
            const float eased =
                done ? 1.f : Evaluate(step.ease, step.seconds > 0 ? t.stepElapsed / step.seconds : 1.f);
            const Vec3 value = Vec3::Lerp(t.stepFrom, step.to, eased);
            if (step.kind == Sequence::Step::Move)
                object->transform.localPosition = value;
            else
                object->transform.localScale = value;
        }
        if (!done) return;  // the frame's time is used up
        // Both clamps matter: a step accepted within the slack may need slightly more than is
        // left, and a negative length must not add time. With nothing left the loop still goes on,
        // so Call steps that follow run in this same frame.
        budget = std::max(0.f, budget - std::max(0.f, needed));
        ++t.stepIndex;
        t.stepElapsed = 0;
        t.stepStarted = false;
    }
    if (t.live) Complete(t);
}

void TweenRunner::Complete(TweenData& t) {
    ++activity_;
    // Killed before the callback, so inside onComplete IsTweening is already false for this id and
    // cancelling it does nothing.
    Kill(t);
    if (t.onComplete) Call(t.onComplete);  // exactly once: the tween is already dead
}

}  // namespace Engine
