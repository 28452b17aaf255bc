// "Regenerating level..." shown while the board replaces its plain candies because
// no move is left; it animates its dots and closes itself after 3 s. A scene builds it
// once: closed, it hides, and the next time the board is stuck it shows again.
#pragma once
#include "engine/Routine.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "game/core/Popup.h"
#include "game/core/PopupNames.h"

namespace Korvane::Game::Popups {

class RegenLevelPopup : public Korvane::Core::Popup {
public:
    Engine::Text* text = nullptr;

    void Start() override;

    Engine::Routine AnimateText();
    Engine::Routine AutoKill();
    Engine::Routine DestroyPopup() override;  // hides the kept one instead

    // The one its template keeps for the next time (another shown meanwhile goes).
    bool kept = false;

    static constexpr float kDotSeconds = 0.4f;
    static constexpr int kMaxCycles = 100;
    static constexpr float kAutoCloseSeconds = 3.0f;
};

inline constexpr Core::PopupName RegenLevelPopupPath = Core::PopupNames::RegenLevel;

// The popup object: a rounded panel with the message, popping in and fading out.
Engine::GameObject* BuildRegenLevelPopup(Engine::World& world);
// Registers the builder under "Popups/RegenLevelPopup": the first popup built is kept
// and shown again whenever it is hidden; while it shows, another is built.
void RegisterRegenLevelPopupTemplate(Engine::World& world);

}  // namespace Korvane::Game::Popups
