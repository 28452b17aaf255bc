// The coroutine glue: ownership of frames, nesting, and exceptions. Scheduling lives
// in Scheduler.cpp.
#include "engine/Routine.h"

#include <exception>
#include <string>

#include "engine/BlockPool.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scheduler.h"

namespace Engine {

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(o.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void* Routine::promise_type::operator new(std::size_t size) { return BlockPool::Allocate(size); }

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    BlockPool::Free(frame, size);
}

// The child starts at once and runs to its first wait; the scheduler then finds it
// through the parent's `child` link.
CoroutineTransfer Routine::await_suspend(std::coroutine_handle<promise_type> awaiting) noexcept {
    promise_type& child = handle_.promise();
    child.continuation = awaiting;
    child.state = awaiting.promise().state;
    awaiting.promise().child = handle_;
    return TransferTo(handle_);
}

CoroutineTransfer Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    if (!p.continuation) return TransferTo(std::noop_coroutine());
    auto parent = Handle::from_address(p.continuation.address());
    parent.promise().child = {};
    // A failed child ends the whole nest: the parent is not resumed.
    if (p.state && p.state->failed) return TransferTo(std::noop_coroutine());
    return TransferTo(p.continuation);
}

void Routine::promise_type::unhandled_exception() {
    std::string what = "unknown exception";
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    std::string where;
    if (state) {
        state->failed = true;
        if (state->owner) where = " on \"" + state->owner->gameObject().name + "\"";
    }
    LogError("Routine" + where + " stopped by an exception: " + what);
}

bool RoutineHandle::Running() const { return state_ && state_->running; }

}  // namespace Engine
