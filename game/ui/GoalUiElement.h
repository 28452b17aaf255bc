// One goal in the in-level display: the goal's picture with the amount still missing,
// turned into a tick when the goal is met. The element of a "destroy all chocolate"
// goal is what completes that goal, the first time the board reports the chocolate
// gone. The end popups build the same element to show which goals were met.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/Object.h"
#include "engine/Render.h"
#include "engine/UI.h"
#include "game/records/GameState.h"
#include "game/records/Goal.h"

namespace Korvane::Game::UI {

class GoalUiElement : public Engine::Component {
public:
    Engine::Image* image = nullptr;
    Engine::Text* amountText = nullptr;
    Engine::Image* tickImage = nullptr;
    Engine::Image* crossImage = nullptr;
    std::shared_ptr<Common::Goal> currentGoal;
    int targetAmount = 0;
    int currentAmount = 0;  // the count last shown

    bool isCompleted() const { return isCompleted_; }

    // Starts with the tick and the cross hidden.
    void Awake() override;
    virtual void Fill(std::shared_ptr<Common::Goal> goal);
    virtual void UpdateGoal(const Common::GameState& state);
    // Fill for a display that only shows the goal (the goals and end popups).
    void Fill(const Common::Goal& goal);
    // The tick (met) or the cross (missed, on the end popups) in place of the amount.
    void SetCompletedTick(bool completed);

    // "Game/BlueCandy", "Game/Ice", "Game/Chocolate"...; empty for a score goal.
    static std::string GoalPicturePath(const Common::Goal& goal);

private:
    bool isCompleted_ = false;
};

// The picture registered for a goal picture path such as "Game/BlueCandy"; empty when none.
std::string GoalPictureSprite(const std::string& path);
// The picture of a goal (empty for a score goal).
std::string GoalSprite(const Common::Goal& goal);
// What a goal asks for, in a word or two under its picture: "Red monsters", "Double syrup",
// "All chocolate"; empty for a score goal.
std::string GoalName(const Common::Goal& goal);
// The amount a goal asks for; nothing for one without a count (all the chocolate, score).
std::optional<int> GoalAmount(const Common::Goal& goal);

}  // namespace Korvane::Game::UI
