// The game scene controller. For now it answers the board's calls with the least a
// level needs; the level flow (goals popup, limits, win and loss) fills it in.
#pragma once
#include <string>
#include <vector>

#include "engine/Object.h"
#include "game/common/GameBoard.h"
#include "game/core/BaseScene.h"
#include "game/core/Popup.h"

namespace Korvane::Game::Scenes {

class GameScene : public Korvane::Core::BaseScene {
public:
    using Korvane::Core::BaseScene::OpenPopup;

    Common::GameBoard* gameBoard = nullptr;

    // Every frame, touch input goes to the board while no popup is open.
    void Update() override {
        if (gameBoard && currentPopups.empty()) gameBoard->HandleInput();
    }

    // Asked by the board after each resolution pass and when it settles.
    virtual void CheckEndGame() { ++endChecks; }
    virtual void ShowComplimentText(Common::ComplimentType type) { compliments.push_back(type); }
    // Opens a popup by resource path over a darkened background.
    virtual void OpenPopup(const std::string& path) {
        openedPopups.push_back(path);
        OpenPopup<Korvane::Core::Popup>(path, {}, true);
    }

    // What the board asked for, read by tests and tools.
    int endChecks = 0;
    std::vector<Common::ComplimentType> compliments;
    std::vector<std::string> openedPopups;
};

}  // namespace Korvane::Game::Scenes
