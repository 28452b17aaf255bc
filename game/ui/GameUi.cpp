#include "game/ui/GameUi.h"

#include <algorithm>

namespace Korvane::Game::UI {

namespace {

// How far a goal has come, as "done/needed"; empty for goals the score bar already shows.
std::string Progress(const Common::Goal& goal, const Common::GameState& state) {
    auto count = [](const auto& map, auto key) {
        const auto it = map.find(key);
        return it == map.end() ? 0 : it->second;
    };
    auto text = [](int done, int needed) {
        return std::to_string(std::min(done, needed)) + "/" + std::to_string(needed);
    };
    if (const auto* g = dynamic_cast<const Common::CollectCandyGoal*>(&goal))
        return text(count(state.collectedCandies, g->candyType), g->amount);
    if (const auto* g = dynamic_cast<const Common::CollectElementGoal*>(&goal))
        return text(count(state.collectedElements, g->elementType), g->amount);
    if (const auto* g = dynamic_cast<const Common::CollectSpecialBlockGoal*>(&goal))
        return text(count(state.collectedSpecialBlocks, g->specialBlockType), g->amount);
    if (const auto* g = dynamic_cast<const Common::CollectCollectableGoal*>(&goal))
        return text(count(state.collectedCollectables, g->collectableType), g->amount);
    return {};
}

}  // namespace

void GameUi::UpdateGoals(const Common::GameState& state) {
    ++goalUpdates;
    if (state.destroyedAllChocolates)
        for (const auto& goal : goals)
            if (auto* chocolate = dynamic_cast<Common::DestroyAllChocolateGoal*>(goal.get()))
                chocolate->completed = true;
    ShowGoals(&state);
}

void GameUi::ShowGoals(const Common::GameState* state) {
    if (!goalText) return;
    std::string line;
    for (const auto& goal : goals) {
        if (!goal) continue;
        if (!line.empty()) line += "   ";
        line += goal->ToString();
        if (!state) continue;
        if (goal->IsComplete(*state)) {
            line += " \u2713";
        } else if (const std::string progress = Progress(*goal, *state); !progress.empty()) {
            line += " " + progress;
        }
    }
    goalText->text = line;
}

}  // namespace Korvane::Game::UI
