#include "game/popups/RegenLevelPopup.h"

#include <memory>

#include "art/ArtNames.h"
#include "engine/Render.h"
#include "game/ui/PopupTemplate.h"

namespace Korvane::Game::Popups {

namespace {
constexpr const char* kFrames[] = {"Regenerating level.", "Regenerating level..", "Regenerating level..."};

// The kept popup as a new one would be: its animator back at the start (as any object
// made active again), taps taken, the first text, and a popup component of its own so
// that it starts in the next frame as a built one does.
Engine::GameObject* ShowAgain(Engine::GameObject& root) {
    root.SetActive(true);
    root.SetAsLastSibling();  // above the panel just made for it
    if (auto* group = root.GetComponent<Engine::CanvasGroup>()) {
        group->interactable = true;
        group->blocksRaycasts = true;
    }
    auto* text = root.GetComponentInChildren<Engine::Text>(true);
    if (text) text->text = kFrames[0];
    auto& popup = root.AddComponent<RegenLevelPopup>();
    popup.text = text;
    popup.kept = true;
    return &root;
}
}  // namespace

void RegenLevelPopup::Start() {
    Popup::Start();
    StartRoutine(AnimateText());
    StartRoutine(AutoKill());
}

Engine::Routine RegenLevelPopup::AnimateText() {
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

Engine::Routine RegenLevelPopup::DestroyPopup() {
    co_await Engine::WaitForSeconds(kDestroyDelaySeconds);
    auto& object = gameObject();
    if (!kept) {
        object.world().Destroy(object);
        co_return;
    }
    // Hiding stops this routine too; it ends when this step returns.
    object.SetActive(false);
    object.world().Destroy(*this);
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
    text.text = kFrames[0];
    text.fontSize = 64;
    text.color = Engine::Color::Rgb(0x5A2D82);

    auto& popup = root.AddComponent<RegenLevelPopup>();
    popup.text = &text;
    return &root;
}

void RegisterRegenLevelPopupTemplate(Engine::World& world) {
    // Gone with its scene: the next scene builds its own.
    auto kept = std::make_shared<Engine::Handle<Engine::GameObject>>();
    world.RegisterTemplate(RegenLevelPopupPath.c_str(), [kept](Engine::World& w) -> Engine::GameObject* {
        Engine::GameObject* shown = kept->Get();
        if (shown && !shown->destroyPending() && !shown->activeSelf()) return ShowAgain(*shown);
        Engine::GameObject* built = BuildRegenLevelPopup(w);
        if ((!shown || shown->destroyPending()) && built) {
            *kept = built;
            if (auto* popup = built->GetComponent<RegenLevelPopup>()) popup->kept = true;
        }
        return built;
    });
}

}  // namespace Korvane::Game::Popups
