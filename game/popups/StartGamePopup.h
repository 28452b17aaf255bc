// Shown when an open level is pressed on the map: the level's number, its best stars
// and its goals, and the play button that remembers the choice and goes to the game.
#pragma once
#include <functional>
#include <string>

#include "engine/Object.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "game/core/Popup.h"
#include "game/core/PopupNames.h"

namespace Korvane::Game::Popups {

class StartGamePopup : public Korvane::Core::Popup {
public:
    Engine::Text* levelText = nullptr;
    std::string enabledStarSprite;
    Engine::Image* star1Image = nullptr;
    Engine::Image* star2Image = nullptr;
    Engine::Image* star3Image = nullptr;
    std::function<Engine::GameObject*(Engine::World&)> goalTemplate;  // one goal line
    Engine::GameObject* goalGroup = nullptr;
    Engine::GameObject* scoreGoalGroup = nullptr;
    Engine::Text* scoreGoalAmountText = nullptr;
    Engine::GameObject* scoreGoalOnlyItem = nullptr;
    Engine::Text* scoreGoalOnlyItemText = nullptr;
    Engine::GameObject* playButton = nullptr;
    Engine::GameObject* playButtonPositionScore = nullptr;
    Engine::GameObject* playButtonPositionNoScore = nullptr;
    int numLevel = 0;

    void LoadLevelData(int levelNum);
    void OnPlayButtonPressed();
    void OnCloseButtonPressed() { Close(); }
};

inline constexpr Core::PopupName StartGamePopupPath = Core::PopupNames::StartGame;
Engine::GameObject* BuildStartGamePopup(Engine::World& world);

}  // namespace Korvane::Game::Popups
