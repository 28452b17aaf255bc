// The goals of the level, shown for 2.4 s at the start of every attempt; then it
// closes itself and play starts.
#pragma once
#include <memory>
#include <vector>

#include "engine/Routine.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "game/core/Popup.h"
#include "game/records/Goal.h"

namespace Korvane::Game::Popups {

class LevelGoalsPopup : public Korvane::Core::Popup {
public:
    Engine::GameObject* goalGroup = nullptr;
    Engine::GameObject* scoreGoalGroup = nullptr;
    Engine::Text* scoreGoalAmountText = nullptr;
    Engine::GameObject* scoreGoalOnlyItem = nullptr;
    Engine::Text* scoreGoalOnlyItemText = nullptr;

    void SetGoals(const std::vector<std::shared_ptr<Common::Goal>>& goals);
    void Start() override;
    Engine::Routine AutoKill();

    static constexpr float kAutoCloseSeconds = 2.4f;
};

Engine::GameObject* BuildLevelGoalsPopup(Engine::World& world);

}  // namespace Korvane::Game::Popups
