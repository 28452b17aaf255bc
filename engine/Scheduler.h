// Routines and delayed calls of every component, resumed by the world each frame.
// Everything runs on the main thread; lists keep start order so that routines started
// in the same frame interleave the same way on every run.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Routine.h"

namespace Engine {

class Component;
class World;

// One started routine and everything it awaits nested.
struct RoutineState {
    Routine::Handle root;
    Component* owner = nullptr;  // stopped before its owner is freed
    bool running = true;
    bool executing = false;  // inside resume(): the frame cannot be destroyed yet
    bool failed = false;     // an exception escaped; ends the nest
    long waitFrame = 0;      // frame in which the current wait was set
    double waited = 0;       // game seconds counted for the current wait
};

class Scheduler {
public:
    explicit Scheduler(World& world) : world_(world) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineState& state);
    // Routines and delayed calls of `owner`.
    void StopAll(Component& owner);
    void StopRoutines(Component& owner);

    void Invoke(Component& owner, const std::string& name, float delay);
    void CancelInvoke(Component& owner, const std::string& name);
    // Room for `count` delayed calls waiting at once (made at level load, not in play).
    void ReserveInvocations(std::size_t count) { invocations_.reserve(count); }
    void ReserveRoutines(std::size_t count) { routines_.reserve(count); }
    bool IsInvoking(const Component& owner, const std::string& name) const;

    // The routine pass (after Update) and delayed calls, with this frame's game time.
    void RunFrame(float deltaTime);
    void RunEndOfFrame();

    std::size_t RunningRoutines() const;
    // Frames of game time dt until a routine or a delayed call is next due (1..cap).
    int FramesUntilDue(double dt, int cap) const;
    // Grows whenever a routine resumes or a delayed call fires.
    unsigned long Activity() const { return activity_; }
    bool Executing() const { return executingDepth_ > 0; }
    void Clear();

private:
    struct Invocation {
        Component* owner;
        std::string name;
        float delay;
        double waited = 0;
        long setFrame;
        bool live = true;
    };

    void Resume(RoutineState& state);
    void Finish(RoutineState& state);
    void Compact();
    long Frame() const;

    World& world_;
    std::vector<std::shared_ptr<RoutineState>> routines_;
    std::vector<Invocation> invocations_;
    int executingDepth_ = 0;
    unsigned long activity_ = 0;
};

}  // namespace Engine
