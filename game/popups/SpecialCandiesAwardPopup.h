// Shown when a won level turns its moves or seconds left into special monsters: it pops
// in over the board for a moment and closes itself before the first one appears.
#pragma once
#include "engine/Routine.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "game/core/Popup.h"
#include "game/core/PopupNames.h"
#include "game/records/Enums.h"

namespace Korvane::Game::Popups {

class SpecialCandiesAwardPopup : public Korvane::Core::Popup {
public:
    void Start() override;
    Engine::Routine AutoKill();
    // The caption names what is being turned into special monsters.
    void SetLimitType(Common::LimitType type);
    Engine::Text* captionText = nullptr;

    static constexpr float kAutoCloseSeconds = 1.5f;
};

inline constexpr Core::PopupName SpecialCandiesAwardPopupPath = Core::PopupNames::SpecialCandiesAward;

Engine::GameObject* BuildSpecialCandiesAwardPopup(Engine::World& world);

}  // namespace Korvane::Game::Popups
