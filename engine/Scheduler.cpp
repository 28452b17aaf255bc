// Resuming routines and firing delayed calls. A wait never completes in the frame it
// was set in; game-time waits then sum each later frame's deltaTime until they reach
// their length (minus a hair, so that 30 frames of 1/60 s make 0.5 s exactly).
#include "engine/Scheduler.h"

#include <exception>

#include "engine/BlockPool.h"
#include "engine/Due.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/World.h"

namespace Engine {

namespace {

constexpr double kWaitEpsilon = 1e-4;

// The innermost routine of a nest holds the wait that counts. When a nested routine ends, its
// parent's child link is cleared, so the parent becomes the leaf again.
Routine::Handle Leaf(Routine::Handle h) {
    while (h.promise().child) h = h.promise().child;
    return h;
}

}  // namespace

Scheduler::~Scheduler() { Clear(); }

long Scheduler::Frame() const { return world_.time().frameCount; }

// Takes the coroutine frame over from the Routine. The promise shares the state, so the two keep
// each other until Finish destroys the frame. An empty Routine yields a handle that is not
// running.
RoutineHandle Scheduler::Start(Component& owner, Routine routine) {
    if (!routine.Valid()) return {};
    auto state = std::allocate_shared<RoutineState>(BlockPool::Allocator<RoutineState>());
    state->root = routine.Release();
    state->owner = &owner;
    state->root.promise().state = state;
    ++owner.scheduled_;
    // Listed before its first resume, so that it precedes any routine it starts and StopRoutines
    // can find it.
    routines_.push_back(state);
    Resume(*state);  // up to the first wait
    return RoutineHandle(state);
}

void Scheduler::Resume(RoutineState& state) {
    ++activity_;
    Routine::Handle leaf = Leaf(state.root);
    leaf.promise().waitKind = WaitKind::None;
    leaf.promise().waitUntil = nullptr;
    state.executing = true;
    ++executingDepth_;
    // May run through several routines of the nest: a child that ends transfers straight to its
    // parent.
    leaf.resume();
    --executingDepth_;
    state.executing = false;
    // Either the routine was stopped from inside its own run, or an exception ended the nest with
    // the root not done, or the root reached its end.
    if (!state.running || state.failed || state.root.done()) {
        Finish(state);
        return;
    }
    state.waitFrame = Frame();
    state.waited = 0;
}

// May run twice for one routine. If it is stopped while executing, the first call only clears
// running and the owner's count, and the call after resume() destroys the frame.
void Scheduler::Finish(RoutineState& state) {
    if (state.running) {
        state.running = false;
        --state.owner->scheduled_;
    }
    if (state.executing || !state.root) return;  // destroyed when resume() returns
    // Destroying the root also destroys every nested routine it awaits.
    std::exchange(state.root, {}).destroy();
}

void Scheduler::Stop(RoutineState& state) { Finish(state); }

void Scheduler::StopRoutines(Component& owner) {
    // Walks by index and copies the pointer, because destroying a frame runs destructors that may
    // change the list.
    for (std::size_t i = 0; i < routines_.size() && owner.scheduled_ > 0; ++i) {
        auto state = routines_[i];
        if (state->running && state->owner == &owner) Finish(*state);
    }
}

void Scheduler::StopAll(Component& owner) {
    // scheduled_ counts the owner's live calls and running routines together, so every path that
    // ends one must lower it exactly once.
    if (owner.scheduled_ == 0) return;
    for (auto& inv : invocations_)
        if (inv.live && inv.owner == &owner) {
            // Marked, not erased: RunFrame may be walking this list by index. Compact removes it
            // later.
            inv.live = false;
            --owner.scheduled_;
        }
    StopRoutines(owner);
}

void Scheduler::Invoke(Component& owner, const std::string& name, float delay) {
    // Storing the current frame makes even a delay of 0 wait for a later frame's pass.
    invocations_.push_back({&owner, name, delay, 0, Frame()});
    ++owner.scheduled_;
}

void Scheduler::CancelInvoke(Component& owner, const std::string& name) {
    for (auto& inv : invocations_)
        if (inv.live && inv.owner == &owner && inv.name == name) {
            inv.live = false;
            --owner.scheduled_;
        }
}

bool Scheduler::IsInvoking(const Component& owner, const std::string& name) const {
    for (const auto& inv : invocations_)
        if (inv.live && inv.owner == &owner && inv.name == name) return true;
    return false;
}

void Scheduler::RunFrame(float deltaTime) {
    const long frame = Frame();
    // Routines and calls started during this pass sit past `n`: they wait for a later frame.
    for (std::size_t i = 0, n = routines_.size(); i < n; ++i) {
        const auto state = routines_[i];
        if (!state->running || state->waitFrame >= frame) continue;
        auto& promise = Leaf(state->root).promise();
        bool ready = false;
        switch (promise.waitKind) {
        case WaitKind::Seconds:
            state->waited += deltaTime;
            // At 0.1 s a frame, a 0.25 s wait counts 0.1, 0.2, 0.3 and resumes on the third frame.
            // A wait of 0 s is ready even when deltaTime is 0.
            ready = state->waited >= double(promise.waitSeconds) - kWaitEpsilon;
            break;
        case WaitKind::Until:
            try {
                // The condition runs outside the coroutine, so the promise's own exception handler
                // never sees what it throws.
                ready = !promise.waitUntil || promise.waitUntil();
            } catch (const std::exception& e) {
                LogError(std::string("Routine wait condition threw: ") + e.what());
                Finish(*state);
                continue;
            }
            break;
        // Left for RunEndOfFrame.
        case WaitKind::EndOfFrame:
            break;
        default:
            ready = true;
            break;  // NextFrame, or an awaiter of its own
        }
        if (ready) Resume(*state);
    }

    for (std::size_t i = 0, n = invocations_.size(); i < n; ++i) {
        Invocation& inv = invocations_[i];
        if (!inv.live || inv.setFrame >= frame) continue;
        inv.waited += deltaTime;
        if (inv.waited < double(inv.delay) - kWaitEpsilon) continue;
        // Retired before the call, so OnInvoke can schedule the same name again and IsInvoking no
        // longer reports this one. inv must not be used after OnInvoke, which may reallocate the
        // list.
        inv.live = false;
        ++activity_;
        Component* owner = inv.owner;
        --owner->scheduled_;
        const std::string name = inv.name;  // OnInvoke may add calls and move the list
        try {
            owner->OnInvoke(name);
        } catch (const std::exception& e) {
            LogError("Invoke \"" + name + "\" on \"" + owner->gameObject().name + "\" threw: " + e.what());
        }
    }
    Compact();
}

void Scheduler::RunEndOfFrame() {
    for (std::size_t i = 0, n = routines_.size(); i < n; ++i) {
        const auto state = routines_[i];
        // Unlike RunFrame, no waitFrame test: a wait set earlier in this frame resumes in this
        // same frame.
        if (!state->running) continue;
        if (Leaf(state->root).promise().waitKind == WaitKind::EndOfFrame) Resume(*state);
    }
    Compact();
}

void Scheduler::Compact() {
    if (executingDepth_ > 0) return;  // a running routine may still hold an index
    std::erase_if(routines_, [](const auto& s) { return !s->running && !s->root; });
    std::erase_if(invocations_, [](const Invocation& inv) { return !inv.live; });
}

int Scheduler::FramesUntilDue(double dt, int cap) const {
    int frames = cap;
    for (const auto& state : routines_) {
        if (!state->running || !state->root) continue;
        const auto& promise = Leaf(state->root).promise();
        if (promise.waitKind != WaitKind::Seconds) return 1;  // next frame, end of frame, a condition
        // The smallest count so far goes in as the cap, so the result carries the minimum across
        // routines and then calls. Nothing can be sooner than 1, hence the early returns.
        frames = FramesToReach(state->waited, double(promise.waitSeconds) - kWaitEpsilon, dt, frames);
        if (frames == 1) return 1;
    }
    for (const auto& inv : invocations_) {
        if (!inv.live) continue;
        frames = FramesToReach(inv.waited, double(inv.delay) - kWaitEpsilon, dt, frames);
        if (frames == 1) return 1;
    }
    return frames;
}

std::size_t Scheduler::RunningRoutines() const {
    std::size_t n = 0;
    for (const auto& s : routines_) n += s->running;
    return n;
}

// Reaches into each owner to lower its count, so owners with live entries must still exist.
void Scheduler::Clear() {
    for (auto& inv : invocations_)
        if (inv.live) {
            inv.live = false;
            --inv.owner->scheduled_;
        }
    invocations_.clear();
    // Iterates over a copy, which keeps the states alive and the loop valid if destroying a frame
    // changes routines_.
    const auto routines = routines_;
    for (const auto& s : routines) Finish(*s);
    routines_.clear();
}

}  // namespace Engine
