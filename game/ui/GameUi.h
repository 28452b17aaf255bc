// The in-level display. Holds what the board last told it; the drawing comes later.
#pragma once
#include <memory>
#include <vector>

#include "engine/Object.h"
#include "game/common/Enums.h"
#include "game/common/GameState.h"
#include "game/common/Goal.h"

namespace Korvane::Game::UI {

class GameUi : public Engine::Component {
public:
    virtual void SetLimitType(Common::LimitType type) { limitType = type; }
    virtual void SetLimit(int amount) { limit = amount; }
    virtual void SetGoals(const std::vector<std::shared_ptr<Common::Goal>>& goals, bool /*reset*/) {
        goalCount = static_cast<int>(goals.size());
    }
    virtual void InitializeProgressBar(int s1, int s2, int s3) { stars = {s1, s2, s3}; }
    virtual void SetScore(int total) { score = total; }
    virtual void SetProgressBar(int total) { progress = total; }
    virtual void UpdateGoals(const Common::GameState& /*state*/) { ++goalUpdates; }

    Common::LimitType limitType = Common::LimitType::Moves;
    int limit = 0, score = 0, progress = 0, goalCount = 0, goalUpdates = 0;
    std::vector<int> stars;
};

}  // namespace Korvane::Game::UI
