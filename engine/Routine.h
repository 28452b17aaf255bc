// Routines: C++20 coroutines owned by a component and resumed by the world each frame.
//
//   Engine::Routine Blink() {
//       co_await Engine::WaitForSeconds(0.5f);   // game time: frozen at time scale 0
//       co_await Engine::NextFrame();
//       co_await Engine::EndOfFrame();           // after drawing, before destroys
//       co_await OtherRoutine();                 // runs nested, stopped with the parent
//   }
//   RoutineHandle h = StartRoutine(Blink());
//
// A routine runs synchronously up to its first wait inside StartRoutine.
// Waits resume on a later frame, never the one they were set in:
// - WaitForSeconds(s): at the first routine pass (after Update and tweens) where the
//   game time summed over the frames since the wait began reaches s. At 60 fps a
//   0.5 s wait set in frame N resumes in frame N + 30. Time scale 0 freezes it.
// - NextFrame: in the next frame's routine pass, whatever the time scale.
// - EndOfFrame: after Render of the current frame (the next one when set during
//   the end-of-frame pass itself).
// An exception escaping a routine is logged and ends that routine (and its nest).
#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>

#include "engine/Coroutine.h"

namespace Engine {

struct RoutineState;  // defined by the scheduler

class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept;
    ~Routine();

    Handle Release() { return std::exchange(handle_, {}); }
    bool Valid() const { return static_cast<bool>(handle_); }

    // Awaiting a routine runs it nested in the awaiting one (only inside a Routine).
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    CoroutineTransfer await_suspend(std::coroutine_handle<promise_type> awaiting) noexcept;
    void await_resume() const noexcept {}

private:
    Handle handle_{};
};

enum class WaitKind { None, Seconds, NextFrame, EndOfFrame, Until, Child };

struct Routine::promise_type {
    WaitKind waitKind = WaitKind::None;
    float waitSeconds = 0;                      // remaining game time for Seconds
    std::function<bool()> waitUntil;            // for Until
    std::coroutine_handle<> continuation;       // parent waiting on this one (nested routines)
    std::coroutine_handle<promise_type> child;  // nested routine this one waits on
    std::shared_ptr<RoutineState> state;        // shared by the whole nest

    // Frames come from the block pool: routines start on every move.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        CoroutineTransfer await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
};

struct WaitForSeconds {
    // Spelled out: clang 14 has no aggregate initialisation from parentheses.
    WaitForSeconds(float s = 0.0f) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
        h.promise().waitKind = WaitKind::Seconds;
        h.promise().waitSeconds = seconds;
    }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
        h.promise().waitKind = WaitKind::NextFrame;
    }
    void await_resume() const noexcept {}
};

struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
        h.promise().waitKind = WaitKind::EndOfFrame;
    }
    void await_resume() const noexcept {}
};

// Checked once a frame, after updates.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
        h.promise().waitKind = WaitKind::Until;
        h.promise().waitUntil = std::move(condition);
    }
    void await_resume() const noexcept {}
};

// What StartRoutine returns: tells whether the routine still runs and stops it.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool Running() const;
    explicit operator bool() const { return Running(); }
    const std::shared_ptr<RoutineState>& State() const { return state_; }
    void Reset() { state_.reset(); }

private:
    std::shared_ptr<RoutineState> state_;
};

}  // namespace Engine
