// The button of every screen: a press plays its "Pressed" animation and a soft click,
// the listeners hear of it 0.1 s later (so the squash shows first), and the button ignores further
// presses for half a second, so a double tap acts once.
#pragma once
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Render.h"
#include "engine/Routine.h"
#include "game/core/SoundNames.h"

namespace Korvane::Core {

enum class PointerButton { Primary, Secondary, Middle };

class AnimatedButton : public Engine::Component {
public:
    bool interactable = true;
    Engine::Event<> m_onClick;
    Engine::Animator* animator = nullptr;  // found when the button starts; may be absent
    bool blockInput = false;

    Engine::Event<>& onClick() { return m_onClick; }

    // Listens to the click receiver on its object (adding one when there is none).
    void Awake() override;
    void Start() override;

    // A pointer click on the button.
    void OnPointerClick(PointerButton button = PointerButton::Primary);

    static constexpr float kActionDelaySeconds = 0.1f;
    static constexpr float kBlockSeconds = 0.5f;
    // Registered with the sound manager by every scene.
    static constexpr SoundName kPressSound = SoundNames::Click;

private:
    Engine::Routine InvokeOnClickAction();
    Engine::Routine BlockInputTemporarily();
};

// The squash a pressed button plays: down to 88 %, a small overshoot, back to rest.
// Pressing again restarts it.
void AddPressedAnimation(Engine::Animator& animator);

}  // namespace Korvane::Core
