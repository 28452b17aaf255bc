// The goals of a level: what must be reached, collected or destroyed to win.
// During one attempt the board's goals are shared with the in-level goal display,
// which sets the chocolate goal's flag; a copied or reloaded level brings fresh goals.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/records/Enums.h"

namespace Korvane::Game::Common {

class GameState;

class Goal {
public:
    virtual ~Goal() = default;
    // A one-line description and the completion test; each kind overrides both.
    virtual std::string ToString() const { return {}; }
    virtual bool IsComplete(const GameState& /*state*/) const { return false; }
    // How many of what it counts are collected so far; 0 for a goal without a count.
    virtual int Collected(const GameState& /*state*/) const { return 0; }
    // For a goal met once by what the board reports (all the chocolate gone): takes the
    // state's word and answers whether that met the goal just now.
    virtual bool MarkMet(const GameState& /*state*/) { return false; }
    virtual std::shared_ptr<Goal> Clone() const { return std::make_shared<Goal>(*this); }
};

class ReachScoreGoal : public Goal {
public:
    int score = 0;
    std::string ToString() const override;
    bool IsComplete(const GameState& state) const override;
    std::shared_ptr<Goal> Clone() const override { return std::make_shared<ReachScoreGoal>(*this); }
};

class CollectCandyGoal : public Goal {
public:
    CandyColor candyType = CandyColor::Blue;
    int amount = 0;
    std::string ToString() const override;
    bool IsComplete(const GameState& state) const override;
    int Collected(const GameState& state) const override;
    std::shared_ptr<Goal> Clone() const override { return std::make_shared<CollectCandyGoal>(*this); }
};

class CollectElementGoal : public Goal {
public:
    ElementType elementType = ElementType::None;
    int amount = 0;
    std::string ToString() const override;
    bool IsComplete(const GameState& state) const override;
    int Collected(const GameState& state) const override;
    std::shared_ptr<Goal> Clone() const override { return std::make_shared<CollectElementGoal>(*this); }
};

class CollectSpecialBlockGoal : public Goal {
public:
    SpecialBlockType specialBlockType = SpecialBlockType::Marshmallow;
    int amount = 0;
    std::string ToString() const override;
    bool IsComplete(const GameState& state) const override;
    int Collected(const GameState& state) const override;
    std::shared_ptr<Goal> Clone() const override { return std::make_shared<CollectSpecialBlockGoal>(*this); }
};

class CollectCollectableGoal : public Goal {
public:
    CollectableType collectableType = CollectableType::Cherry;
    int amount = 0;
    std::string ToString() const override;
    bool IsComplete(const GameState& state) const override;
    int Collected(const GameState& state) const override;
    std::shared_ptr<Goal> Clone() const override { return std::make_shared<CollectCollectableGoal>(*this); }
};

class DestroyAllChocolateGoal : public Goal {
public:
    bool completed = false;
    std::string ToString() const override;
    bool IsComplete(const GameState& state) const override;
    bool MarkMet(const GameState& state) override;
    std::shared_ptr<Goal> Clone() const override { return std::make_shared<DestroyAllChocolateGoal>(*this); }
};

// A level's goal list. Copying it clones every goal, so that a copy of a level (the
// board's attempt copied from a level given in code) never carries one attempt's goal
// state into the next; the goal pointers themselves stay shareable within an attempt.
class GoalList : public std::vector<std::shared_ptr<Goal>> {
public:
    using Base = std::vector<std::shared_ptr<Goal>>;
    using Base::Base;
    using Base::operator=;
    GoalList() = default;
    GoalList(const GoalList& other) : Base() {
        reserve(other.size());
        for (const auto& goal : other) push_back(goal ? goal->Clone() : nullptr);
    }
    GoalList(GoalList&&) noexcept = default;
    GoalList& operator=(const GoalList& other) {
        if (this != &other) {
            GoalList copy(other);
            swap(copy);
        }
        return *this;
    }
    GoalList& operator=(GoalList&&) noexcept = default;
    ~GoalList() = default;
};

}  // namespace Korvane::Game::Common
