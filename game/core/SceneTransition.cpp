/*
 * Covers the screen with a colour, swaps the scene under it and uncovers it again, all in one
 * routine. PerformTransition checks that a scene was set and hands over to LoadLevel, which makes
 * a new object with a Transition on it. Awake must have made the canvas before the fade begins,
 * since Fade gives up at once without it. The canvas carries the overlay, and destroying it is the
 * last step of a fade that ran through.
 */
#include "game/core/SceneTransition.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/UI.h"
#include "engine/World.h"

namespace Korvane::Core {

void SceneTransition::PerformTransition() {
    if (!scene) {
        Engine::LogError("SceneTransition on \"" + gameObject().name + "\": no scene to go to");
        return;
    }
    Transition::LoadLevel(world(), *scene, duration, color);
}

void Transition::LoadLevel(Engine::World& world, SceneName level, float duration, Engine::Color fadeColor) {
    auto& object = world.CreateObject("Transition");
    auto& transition = object.AddComponent<Transition>();
    transition.StartFade(level, duration, fadeColor);
    // Under the canvas, which is kept across scene loads, this object is kept too, so its routine
    // can go on after LoadScene.
    if (auto* canvas = transition.canvasObject.Get()) object.SetParent(canvas, false);
}

Engine::GameObject* Transition::RunningCanvas(const Engine::World& world) {
    const auto* running = world.Service<Transition>();
    return running ? running->canvasObject.Get() : nullptr;
}

void Transition::Awake() {
    auto& world = gameObject().world();
    auto& canvas = world.CreateObject("TransitionCanvas");
    canvas.AddComponent<Engine::Canvas>().sortingOrder = kSortingOrder;
    canvas.AddComponent<Engine::RectTransform>().SetFullScreen();
    canvasObject = &canvas;
    world.DontDestroyOnLoad(canvas);
    world.SetService(this);
}

void Transition::OnDestroy() {
    // A later transition may have taken over the service; clearing it then would hide that one's
    // canvas from RunningCanvas.
    if (world().Service<Transition>() == this) world().SetService<Transition>(nullptr);
}

void Transition::StartFade(SceneName level, float duration, Engine::Color fadeColor) {
    StartRoutine(Fade(level, duration, fadeColor));
}

Engine::Routine Transition::Fade(SceneName level, float duration, Engine::Color fadeColor) {
    auto& world = gameObject().world();
    if (!canvasObject) co_return;
    auto& overlay = world.CreateObject("Overlay", canvasObject.Get());
    overlay.AddComponent<Engine::RectTransform>().SetFullScreen();
    auto& image = overlay.AddComponent<Engine::Image>();
    image.color = fadeColor;
    image.color.a = 0;
    image.raycastTarget = true;  // no button reacts while the screen is covered
    m_overlay = &overlay;

    // With a duration of 1, h is 0.5 and frames of 0.1 s move alpha by 0.2 each. A duration of 0
    // skips both loops, so nothing is divided by zero and the lines after each loop set the end
    // value.
    const float h = duration / 2;
    float elapsed = 0;
    while (elapsed < h) {
        elapsed += world.time().deltaTime;
        image.color.a = std::clamp(elapsed / h, 0.0f, 1.0f);
        co_await Engine::EndOfFrame();
    }
    image.color.a = 1;
    co_await Engine::EndOfFrame();

    if (!world.HasScene(level.c_str())) {
        // The screen stays covered: there is nothing to show under it.
        Engine::LogError("Transition: no scene named \"" + std::string(level.value()) + "\"");
        co_return;
    }
    world.LoadScene(level.c_str());

    elapsed = 0;
    while (elapsed < h) {
        elapsed += world.time().deltaTime;
        image.color.a = 1 - std::clamp(elapsed / h, 0.0f, 1.0f);
        co_await Engine::EndOfFrame();
    }
    image.color.a = 0;
    co_await Engine::EndOfFrame();
    if (canvasObject) world.Destroy(*canvasObject.Get());
}

}  // namespace Korvane::Core
