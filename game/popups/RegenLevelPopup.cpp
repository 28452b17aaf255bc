#include "game/popups/RegenLevelPopup.h"

#include <algorithm>

#include "art/ArtNames.h"
#include "engine/Render.h"

namespace Korvane::Game::Popups {

void RegenLevelPopup::Start() {
    Popup::Start();
    StartRoutine(AnimateText());
    StartRoutine(AutoKill());
}

Engine::Routine RegenLevelPopup::AnimateText() {
    static constexpr const char* kFrames[] = {"Regenerating level.", "Regenerating level..", "Regenerating level..."};
    for (int cycle = 0; cycle < kMaxCycles; ++cycle) {
        for (const char* frame : kFrames) {
            if (text) text->text = frame;
            co_await Engine::WaitForSeconds(kDotSeconds);
        }
    }
}

Engine::Routine RegenLevelPopup::AutoKill() {
    co_await Engine::WaitForSeconds(kAutoCloseSeconds);
    Close();
}

namespace {

// Pops in with a little overshoot; shrinks and fades on close.
void AddPopupAnimations(Engine::Animator& animator) {
    animator.AddState({"Open", 0.25f, "Idle", [](Engine::GameObject& object, float elapsed) {
                           const float t = std::clamp(elapsed / 0.25f, 0.0f, 1.0f);
                           const float s = 0.7f + 0.3f * t + 0.12f * t * (1 - t) * 4;
                           object.transform.localScale = {s, s, 1};
                       }});
    animator.AddState({"Idle", 0, "", [](Engine::GameObject& object, float) {
                           object.transform.localScale = {1, 1, 1};
                       }});
    animator.AddState({"Close", 0.3f, "", [](Engine::GameObject& object, float elapsed) {
                           const float t = std::clamp(elapsed / 0.3f, 0.0f, 1.0f);
                           const float s = 1 - 0.3f * t;
                           object.transform.localScale = {s, s, 1};
                           if (auto* group = object.GetComponent<Engine::CanvasGroup>()) group->alpha = 1 - t;
                       }});
    animator.SetDefaultState("Open");
}

}  // namespace

Engine::GameObject* BuildRegenLevelPopup(Engine::World& world) {
    auto& root = world.CreateObject("RegenLevelPopup");
    auto& rect = root.AddComponent<Engine::RectTransform>();
    rect.sizeDelta = {860, 320};
    root.AddComponent<Engine::CanvasGroup>();
    auto& background = root.AddComponent<Engine::Image>();
    background.sprite = Korvane::Art::Names::kPanel;
    AddPopupAnimations(root.AddComponent<Engine::Animator>());

    auto& label = world.CreateObject("Text", &root);
    auto& labelRect = label.AddComponent<Engine::RectTransform>();
    labelRect.SetFullScreen();
    auto& text = label.AddComponent<Engine::Text>();
    text.text = "Regenerating level.";
    text.fontSize = 64;
    text.color = Engine::Color::Rgb(0x5A2D82);

    auto& popup = root.AddComponent<RegenLevelPopup>();
    popup.text = &text;
    return &root;
}

void RegisterRegenLevelPopupTemplate(Engine::World& world) {
    world.RegisterTemplate(RegenLevelPopupPath, BuildRegenLevelPopup);
}

}  // namespace Korvane::Game::Popups
