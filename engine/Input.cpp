// The pointer queue. One event is applied per frame so that a press and a release
// queued together are seen on separate frames, as a real finger would produce them.
#include "engine/Input.h"

namespace Engine {

void Input::QueuePress(Vec2 screen) { queue_.push_back({Event::Press, screen}); }

void Input::QueueMove(Vec2 screen) {
    // Several moves before the next frame only matter for where they end.
    if (!queue_.empty() && queue_.back().kind == Event::Move) {
        queue_.back().position = screen;
        return;
    }
    queue_.push_back({Event::Move, screen});
}

void Input::QueueRelease(Vec2 screen) { queue_.push_back({Event::Release, screen}); }

bool Input::HasQueued() const { return !queue_.empty(); }

void Input::BeginFrame(float realSeconds) {
    state_.pressedThisFrame = false;
    state_.releasedThisFrame = false;
    // A finger resting on the screen counts as a player who is there.
    const bool active = noted_ || !queue_.empty() || state_.held;
    idleSeconds_ = active ? 0 : idleSeconds_ + double(realSeconds);
    noted_ = false;
    if (queue_.empty()) return;
    const Event e = queue_.front();
    queue_.erase(queue_.begin());
    state_.position = e.position;
    switch (e.kind) {
    case Event::Press:
        state_.pressedThisFrame = true;
        state_.held = true;
        break;
    case Event::Release:
        state_.releasedThisFrame = true;
        state_.held = false;
        break;
    case Event::Move:
        break;
    }
}

}  // namespace Engine
