#include "game/popups/RegenLevelPopup.h"

#include "art/ArtNames.h"
#include "engine/Render.h"
#include "game/popups/PopupTemplate.h"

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

Engine::GameObject* BuildRegenLevelPopup(Engine::World& world) {
    auto& root = world.CreateObject("RegenLevelPopup");
    auto& rect = root.AddComponent<Engine::RectTransform>();
    rect.sizeDelta = {860, 320};
    root.AddComponent<Engine::CanvasGroup>();
    auto& background = root.AddComponent<Engine::Image>();
    background.sprite = Korvane::Art::Names::kPanel;
    Template::AddPopupAnimations(root.AddComponent<Engine::Animator>());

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
