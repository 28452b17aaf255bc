/*
 * Turns each kind of goal into a line of text and a yes-or-no test against the attempt's counters.
 * The collecting goals look up one count in the state and compare it with their amount, and the
 * score goal compares the score. The chocolate goal answers from its own flag, so IsComplete stays
 * false until that flag is set, as MarkMet does. GoalsMet joins the goals of a level into one
 * answer.
 */
#include "game/records/Goal.h"

#include "game/records/GameState.h"
#include "game/records/LevelGoals.h"

namespace Korvane::Game::Common {

namespace {
// Counts are read, never inserted: a state that was never reset reads 0.
template <class E>
int CountOf(const std::map<E, int>& counts, E key) {
    const auto it = counts.find(key);
    return it == counts.end() ? 0 : it->second;
}

template <class E>
std::string CollectText(int amount, E type) {
    return "Collect " + std::to_string(amount) + " " + std::string(EnumName(type));
}
}  // namespace

std::string ReachScoreGoal::ToString() const { return "Reach " + std::to_string(score) + " points"; }
// Reaching the target exactly is enough: a goal of 500 is complete at 500 points.
bool ReachScoreGoal::IsComplete(const GameState& state) const { return state.score >= score; }

std::string CollectCandyGoal::ToString() const { return CollectText(amount, candyType); }
// An amount of 0 is complete from the start, since 0 >= 0.
bool CollectCandyGoal::IsComplete(const GameState& state) const { return Collected(state) >= amount; }
int CollectCandyGoal::Collected(const GameState& state) const {
    return CountOf(state.collectedCandies, candyType);
}

std::string CollectElementGoal::ToString() const { return CollectText(amount, elementType); }
bool CollectElementGoal::IsComplete(const GameState& state) const { return Collected(state) >= amount; }
int CollectElementGoal::Collected(const GameState& state) const {
    return CountOf(state.collectedElements, elementType);
}

std::string CollectSpecialBlockGoal::ToString() const { return CollectText(amount, specialBlockType); }
bool CollectSpecialBlockGoal::IsComplete(const GameState& state) const { return Collected(state) >= amount; }
int CollectSpecialBlockGoal::Collected(const GameState& state) const {
    return CountOf(state.collectedSpecialBlocks, specialBlockType);
}

std::string CollectCollectableGoal::ToString() const { return CollectText(amount, collectableType); }
bool CollectCollectableGoal::IsComplete(const GameState& state) const { return Collected(state) >= amount; }
int CollectCollectableGoal::Collected(const GameState& state) const {
    return CountOf(state.collectedCollectables, collectableType);
}

// The goal display sets `completed` once it sees no chocolate left; the state is not read here.
std::string DestroyAllChocolateGoal::ToString() const { return "Destroy all chocolate"; }
bool DestroyAllChocolateGoal::IsComplete(const GameState& /*state*/) const { return completed; }
// Returns true only on the call that sets the flag; later calls return false although the goal
// stays complete.
bool DestroyAllChocolateGoal::MarkMet(const GameState& state) {
    if (completed || !state.destroyedAllChocolates) return false;
    completed = true;
    return true;
}

// Null entries are skipped, and a level without goals counts as met.
bool GoalsMet(const Level& level, const GameState& state) {
    for (const auto& goal : level.goals)
        if (goal && !goal->IsComplete(state)) return false;
    return true;
}

}  // namespace Korvane::Game::Common
