// One goal as the popups show it: the goal's picture with the amount asked for, and
// once the level has ended a tick (met) or a cross (missed) over its corner.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/Object.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "game/common/Goal.h"

namespace Korvane::Game::Popups {

class GoalBadge : public Engine::Component {
public:
    Engine::Image* image = nullptr;
    Engine::Text* amountText = nullptr;
    Engine::Image* tickImage = nullptr;
    Engine::Image* crossImage = nullptr;
    bool isCompleted = false;
    int targetAmount = 0;

    void Fill(const Common::Goal& goal);
    void SetCompletedTick(bool completed);
};

// The picture of a goal (empty for a score goal).
std::string GoalSprite(const Common::Goal& goal);
// The amount a goal asks for; nothing for one without a count (all the chocolate, score).
std::optional<int> GoalAmount(const Common::Goal& goal);

// A badge under `parent`, `size` canvas units square-ish.
GoalBadge& BuildGoalBadge(Engine::World& world, Engine::GameObject& parent, float size = 190);

// Spreads the children of `group` evenly in a centred row, at most `maxWidth` wide;
// wider rows shrink their children to fit.
void LayoutRow(Engine::GameObject& group, float childWidth, float spacing, float maxWidth);

}  // namespace Korvane::Game::Popups
