#include "game/core/Popup.h"

#include "engine/UI.h"
#include "engine/World.h"
#include "game/core/BaseScene.h"

namespace Korvane::Core {

void Popup::Awake() { animator = gameObject().GetComponent<Engine::Animator>(); }

void Popup::Start() { onOpen.Invoke(); }

Engine::Routine Popup::DestroyPopup() {
    co_await Engine::WaitForSeconds(kDestroyDelaySeconds);
    gameObject().world().Destroy(gameObject());
}

Engine::Routine Popup::LetTapsThrough() {
    co_await Engine::WaitForSeconds(kTapShieldSeconds);
    if (auto* group = gameObject().GetComponent<Engine::CanvasGroup>()) group->blocksRaycasts = false;
}

void Popup::Close() {
    // A second close of the same popup would take another popup off the stack.
    if (closing_) return;
    closing_ = true;
    onClose.Invoke();
    // Its buttons are dead at once. For a moment it still catches taps, so that the second
    // tap of a double tap does not press the button under it (the title's Play lies under
    // the daily bonus's Collect); then, while it fades, taps go to what is under it.
    auto* group = gameObject().GetComponent<Engine::CanvasGroup>();
    if (group) group->interactable = false;
    if (parentScene) parentScene->ClosePopup();
    if (animator) {
        animator->Play("Close");
        if (group) StartRoutine(LetTapsThrough());
        StartRoutine(DestroyPopup());
    } else {
        gameObject().world().Destroy(gameObject());
    }
}

}  // namespace Korvane::Core
