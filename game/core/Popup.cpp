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

void Popup::Close() {
    // A second close of the same popup would take another popup off the stack.
    if (closing_) return;
    closing_ = true;
    onClose.Invoke();
    // While it plays its closing animation, taps go to what is under it.
    if (auto* group = gameObject().GetComponent<Engine::CanvasGroup>()) {
        group->interactable = false;
        group->blocksRaycasts = false;
    }
    if (parentScene) parentScene->ClosePopup();
    if (animator) {
        animator->Play("Close");
        StartRoutine(DestroyPopup());
    } else {
        gameObject().world().Destroy(gameObject());
    }
}

}  // namespace Korvane::Core
