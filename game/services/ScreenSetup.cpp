/*
 * Applies the target frame rate and the canvas's width/height match weight. The weight comes from
 * the manager's configuration; with no canvas or no loaded configuration, an error is logged and
 * the scaling stays as it was.
 */
#include "game/services/ScreenSetup.h"

#include "engine/Log.h"
#include "engine/World.h"
#include "game/systems/PuzzleMatchManager.h"

namespace Korvane::Game::Common {

void SetFps::Start() { gameObject().world().time().targetFrameRate = fps; }

void AdjustCanvasToResolution::Awake() {
    canvasScaler = gameObject().GetComponent<Engine::Canvas>();
    if (!canvasScaler) {
        Engine::LogError("AdjustCanvasToResolution: no canvas on " + gameObject().name);
        return;
    }
    const auto* manager = PuzzleMatchManager::In(world());
    if (!manager || !manager->configurationLoaded) {
        Engine::LogError(
            "AdjustCanvasToResolution: no application manager configuration; canvas scaling kept");
        return;
    }
    const auto& config = manager->gameConfig;
    const auto& world = gameObject().world();
    // Written first, so a screen size without an override entry still gets the configured weight.
    canvasScaler->matchWidthOrHeight = config.defaultCanvasScalingMatch;
    if (const auto* entry = config.FindResolutionOverride(world.screenWidth(), world.screenHeight()))
        canvasScaler->matchWidthOrHeight = entry->canvasScalingMatch;
}

}  // namespace Korvane::Game::Common
