/*
 * Turns a click into a delayed call to the button's listeners and builds the squash animation that
 * goes with it. Awake hooks the button to its click receiver, and OnPointerClick starts two
 * independent timers, one that invokes the listeners and one that lifts blockInput. Both count
 * from the press, so the listeners run while further presses are still refused.
 */
#include "game/core/AnimatedButton.h"

#include <algorithm>
#include <cmath>

#include "engine/UI.h"
#include "game/core/SoundManager.h"

namespace Korvane::Core {

void AnimatedButton::Awake() {
    auto* receiver = gameObject().GetComponent<Engine::ClickReceiver>();
    if (!receiver) receiver = &gameObject().AddComponent<Engine::ClickReceiver>();
    // The listener holds a handle, not a bare pointer, so a click that arrives after the button is
    // gone does nothing.
    const Engine::Handle<AnimatedButton> self(this);
    receiver->onClick.AddListener([self] {
        if (auto* button = self.Get()) button->OnPointerClick(PointerButton::Primary);
    });
}

void AnimatedButton::Start() { animator = gameObject().GetComponent<Engine::Animator>(); }

void AnimatedButton::OnPointerClick(PointerButton button) {
    if (button != PointerButton::Primary || !interactable || blockInput) return;
    blockInput = true;
    // A disabled button on an active object skips the animation, sound and listeners, yet still
    // blocks input for the full period.
    if (isActiveAndEnabled()) {
        if (animator) animator->SetTrigger("Pressed");
        SoundManager::Play(world(), kPressSound);
        StartRoutine(InvokeOnClickAction());
    }
    // Routines cannot run on an inactive object; the block must not outlive the press.
    if (!gameObject().activeInHierarchy()) {
        blockInput = false;
        return;
    }
    StartRoutine(BlockInputTemporarily());
}

Engine::Routine AnimatedButton::InvokeOnClickAction() {
    co_await Engine::WaitForSeconds(kActionDelaySeconds);
    m_onClick.Invoke();
}

Engine::Routine AnimatedButton::BlockInputTemporarily() {
    co_await Engine::WaitForSeconds(kBlockSeconds);
    blockInput = false;
}

void AddPressedAnimation(Engine::Animator& animator) {
    animator.AddState({"Normal", 0, "", nullptr});
    animator.AddState({"Pressed", 0.24f, "Normal", [](Engine::GameObject& object, float elapsed) {
                           const float t = std::clamp(elapsed / 0.24f, 0.0f, 1.0f);
                           // Down fast, then spring back past rest and settle.
                           float s = 1;
                           // The two branches meet at t = 0.3, about 0.07 s in, where both give
                           // 0.88. The cosine then turns negative, lifting s above 1 to about 1.04
                           // near t = 0.77, while the shrinking factor brings it back to 1 at the
                           // end.
                           if (t < 0.3f)
                               s = 1 - 0.12f * (t / 0.3f);
                           else
                               s = 1 - 0.12f * std::cos((t - 0.3f) / 0.7f * 3.14159f * 1.5f) *
                                           (1 - (t - 0.3f) / 0.7f);
                           if (t >= 1) s = 1;
                           // Wider than tall while squashed, like a soft key.
                           object.transform.localScale = {2 - s, s, 1};
                           // Sets the rest scale exactly, so no rounding is left over from the
                           // curve.
                           if (t >= 1) object.transform.localScale = {1, 1, 1};
                       }});
    animator.AddTransition("Pressed", "Pressed");
    animator.SetDefaultState("Normal");
}

}  // namespace Korvane::Core
