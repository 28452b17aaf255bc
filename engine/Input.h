// The primary pointer: the mouse, or the first finger on a touch screen.
// Positions are screen pixels with the origin at the top-left corner, y downward.
#pragma once
#include <vector>

#include "engine/Math.h"

namespace Engine {

struct PointerState {
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
    bool held = false;
    Vec2 position{};
};

class Input {
public:
    const PointerState& pointer() const { return state_; }
    bool GetPointerDown() const { return state_.pressedThisFrame; }
    bool GetPointerUp() const { return state_.releasedThisFrame; }
    bool GetPointer() const { return state_.held; }
    Vec2 PointerPosition() const { return state_.position; }

    // Fed by the backend (a window) or by a script (headless): queued, applied one
    // event per frame at the frame's start so that press and release never merge.
    void QueuePress(Vec2 screen);
    void QueueMove(Vec2 screen);
    void QueueRelease(Vec2 screen);
    bool HasQueued() const;
    // Input that moves no pointer (a key, the mouse passing over the window) still
    // shows that the player is there.
    void NoteActivity() { noted_ = true; }
    // Real seconds since the player last did anything: decoration rests after a while.
    double IdleSeconds() const { return idleSeconds_; }

    // Called by the world at the start of each frame, with the frame's real seconds.
    void BeginFrame(float realSeconds = 0);

private:
    struct Event {
        enum Kind { Press, Move, Release } kind;
        Vec2 position;
    };
    PointerState state_;
    std::vector<Event> queue_;
    double idleSeconds_ = 0;
    bool noted_ = false;
};

}  // namespace Engine
