// Gameplay waits, all in seconds of game time.
#pragma once

namespace Korvane::Game::Common {

struct GameplayConstants {
    static constexpr float EndGamePopupDelay = 0.75f;
    static constexpr float TimeBetweenRandomMatchSuggestions = 5.0f;
    static constexpr float TimeBetweenRewardedCandiesCreation = 0.5f;
    static constexpr float TimeBetweenRewardedCandiesExplosion = 1.0f;
    // The first level hints almost at once: it is the tutorial.
    static constexpr float tutoraoilTime = 0.3f;
};

}  // namespace Korvane::Game::Common
