/*
 * Creates the objects a menu scene starts from, namely start-up helpers, sound, camera and a
 * canvas for the builder to fill, and makes that canvas match by height while the screen is wider
 * than tall.
 */
#include "game/scenes/MenuCanvas.h"

#include "art/Sounds.h"
#include "engine/Camera.h"
#include "game/core/SoundManager.h"
#include "game/scenes/GameSceneBuilder.h"
#include "game/services/ScreenSetup.h"
#include "game/services/StartupServices.h"
#include "game/systems/PuzzleMatchManager.h"

namespace Korvane::Game::Scenes {

void LandscapeMatch::Awake() {
    // Kept before LateUpdate can overwrite it with 1, otherwise the portrait value would be lost.
    if (canvas) configured_ = canvas->matchWidthOrHeight;
    LateUpdate();
}

// Repeated with each update, so turning or resizing the screen takes effect without a rebuild.
void LandscapeMatch::LateUpdate() {
    const auto& world = gameObject().world();
    if (canvas) canvas->matchWidthOrHeight = world.screenWidth() > world.screenHeight() ? 1.0f : configured_;
}

Engine::Canvas& BuildMenuBase(Engine::World& world, Engine::Color cameraColor) {
    world.CreateObject("Loader").AddComponent<Common::Loader>();
    world.CreateObject("SetFps").AddComponent<Common::SetFps>();
    EnsureStartupServices(world);
    Core::UseSoundObjects(world, PermanentSounds(), Art::kMenuMusicLoop);
    auto& cameraObject = world.CreateObject("MainCamera");
    cameraObject.tag = "MainCamera";
    cameraObject.transform.localPosition = {0, 0, -10};
    cameraObject.AddComponent<Engine::Camera>().backgroundColor = cameraColor;
    auto& canvasObject = world.CreateObject("Canvas");
    auto& canvas = canvasObject.AddComponent<Engine::Canvas>();
    canvasObject.AddComponent<Common::AdjustCanvasToResolution>();
    canvasObject.AddComponent<LandscapeMatch>().canvas = &canvas;
    return canvas;
}

}  // namespace Korvane::Game::Scenes
