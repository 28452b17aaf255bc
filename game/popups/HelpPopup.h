// The help page: how the game is played, one section at a time, each with the game's
// own pictures. It fills the screen and scrolls under a fixed header, so nothing of
// the page shows outside it.
#pragma once
#include "engine/UI.h"
#include "engine/World.h"
#include "game/core/Popup.h"

namespace Korvane::Game::Popups {

class HelpPopup : public Korvane::Core::Popup {
public:
    Engine::ScrollView* scroll = nullptr;
    void OnCloseButtonPressed() { Close(); }
};

Engine::GameObject* BuildHelpPopup(Engine::World& world);

}  // namespace Korvane::Game::Popups
