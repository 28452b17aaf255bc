// The goals of a level: what must be reached, collected or destroyed to win.
// A level's goals are shared with the in-level goal display, which sets the
// chocolate goal's flag; reloading the level brings fresh goals.
#pragma once
#include <string>

#include "game/common/Enums.h"

namespace Korvane::Game::Common {

class GameState;

class Goal {
public:
    virtual ~Goal() = default;
    // A one-line description and the completion test; each kind overrides both.
    virtual std::string ToString() const { return {}; }
    virtual bool IsComplete(const GameState& /*state*/) const { return false; }
};

class ReachScoreGoal : public Goal {
public:
    int score = 0;
    std::string ToString() const override;
    bool IsComplete(const GameState& state) const override;
};

class CollectCandyGoal : public Goal {
public:
    CandyColor candyType = CandyColor::Blue;
    int amount = 0;
    std::string ToString() const override;
    bool IsComplete(const GameState& state) const override;
};

class CollectElementGoal : public Goal {
public:
    ElementType elementType = ElementType::None;
    int amount = 0;
    std::string ToString() const override;
    bool IsComplete(const GameState& state) const override;
};

class CollectSpecialBlockGoal : public Goal {
public:
    SpecialBlockType specialBlockType = SpecialBlockType::Marshmallow;
    int amount = 0;
    std::string ToString() const override;
    bool IsComplete(const GameState& state) const override;
};

class CollectCollectableGoal : public Goal {
public:
    CollectableType collectableType = CollectableType::Cherry;
    int amount = 0;
    std::string ToString() const override;
    bool IsComplete(const GameState& state) const override;
};

class DestroyAllChocolateGoal : public Goal {
public:
    bool completed = false;
    std::string ToString() const override;
    bool IsComplete(const GameState& state) const override;
};

}  // namespace Korvane::Game::Common
