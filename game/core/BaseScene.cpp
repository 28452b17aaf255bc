/*
 * Opens and closes popups as two parallel stacks, one of popups and one of the panels behind them.
 * Opening waits for the template, then creates the panel, starts its fade and builds the popup on
 * top. Closing pops both stacks at once, while the panel itself lives on until its fade ends.
 * Since these steps spread over many frames, objects are held by handles and tested again before
 * use.
 */
#include "game/core/BaseScene.h"

#include "engine/Log.h"
#include "engine/World.h"
#include "game/core/Popup.h"

namespace Korvane::Core {

Engine::GameObject* BaseScene::CanvasObject() const { return canvas ? &canvas->gameObject() : nullptr; }

// Nothing is pushed until the template has loaded, so two popups requested together stack in the
// order their loads finish, not the order of the calls.
Engine::Routine BaseScene::OpenPopupAsync(PopupName popupName,
                                          std::function<void(Engine::GameObject&)> onOpened,
                                          bool /*darkenBackground*/) {
    auto& world = gameObject().world();
    auto request = world.LoadTemplateAsync(popupName.c_str());
    while (!request->isDone) co_await Engine::NextFrame();

    // A path without a template opens nothing: a panel alone would darken the
    // screen and swallow every tap with no popup to close it.
    if (!request->builder) {
        Engine::LogError("BaseScene: no popup template at " + std::string(popupName.value()));
        co_return;
    }
    Engine::GameObject* parent = CanvasObject();
    auto& panel = world.CreateObject("Panel", parent);
    auto& rect = panel.AddComponent<Engine::RectTransform>();
    rect.SetFullScreen();
    rect.pivot = {0.5f, 0.5f};
    auto& image = panel.AddComponent<Engine::Image>();
    // Starts fully transparent because FadeIn takes the current alpha as its starting point.
    image.color = {0, 0, 0, 0};
    currentPanels.emplace_back(&panel);
    StartRoutine(FadeIn(&image, kPanelFadeSeconds));

    Engine::GameObject* popup = request->builder(world);
    if (!popup) {
        Engine::LogError("BaseScene: the popup template at " + std::string(popupName.value()) +
                         " built nothing");
        // Undoes the push above. The panel stack must stay in step with the popup stack, or a
        // later close would take the wrong panel.
        currentPanels.pop_back();
        world.Destroy(panel);
        co_return;
    }
    if (parent) popup->SetParent(parent, false);
    // Set before onOpened runs, so the callback already finds the popup linked to its scene.
    if (auto* component = popup->GetComponent<Popup>()) component->parentScene = this;
    if (onOpened) onOpened(*popup);
    currentPopups.emplace_back(popup);
}

void BaseScene::CloseCurrentPopup() {
    if (currentPopups.empty()) {
        Engine::LogError("BaseScene: no popup to close");
        return;
    }
    // Looked up before anything is popped, because the fallback below still needs the object once
    // ClosePopup has dropped its entry.
    Engine::GameObject* top = currentPopups.back().Get();
    Popup* popup = top ? top->GetComponent<Popup>() : nullptr;
    if (popup) {
        popup->Close();
    } else {
        ClosePopup();  // a popup without its component still leaves the stack
        if (top) gameObject().world().Destroy(*top);
    }
}

void BaseScene::ClosePopup() {
    if (currentPopups.empty()) return;
    // A copy, not a reference: pop_back destroys the entry on the next line.
    const auto top = currentPopups.back();
    currentPopups.pop_back();
    if (!top) return;
    if (currentPanels.empty()) return;
    const auto panel = currentPanels.back();
    currentPanels.pop_back();
    if (!panel) return;
    auto* image = panel->GetComponent<Engine::Image>();
    if (image) image->raycastTarget = false;  // a fading panel no longer stands in the way of taps
    auto& world = gameObject().world();
    // Captures the handle because the panel may be destroyed by other code during the fade; the
    // call then does nothing.
    auto destroyPanel = [panel, &world] {
        if (panel) world.Destroy(*panel.Get());
    };
    if (image)
        StartRoutine(FadeOut(image, kPanelFadeSeconds, destroyPanel));
    else
        destroyPanel();
}

Engine::Routine BaseScene::FadeIn(Engine::Image* image, float time) {
    const Engine::Handle<Engine::Image> target(image);
    if (!target) co_return;
    const float a0 = target->color.a;
    auto& world = gameObject().world();
    float t = 0;
    while (t < 1) {
        if (!target) co_return;
        // Moves in a straight line from the starting alpha to kPanelOpacity: from 0, halfway
        // through gives about 0.43.
        target->color.a = a0 + (kPanelOpacity - a0) * t;
        co_await Engine::NextFrame();
        // A time of zero or less ends the fade after one frame instead of dividing by it.
        t = time > 0 ? t + world.time().deltaTime / time : 1.0f;
    }
}

// If the image disappears during the fade the routine ends early and onComplete is not called, so
// the callback must not hold work that has to happen regardless.
Engine::Routine BaseScene::FadeOut(Engine::Image* image, float time, std::function<void()> onComplete) {
    const Engine::Handle<Engine::Image> target(image);
    if (!target) co_return;
    const float a0 = target->color.a;
    auto& world = gameObject().world();
    float t = 0;
    while (t < 1) {
        if (!target) co_return;
        target->color.a = a0 * (1 - t);
        co_await Engine::NextFrame();
        t = time > 0 ? t + world.time().deltaTime / time : 1.0f;
    }
    if (onComplete) onComplete();
}

}  // namespace Korvane::Core
