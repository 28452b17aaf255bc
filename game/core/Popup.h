// The component on every popup template: told when the popup opens, closes through
// its scene (which takes it off the stack at once) and destroys itself once its
// closing animation has played.
#pragma once
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Render.h"
#include "engine/Routine.h"

namespace Korvane::Core {

class BaseScene;

class Popup : public Engine::Component {
public:
    Engine::Handle<BaseScene> parentScene;  // set by the scene that opened it
    Engine::Event<> onOpen;
    Engine::Event<> onClose;
    Engine::Animator* animator = nullptr;  // may be absent

    void Awake() override;
    void Start() override;
    virtual Engine::Routine DestroyPopup();

    void Close();
    bool closing() const { return closing_; }

    static constexpr float kDestroyDelaySeconds = 0.5f;
    // How long a closing popup still catches taps: longer than the gap of a double tap.
    static constexpr float kTapShieldSeconds = 0.3f;

private:
    Engine::Routine LetTapsThrough();
    bool closing_ = false;
};

}  // namespace Korvane::Core
