// Start-up components that fit the application to the device: the frame rate, and
// how a user-interface canvas scales with the screen size.
#pragma once
#include "engine/Object.h"
#include "engine/UI.h"

namespace Korvane::Game::Common {

// Sets the target frame rate when its object starts.
class SetFps : public Engine::Component {
public:
    int fps = 60;
    void Start() override;
};

// Sets its canvas's width/height match weight from the configuration when it wakes:
// the default, then the first resolution override of exactly this screen size.
// Needs the manager (and its configuration) to be awake already.
class AdjustCanvasToResolution : public Engine::Component {
public:
    Engine::Canvas* canvasScaler = nullptr;
    void Awake() override;
};

}  // namespace Korvane::Game::Common
