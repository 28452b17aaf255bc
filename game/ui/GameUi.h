// The in-level display above the board: moves or time left, the score with its star
// progress bar and the avatar, and one element per goal with the amount still missing
// (a tick once met). The board drives it; any field the scene does not wire is left
// out, and goal elements are made without their template when there is none, so the
// chocolate goal still completes on a bare board.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Render.h"
#include "engine/UI.h"
#include "game/records/Enums.h"
#include "game/records/GameState.h"
#include "game/records/Goal.h"
#include "game/ui/GoalUiElement.h"
#include "game/ui/ProgressBar.h"

namespace Korvane::Game::UI {

inline constexpr const char* GoalTemplatePath = "UI/GoalUiElement";

class GameUi : public Engine::Component {
public:
    // Scene wiring.
    Engine::GameObject* goalGroup = nullptr;
    Engine::Text* limitTitleText = nullptr;
    Engine::Text* limitText = nullptr;
    Engine::Text* scoreText = nullptr;
    ProgressBar* progressBar = nullptr;
    std::string goalTemplate = GoalTemplatePath;
    Engine::GameObject* scoreGoalItem = nullptr;
    Engine::Text* scoreGoalItemText = nullptr;
    Engine::GameObject* scoreGoalOnlyItem = nullptr;
    Engine::Text* scoreGoalOnlyItemText = nullptr;
    float timeFontSize = 200;                   // the limit's size on a timed level
    Engine::Animator* limitAnimator = nullptr;  // "Pop" when the limit changes
    Engine::Animator* scoreAnimator = nullptr;  // "Pop" when the score rises
    // Width of the goal row in canvas units when goalGroup has no layout rectangle.
    float goalRowWidth = 0;

    virtual void SetLimitType(Common::LimitType type);
    virtual void SetLimit(int amount);
    virtual void SetLimit(const std::string& amount);
    virtual void SetScore(int total);
    virtual void SetGoals(const std::vector<std::shared_ptr<Common::Goal>>& goals, bool scaleImages);
    virtual void InitializeProgressBar(int score1, int score2, int score3);
    virtual void SetProgressBar(int total);
    virtual void UpdateGoals(const Common::GameState& state);

    // The goal elements under goalGroup, in child order.
    std::vector<GoalUiElement*> GoalElements() const;

    // What the board last told the display, for tests and tools.
    Common::LimitType limitType = Common::LimitType::Moves;
    int limit = 0, score = 0, progress = 0, goalUpdates = 0;
    std::vector<int> stars;
    std::vector<std::shared_ptr<Common::Goal>> goals;

    static constexpr float kManyGoalsScale = 0.8f;
    static constexpr float kMaxGoalSlot = 190;  // canvas units between goal centres at most

    void LateUpdate() override;

private:
    void LayoutGoalRow();
    float laidOutWidth_ = -1;
    float goalScale_ = 1;
    float moveFontSize_ = -1;  // the limit's size as the scene set it
};

}  // namespace Korvane::Game::UI
