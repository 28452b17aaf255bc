// The pieces that stand on board cells. Each is a component on a pooled scene object;
// colour, direction, type and destructable are stamped by the pool that creates it.
#pragma once
#include <vector>

#include "engine/Object.h"
#include "game/common/Enums.h"

namespace Korvane::Game::Common {

class GameBoard;
class FxPool;
class GameState;

enum class StripeDirection { Horizontal = 0, Vertical = 1 };

class Tile : public Engine::Component {
public:
    GameBoard* board = nullptr;
    int x = 0;
    int y = 0;
    bool destructable = true;

    // The piece's explosion set: cells' contents it takes with it (entries may be null).
    virtual std::vector<Tile*> Explode() = 0;
    virtual void ShowExplosionFx(FxPool& pool) = 0;
    virtual void UpdateGameState(GameState& state) = 0;

    // Pieces enter and leave their pools fully opaque, at unit scale, unrotated.
    void OnEnable() override;
    void OnDisable() override;

protected:
    void RestoreLook();
};

class Candy : public Tile {
public:
    CandyColor color = CandyColor::Blue;
    std::vector<Tile*> Explode() override;
    void ShowExplosionFx(FxPool& pool) override;
    void UpdateGameState(GameState& state) override;
};

class StripedCandy : public Candy {
public:
    StripeDirection direction = StripeDirection::Horizontal;
    std::vector<Tile*> cachedTiles;
    std::vector<Tile*> Explode() override;
    void ShowExplosionFx(FxPool& pool) override;
};

class WrappedCandy : public Candy {
public:
    std::vector<Tile*> Explode() override;
    void ShowExplosionFx(FxPool& pool) override;
};

class ColorBomb : public Tile {
public:
    std::vector<Tile*> Explode() override;
    void ShowExplosionFx(FxPool& pool) override;
    void UpdateGameState(GameState& state) override;
};

class SpecialBlock : public Tile {
public:
    SpecialBlockType type = SpecialBlockType::Marshmallow;
    std::vector<Tile*> Explode() override;
    void ShowExplosionFx(FxPool& pool) override;
    void UpdateGameState(GameState& state) override;
};

class Chocolate : public SpecialBlock {};
class Marshmallow : public SpecialBlock {};
class Unbreakable : public SpecialBlock {};

class Collectable : public Tile {
public:
    CollectableType type = CollectableType::Cherry;
    std::vector<Tile*> Explode() override;
    void ShowExplosionFx(FxPool& pool) override;
    void UpdateGameState(GameState& state) override;
};

}  // namespace Korvane::Game::Common
