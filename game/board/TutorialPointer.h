// The pointing hand of the first-level tutorial: glides from the piece to move to
// its target cell, pauses, and starts again, for as long as it is shown.
#pragma once
#include "engine/Object.h"
#include "engine/World.h"

namespace Korvane::Game::Common {

class TutorialPointer : public Engine::Component {
public:
    Engine::Vec3 from{}, to{};  // local positions
    float moveSeconds = 0.8f;
    float pauseSeconds = 0.4f;

    // Aims the hand and restarts its glide.
    void SetPath(Engine::Vec3 start, Engine::Vec3 end) {
        from = start;
        to = end;
        elapsed_ = 0;
        transform().localPosition = from;
    }

    void Update() override {
        elapsed_ += gameObject().world().time().deltaTime;
        const float cycle = moveSeconds + pauseSeconds;
        if (cycle <= 0) return;
        while (elapsed_ >= cycle) elapsed_ -= cycle;
        const float t = elapsed_ < moveSeconds ? elapsed_ / moveSeconds : 1.0f;
        const float eased = t * t * (3 - 2 * t);  // smooth start and stop
        transform().localPosition = Engine::Vec3::Lerp(from, to, eased);
    }

private:
    float elapsed_ = 0;
};

}  // namespace Korvane::Game::Common
