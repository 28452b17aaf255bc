// What the title screen and the map share: the manager, frame rate and sound objects
// every scene carries, a camera, and a canvas whose scaling follows the window's
// shape (a landscape window scales by its height, so popups keep fitting).
#pragma once
#include "engine/Math.h"
#include "engine/UI.h"
#include "engine/World.h"

namespace Korvane::Game::Scenes {

class LandscapeMatch : public Engine::Component {
public:
    Engine::Canvas* canvas = nullptr;
    // After the configuration's scaling (added after AdjustCanvasToResolution), so the
    // scene's own set-up already measures the canvas it will show.
    void Awake() override;
    void LateUpdate() override;

private:
    float configured_ = 0.5f;
};

// The common objects, then the canvas (returned).
Engine::Canvas& BuildMenuBase(Engine::World& world, Engine::Color cameraColor);

}  // namespace Korvane::Game::Scenes
