// One goal in the start popup: the goal's picture and the amount to collect, and the
// row that spaces the lines evenly whatever their number.
#pragma once
#include "engine/Object.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "game/records/Goal.h"

namespace Korvane::Game::Popups {

class GoalLine : public Engine::Component {
public:
    Engine::Image* image = nullptr;
    Engine::Text* amountText = nullptr;
    void Fill(const Common::Goal& goal);
};

// Puts its active children side by side, centred, shrunk together when they would
// not fit its width.
class GoalRow : public Engine::Component {
public:
    float spacing = 200;
    void LateUpdate() override;
};

Engine::GameObject* BuildGoalLine(Engine::World& world);

}  // namespace Korvane::Game::Popups
