// The end of a level: the win popup (stars flying in one after another, the score and
// the goals with their ticks) and the lose popup (the goals that were missed, under
// rain). Both offer a replay, which needs a life.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/UI.h"
#include "engine/World.h"
#include "game/core/BaseScene.h"
#include "game/core/Popup.h"
#include "game/popups/PopupEffects.h"
#include "game/records/Goal.h"

namespace Korvane::Game::Popups {

class SparkBurst;

// A goal as the level left it: the goal and whether it was met.
struct GoalResult {
    std::shared_ptr<Common::Goal> goal;
    bool completed = false;
};

class EndGamePopup : public Korvane::Core::Popup {
public:
    Engine::Text* levelText = nullptr;
    Engine::Text* scoreText = nullptr;
    Engine::GameObject* goalGroup = nullptr;
    Engine::GameObject* scoreOnlyReachedText = nullptr;
    Engine::GameObject* girl = nullptr;
    Engine::GameObject* boy = nullptr;

    void Start() override;
    void SetLevel(int level);
    void SetScore(int score);
    // The display's goals (score goals have no element there): a copy of each with a
    // tick or a cross; none at all shows the score-only line.
    void SetGoals(const std::vector<GoalResult>& goals);
    void OnReplayButtonPressed();
};

class WinPopup;
// The win popup open over `scene`, filled with its stars; null while there is none.
const WinPopup* ShownWinPopup(const Korvane::Core::BaseScene& scene);

class WinPopup : public EndGamePopup {
public:
    std::array<Engine::Image*, 3> stars{};
    std::array<SparkBurst*, 3> starParticles{};
    std::array<SparkBurst*, 3> starWhiteParticles{};
    std::string disabledStarSprite;
    int shownStars = 3;

    // The stars fly in one after another; the last is down this long after the popup opens.
    static constexpr float kFirstStarDelay = 0.2f;
    static constexpr float kStarInterval = 0.18f;
    static constexpr float kStarsLandedSeconds =
        kFirstStarDelay + 2 * kStarInterval + StarFlyIn::kFlightSeconds;

    void Start() override;
    void SetStars(int count);
    // Leaves for the level map (or, without one, the next level).
    void OnNextButtonPressed();
};

class LosePopup : public EndGamePopup {
public:
    void Start() override;
    void OnDestroy() override;
    // Leaves for the level map.
    void OnCloseButtonPressed();
};

Engine::GameObject* BuildWinPopup(Engine::World& world);
Engine::GameObject* BuildLosePopup(Engine::World& world);

}  // namespace Korvane::Game::Popups
