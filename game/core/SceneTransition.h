// Moving between scenes: a full-screen colour fades in over half the duration, the
// target scene loads under it, and it fades out again over the other half. The
// overlay lives on a canvas of its own that survives the scene change and swallows
// taps while it is up.
#pragma once
#include <optional>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "game/core/SceneNames.h"

namespace Korvane::Core {

class SceneTransition : public Engine::Component {
public:
    std::optional<SceneName> scene;  // set by whoever wires the transition
    float duration = 1.0f;
    Engine::Color color{0, 0, 0, 1};

    void PerformTransition();
};

class Transition : public Engine::Component {
public:
    // Its overlay canvas; empty once the fade is over.
    Engine::Handle<Engine::GameObject> canvasObject;
    Engine::GameObject* m_overlay = nullptr;

    static void LoadLevel(Engine::World& world, SceneName level, float duration, Engine::Color fadeColor);
    // The overlay canvas of the world's latest transition; null when none runs.
    static Engine::GameObject* RunningCanvas(const Engine::World& world);

    // Creates the surviving overlay canvas.
    void Awake() override;
    void OnDestroy() override;
    void StartFade(SceneName level, float duration, Engine::Color fadeColor);

    // Drawn above every scene canvas.
    static constexpr int kSortingOrder = 1000;

private:
    Engine::Routine Fade(SceneName level, float duration, Engine::Color fadeColor);
};

}  // namespace Korvane::Core
