// The pause menu of a level: sound and music switches, the way back to the board and
// the way out. While it is open the pause button is lifted above it, so a second press
// closes it again, as the resume button does. The
// exit confirmation warns that leaving costs a life.
#pragma once
#include "engine/World.h"
#include "game/core/AnimatedButton.h"
#include "game/core/Popup.h"
#include "game/core/SceneNames.h"

namespace Korvane::Game::Popups {

class InGameSettingsPopup : public Korvane::Core::Popup {
public:
    Core::AnimatedButton* soundButton = nullptr;
    Core::AnimatedButton* musicButton = nullptr;
    Engine::GameObject* clockRunningText = nullptr;  // shown on timed levels only

    void Start() override;
    void OnSoundButtonPressed();
    void OnMusicButtonPressed();
    void UpdateButtons();
    void OnResumeButtonPressed();
    void OnExitButtonPressed();
};

class ExitGamePopup : public Korvane::Core::Popup {
public:
    void OnCloseButtonPressed() { Close(); }
    void OnResumeButtonPressed() { Close(); }
    void OnExitButtonPressed();
};

// The scene the exit confirmation leaves for: the level map, else the home scene, else
// the game scene itself (a build with neither).
Core::SceneName ExitTargetScene(const Engine::World& world);

Engine::GameObject* BuildInGameSettingsPopup(Engine::World& world);
Engine::GameObject* BuildExitGamePopup(Engine::World& world);

}  // namespace Korvane::Game::Popups
