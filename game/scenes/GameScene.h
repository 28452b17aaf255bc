// The game scene controller. It answers the board's calls and, in the scene the
// game builds, also runs a level: fills the pools, loads the level, starts play,
// routes touch input to the board and ends the level when its goals are met or its
// limit is spent. The full level flow (goals popup, continues, the end popups with
// their records, boosters) builds on this; until then the end of a level shows a
// small banner that, when tapped, opens the next level after a win or starts the
// level again after a loss.
#pragma once
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/UI.h"
#include "game/common/GameBoard.h"
#include "game/common/Level.h"
#include "game/core/BaseScene.h"
#include "game/core/Popup.h"

namespace Korvane::Game::UI {
class GameUi;
}

namespace Korvane::Game::Scenes {

class GameScene : public Korvane::Core::BaseScene {
public:
    using Korvane::Core::BaseScene::OpenPopup;

    Common::GameBoard* gameBoard = nullptr;
    UI::GameUi* gameUi = nullptr;
    Common::Level level;
    Common::FxPool* fxPool = nullptr;
    bool gameStarted = false;
    bool gameFinished = false;

    // Off (tools and tests that drive the board themselves): the controller only
    // answers the board. On (the game's own scene): it runs the level as well.
    bool runsLevelFlow = false;
    // The end-of-level banner (scene wiring): shown with a title and a line of detail.
    Engine::GameObject* endBanner = nullptr;
    Engine::Text* endTitle = nullptr;
    Engine::Text* endDetail = nullptr;
    std::vector<Engine::Image*> endStars;
    Engine::Text* endButtonLabel = nullptr;
    bool lastGameWon = false;

    void Start() override;
    // Every frame, touch input goes to the board while play is on and no popup is open.
    void Update() override;

    void StartGame();
    void EndGame();
    void RestartGame();
    // The banner's answer: the next level after a win (when its file exists), else this one again.
    void ContinueAfterEnd();
    static bool NextLevelExists(int level);

    // Asked by the board after each resolution pass and when it settles.
    virtual void CheckEndGame();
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

    // A short breath between the board appearing and play starting.
    static constexpr float kIntroSeconds = 0.6f;

private:
    Engine::Routine IntroAsync();
    Engine::Routine ShowEndAsync(bool won);
    // A win of the lowest level not yet won opens the one after it.
    void UnlockNextLevel();
    // Best stars and best score of this level, which only ever rise.
    void StoreRecords(int score);
    bool GoalsMet() const;
    void ShowBanner(const std::string& title, const std::string& detail, int stars);
};

}  // namespace Korvane::Game::Scenes
